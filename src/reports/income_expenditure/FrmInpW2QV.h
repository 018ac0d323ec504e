#pragma once
// The Rb-28S entry window: the expenditure report of one budget unit for the current period, typed
// into the classification grid (with its paragraph-group column) and its chapter sums, checked,
// approved, corrected and printed. The twin of the Rb-27S window, laid out the same way; the period
// decides the layout (R12 or R12U/R12B, the 2010 header with R14) and the [Par W] blocks of the INI
// file lock R9 outside the year's end and R10/R14 in monthly reports.

#include "FrmInpDW2QV.h"

#include <QPointer>

#include <memory>

class QFrame;
class TSiatkaKlasyfikacjiW;
class TFastReportPodglad_W;

class TfrmInpW2QV : public TfrmInpDW2QV {
    Q_OBJECT
public:
    explicit TfrmInpW2QV(QWidget* parent = nullptr);
    ~TfrmInpW2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::DataGrid* GridW = nullptr;
    QWidget* Panel3 = nullptr;             // computed sums
    QWidget* Panel4 = nullptr;             // the current row
    QLabel* Label4 = nullptr;              // "Bieżący wiersz"
    // The 2010 header over the grid: one title panel per column group.
    QWidget* PanelNaglowkiKolumn = nullptr;
    QFrame *PanelDzial = nullptr, *PanelRozdzial = nullptr, *PanelGRPAR = nullptr, *PanelParPar4 = nullptr;
    QFrame *PanelR1 = nullptr, *PanelR10 = nullptr, *PanelR4 = nullptr, *PanelR11R12UR12B = nullptr, *PanelR11 = nullptr;
    QFrame *PanelR12UR12B = nullptr, *PanelR12U = nullptr, *PanelR12B = nullptr, *PanelR14 = nullptr, *PanelR9 = nullptr;
    QToolButton* BtnSortD2010 = nullptr;
    QToolButton* BtnSortP2010 = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool BlokZ = true;                     // [Par W] BlokZ: R10 (R14) only in quarters
    bool Uklad2010 = true;                 // the 2010 header and the R14 column
    bool PostacGrpw = false;               // the paragraph-group form, read at showing

    TSiatkaKlasyfikacjiW* Siatka = nullptr;

protected:
    ui::DataGrid* SiatkaDanych() const override;
    TSiatkaKlasyfikacji* SiatkaWierszy() const override;
    QWidget* PanelPrzeliczenia() const override;
    db::MemTable* WierszeSprawozdania() const override;
    db::DataSource* ZrodloWierszy() const override;
    TFastReportPodgladSkreslForm* PodgladWydruku() const override;
    void PrzygotujWydrukTypu() override;
    void PodlaczZbioryDrukuTypu(report::Report& raport) override;

private:
    void UtworzUklad() override;
    void UlozKolumny() override;
    void UstawKolumnyOkresu() override;
    void UlozNaglowek2010();
    void UtworzNaglowek2010();
    void FormShow() override;

    std::unique_ptr<TFastReportPodglad_W> m_podglad;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpW2QV> frmInpW2QV;

// Opens the Rb-28S window: from the main window (false, 0, -1: the current unit and period, the
// partial report chosen by the user) or from the import wizard (true, its buffer, the report's CZAST).
void OtworzInpW2(bool ZBufora, int IdBufora, int Czast);
