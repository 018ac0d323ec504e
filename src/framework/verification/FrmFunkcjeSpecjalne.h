#pragma once
// The window "Funkcje dodatkowe": the special functions of the rule dictionary (TYPSPR "ZZZZ")
// valid for the current period and kind of local-government unit, and the run of the chosen one
// from "specjalneQV.pas" through the verification module.

#include "platform/ui/Dialog.h"
#include <QString>

class QPushButton;
class QTableView;

class TfrmFunSpec : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmFunSpec(QWidget* parent = nullptr);

    // Runs the special function of the list's current row, then reads the list again, so that what
    // the function changed in the dictionary shows.
    void WykonajFunkcje();
    // The list of the verification module (re)opened.
    void OtworzListe();

    QTableView* Siatka = nullptr;
    QPushButton* BtnWykonaj = nullptr;
    QPushButton* BtnZamknij = nullptr;

private:
    // TfrmFunSpec.FormCreate: without the script the run button is disabled.
    void FormCreate();
};

// The script of the special functions in the program folder; empty when it is not there.
QString PlikFunkcjiSpecjalnych();

// Shows the window over the verification module (made for it and released afterwards, also on a
// failure); always true.
bool PokazFunkcjeDodatkowe();
