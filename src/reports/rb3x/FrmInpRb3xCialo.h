#pragma once
// The table-driven body the Rb-30, Rb-31 and Rb-32 windows share: the report's rows split by section
// letter into one table per tab; tab A (incomes) and tab B (costs) have a grid of free paragraph rows
// over a grid of fixed rows with the control row, whose control number is typed into (or shown in)
// an edit box laid over its cell; the other tabs list fixed rows with a text. A form describes its
// tabs, rows and columns (OpisCialaRb3x) and adds its sums, its Enter moves, its greyed cells and its
// printout.
//
// Rows the layout of the period has no place for (a code outside its fixed rows, a second control
// row, a doubled paragraph too long to rename) are kept aside, neither shown nor summed, and written
// back unchanged after the tabs' rows.

#include "reports/rb3x/FrmInpRb3xQV.h"
#include "reports/rb3x/ZakladkiRb3x.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QList>
#include <QVariantList>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TInpGrid;

namespace report {
class Template;
}

namespace ui {
class FieldMemo;
class LookupList;
} // namespace ui

// A tab of fixed rows with their texts.
struct ZakladkaStalaRb3x {
    const char* strona;        // the tab's object name ("TabSheetC")
    QString tytul;
    QString podpowiedz;
    const char* siatka;        // "GridC"
    const char* tabela;        // "TblC"
    QList<rb3x::WierszStaly> wiersze;
    QList<ui::GridColumn> kolumny;
};

// A tab of free paragraph rows over a grid of its fixed rows (Rb-33's receivables and
// liabilities), placed after the fixed-row tabs; its rows exist in the period `okres` only.
struct ZakladkaWolnaRb3x {
    const char* strona;        // "TabSheetX"
    QString tytul;
    QString podpowiedz;
    const char* siatka;        // "GridX", the paragraph rows
    const char* siatkaSum;     // "GridX1", the fixed rows
    const char* tabela;        // "TblX"
    const char* tabelaSum;     // "TblX1"
    const char* lista;         // "RxLookX", the paragraph list
    QString kod;               // the rows' KOD ("X")
    bool wydatki;              // the expenditure paragraphs (else the incomes)
    rb3x::Okres okres;
    QList<rb3x::WierszStaly> wiersze;   // the fixed rows; a PAR of a single blank is a total row
    QList<ui::GridColumn> kolumny, kolumnySum;
    int wysokosc;              // the paragraph grid's height
};

// What a form's body is made of.
struct OpisCialaRb3x {
    // The start every form's description shares: the type, its templates "qv_frSpr<typ>.frf" and
    // "qv_frSpr<typ>_epodpis.frf", the caption, the label of the plan row's symbol and the
    // fourth-digit flag of the period.
    static OpisCialaRb3x Formy(const QString& typ, const QString& tytul, const QString& etykietaSymbolu = {});

    QString typ;                                // "RB30"
    QString szablon, szablonEPodpisu;           // the templates' file names
    QString tytul;                              // the window's caption at design
    QString etykietaSymbolu;                    // the label of the plan row's VAL1
    QList<rb3x::WierszStaly> wierszeA1, wierszeB1;
    QList<ui::GridColumn> kolumnyA, kolumnyA1, kolumnyB, kolumnyB1;
    QList<ZakladkaStalaRb3x> stale;             // tabs C ... in their order
    QList<ZakladkaWolnaRb3x> wolne;             // paragraph tabs after them
    void (*wyszczegolnienie)(const QString& kod, const QString& par, QString& wynik) = nullptr;
    bool postac2005 = true;                     // the layout of the period (R5 of A and B hidden)
    bool flagaPar4 = true;                      // paragraphs with their fourth digit (from 2004)
    bool dodajWierszPrzyF5 = true;              // F5 in an empty paragraph grid makes a first row
    int wysokoscWolnych = 0;                    // the paragraph grids' height, 0 as the layout gives
    bool bezR5 = false;                         // the report has no R5: none is loaded, summed or stored
    bool klasyfikacja = false;                  // every row carries its DZIAL and ROZDZIAL (Rb-34)
    int dlugoscPar = 7;                         // PAR of the paragraph and control rows of A and B
};

