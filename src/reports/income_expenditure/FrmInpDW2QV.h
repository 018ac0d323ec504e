#pragma once
// What the Rb-27S and Rb-28S entry windows share: the controls and state both lay out the same
// way, the report actions (verification, approval, correction, printing) and the saving and reloading
// of the rows. Each window adds its grid, its layout and what its report type needs of its own.

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TdtmSprawQV_DW;
class TFastReportPodgladSkreslForm;
class TPasekPrzyciskow;
class TPasekWersji;
class TSiatkaKlasyfikacji;
class TEksportXlsx;

namespace db {
class DataSource;
class MemTable;
} // namespace db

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

// The names that tell the two report types apart in the shared code.
struct TUstawieniaOknaDW {
    QString Typ;                 // "D" or "W"
    QString NazwaSprawozdania;   // "Rb-27S" / "Rb-28S"
    QString Szablon;             // the printout
    QString SzablonCSV;          // its CSV form
    QString SzablonEPodpisu;     // the printout with the electronic signatures
    QString SzablonWgParagrafow; // with the sums by paragraph
    QString SzablonWykonania;    // with the percentage of the plan carried out
    QString SzablonCzastkowych;  // the list of partial reports
    QString SzablonExcel;        // the workbook the Excel items fill ("qv_D2.xlsx")
    QString ArkuszExcel;         // its sheet with the tags, named so in the result too
    // The workbook sheet of one report: its declared columns and the amounts written as numbers
    // after the four classification codes.
    int KolumnyXlsx = 5;
    QStringList KwotyXlsx;
};

class TfrmInpDW2QV : public ui::Dialog {
    Q_OBJECT
public:
    ~TfrmInpDW2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    TPasekWersji* BandWybS = nullptr;
    ui::FieldDateEdit* EdDataS = nullptr;
    QToolButton* BtnInfo = nullptr;
    QToolButton* ButtonMetka = nullptr;
    QToolButton* BtnSortD = nullptr;
    QToolButton* BtnSortP = nullptr;
    QToolButton* SpeedButton1 = nullptr;   // help
    QToolButton* SpeedButton2 = nullptr;   // row remark
    QToolButton* btnIsU = nullptr;         // "U"
    ui::LookupList* RXLook1 = nullptr;
    ui::LookupList* RXLook2 = nullptr;
    QToolButton* RxSpeedButton1 = nullptr;
    QToolButton* RxSwitch1 = nullptr;      // on: manual sums
    QWidget* Panel6 = nullptr;             // reported sums (manual mode)
    QToolButton* RxSpeedButton2 = nullptr;
    QList<ui::FieldLineEdit*> EdWyliczone; // APAR, AR1 ...
    QList<ui::FieldLineEdit*> EdWpisane;   // PAR, R1 ...
    ui::FieldMemo* Uwagi = nullptr;
    QPlainTextEdit* EdBl = nullptr;
    TPasekPrzyciskow* Przyciski = nullptr;
    QToolButton* BtnShowE = nullptr;
    QPushButton* BtnEPodpis = nullptr;     // ActionPodpis
    ui::DropDownToolButton* btnXlsx = nullptr; // runs "Eksport do xlsx"; its menu XlsxMenu
    QMenu* XlsxMenu = nullptr;
    QPushButton* btnCzast = nullptr;
    QMenu* PrintMenu = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool ZBufora = false;
    int NrCzastkowego = 0;
    bool ObslugaNaglowka = false;
    bool ObslugaPrzelacznika = false;
    bool Zmieniony = false;
    bool ZapiszPrzyZamknieciu = true;
    bool BledyWidoczne = false;
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool BlokMies = true;
    bool Uklad2006 = true;
    QString Tytul;

    TdtmSprawQV_DW* Modul = nullptr;

    // ---- operations each window defines ---------------------------------------------------------
    virtual void OdswiezWidok() = 0;

