#pragma once
// What the Rb-27S and Rb-28S entry windows share: the controls and state both lay out the same
// way, the report actions (verification, approval, correction, printing) and the saving and reloading
// of the rows. Each window adds its grid, its layout and what its report type needs of its own.

#include "ZdarzeniaOkna.h"

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TdtmSprawQV_DW;
class TFastReportPodgladSkreslForm;
class TPasekPrzyciskow;
class TPasekWersji;
class TSiatkaKlasyfikacji;
struct UstawieniaSiatki;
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
struct GridColumn;
class DropDownToolButton;
class FieldDateEdit;
class FieldLineEdit;
class FieldMemo;
class LookupList;
} // namespace ui

// One column of a window's grid: its field, title and width.
struct KolumnaOknaDW {
    const char* pole;
    const char* tytul;
    int szerokosc;
};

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
    // The grid's columns in their order: the classification codes, the amounts from PierwszaKwota
    // on and the remark mark last.
    QList<KolumnaOknaDW> Kolumny;
    int PierwszaKwota = 4;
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

    // ---- shared operations ----------------------------------------------------------------------
    // The editability, the columns of the period, the buttons and the sum mode of the current
    // version.
    void OdswiezWidok();
    // The period code of the current version is a quarter ("1" to "4").
    bool OkresKwartalny() const;
    QString KodOkresu() const;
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

    void done(int result) override;
    // Esc, the title bar's close and close(): with unsaved changes (a typed row not yet posted
    // included) the clerk is asked first.
    void reject() override;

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
    // The column layout after a scroll.
    virtual void UlozKolumny() = 0;
    // The columns the period, the unit's kind and the layout make editable, each with its sums
    // shown or hidden (UstawKolumne).
    virtual void UstawKolumnyOkresu() = 0;
    // The grid and the sum edits set up over the module's tables at the first showing, then the
    // shared showing (PokazSprawozdanie).
    virtual void FormShow() = 0;
    // An error of the error list has put the grid on its column.
    virtual void PoPrzejsciuDoKolumny() {}

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The controls of the top bar and the grid with its look-up lists.
    ui::DataGrid* UtworzGornaCzesc(const QString& nazwaSiatki, int szerokoscList, QLabel*& lblData);
    // The window's layout: the top bar, `nadSiatka`, the grid, `podSiatka`, then the reported sums,
    // the remarks, the error line and the bottom bar.
    void UlozOkno(QLabel* lblData, std::initializer_list<QWidget*> nadSiatka, ui::DataGrid* siatka,
                  std::initializer_list<QWidget*> podSiatka);
    // The grid's columns with their titles and widths.
    QList<ui::GridColumn> KolumnySiatki() const;
    // The sum edits put under their grid columns; the paragraph's edit spans the fourth digit too
    // when `zCzwarta`.
    void UlozSumyPodKolumnami(bool zCzwarta);
    // One column editable or not, its sums shown or hidden.
    void UstawKolumne(const char* pole, bool edytowalna, bool sumyWidoczne);
    // The layout (UtworzUklad), the bottom bar's save warnings, the columns and the caption: the end
    // of each window's constructor.
    void ZbudujOkno();
    virtual void UtworzUklad() = 0;
    // The grid's settings both windows share: the type, the rows, the header, the dictionaries of
    // sections and chapters, the first amount, the main index and the handling of doubled rows.
    UstawieniaSiatki UstawieniaSiatkiOkna() const;
    // The grid just made, over the rows, the columns and the chapter sums `zrodloSum`; the
    // remarks, the report date and the version band over the module's tables.
    void PolaczSiatke(bool moznaPuste, db::DataSource* zrodloSum);
    // Every showing after the grid is set up: the grid's state, the events, the partial reports
    // merged into an open version, the view, and a report taken in from an archive recomputed and
    // saved.
    void PokazSprawozdanie(bool moznaPuste);
    // The events followed while shown: the grid's, the header's changes and the current row's.
    void PodlaczZdarzenia();
    void OdlaczZdarzenia();

    // The version band opens only once the edits are saved; a failure keeps it closed.
    void PrzedOtwarciemPaska();
    void TakPaska();

    // The version band and the closing buttons kept in step with the header (version, report date).
    void ZmianaNaglowka();

    // The sum and control-number edits of a panel: under the paragraph the control number, under
    // each amount column its sum.
    void UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu);
    // The recompute and manual-sum buttons with the computed sums in their panel.
    void UtworzPrzyciskiSum(QWidget* panel);
    // The reported sums, the remarks, the error line, the bottom bar and the print menu.
    void UtworzDolnaCzesc();
    // Wires the buttons, the band and the grid to the actions (once the layout is built).
    void PodlaczPrzyciski();

    const TUstawieniaOknaDW m_ustawienia;

private:
    void UstawWidocznoscSum(int kolumna, bool widoczna);

    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
    TZdarzeniaOkna m_zdarzenia;
    bool m_pokazany = false;
};
