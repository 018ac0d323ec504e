#pragma once
// The signed printout's action of an entry window and its "E-Podpis" button.

#include <functional>

class QAction;
class QToolButton;
class QWidget;

// "Podgląd wydruku/wydruk sprawozdania e-podpisanego" (ActionPodpis), owned by `okno`: it runs
// `druk` through WykonajAkcjeOkna.
QAction* UtworzAkcjePodpisu(QWidget* okno, std::function<void()> druk);

// The text-only "E-Podpis" button "EPodpisDrukButton" on `rodzic`, showing `akcja`.
QToolButton* UtworzPrzyciskEPodpisu(QWidget* rodzic, QAction* akcja);
