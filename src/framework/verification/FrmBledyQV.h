#pragma once
// The error list "Lista błędów": the stored errors (QVBLEDY) of one report version, the details of
// the selected one, their printout through "qv_frErr.frf" and, for Rb-27S and Rb-28S, the move of
// the entry grid to the erroneous row and column. Shown after a verification, during approval and
// from the balance-sheet verification set.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}

class TFrmBledyQV : public ui::Dialog {
    Q_OBJECT
public:
    // How the window was closed (its dialog result).
    enum Zamkniecie { Zamknieta = QDialog::Rejected, AnulujZatwierdzanie = 2, Skok = 3 };

    explicit TFrmBledyQV(QWidget* parent = nullptr);
    ~TFrmBledyQV() override;

    // The state PokazListeBledow stores: the report type, the version (0 or less: the open report's)
    // and whether the balance-sheet set opened the list.
    QString Typ;
    int IdSpraw = 0;
    bool ZZestawuBilansowego = false;

    // Loads the template, sets the header and the classification panel by type, and opens the
    // error query on the version (TFrmBledyQV.FormShow).
    void FormShow();
    // Moves the Rb-27S (type "D") or Rb-28S (any other type) rows of the report in use to the
    // selected error's classification, then the grid to its column; false when no row matches.
    bool SkoczDoPozycji(const QString& typ);
    // The template's variables "stopka", "tytul", "poczta"; invalid for any other name.
    QVariant frReport1GetValue(const QString& nazwa) const;
    // The printout in the preview (whole page).
    void PokazPodglad();

    // Controls, for the opener and the tests.
    QLabel* Naglowek = nullptr;
    QTableView* Siatka = nullptr;
    QLineEdit* EdTyp = nullptr;
    QLineEdit* EdZrodlo = nullptr;
    QGroupBox* PanelKlasyfikacji = nullptr;
    QLineEdit* EdDzial = nullptr;
    QLineEdit* EdRozdzial = nullptr;
    QLineEdit* EdParagraf = nullptr;
    QPushButton* BtnSkocz = nullptr;
    QPlainTextEdit* EdWyrazenie = nullptr;
    QGroupBox* PanelWyniku = nullptr;
    QLineEdit* EdLewa = nullptr;
    QLineEdit* EdOperator = nullptr;
    QLineEdit* EdPrawa = nullptr;
    QLabel* LblNieSpelnia = nullptr;
    QPlainTextEdit* EdOpis = nullptr;
    QList<QToolButton*> Nawigator;   // first, prior, next, last, refresh
    QPushButton* BtnPodglad = nullptr;
    QPushButton* BtnProjektant = nullptr;   // hidden: the template editor
    QPushButton* BtnAnulujZatwierdzanie = nullptr;
    QPushButton* BtnZamknij = nullptr;
    QPushButton* BtnPomoc = nullptr;

    report::Report& Raport() { return *m_raport; }
    // The error rows (the print module's error query).
    db::SqlQuery* Bledy() const;

private:
    void PokazBlad();
    void OperatorChange();
    void UstawPanelKlasyfikacji();
    void OtworzBledy();
    QString NazwaOkresuWydruku() const;
    QString Stopka() const;

    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_pola;   // frDBPola: one record for the bands printed once
};

// Shows the list modally. typ: the report type; ukryjSkok 1 hides "Skocz do pozycji"; idSpraw the
// version (0 or less: the open report's); zZestawuBilansowego: the balance-sheet set is the caller.
void PokazListeBledow(const QString& typ, int ukryjSkok, int idSpraw, bool zZestawuBilansowego);

// The approval wizard tells the list that it is open; while it is, the list shows "Anuluj
// zatwierdzanie", and closing the list with it or with "Skocz do pozycji" cancels the approval.
void UstawKreatorZatwierdzaniaOtwarty(bool otwarty);
bool KreatorZatwierdzaniaOtwarty();
// Whether the last list shown while the wizard was open cancelled the approval (the wizard's result
// becomes cancel). Cleared when a list opens and when the wizard says it is open.
bool ZatwierdzanieAnulowane();

// How an entry form moves its grid to the error's column: the first column, then the column of the
// field `pole` when the grid has one (the Rb-27S form runs its column-enter handler once more). The
// form of "D" (Rb-27S) or "W" (Rb-28S) registers it while shown; an empty function removes it.
using PrzejscieDoKolumnyBledu = std::function<void(const QString& pole)>;
void ZarejestrujPrzejscieDoKolumny(const QString& typ, PrzejscieDoKolumnyBledu przejscie);

// The unit name chosen in the balance-sheet verification set, for the printout's title ("Raport
// błędów dla QV " + name); the set registers its routine. Without one the name is empty.
void UstawNazweWybranejJednostki(std::function<QString()> podaj);
