#pragma once
// The balance-sheet window "Bilans jednostkowy" of a unit's sheet (BILJ) and of a group's combined
// sheet (BILL): the year's balance positions in two grids, assets and liabilities, with the
// amounts at the beginning and at the end of the year, and a tab of the remarks laid out by year.
//
// The grids edit tables of their own (mtbAktywa, mtbPasywa) filled from the report module's rows
// and stored back into them before every save; the rows follow the positions of the year. The
// amounts are typed in grosze; the views in whole złoty or thousands are read-only copies
// (MemAktywaCalc, MemPasywaCalc) and never change what is stored, the chosen precision reaching
// the database only as the rows' FLAG letter.

#include "framework/entry/FrmInpQV.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QLabel;
class QTabWidget;
class QToolButton;
class TdtmSprawQV_Bil;
class TUdzialProcentowy;

namespace db {
class DataSource;
class MemTable;
class SqlQuery;
} // namespace db

namespace report {
class Report;
}

namespace ui {
class DataGrid;
}

class TFrmInpBilJQV : public TFrmInpQV {
    Q_OBJECT
public:
    // typ: "BILJ" or "BILL"; the module must be taken.
    explicit TFrmInpBilJQV(const QString& typ, bool zBufora, int idGrupy, bool noweSprawozdanie, QWidget* parent = nullptr);
    ~TFrmInpBilJQV() override;

    TdtmSprawQV_Bil* ModulBil = nullptr;
    bool ZBufora = false;
    int IdGrupy = 0;
    bool NoweSprawozdanie = false;

    // ---- tables and controls ---------------------------------------------------------------
    db::MemTable* mtbAktywa = nullptr;
    db::MemTable* mtbPasywa = nullptr;
    db::MemTable* MemAktywaCalc = nullptr;
    db::MemTable* MemPasywaCalc = nullptr;
    db::DataSource* dsAktywa = nullptr;
    db::DataSource* dsPasywa = nullptr;
    db::DataSource* dsAktywaCalc = nullptr;
    db::DataSource* dsPasywaCalc = nullptr;
    ui::DataGrid* GridAktywa = nullptr;
    ui::DataGrid* GridPasywa = nullptr;
    QTabWidget* Zakladki = nullptr;
    QWidget* TabUwagi = nullptr;
    QComboBox* cbxFlag = nullptr;
    QToolButton* btnSumy = nullptr;       // "Oblicz sumy"
    QToolButton* btnPrzelicz = nullptr;   // "Przelicz"
    QToolButton* btnImpPopRok = nullptr;  // the carry-over from the previous year
    QToolButton* btnXlsx = nullptr;       // "Xlsx" with XlsxMenu (made with the printouts)
    QToolButton* ButtonUwagi = nullptr;   // "Uwagi ..." of the current row

    // The report dataset: MemBILJ or MemBILL of the module.
    db::MemTable* Sprawozdanie() const;
    // The chosen precision: 0 grosze, 1 złoty, 2 thousands, -1 none chosen.
    int Dokladnosc() const;

    // ---- checks and loading ----------------------------------------------------------------
    // No visible, not withdrawn position of the year.
    static bool CzyBrakPozycjiBilansu();
    bool CzyBilansZatwierdzony() const;
    bool WczytajDane();
    // The sheet's rows loaded again and shown: the grids, the rounded view of the precision, the
    // editability and the shares.
    void WczytajIPokaz();
    // A position of the sheet's year; `naArkuszu`: shown, not withdrawn and the unit's own or
    // common (of the group's members on a combined sheet).
    struct PozycjaRoku {
        int id = 0;
        QVariant idVek, rok, okres, idS, kolej, parent;
        QString typ, nazwa, status;
        bool naArkuszu = false;
    };
    // Every position of the year in KOLEJ order, read once for the alignment and the grids.
    QList<PozycjaRoku> CzytajPozycjeRoku() const;
    // The rows aligned with the positions and the grids filled, the positions read once for both
    // unless the module reads from the buffer.
    bool UzgodnijIWypelnijTabele();
    void UzgodnijZPozycjami(const QList<PozycjaRoku>* pozycje = nullptr);
    // The grid tables from the rows of `wiersze` (the window's report table unless given) and
    // the year's positions (read here unless given).
    bool WypelnijTabele(db::MemTable* wiersze = nullptr, const QList<PozycjaRoku>* pozycje = nullptr);
    bool SprawdzIPrzepisz();
    bool PrzepiszDoSprawozdania();
    void WypelnijZaokraglone(int tryb);
    // The parents' sums and the closing total of one grid or rounded table, in whole grosze.
    static void ObliczSumy(db::MemTable& tabela);
    void cbxFlagChange();

