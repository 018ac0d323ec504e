#pragma once
// The workbook controls of an entry window: the "Xlsx" menu and its drop-down button.

#include <functional>

class QMenu;
class QWidget;

namespace ui {
class DropDownToolButton;
}

// The menu "XlsxMenu", owned by `okno`: "Eksport do xlsx" (Eksportdoxlsx1) runs `jedno`, the open
// report, and "Eksport wszystkich sprawozdań" (Eksportwszystkichsprawozda1) runs `wszystkie`, each
// through WykonajAkcjeOkna.
QMenu* UtworzMenuXlsx(QWidget* okno, std::function<void()> jedno, std::function<void()> wszystkie);

// The hidden "Xlsx" button "btnXlsx" on `rodzic` (text only, "Eksport do formatu xlsx"): its click
// runs `jedno`, its menu part drops `menu`. The window shows it when the configuration allows the
// export.
ui::DropDownToolButton* UtworzPrzyciskXlsx(QWidget* rodzic, QMenu* menu, std::function<void()> jedno);