class TfrmInpRb3xCialo : public TfrmInpRb3xQV {
    Q_OBJECT
public:
    TfrmInpRb3xCialo(const OpisCialaRb3x& opis, QWidget* parent = nullptr);
    ~TfrmInpRb3xCialo() override;

    // ---- controls --------------------------------------------------------------------------
    QLineEdit* Ed_DZIAL = nullptr;
    QLineEdit* Ed_ROZDZIAL = nullptr;
    QLineEdit* Ed_TYPJST = nullptr;             // the plan row's VAL1
    QToolButton* btnSumy = nullptr;
    QTabWidget* PCtrl = nullptr;
    ui::DataGrid* GridA = nullptr;
    TInpGrid* GridA1 = nullptr;
    ui::DataGrid* GridB = nullptr;
    TInpGrid* GridB1 = nullptr;
    ui::LookupList* RxLookA = nullptr;
    ui::LookupList* RxLookB = nullptr;
    QLineEdit* editH = nullptr;
    QLineEdit* editN = nullptr;
    ui::FieldMemo* Uwagi = nullptr;

    // ---- tab tables ------------------------------------------------------------------------
    db::MemTable* TblA = nullptr;
    db::MemTable* TblA1 = nullptr;
    db::MemTable* TblB = nullptr;
    db::MemTable* TblB1 = nullptr;

    // ---- flags -----------------------------------------------------------------------------
    bool Postac2005 = true;
    bool FlagaPar4 = true;

    // The grid and table of a fixed-row tab, by its place among them (0 is tab C).
    ui::DataGrid* SiatkaStala(int i) const { return m_stale.value(i).siatka; }
    db::MemTable* TabelaStala(int i) const { return m_stale.value(i).tabela; }
    // The grids, tables and list of a paragraph tab after the fixed-row tabs, by its place among them.
    ui::DataGrid* SiatkaWolna(int i) const { return m_wolne.value(i).siatka; }
    TInpGrid* SiatkaSumWolna(int i) const { return m_wolne.value(i).sumy; }
    db::MemTable* TabelaWolna(int i) const { return m_wolne.value(i).tabela; }
    db::MemTable* TabelaSumWolna(int i) const { return m_wolne.value(i).tabelaSum; }
    ui::LookupList* ListaWolna(int i) const { return m_wolne.value(i).lista; }
    // Every grid and every tab table, in the order of the tabs.
    QList<ui::DataGrid*> Siatki() const;
    QList<db::MemTable*> Tabele() const;

    // The rows kept aside at the last fill (KOD, PAR, R1, R4, R5, PAR4, UWAGI each).
    const QList<QVariantList>& WierszeOdlozone() const { return m_odlozone; }
    // The control edits placed over their cells.
    void TabSheetAShow();
    void TabSheetBShow();
    // The automatic-sums button: on, every sum of the body runs and the report is marked modified.
    virtual void btnSumyClick(bool wlaczone);
    // The template's pages of the other layout switched off, the others on: `ukryte2005` in the
    // 2005 layout, `ukryteDawne` before it.
    static void UkryjStrony(report::Template& szablon, bool postac2005, std::initializer_list<int> ukryte2005,
                            std::initializer_list<int> ukryteDawne);
    // The print module's table names: `przedrostek` ("frRB31") followed by each section's name.
    static QStringList NazwyZbiorow(const QString& przedrostek, std::initializer_list<const char*> sekcje);

protected:
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void PrzepiszZakladki() override;
    void UstawEdycjeZakladek(bool edycja) override;
    void PokazZakladki() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    QString EksportujWszystkie() override;
    void UstawPrzyciski() override;
    void DisableTabele() override;
    void EnableTabele() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

