#pragma once
// The entry window of the statement of changes in the unit's fund (type "FJ"): the whole statement
// on "Całość"; the increases, the decreases and the results on tabs of their own when the option
// allows, the first two with the clerk's detail rows of other increases and decreases; the sums
// ("Przelicz": the parent sums from 2008-10-01, the fixed formulas before), the view rounded to
// whole złoty or thousands (shown, never stored), the group sums of a group unit and the previous
// year's amounts carried into PREV.

#include "reports/balance/positions_report/FrmInpPozycjiQV.h"

#include <QString>

class QCheckBox;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolButton;
class TdtmSprawQV_FJ;

namespace db {
class MemTable;
}

namespace ui {
class DataGrid;
class DataNavigator;
class FieldMemo;
} // namespace ui

class TFrmInpFJQV : public TFrmInpPozycjiQV {
    Q_OBJECT
public:
    TFrmInpFJQV(QWidget* parent, bool noweSprawozdanie);
    ~TFrmInpFJQV() override;

    TdtmSprawQV_FJ* ModulFJ = nullptr;
    // The period ends on or after 2008-10-01: the parent sums and bold by POGRUB.
    bool Wzor2008 = false;

    // ---- controls --------------------------------------------------------------------------
    QTabWidget* FJPageControl = nullptr;
    QWidget* TabFJ = nullptr;      // "Całość"
    QWidget* TabInc = nullptr;     // "Zwiększenia"
    QWidget* TabDec = nullptr;     // "Zmniejszenia"
    QWidget* TabSumm = nullptr;    // "Wyniki"
    QWidget* TabRound = nullptr;   // "Całość - zaokrąglenia"
    QWidget* tsU = nullptr;        // "Uwagi"
    ui::DataGrid* GridFJ = nullptr;
    ui::DataGrid* GridFJZ = nullptr;
    ui::DataGrid* GridFJZI = nullptr;
    ui::DataGrid* GridFJS = nullptr;
    ui::DataGrid* GridFJSI = nullptr;
    ui::DataGrid* GridFJW = nullptr;
    ui::DataGrid* GridFJR = nullptr;
    ui::DataNavigator* NavFJZI = nullptr;
    ui::DataNavigator* NavFJSI = nullptr;
    QToolButton* BtnUpFJZI = nullptr;
    QToolButton* BtnDnFJZI = nullptr;
    QToolButton* BtnUpFJSI = nullptr;
    QToolButton* BtnDnFJSI = nullptr;
    QSplitter* RxSplitterZ = nullptr;
    QSplitter* RxSplitterS = nullptr;
    QCheckBox* MultiTabCB = nullptr;
    QLabel* KwotyNaglowekPanel = nullptr;
    QToolButton* ButtonPartSum = nullptr;
    QToolButton* BtnGrupSum = nullptr;   // the base's group-sum button
    // The parents of one pass of the automatic sums (ID_S_SPRPO, POZIOM), the deepest first.
    db::MemTable* mtbSumy = nullptr;

    // ---- overrides -------------------------------------------------------------------------
    void BtnWeryfikujClick() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void ZapiszPrzedUsunieciem() override;
    void PrzygotujNowe() override;

    // ---- handlers --------------------------------------------------------------------------
    void FJPageControlChange();
    void MultiTabCBClick();
    void RoundComboChange();
    void ButtonPartSumClick();
    void btnImpPopRokClick();
    void BtnGrupSumClick();
    // The move buttons: the detail row's NAZWA, PREV and CURR exchanged with the row above (below).
    void PrzesunSzczegol(ui::DataGrid* grid, bool wDol);
    void GridFJKeyDown(ui::DataGrid& grid, int& klawisz, Qt::KeyboardModifiers shift);
    void RxSplitterPosChanged(QSplitter* splitter);

protected:
    void showEvent(QShowEvent* event) override;
    db::MemTable* WierszeRaportu() const override;
    db::DataSource* ZrodloWierszy() const override;
    ui::DataGrid* SiatkaRaportu() const override;
    bool ZapiszCicho() override;
    // The members' sums; the detail rows are the group's own and keep their amounts.
    bool SumujGrupe() override;
    db::MemTable* WierszeWydruku() const override;
    QString PrzedrostekSzablonu() const override { return QStringLiteral("qv_frSprFJ"); }
    QString ZbiorUwagWydruku() const override { return QStringLiteral("frDBDataSetUwagiFJ"); }
    // Also a report without any remark prints page 1 only.
    bool BezStronyUwag() const override;
    bool ArkuszZUwagami() const override { return false; }

private:
    void UtworzUklad();
    QWidget* UtworzZakladkeZeSzczegolami(QWidget* strona, ui::DataGrid*& gora, ui::DataGrid*& dol, ui::DataNavigator*& nawigator,
                                        QToolButton*& wGore, QToolButton*& wDol, QSplitter*& splitter, const QString& etykieta,
                                        const QString& nazwa);
    void UstawSiatke(ui::DataGrid* grid, bool szczegoly);
    void UstawWysokoscGornej(ui::DataGrid* grid, QSplitter* splitter);
    // "JESTOD2008KW4" and "_TESTGRID" answered before the base's variables.
    void DodajZmienneWydruku();

    bool m_pokazanoRaz = false;
};

// Opens the statement of the current unit and period; from the intake wizard the copy in the buffer
// slice IdBufora, read-only.
void OtworzInpFJ(bool ZKreatora, int IdBufora);
