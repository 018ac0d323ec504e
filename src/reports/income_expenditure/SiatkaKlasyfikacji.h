#pragma once
// The classification grid of the income and expenditure entry forms: one row per classification
// position (dział, rozdział, optionally a paragraph group, paragraph and its fourth digit) with the
// amounts of the report, every code checked against the dictionaries of the period, and one SUM row
// per chapter with its control number and chapter sums, computed automatically or typed by hand.
//
// The grid is made once and parameterised by the row table, the SUM table, the dictionaries and the
// columns; the Rb-27S form uses it as it stands and the Rb-28S form overrides the checks of its
// group column (the virtual operations below). The form keeps its own buttons, band and menus and
// tells the grid what it may do through the callbacks of UstawieniaSiatki.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class DataSet;
class DataSource;
class Field;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class LookupList;
struct GridColumn;
struct CellParams;
} // namespace ui

// What one grid is made of.
struct UstawieniaSiatki {
    QString Typ;                      // the report type, "D" or "W"
    db::MemTable* Wiersze = nullptr;  // MemD2: the positions
    db::DataSource* ZrodloWierszy = nullptr;  // SrcD2
    db::MemTable* Sumy = nullptr;     // MemD2Sum: one row per chapter, detail of the positions
    db::DataSet* Naglowek = nullptr;  // MemSprawozd: the current version (AutoSum)
    // The dictionaries of the period: dział, rozdział of the current dział, paragraph, fourth digit.
    db::DataSet* Dzialy = nullptr;
    db::DataSet* Rozdzialy = nullptr;
    db::DataSet* Paragrafy = nullptr;
    db::DataSet* Czwarte = nullptr;
    // Opens the rozdział dictionary for a dział.
    std::function<void(const QString& dzial)> OtworzRozdzialy;
    // The amount fields in their fixed order, and the first grid column that holds an amount.
    QStringList Kwoty;
    int PierwszaKwota = 4;
    // Grid columns of the classification codes (-1: the grid has no such column).
    int KolumnaDzialu = 0, KolumnaRozdzialu = 1, KolumnaParagrafu = 2, KolumnaCzwartej = 3;
    bool CzwartaCyfra = true;         // the fourth digit is in use (from the year "04" on)
    // The primary index of the positions (chapter order) and the link of the SUM rows to them.
    QString IndeksGlowny;
    QString PolaRozdzialu = QStringLiteral("DZIAL;ROZDZIAL");
    // The report module's posting mode, silenced while a cell is checked (nullptr: none).
    short* TrybPowtorzen = nullptr;
    // Where the page scrolls when a column beyond the tenth is entered.
    int PozycjaPrzewiniecia = 235;
    // The message for a typed dział missing from the dictionary (empty: the one of every code).
    QString BrakDzialu;
    // Whether the header's sum mode is automatic (unset: its AutoSum is "T").
    std::function<bool()> SumyAutomatyczne;
};

class TSiatkaKlasyfikacji : public QObject {
    Q_OBJECT
public:
    TSiatkaKlasyfikacji(const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* look1,
                        ui::LookupList* look2, QObject* parent = nullptr);
    ~TSiatkaKlasyfikacji() override;

    const UstawieniaSiatki& Ustawienia() const { return m_u; }
    ui::DataGrid* Grid() const { return m_grid; }
    ui::LookupList* RXLook1() const { return m_look1; }
    ui::LookupList* RXLook2() const { return m_look2; }

    // ---- what the form tells the grid ------------------------------------------------------
    bool ZBufora = false;                       // the report sits in the import buffer
    bool MozeModyfikowac = false;               // the modify permission
    std::function<bool()> WersjaOtwarta;        // the current version is open
    std::function<bool()> MoznaPrzekazacPuste;  // the type may be passed on empty
    std::function<void()> OznaczZmiane;         // the rows or sums changed (caption " *", marks off)

    // ---- state -----------------------------------------------------------------------------
    int StanPustego = 0;         // 0 normal, 1 may be passed empty, 2 the user left it empty
    int PoprzedniaKolumna = 1;
    QString ZapamietanyTekst;
    QString OstatniDzial, OstatniRozdzial, OstatniParagraf;

    // Change handling: off while the form writes the tables itself; the amount check of the entry
    // module follows it, so that amounts are checked exactly while the form reacts to typing.
    bool ObslugaZmian() const { return m_obslugaZmian; }
    void UstawObslugeZmian(bool wlaczona);
    class BezObslugiZmian {
    public:
        explicit BezObslugiZmian(TSiatkaKlasyfikacji& s) : m_s(s), m_poprzednia(s.ObslugaZmian()) { m_s.UstawObslugeZmian(false); }
        ~BezObslugiZmian() { m_s.UstawObslugeZmian(m_poprzednia); }
        BezObslugiZmian(const BezObslugiZmian&) = delete;
        BezObslugiZmian& operator=(const BezObslugiZmian&) = delete;