    // ---- what a form adds ------------------------------------------------------------------
    // Leaving a column of a grid (its selected column the one left), leaving a grid: the sums due.
    virtual void PrzeliczPoKolumnie(ui::DataGrid& siatka) = 0;
    virtual void PrzeliczPoWyjsciu(ui::DataGrid& siatka) = 0;
    // Where Enter in a grid takes the clerk; none: the grids' common filter (the next column).
    virtual std::function<void()> CelKlawiszaEnter(const ui::DataGrid& siatka) = 0;
    // A cell greyed because the sums fill it (beyond the codes and texts every grid greys).
    virtual bool KomorkaLiczona(const ui::DataGrid& siatka, const QString& kod, const QString& par, const QString& pole) const = 0;
    // Whether a fixed-row table takes the stored amounts at a fill; a stored row it refuses is
    // passed to KwotyPominiete (Rb-31's tab C outside the fourth quarter).
    virtual bool PrzyjmujeKwoty(const db::MemTable*) const { return true; }
    virtual void KwotyPominiete(const QVariantList&) {}
    // A typed row of a fixed-row table posted (the data events on).
    virtual void WierszZapisany(db::MemTable*) {}
    // Whether a grid may be typed into while the report is editable.
    virtual bool SiatkaEdytowalna(const ui::DataGrid*) const { return true; }
    // The control number of a paragraph section: the plan row's VAL1, DZIAL and ROZDZIAL and every
    // paragraph with its fourth digit.
    virtual qint64 LiczbaKontrolna(db::MemTable* wolne);
    // Whether a new paragraph row takes the plan row's DZIAL and ROZDZIAL (a report whose rows carry them).
    virtual bool NowyWierszZRozdzialemPlanu() const { return false; }
    // The plan row's DZIAL and ROZDZIAL into the current row, where the table has them.
    void UstawRozdzialPlanu(db::DataSet& t) const;
    // Enter in editH (editN): back to the total grid, on its control row, in its first amount column.
    virtual void editHKeyDown(bool sekcjaA);

    // ---- what the forms share ----------------------------------------------------------------
    // Whether a recomputation may run and the section's tables could be posted.
    bool MoznaPrzeliczac(std::initializer_list<db::MemTable*> tabele);
    // The control row of A (B): control number from the plan row and the paragraphs, the sums of
    // the free rows and the rows added before it; then the rows added after it into the total row.
    // Nothing while a recomputation may not run (MoznaPrzeliczac of both tables).
    void PrzeliczSekcje(db::MemTable* wolne, db::MemTable* stale, QLineEdit* edycja, const rb3x::RegulySekcji& reguly);
    // The working capital (W, 070) of the state section `t`: (W, 010) + (W, 020) + (W, 030) minus
    // (W, `odjemna`), while a recomputation may run.
    void PrzeliczStanNetto(db::MemTable* t, const char* odjemna);
    // The amounts of the row (KOD, PAR) of `t` (the table made writable meanwhile); false when none.
    bool WpiszKwoty(db::MemTable* t, const QString& kod, const QString& par, const rb3x::Sumy& s);
    // The amounts of the current row of `t`, likewise.
    void WpiszKwotyBiezacego(db::MemTable* t, const rb3x::Sumy& s);
    // A summary's or group's sums recomputed as though the report were editable with AutoSum on.
    void PrzeliczJakEdytowalne(const std::function<void()>& przelicz);
    // The remark box shows the remark of the grid entered last.
    void UwagiZaSiatka();
    // Recomputes while the data of `a` or `b` change and neither is being edited.
    void PrzeliczPoZmianie(db::MemTable* a, db::MemTable* b, std::function<void()> przelicz);
    std::function<void()> NaEdycje(QLineEdit* e) const;
    std::function<void()> NaZakladke(int zakladka, ui::DataGrid* siatka);
    void PrzejdzDoZakladki(int zakladka, ui::DataGrid* siatka);
    // The print module's tables bound under `nazwy`; G and M also as the templates' detail bands.
    void ZarejestrujZbiory(const QStringList& nazwy, const QString& przedrostek);
    // The workbook's sections: a title with the grid's column titles, the free rows of a code, the
    // fixed rows listed (where they exist), the rows of a code with their texts.
    void TytulSekcji(TEksportXlsx& zeszyt, const QString& tytul, ui::DataGrid* siatka);
    void WierszeWolne(TEksportXlsx& zeszyt, const QString& kod);
    void WierszeStale(TEksportXlsx& zeszyt, std::initializer_list<std::pair<const char*, const char*>> wiersze);
    void WierszeZTekstem(TEksportXlsx& zeszyt, const QString& kod);
    void WierszArkusza(TEksportXlsx& zeszyt, const QString& trzecia);
    // The sections written over the module's memory table, its position kept.
    void ZapiszSekcje(const std::function<void()>& sekcje);

