#pragma once
// The entry window of the statement of changes in the unit's fund (type "FJ"): the whole statement
// on "Całość"; the increases, the decreases and the results on tabs of their own when the option
// allows, the first two with the clerk's detail rows of other increases and decreases; the sums
// ("Przelicz": the parent sums from 2008-10-01, the fixed formulas before), the view rounded to
// whole złoty or thousands (shown, never stored), the group sums of a group unit and the previous
// year's amounts carried into PREV.

#include "framework/entry/FrmInpQV.h"

#include <QString>

class QCheckBox;
class QComboBox;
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

class TFrmInpFJQV : public TFrmInpQV {
    Q_OBJECT
public:
    TFrmInpFJQV(QWidget* parent, bool noweSprawozdanie);
    ~TFrmInpFJQV() override;

    TdtmSprawQV_FJ* ModulFJ = nullptr;
    bool ZKreatora = false;
    bool NoweSprawozdanie = false;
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
    QComboBox* RoundCombo = nullptr;
    QLabel* KwotyNaglowekPanel = nullptr;
    ui::FieldMemo* U3Ed = nullptr;
    QToolButton* ButtonPartSum = nullptr;
    QToolButton* btnImpPopRok = nullptr;
    QToolButton* BtnGrupSum = nullptr;
    // The parents of one pass of the automatic sums (ID_S_SPRPO, POZIOM), the deepest first.
    db::MemTable* mtbSumy = nullptr;

    // ---- overrides -------------------------------------------------------------------------
    void BtnViewClick() override;
    void BtnWeryfikujClick() override;
    void BtnZakonczClick() override;
    void UstawPrzyciski() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void ZapiszPrzedUsunieciem() override;

    // ---- handlers --------------------------------------------------------------------------
    void PrzygotujPrzyciski();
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
    // 0 grosze, 1 whole złoty, 2 thousands.
    int Zaokraglenie() const;
    bool Edytowalny() const { return m_edytowalny; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzUklad();
    QWidget* UtworzZakladkeZeSzczegolami(QWidget* strona, ui::DataGrid*& gora, ui::DataGrid*& dol, ui::DataNavigator*& nawigator,
                                        QToolButton*& wGore, QToolButton*& wDol, QSplitter*& splitter, const QString& etykieta,
                                        const QString& nazwa);
    void UstawSiatke(ui::DataGrid* grid, bool szczegoly);
    // Posts the rows quietly; false when a post was refused.
    bool ZapiszCicho();
    // The grid whose report "Przelicz" and the rounding act on.
    QList<ui::DataGrid*> Siatki() const;
    void UstawWysokoscGornej(ui::DataGrid* grid, QSplitter* splitter);

    bool m_edytowalny = false;
    bool m_pokazanoRaz = false;
};

// Opens the statement of the current unit and period; from the intake wizard the copy in the buffer
// slice IdBufora, read-only.
void OtworzInpFJ(bool ZKreatora, int IdBufora);
