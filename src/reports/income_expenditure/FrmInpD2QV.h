#pragma once
// The Rb-27S entry window: the income report of one budget unit for the current period, typed
// into the classification grid with its chapter sums, checked, approved, corrected and printed.
// It keeps the layout of the entry-form base (version band, report date, bottom bar), built from the
// base's reusable band and bar, without descending from it.

#include "FrmInpDW2QV.h"

#include <QPointer>

#include <memory>

class TFastReportPodglad_D;

class TfrmInpD2QV : public TfrmInpDW2QV {
    Q_OBJECT
public:
    explicit TfrmInpD2QV(QWidget* parent = nullptr);
    ~TfrmInpD2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::DataGrid* GridD = nullptr;
    QWidget* Panel4 = nullptr;             // computed sums

    // ---- state ---------------------------------------------------------------------------------
    bool CzwartaCyfra = true;
    bool Postac2005 = true;

    TSiatkaKlasyfikacji* Siatka = nullptr;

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
    void FormShow() override;
    void PoPrzejsciuDoKolumny() override;

    std::unique_ptr<TFastReportPodglad_D> m_podglad;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpD2QV> frmInpD2QV;

// Opens the Rb-27S window: from the main window (false, 0, -1: the current unit and period, the
// partial report chosen by the user) or from the import wizard (true, its buffer, the report's CZAST).
void OtworzInpD2(bool ZBufora, int IdBufora, int Czast);