    bool DodajWierszPrzyF5 = true;
    // A summary's "Przelicz ..." stays enabled whenever it is shown.
    bool PrzeliczZawszeAktywne = false;
    // After a list's row was refused every grid but A's goes back to its fourth digit in every year.
    bool ListaBDoPar4 = false;

private:
    struct Stala {
        ui::DataGrid* siatka = nullptr;
        db::MemTable* tabela = nullptr;
        QList<rb3x::WierszStaly> wiersze;
    };
    struct Wolna {
        ui::DataGrid* siatka = nullptr;
        TInpGrid* sumy = nullptr;
        db::MemTable* tabela = nullptr;
        db::MemTable* tabelaSum = nullptr;
        ui::LookupList* lista = nullptr;
        QString kod;
        bool wydatki = false;
        rb3x::Okres okres = rb3x::Okres::Zawsze;
        QList<rb3x::WierszStaly> wiersze;
    };
    // A grid of paragraph rows (A, B and the paragraph tabs after the fixed ones), its list, and
    // whether it takes the expenditure paragraphs.
    bool SiatkaParagrafow(const ui::DataGrid* siatka) const;
    ui::LookupList* ListaSiatki(const ui::DataGrid* siatka) const;
    bool WydatkiSiatki(const ui::DataGrid* siatka) const;
    // The paragraph table of a KOD in the period's layout (G, M, ...), or none.
    db::MemTable* TabelaParagrafow(const QString& kod) const;
    bool TabelaParagrafowa(const db::MemTable* t) const;
    void UtworzTabele(const OpisCialaRb3x& opis);
    void UtworzUklad(const OpisCialaRb3x& opis);
    void PodlaczZdarzenia();
    void PodlaczTabeleWolna(db::MemTable* t, ui::DataGrid* siatka, const QString& kod, bool wydatki);
    void PodlaczTabeleStala(db::MemTable* t);
    db::PostErrorAction TblAPostError(db::DataSet& ds, const db::Error& blad);
    void GridColExit(ui::DataGrid& siatka);
    // A read-only column entered is passed over in the direction of the move; none editable that
    // way: the first column of the next row.
    void GridAColEnter(ui::DataGrid& siatka, int poprzednia);
    // Leaving a paragraph grid: its row checked and posted; then the sums.
    void GridAExit(ui::DataGrid& siatka, QWidget* nowyFokus);
    // F5: the paragraph list; Shift+Delete clears the cell.
    void GridAKeyDown(ui::DataGrid& siatka, int& klawisz, Qt::KeyboardModifiers mod);
    void GridAKeyPress(ui::DataGrid& siatka, QChar& znak);
    // The paragraph list closed: the row posted with its checks; a refusal back to the code.
    void RxLookCloseUp(ui::LookupList& lista);
    // Escape in the list: the row into edit, one column left (not before the paragraph).
    void RxLookKeyDown(ui::LookupList& lista);
    ui::DataGrid* SiatkaListy(const ui::LookupList& lista) const;
    // The paragraph list closed and its row refused: the column the grid goes back to.
    QString KolumnaPoOdmowie(const ui::DataGrid& siatka) const;
    QList<rb3x::WierszStaly> WierszeTabeli(const db::MemTable* t) const;

    bool m_bezR5 = false;
    void (*m_wyszczegolnienie)(const QString&, const QString&, QString&) = nullptr;
    QList<rb3x::WierszStaly> m_wierszeA1, m_wierszeB1;
    QList<Stala> m_stale;
    QList<Wolna> m_wolne;
    QList<QVariantList> m_odlozone;
    bool m_odrzucWiersz = false;
    QMetaObject::Connection m_zmianaUwag;
};
