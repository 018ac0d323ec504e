#pragma once
// The Rb-28NWS entry window: the report of the expenditures that did not expire with the budget
// year, typed into the classification grid of the income and expenditure forms (plan R1 and
// execution R4 per classification), with the sums of the current row's chapter under the grid and
// the chapter and section sums printed. Laid out like the Rb-27S window, without chapter total rows
// or entered sums; the report module keeps the sums (MemNWS_S, MemNWS_Dzial) and the window
// rebuilds them from the rows.

#include "ZdarzeniaOkna.h"

#include "platform/ui/Dialog.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TdtmSprawQV_NWS;
class TEksportXlsx;
class TFastReportPodglad_D;
class TPasekPrzyciskow;
class TPasekWersji;
class TSiatkaKlasyfikacjiNWS;

namespace db {
class MemTable;
}

namespace report {
class Report;
}

namespace ui {
class DataGrid;
class DropDownToolButton;
class FieldDateEdit;
class FieldLineEdit;
class FieldMemo;
class LookupList;
} // namespace ui

class TfrmInpNWSQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmInpNWSQV(QWidget* parent = nullptr);
    ~TfrmInpNWSQV() override;

    // ---- controls ------------------------------------------------------------------------------
    TPasekWersji* BandWybS = nullptr;
    ui::FieldDateEdit* EdDataS = nullptr;
    QLabel* Label4 = nullptr;                   // "Bieżący wiersz"
    QList<ui::FieldLineEdit*> EdBiezacy;        // DZIAL, ROZDZIAL, PAR, PAR4 of the current row
    QToolButton* BtnInfo = nullptr;
    QToolButton* ButtonMetka = nullptr;
    QToolButton* SpeedButton1 = nullptr;        // help
    QToolButton* SpeedButton2 = nullptr;        // row remark
    QToolButton* btnIsU = nullptr;              // "U"
    QToolButton* BtnShowE = nullptr;            // error marks
    ui::DataGrid* GridD = nullptr;
    ui::LookupList* RXLook1 = nullptr;
    ui::LookupList* RXLook2 = nullptr;
    QWidget* PanelSumy = nullptr;               // the current chapter: MemNWS_S
    QList<ui::FieldLineEdit*> EdSumy;           // DZIAL, ROZDZIAL, PAR (control number), R1, R4
    ui::FieldMemo* Uwagi = nullptr;
    QPlainTextEdit* EdBl = nullptr;
    TPasekPrzyciskow* Przyciski = nullptr;
    QPushButton* BtnEPodpis = nullptr;
    ui::DropDownToolButton* btnXlsx = nullptr;  // runs "Eksport do xlsx"; its menu XlsxMenu
    QMenu* XlsxMenu = nullptr;
    QMenu* PrintMenu = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool ZBufora = false;
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool CzwartaCyfra = true;
    bool Zmieniony = false;
    bool ZapiszPrzyZamknieciu = true;
    bool BledyWidoczne = false;
    bool ObslugaNaglowka = false;
    QString Tytul;

    TdtmSprawQV_NWS* Modul = nullptr;
    TSiatkaKlasyfikacjiNWS* Siatka = nullptr;

    // ---- view and saving (FrmInpNWSQVWidok.cpp) ------------------------------------------------
    void OznaczZmiane();
    void UstawZmieniony(bool zmieniony);
    void OdswiezTytul();
    void UkryjBledy();
    bool WersjaOtwarta() const;
    bool WersjaZatwierdzona() const;
    // Editability of the rows, the grid and the report date, then the buttons.
    void OdswiezWidok();
    void UstawPrzyciski();
    // Posts the pending row; with a change and the editing right writes the version.
    void ZapiszSprawozdanie(bool Zatwierdzanie);
    void ZapiszNaglowek();
    // Loads the current version's rows again (the grid's handling off) and their sums.
    void PrzeladujWiersze();
    void UwagiWierszaClick();
    void PokazOpisKlasyf();
    // DZIAL, ROZDZIAL, PAR and PAR4 of the current row, trimmed.
    QStringList KodyWiersza() const;

    // ---- report actions (FrmInpNWSQVAkcje.cpp) -------------------------------------------------
    void BtnWeryfikujClick();
    void BtnShowEClick(bool wlaczony);
    void BtnZakonczClick();
    void BtnKorClick();
    void btnUsunSprClick();
    void btnOtworzSprClick();
    // The printout with the loaded template, or the CSV export.
    void Drukuj(bool CSV);
    // A printout with another template; the window's own one is loaded again afterwards.
    void DrukujSzablonem(const QString& szablon);
    report::Report& frReport1();
    QString SzablonOkresu(const QString& nazwa) const;
    bool WczytajSzablon(const QString& nazwa);

    // ---- exports (FrmInpNWSQVEksport.cpp) ------------------------------------------------------
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();
    void DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa);
    void SkopiujZGridaDoSchowkaClick();

    void done(int result) override;
    // Esc, the title bar's close and close(): with unsaved changes (a typed row not yet posted
    // included) the clerk is asked first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzUklad();
    void UlozSumy();
    void UtworzMenu();
    void PodlaczPrzyciski();
    void FormShow();
    void PodlaczZdarzenia();
    void OdlaczZdarzenia();
    void ZmianaNaglowka();
    // The print data sets, bound to the current version's data.
    void PodlaczZbioryWydruku(report::Report& raport);

    std::unique_ptr<TFastReportPodglad_D> m_podglad;
    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
    TZdarzeniaOkna m_zdarzenia;
    bool m_pokazany = false;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpNWSQV> frmInpNWSQV;

// Opens the Rb-28NWS window: from the main window (false, 0: the current unit and period) or from
// the import wizard (true, its buffer).
void OtworzInpNWS(bool ZBufora, int IdBufora);