    // ---- shared operations ----------------------------------------------------------------------
    // Merges the partial reports into the main report (showing, correction); marks the form changed
    // only when partial versions were found.
    void ScalCzastkowe();
    void OznaczZmiane();
    void UstawZmieniony(bool zmieniony);
    void OdswiezTytul();
    void UkryjBledy();
    bool WersjaOtwarta() const;
    bool WersjaZatwierdzona() const;
    bool BezCzastkowych() const;
    bool CzastkoweZatwierdzone() const;
    void UstawPrzyciski();
    void UstawTrybSumy(bool reczny);
    void Przelacznik(bool reczny);
    void ZapiszSprawozdanie(bool Zatwierdzanie);
    void ZapiszNaglowek();
    void PrzeladujWiersze(bool ZachowajZnaczniki);

    // ---- actions of the buttons and menus ----------------------------------------------------
    void BtnWeryfikujClick();
    void BtnShowEClick(bool wlaczony);
    void BtnZakonczClick();
    void BtnKorClick();
    void RxSpeedButton1Click();
    void RxSpeedButton2Click();
    void BtnSortClick(bool wgParagrafu);
    void UwagiWierszaClick();
    void Drukuj(bool CSV);
    void DrukujSzablonem(const QString& szablon);
    void DrukujEPodpisane();
    void DrukujCzastkowe();
    // Deleting the current version and reopening an approved one.
    void btnUsunSprClick();
    void btnOtworzSprClick();
    // The Excel items: the rows filled into a copy of the type's workbook template, with the
    // classification codes alone or each with its name.
    void EksportDoExcela(bool Opisowy);
    // The XLSX items: the open report alone, or the main report of every unit of the period.
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();
    // One report's sheet: the METRYKA block, the titles and one row per row of the report.
    void DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa);
    // The rows copied to the clipboard, in the 2010 layout from 2010 on.
    void SkopiujZGridaDoSchowkaClick();
    // The answer to a template variable.
    QVariant frReport1GetValue(const QString& nazwa);
    report::Report& frReport1();
    // The dated version of a template for the period, loaded into frReport1.
    bool WczytajSzablon(const QString& nazwa);
    QString SzablonOkresu(const QString& nazwa) const;
    // The template data sets of the printout, bound to the current version's data.
    void PodlaczZbioryWydruku(report::Report& raport);

protected:
    TfrmInpDW2QV(TUstawieniaOknaDW ustawienia, QWidget* parent);

    // What differs between the windows, asked by the shared code.
    virtual ui::DataGrid* SiatkaDanych() const = 0;
    virtual TSiatkaKlasyfikacji* SiatkaWierszy() const = 0;
    virtual QWidget* PanelPrzeliczenia() const = 0;    // takes the focus while the sums are recomputed
    virtual db::MemTable* WierszeSprawozdania() const = 0;
    virtual db::DataSource* ZrodloWierszy() const = 0;
    virtual TFastReportPodgladSkreslForm* PodgladWydruku() const = 0;
    // The print module's data of this report type: prepared, then bound to the template.
    virtual void PrzygotujWydrukTypu() = 0;
    virtual void PodlaczZbioryDrukuTypu(report::Report& raport) = 0;
    // The column layout after a scroll, and the version band's steps.
    virtual void UlozKolumny() = 0;
    virtual void PrzedOtwarciemPaska() = 0;
    virtual void TakPaska() = 0;

    // The version band and the closing buttons kept in step with the header (version, report date).
    void ZmianaNaglowka();

    // The sum and control-number edits of a panel, one under each column of the window's grid.
    virtual void UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu) = 0;
    // The recompute and manual-sum buttons with the computed sums in their panel.
    void UtworzPrzyciskiSum(QWidget* panel);
    // The reported sums, the remarks, the error line, the bottom bar and the print menu.
    void UtworzDolnaCzesc();
    // Wires the buttons, the band and the grid to the actions (once the layout is built).
    void PodlaczPrzyciski();

    const TUstawieniaOknaDW m_ustawienia;

private:
    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
};
