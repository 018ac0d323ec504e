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
    const TSumyDrzewaUNZ& Drzewo() const { return m_drzewo; }

    // ---- sums, cursor and views ------------------------------------------------------------
    // Every sum row of the body recomputed from its leaves; the cursor kept.
    void PrzeliczSumy();
    // The same for one table the window shows (the body or a page): Rb-UZ's row totals first.
    virtual void PrzeliczSumy(db::MemTable& t);
    bool WierszSumy(const ui::DataGrid& g) const;
    // Rb-UZ rows outside section A: KWOTA1 the total of KWOTA2 to KWOTA6, never typed.
    static bool MaSumeWiersza(const QString& kod);
    void SumyWierszy(db::DataSet& ds);
    // The cursor moved off a sum row, forwards (else backwards); staying put when none is there.
    virtual void OminWierszeSum(ui::DataGrid& g, bool naprzod = true);
    // Every page on its first entry row, on the row's first typed amount.
    virtual void NaPierwszyWiersz();
    // The first amount column the clerk may type in on the grid's current row; -1 when none.
    static int PierwszaKolumnaKwoty(const ui::DataGrid& g);
    // Off the number and the name onto the row's first typed amount (Enter, Home, a click there).
    static void NaKolumneKwoty(ui::DataGrid& g);
    virtual void Zaokraglij(int widok);
    // A rounded copy of `zrodlo` in `cel`: each row on its own, half away from zero.
    virtual void ZaokraglijDane(int widok, db::MemTable& zrodlo, db::MemTable& cel);
    void RoundComboChange(int widok);
    // The grids over the exact rows or over their rounded copies.
    virtual void UstawZrodloGrida(bool zaokraglone);
    virtual void UstawTylkoOdczyt(bool tylkoOdczyt);
    // Rb-UZ: the pages given back into the body, and filled again from it.
    virtual void ScalStrony() {}
    virtual void RozdzielStrony() {}
    // The group's members' sums after the clerk's consent (No preselected), under the progress
    // window; the parents summed again.
    virtual void WstawSumyZGrupy();
    // The current unit is a group (`TYP_QV` "G"); a failed check is reported and answers false.
    virtual bool CzyGrupaQV() const;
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
    virtual QVariant frReport1GetValue(const QString& nazwa);
    // The print data sets: the name a template reads and the table it reads, the exact rows or the
    // rounded copy as the view shows.
    virtual QList<QPair<QString, db::MemTable*>> WybierzDaneWydruku() const;
    // Some row of the print data sets has a remark.
    virtual bool CzySaUwagi() const;
    // Some row of `t` has a remark that is not blank.
    virtual bool CzySaUwagiW(const db::DataSet& t) const;
    // A row's KWOTA1 in the stored report by a variable named after its code; empty when none.
    virtual QVariant KwotaWgKodu(const QString& nazwa) const;
    // The sections of the sheet: the page's title and its grid, in page order.
    virtual QList<QPair<QString, ui::DataGrid*>> SekcjeArkusza() const;
    // The base's export of every unit's report, then every page on its first entry row.
    QString EksportujWszystkie() override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    void PrzygotujWydruk() override;

    // ---- overrides of the base -------------------------------------------------------------
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void UstawPrzyciski() override;
    void ZapiszPrzedUsunieciem() override;
    // The frame's operations these reports do as the framework's base does: every save writes (no
    // modified mark, no row check), the version band and the buttons load the report themselves.
    void ZapiszSprawozdanie(bool Sumuj) override;
    void BtnTakClick() override;
    void BtnKorClick() override;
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

    QList<QPair<QString, db::MemTable*>> WybierzDaneWydruku() const override;
    QList<QPair<QString, ui::DataGrid*>> SekcjeArkusza() const override;

protected:
    QList<ui::GridColumn> KolumnyStrony(int strona) const override;
};

// Open Rb-UN or Rb-UZ of the current unit and year: from the main window (false, 0) or from the
// import wizard (true, its buffer).
void OtworzUN(bool Kreator, int IdSpraw);
void OtworzUZ(bool Kreator, int IdSpraw);
