#pragma once
// The entry window of the profit and loss account (type "ZS"): the position grid driven by the
// engine's row classes and the account's line formulas, the views rounded to whole złoty or
// thousands (shown and printed, never stored), the group sums of a group unit, the previous year's
// amounts carried into PREV, the printouts chosen by rounding, date and e-signature, and the XLSX
// sheet.

#include "reports/balance/positions_report/FrmInpPozycjiQV.h"

#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TdtmSprawQV_ZS;

namespace ui {
class DataGrid;
class DropDownToolButton;
class FieldMemo;
} // namespace ui

class TFrmInpZSQV : public TFrmInpPozycjiQV {
    Q_OBJECT
public:
    TFrmInpZSQV(QWidget* parent, bool noweSprawozdanie);
    ~TFrmInpZSQV() override;

    TdtmSprawQV_ZS* ModulZS = nullptr;

    // ---- controls --------------------------------------------------------------------------
    QTabWidget* PageControl1 = nullptr;   // "Pozycje", "Uwagi"
    QWidget* tsSpr = nullptr;
    QWidget* tsU = nullptr;
    QLabel* Panel5 = nullptr;             // "Stan na koniec roku" over the amounts
    QWidget* OdstepPanelu5 = nullptr;     // what stands before it: the positions' width
    ui::DataGrid* GridZS = nullptr;
    QToolButton* btnGrupSum = nullptr;   // the base's group-sum button

    // ---- overrides -------------------------------------------------------------------------
    void BtnKorClick() override;
    void BtnWeryfikujClick() override;
    void PodlaczModulDanych() override;
    void OdswiezWidok() override;
    void ZapiszPrzedUsunieciem() override;
    void PrzygotujNowe() override;

    // ---- handlers --------------------------------------------------------------------------
    void RoundComboChange();
    void btnImpPopRokClick();
    void btnGrupSumClick();
    void GridZSCellClick();
    void Panel7Resize();

protected:
    db::MemTable* WierszeRaportu() const override;
    db::DataSource* ZrodloWierszy() const override;
    ui::DataGrid* SiatkaRaportu() const override;
    bool ZapiszCicho() override;
    db::MemTable* WierszeWydruku() const override;
    QString PrzedrostekSzablonu() const override { return QStringLiteral("qv_frSprZS"); }
    QString ZbiorUwagWydruku() const override { return QStringLiteral("frDBDataSetUwagiZS"); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzUklad();
    void UstawSiatke();
    void DrugiWiersz();

    bool m_pokazanoRaz = false;
};

// Opens the account of the current unit and period; from the intake wizard the copy in the buffer
// slice IdBufora, read-only.
void OtworzInpZS(bool ZKreatora, int IdBufora);