    private:
        TSiatkaKlasyfikacji& m_s;
        bool m_poprzednia;
    };

    // The events of the tables and the grid; detached again when the form closes.
    virtual void Podlacz();
    void Odlacz();

    // ---- the checks ------------------------------------------------------------------------
    // Checks the classification cell of the current column and, when its code is missing, not in
    // the dictionary or Wymus, opens the look-up list of the column; true when a list was opened.
    virtual bool SprawdzPodzialke(bool Wymus);
    // The before-post check of a row; refuses by throwing.
    virtual void SprawdzWiersz(db::DataSet& ds);
    // Whether the codes of the current row are all in the dictionaries of the period.
    virtual bool WierszPoprawny();
    // Every classification code of the current row is filled in (checked or not).
    bool KlasyfikacjaKompletna() const;
    bool CzyKolumnaKlasyfikacji(int kolumna) const { return kolumna >= 0 && kolumna < m_u.PierwszaKwota; }

    // ---- chapter sums ----------------------------------------------------------------------
    // The control number of a chapter from its codes and its rows' paragraphs.
    qint64 LiczbaKontrolnaKodu(const QString& kod) const;
    qint64 ParagrafWiersza(const db::DataSet& ds) const;
    bool AutoSum() const;
    void PrzeliczRozdzial();
    void PrzeliczWszystko();
    void UsunZbedneSumy();
    // Copies the computed control number and sums of the current chapter into its reported ones.
    void KopiujWyliczone();
    // Posts the pending SUM row without its checks and the pending row with them.
    void ZapiszRekordy();

    // ---- grid events (public so that the form and tests run them) ---------------------------
    virtual void GridColExit();
    virtual void GridColEnter(int poprzednia);
    virtual void GridExit(QWidget* nowyFokus);
    virtual void GridKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory);
    void LookCloseUp(ui::LookupList& lista, bool przyjeta);
    void LookEscape(ui::LookupList& lista);
    void PrzewinDoLewej();
    // Cell colours: the recorded errors while ZaznaczBledy, read-only amounts hidden, the remark marker.
    bool ZaznaczBledy = false;
    void GridGetCellParams(db::Field* pole, int wiersz, ui::CellParams& parametry, bool wybrana);

protected:
    // The look-up list of one classification column; true when opened.
    bool SprawdzDzial(bool Wymus);
    bool SprawdzRozdzial(bool Wymus);
    bool SprawdzParagraf(bool Wymus);
    bool SprawdzCzwarta(bool Wymus);
    void PokazListe(ui::LookupList* lista, const QString& pole, db::DataSet* slownik, const QString& wyswietlane,
                    bool strzalkaWDol);
    bool OstatniaKolumnaKlasyfikacji(ui::LookupList& lista) const;
    bool ZadnaListaRozwinieta() const;
    bool ListaMaFokus() const;
    bool WierszWEdycji() const;
    QString Tekst(const QString& pole) const;
    void UstawTekst(const QString& pole, const QString& tekst);
    bool PytajONegatywne();
    void ZapytajOPustym(const QString& pytanie);
    bool MoznaPustePrzekazac() const { return MoznaPrzekazacPuste && MoznaPrzekazacPuste(); }
    bool Otwarta() const { return !WersjaOtwarta || WersjaOtwarta(); }
    void ZmianaDanych();

    // Entering a column before `przedKolumna` scrolls the grid to its left edge, one after
    // `zaKolumna` to the amounts' position.
    void PrzewinDoKolumny(int kolumna, int przedKolumna, int zaKolumna);
    // The entered column cannot be typed into while the rows can: the next editable one in the
    // direction of the move is taken instead (past the last, the next row's first column).
    bool KolumnaDoOminiecia(int kolumna) const;
    void PrzejdzDoEdytowalnej(int kolumna);
    // A new row of the last dział typed entering its chapter column takes the last chapter.
    void PodpowiedzRozdzial(int kolumna);

    // Adds the chapter that starts at the current row of the positions, leaving the cursor on the
    // next chapter's first row, and writes its SUM row (located in the SUM table, or appended).
    void SumujRozdzial();

    UstawieniaSiatki m_u;
    ui::DataGrid* m_grid;
    ui::LookupList* m_look1;
    ui::LookupList* m_look2;
    db::DataSource* m_zrodloDzialow;
    db::DataSource* m_zrodloRozdzialow;
    db::DataSource* m_zrodloParagrafow;
    db::DataSource* m_zrodloCzwartych;
    bool m_obslugaZmian = false;
    bool m_podlaczona = false;
    // The row check refused the pending row: the posts the grid makes by itself on moving between
    // columns (the chapter's sums, entering an amount) leave it pending until the clerk changes it,
    // so that one refusal is told once, not again at every move the refusal itself causes.
    bool m_odmowaWiersza = false;
    QList<QMetaObject::Connection> m_polaczenia;
};
