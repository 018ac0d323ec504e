#pragma once
// The entry window of Rb-UN and Rb-UZ (`TfrmUNZ`, with the type's windows `TfrmUN` and `TfrmUZ`):
// the pages of the position rows of the open version (Rb-UN one, Rb-UZ six: A, B, C1 to C4), in
// which the clerk types the amounts of the leaf positions while every parent position sums its
// children and is never typed. On the entry-form frame of the establishment reports (version band,
// bottom bar, life cycle, the print of the period's template, the workbook's buttons), whose
// operations it overrides where these reports differ: no modified mark, every save writes, no
// recomputation of a summary and no question of the group's sums on opening. A view rounded to
// whole złoty or thousands shows the report for review only.

#include "reports/rb50_zz_debt_unz/unz/SumyDrzewaUNZ.h"

#include "reports/rb3x/FrmInpRb3xQV.h"

#include "platform/ui/DataGrid.h"

#include <QHash>
#include <QPair>
#include <QVariant>

#include <QString>
#include <QStringList>

class QComboBox;
class TEksportXlsx;
class QLabel;
class QTabWidget;
class QToolButton;
class TdtmSprawQV_UNZ;

namespace db {
class DataSet;
class MemTable;
class DataSource;
class Field;
} // namespace db


class TfrmUNZ : public TfrmInpRb3xQV {
    Q_OBJECT
public:
    TfrmUNZ(const QString& typ, QWidget* parent = nullptr);
    ~TfrmUNZ() override;

    TdtmSprawQV_UNZ* ModulUNZ = nullptr;
    bool Kreator = false;
    QTabWidget* StronyRbU = nullptr;     // the pages; Rb-UN has one
    QLabel* TytulStr1A = nullptr;
    ui::DataGrid* GridStr1A = nullptr;
    ui::DataGrid* Grid = nullptr;        // the grid of the page in front
    QComboBox* RoundCombo = nullptr;
    QToolButton* BtnSumujQV = nullptr;   // "Sumuj QV", a group unit's members' sums
    QToolButton* BtnEPodpis = nullptr;   // "E-Podpis", the print of the e-signed report
    // The template page that prints the remarks (from 0): Rb-UN 1, Rb-UZ 2.
    int StronaUwag = 1;

    // Every page's grid, in page order.
    virtual QList<ui::DataGrid*> Gridy() const;
    // The amount columns the window shows (KWOTA1 … KWOTA6, and KWOTA7 for Rb-UZ from 2013-10-01).
    QStringList KolumnyKwot() const;
    // The report may be typed in now (open version, the right to modify, grosze shown).
    bool Edytowalny() const { return m_edytowalny && Zaokraglenie() == 0; }
    // The current view: 0 grosze, 1 whole złoty, 2 thousands.
    int Zaokraglenie() const;
    // The view's text as the printout names it: "w groszach", "zaokrąglone do złotych" ...
    QString TekstZaokraglenia() const;
    const TSumyDrzewaUNZ& Drzewo() const { return m_drzewo; }

