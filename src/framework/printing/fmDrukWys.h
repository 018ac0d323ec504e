#pragma once
// The dialog "Wykaz aktualnych sprawozdań": the choice of one of the three printouts of the list of
// current reports, printed by its data module.

#include "platform/ui/Dialog.h"

class QPushButton;
class QRadioButton;
class TdmDrukWysylka;

class TfmDrukWysylka : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfmDrukWysylka(TdmDrukWysylka* modul, QWidget* parent = nullptr);

    // "Drukuj": the chosen printout, then the dialog closes; a failure is reported and the dialog
    // stays open.
    void btnDrukujClick();

    QRadioButton* rbZwykly;
    QRadioButton* rbZImportem;
    QRadioButton* rbZeZnacznikiem;
    QPushButton* btnDrukuj;

private:
    TdmDrukWysylka* m_modul;
};

// The list's dialog over its data module, both made for it and freed afterwards (also when showing
// fails); true.
bool PokazWykazAktualnych();