    // ---- the carry-over from the previous year ----------------------------------------------
    bool ImportPoprzedniegoRoku();
    // The previous-year row `poprzedni` into the grid row of the position the query `pozycje` stands on.
    bool PrzepiszRekordZPoprzedniegoRoku(db::SqlQuery& poprzedni, db::SqlQuery& pozycje);
    // Opens the query on the program's text, with its parameters and %TBL_BILANS filled from the
    // form's type and the buffer binding only; false when it did not open.
    bool OtworzZapytanieBilansu(db::SqlQuery& zapytanie, const QString& sql, const QString& rok, const QString& sqlBufora);

    // ---- overrides -------------------------------------------------------------------------
    void BtnZakonczClick() override;
    void BtnWeryfikujClick() override;
    void BtnKorClick() override;
    void BtnTakClick() override;
    void BtnUsunSprClick() override;
    void BtnViewClick() override;
    void UstawPrzyciski() override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void ZapiszPrzedUsunieciem() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void ZapiszSprawozdanie(bool Sumuj) override;
    void done(int result) override;

    // ---- printouts (InpBilJQVWydruk.cpp) -----------------------------------------------------
    QMenu* PrintMenu = nullptr;
    QAction* Drukujzaokrglajcdopenychzotych1 = nullptr;
    QAction* Drukujzaokrglajcdotysicyzotych1 = nullptr;
    QAction* drukujzdata = nullptr;
    QAction* drukujzdata1 = nullptr;
    QAction* drukujzdata2 = nullptr;
    QAction* ActionPodpis = nullptr;
    QToolButton* EPodpisDrukButton = nullptr;
    QLabel* Image1 = nullptr;            // its third double click turns the template editor on
    QString WczytanySzablon;             // the file the last print loaded (its dated version)

    // The template of the rounding mode (0 as stored, 1 złoty, 2 thousands), dated or not, signed or not.
    static QString NazwaSzablonu(int tryb, bool zData, bool epodpis);
    // Chooses and loads the template of the print mode and the sender (a dated menu item or not);
    // true when it loaded and an addressee was chosen.
    bool PrzygotujSzablon(QObject* nadawca, int epodpis);
    void PrzygotujWydruk() override;
    // The print variables: the base's, ZbioryBibl and UkladUwagA, UkladUwagB, UkladUwagC (the year's
    // remarks layout).
    QVariant frReport1GetValue(const QString& nazwa);
    // Plain (epodpis 0) or e-signed (1) print of the mode set, the sender picking the dated file.
    void Drukuj(QObject* nadawca, int epodpis);
    void ActionPodpisExecute();
    void ActionPodpisUpdate();
    void Image1DblClick();
    bool EdytorSzablonuWlaczony() const { return m_kliknieciaObrazka >= 3; }
    // The print lines: the i-th asset beside the i-th liability, the last row of each side (its
    // closing total) on the last line after one blank line; a side without rows leaves its half empty.
    static void ParujStrony(db::DataSet& aktywa, db::DataSet& pasywa, db::MemTable& wydruk);

    // ---- the member tabs and the shares (InpBilJQVJednostkowe.cpp) ----------------------------
    // The main tabs' footers and the unit's share ("Udział:" ... "%").
    QWidget* PanelStopkiTabAktywa = nullptr;
    QWidget* PanelStopkiTabPasywa = nullptr;
    QCheckBox* CheckBoxAktywaUP = nullptr;     // "Pokaż wg udziałów"
    QCheckBox* CheckBoxPasywaUP = nullptr;
    QWidget* PanelUdzialu = nullptr;
    QLabel* EdProcentUdzialu = nullptr;        // PROCENTUDZIALU of ProcentUdzialuSrc
    // The tab "Jednostkowe" of a combined sheet not opened from the buffer (nullptr otherwise).
    QWidget* TabJednostkowe = nullptr;
    QTabWidget* pgJednostkowe = nullptr;       // "Wykaz jednostek", "Aktywa", "Pasywa"
    ui::DataGrid* GridQV = nullptr;            // the member list (dsQVGrups)
    ui::DataGrid* GridAktywaQV = nullptr;
    ui::DataGrid* GridPasywaQV = nullptr;
    db::MemTable* TblAktywaQV = nullptr;       // the chosen member's rows
    db::MemTable* TblPasywaQV = nullptr;
    db::DataSource* dsAktywaQV = nullptr;
    db::DataSource* dsPasywaQV = nullptr;
    QWidget* PanelUdzialuProcentowegoJednostek = nullptr;
    QLabel* EdProcentUdzialuJednostek = nullptr;
    QWidget* PanelStopkiTabAktywaQV = nullptr;
    QWidget* PanelStopkiTabPasywaQV = nullptr;
    QCheckBox* CheckBoxAktywaQVUP = nullptr;   // "Pokaż wg udziałów jednostki"
    QCheckBox* CheckBoxPasywaQVUP = nullptr;
    TUdzialProcentowy* Udzial = nullptr;