    // ---- the window's overridable operations, in their slot order ---------------------------
    // 1. The version chosen in the band: its rows loaded (WczytajDane), the band collapsed.
    void BtnTakClick() override;
    // 2. A correction of the version in front: saved, the correction made, its rows loaded again.
    void BtnKorClick() override;
    // 3. "&Drukuj": the template of the period, then the print (DrukPodgladAkcja).
    void BtnViewClick() override;
    // 4. The template's variables: the sum marks of the printed row, the view, the remarks, the
    // period, then WartoscZmiennej.
    virtual QVariant frReport1GetValue(const QString& nazwa);
    // 5. "Sumuj QV": the group's members' sums after the clerk's consent (No preselected), under
    // the progress window; the parents summed again.
    virtual void WstawSumyZGrupy();
    // 6. The buttons of the version in front, "Sumuj QV" and the approval by its right alone.
    void UstawPrzyciski() override;
    // 7. Header and rows saved (ZapiszNaglowek, ZapiszSprawozdanie).
    virtual void ZapiszDane();
    // 8. The header row posted and, with the right to modify, the headers saved (the base's).
    virtual void ZapiszNaglowek();
    // 9. Every save writes the rows (no modified mark, no row check), as the framework's base does.
    void ZapiszSprawozdanie(bool Sumuj) override;
    // 10. The rows of the version in front loaded (Rb-UZ: split onto its pages by the module's
    // hook), the sum rows found again.
    virtual void WczytajDane();
    // 11. The version in front loaded again after a correction or a reopening, the sum rows found
    // again.
    virtual void WczytajPonownie();
    // 12. The cursor moved off a sum row, forwards (else backwards); staying put when none is there.
    virtual void OminWierszeSum(ui::DataGrid& g, bool naprzod = true);
    // 13. Every page on its first entry row, on the row's first typed amount.
    virtual void NaPierwszyWiersz();
    // 14. One parent position of `ds` (by its code) set to the sum of its children.
    virtual void WstawSumeAuto(db::DataSet& ds, const QString& kod);
    // 15. The grids over the exact rows or over their rounded copies.
    virtual void UstawZrodloGrida(bool zaokraglone);
    // 16. The rows made read-only or writable.
    virtual void UstawTylkoOdczyt(bool tylkoOdczyt);
    // 17. The controls of the body and of its rounded copy attached again.
    void EnableTabele() override;
    // 18. ... and detached.
    void DisableTabele() override;
    // 19. The amounts' display labels of the rows are the titles of their columns on the pages.
    virtual void UstawEtykieteKwoty();
    // 20. The display labels of KWOTA1 to KWOTA`ile` of the grid's rows: their column titles.
    virtual void UstawEtykietyKwot(ui::DataGrid& g, int ile);
    // 21. A rounded copy of the rows the window shows (0 grosze, 1 whole złoty, 2 thousands).
    virtual void Zaokraglij(int widok);
    // 22. A rounded copy of `zrodlo` in `cel`: each row on its own, half away from zero.
    virtual void ZaokraglijDane(int widok, db::MemTable& zrodlo, db::MemTable& cel);
    // 23. A pending edit of the rows posted (and summed).
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    // 24. The print data sets: the name a template reads and the table it reads, the exact rows or
    // the rounded copy as the view shows.
    virtual QList<QPair<QString, db::MemTable*>> WybierzDaneWydruku() const;
    // 25. Some row of the print data sets has a remark.
    virtual bool CzySaUwagi() const;
    // 26. Some row of `t` has a remark that is not blank.
    virtual bool CzySaUwagiW(const db::DataSet& t) const;
    // 27. The controls of the stored report's print table attached again.
    virtual void EnableTabeleDruku();
    // 28. ... and detached.
    virtual void DisableTabeleDruku();
    // 29. A variable no other rule answers: the amount of the position it names, else `wspolna`.
    virtual QVariant WartoscZmiennej(const QString& nazwa, const QVariant& wspolna);
    // 30. A row's KWOTA1 in the stored report by a variable named after its code; empty when none.
    virtual QVariant KwotaWgKodu(const QString& nazwa) const;
    // 31. The print table narrowed to the version in front.
    virtual void FiltrujDruk();
    // 32. The print table read, the stored amounts by code kept; a failure is reported, false.
    virtual bool OtworzTabeleDruk();
    // 33. The print table closed, its filter taken off.
    virtual void ZamknijTabeleDruk();
    // 34. The current unit is a group (`TYP_QV` "G"); a failed check is reported and answers false.
    virtual bool CzyGrupaQV() const;
    // 35. The print: the print table's controls detached meanwhile, the table closed afterwards.
    void DrukPodgladAkcja() override;
    // 36. The report's sheet of a workbook: METRYKA, then each page's title and grid.
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    // 37. Every sum row of one table the window shows (the body or a page) from its leaves, deepest
    // first; Rb-UZ's row totals first; the cursor kept.
    virtual void PrzeliczSumy(db::MemTable& t);
    // 38. After a posted row: the sums of the grid's rows, unless sums are held; the cursor kept
    // (`zachowaj`) or put on the first entry row.
    virtual void PrzeliczSumyGrida(ui::DataGrid& g, bool zachowaj);

    // ---- sums, cursor and views ------------------------------------------------------------
    // Every sum row of the body recomputed from its leaves; the cursor kept.
    void PrzeliczSumy();
    bool WierszSumy(const ui::DataGrid& g) const;
    // Rb-UZ rows outside section A: KWOTA1 the total of KWOTA2 to KWOTA6, never typed.
    static bool MaSumeWiersza(const QString& kod);
    void SumyWierszy(db::DataSet& ds);
    // The first amount column the clerk may type in on the grid's current row; -1 when none.
    static int PierwszaKolumnaKwoty(const ui::DataGrid& g);
    // Off the number and the name onto the row's first typed amount (Enter, Home, a click there).
    static void NaKolumneKwoty(ui::DataGrid& g);
    void RoundComboChange(int widok);
    // Rb-UZ: the pages given back into the body, and filled again from it.
    virtual void ScalStrony() {}
    virtual void RozdzielStrony() {}
    // The rights, the view and the buttons the window will show, before it is shown (the opener
    // offers a new group report its members' sums over them).
    void PrzygotujPrzyciski();
    void FormKeyDown(ui::DataGrid& g, int& key, Qt::KeyboardModifiers modyfikatory);
    void FormKeyPress(ui::DataGrid& g, QChar& ch);
    void GridGetCellParams(ui::DataGrid& g, db::Field* pole, int wiersz, ui::CellParams& p);

