#pragma once
// The entry window of Rb-UN and Rb-UZ (`TfrmUNZ`, with the type's windows `TfrmUN` and `TfrmUZ`):
// one grid over the position rows of the open version, in which the clerk types the amounts of the
// leaf positions while every parent position sums its children and is never typed. On the
// framework's entry-window base (version band, bottom bar, life cycle); a view rounded to whole
// złoty or thousands shows the report for review only.

#include "reports/rb50_zz_debt_unz/unz/SumyDrzewaUNZ.h"

#include "framework/entry/FrmInpQV.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QToolButton;
class TdtmSprawQV_UNZ;

namespace db {
class DataSet;
class DataSource;
class Field;
} // namespace db

namespace ui {
struct CellParams;
class DataGrid;
} // namespace ui

class TfrmUNZ : public TFrmInpQV {
    Q_OBJECT
public:
    TfrmUNZ(const QString& typ, QWidget* parent = nullptr);
    ~TfrmUNZ() override;

    TdtmSprawQV_UNZ* ModulUNZ = nullptr;
    bool Kreator = false;
    ui::DataGrid* Grid = nullptr;
    QComboBox* RoundCombo = nullptr;
    QToolButton* BtnSumujQV = nullptr;   // "Sumuj QV", a group unit's members' sums

    // The amount columns the grid shows (KWOTA1 … KWOTA6, and KWOTA7 for Rb-UZ from 2013-10-01).
    QStringList KolumnyKwot() const;
    // The report may be typed in now (open version, the right to modify, grosze shown).
    bool Edytowalny() const { return m_edytowalny && Zaokraglenie() == 0; }
    // The current view: 0 grosze, 1 whole złoty, 2 thousands.
    int Zaokraglenie() const;
    const TSumyDrzewaUNZ& Drzewo() const { return m_drzewo; }

    // ---- sums, cursor and views ------------------------------------------------------------
    // Every sum row recomputed from the leaves of the rows the grid shows; the cursor kept.
    void PrzeliczSumy();
    bool WierszSumy() const;
    // Rb-UZ rows outside section A: KWOTA1 the total of KWOTA2 to KWOTA6, never typed.
    static bool MaSumeWiersza(const QString& kod);
    void SumyWierszy(db::DataSet& ds);
    // The cursor moved off a sum row, forwards (else backwards); staying put when none is there.
    void OminWierszeSum(bool naprzod = true);
    void NaPierwszyWiersz();
    void Zaokraglij(int widok);
    void RoundComboChange(int widok);
    // The group's members' sums after the clerk's consent (No preselected), under the progress
    // window; the parents summed again.
    void WstawSumyZGrupy();
    // The rights, the view and the buttons the window will show, before it is shown (the opener
    // offers a new group report its members' sums over them).
    void PrzygotujPrzyciski();
    void FormKeyDown(int& key, Qt::KeyboardModifiers modyfikatory);
    void FormKeyPress(QChar& ch);
    void GridGetCellParams(db::Field* pole, int wiersz, ui::CellParams& p);

    // ---- overrides of the base -------------------------------------------------------------
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void UstawPrzyciski() override;
    void ZapiszPrzedUsunieciem() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UtworzUklad();
    QString KodWiersza(int wiersz) const;
    TSumyDrzewaUNZ m_drzewo;
    bool m_edytowalny = false;
};

class TfrmUN : public TfrmUNZ {
    Q_OBJECT
public:
    explicit TfrmUN(QWidget* parent = nullptr);
};

class TfrmUZ : public TfrmUNZ {
    Q_OBJECT
public:
    explicit TfrmUZ(QWidget* parent = nullptr);
    // The period ends on or after 2013-10-01: the second currency column KWOTA7 is shown.
    static bool Od2013(const QString& rok, const QString& okres);
};

// Open Rb-UN or Rb-UZ of the current unit and year: from the main window (false, 0) or from the
// import wizard (true, its buffer).
void OtworzUN(bool Kreator, int IdSpraw);
void OtworzUZ(bool Kreator, int IdSpraw);