    // The chosen member's current unit sheet into the member tabs, with its share.
    void WczytajJednostke();
    // Rebuilds an open combined sheet from its members' current unit sheets; a failure leaves the
    // rows it showed before.
    void btnPrzeliczClick();
    // Run by "Przelicz" after the rows are rebuilt, before the header is marked (a test stages a
    // failure here).
    std::function<void()> PoPrzeliczeniu;
    // Binds the share display to the tab shown.
    void UstawUdzialy();
    void pgZakladkiChange();
    void pgJednostkoweChange();
    // The share fields of the row (of every row): ProcentZKwoty of SPOCZ and SKON, to the grosz;
    // empty without a share.
    static void UstawUdzialWiersza(db::DataSet& wiersz, double procent);
    static void PoliczUdzialy(db::MemTable& tabela, double procent);
    // Gives the name column what the grid's other visible columns leave of its width.
    void DopasujSzerokoscKolumn(ui::DataGrid& g);

    // ---- the workbook (InpBilJQVXlsx.cpp) ----------------------------------------------------
    QMenu* XlsxMenu = nullptr;
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    void EksportujJednostke(TEksportXlsx* zeszyt, int idQv) override;
    void EksportujJednostkeGrupy(TEksportXlsx* zeszyt, int idQv) override;

    void ButtonUwagiClick();
    void ButtonMetkaClick();
    void btnSumyClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzUklad();
    void UtworzUwagi();
    void UtworzWydruki();
    void UtworzXlsx();
    void UtworzJednostkowe();
    QWidget* StronaSiatki(QWidget* rodzic, ui::DataGrid* siatka, QWidget** stopka, QCheckBox** pole, const QString& podpis, const char* nazwa);
    void UstawSiatkeCzlonka(ui::DataGrid& g);
    // The unit's share in the grid tables and the rounded ones, the member's in the member tables.
    void PoliczWszystkieUdzialy();
    db::MemTable* UwagiWydruku();
    // Another unit's sheet of the workbook, loaded by the module, into the grids as they show it.
    void WczytajArkuszJednostki(const QString& typ, int idQv, TEksportXlsx* zeszyt);
    db::MemTable* UtworzTabeleSiatki(const char* nazwa, db::DataSource** zrodlo, const char* nazwaZrodla);
    void UstawSiatke(ui::DataGrid& g);
    void PodlaczSiatki();
    ui::DataGrid* AktywnaSiatka() const;
    void PrzedZapisemWiersza(db::DataSet& ds, bool pasywa);
    void UstawFormatyKwot();
    void PokazNiespojne();

    bool m_blokadaWierszy = false;     // inserts and deletes of grid rows refused
    bool m_edycjaGrida = false;        // a grid has the focus: the sign of a typed amount is checked
    bool m_zmienionoWiersz = false;    // a grid row was posted since the last store
    int m_dokladnoscPoprzednia = 0;    // the precision in force before the last change
    int m_trybWydruku = 0;             // the printouts' rounding, 0 while the window shows
    int m_kliknieciaObrazka = 0;       // double clicks on Image1
    QChar m_ukladUwag = u'C';          // the year's remarks layout: A before 2006, B, C from 2012-10-01
    bool m_zbioryBibl = false;         // layout B lists "5. Zbiory biblioteczne"
    db::MemTable* m_uwagiWydruku = nullptr;   // the remarks row printed, one row even when none is kept
    bool m_pokazanoRaz = false;
    QList<QWidget*> m_polaUwag;
};

// Moved in memory as it stands when a list of the year's positions grows.
Q_DECLARE_TYPEINFO(TFrmInpBilJQV::PozycjaRoku, Q_RELOCATABLE_TYPE);

// How the template editor is opened on a loaded template (tests record it); nullptr: the editor
// of PokazRaport.
void UstawOtwieranieEdytoraSzablonuBilansu(std::function<void(report::Report&)> otworz);

// Opens the balance sheet of the type ("BILJ" or "BILL") of the current unit and period; from
// the import wizard (zBufora) the sheet of the buffer slice idBufora, read-only.
void OtworzInpBilJ(bool zBufora, const QString& typ, int idBufora);