    // ---- the print and the workbooks --------------------------------------------------------
    // The template of the period ("qv_UN.frf" / "qv_UZ.frf", or the e-signed one), then the print;
    // every page afterwards on its first entry row.
    void Drukuj(bool ePodpis);
    // The stored report's table the print module reads (QVUN or QVUZ); the body without one.
    db::DataSet* TabelaDruku() const;
    // The sections of the sheet: the page's title and its grid, in page order.
    virtual QList<QPair<QString, ui::DataGrid*>> SekcjeArkusza() const;
    // The base's export of every unit's report, then every page on its first entry row.
    QString EksportujWszystkie() override;
    void PrzygotujWydruk() override;

    // ---- overrides of the base -------------------------------------------------------------
    void PodlaczModulDanych() override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void ZapiszPrzedUsunieciem() override;
    // The frame's operations these reports do as the framework's base does (the version band and
    // the buttons above load the report themselves).
    void BtnWeryfikujClick() override;
    void BtnZakonczClick() override;
    void BtnUsunSprClick() override;
    void BtnOtworzSprClick() override;

protected:
    // The frame's body steps: the pages are split from the body after every load and merged
    // before every save by the report module itself; the sums are the tree's.
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void PrzepiszZakladki() override;
    void PrzeliczWszystko() override;
    void UstawEdycjeZakladek(bool edycja) override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    void PrzeliczPoSumach() override;
    void PoWydruku() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The name column takes the grid's width the amounts leave (never under 230 pixels).
    void DopasujKolumneNazwy(ui::DataGrid& g);
    // A page with its title line and its grid, handlers hooked.
    ui::DataGrid* DodajStrone(const QString& podpis, const QString& tytul, const QString& nazwa, QLabel** etykieta = nullptr);
    // The columns of the grid of page `strona`.
    virtual QList<ui::GridColumn> KolumnyStrony(int strona) const;
    static QString KodWiersza(const ui::DataGrid& g, int wiersz);

private:
    void UtworzUklad();
    // The sum rows of the body's rows as they stand now; the cursor kept.
    void BudujListySum();
    TSumyDrzewaUNZ m_drzewo;
    // While a print runs: the print data set moved last (the row being printed); the stored
    // amounts by code, as the last print read them.
    db::DataSet* m_wierszDruku = nullptr;
    QHash<QString, QVariant> m_kwotyKodow;
    bool m_edytowalny = false;
};

class TfrmUN : public TfrmUNZ {
    Q_OBJECT
public:
    explicit TfrmUN(QWidget* parent = nullptr);
};

class TdtmUZ;

class TfrmUZ : public TfrmUNZ {
    Q_OBJECT
public:
    explicit TfrmUZ(QWidget* parent = nullptr);
    ~TfrmUZ() override;

    TdtmUZ* ModulStron = nullptr;
    ui::DataGrid *GridStr1B = nullptr, *GridStr2C1 = nullptr, *GridStr2C2 = nullptr, *GridStr2C3 = nullptr, *GridStr2C4 = nullptr;

    QList<ui::DataGrid*> Gridy() const override;
    void Zaokraglij(int widok) override;
    void UstawZrodloGrida(bool zaokraglone) override;
    void UstawTylkoOdczyt(bool tylkoOdczyt) override;
    void ScalStrony() override;
    void RozdzielStrony() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void UstawEtykieteKwoty() override;

    QList<QPair<QString, db::MemTable*>> WybierzDaneWydruku() const override;
    QList<QPair<QString, ui::DataGrid*>> SekcjeArkusza() const override;

protected:
    QList<ui::GridColumn> KolumnyStrony(int strona) const override;
};

// Open Rb-UN or Rb-UZ of the current unit and year: from the main window (false, 0) or from the
// import wizard (true, its buffer).
void OtworzUN(bool Kreator, int IdSpraw);
void OtworzUZ(bool Kreator, int IdSpraw);
