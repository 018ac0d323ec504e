#pragma once
// The Rb-27ZZ window's grids on the shared classification grid: the main rows with the window's
// own row check (a code missing, or one not in the period's lists, refused with its message and the
// posting error marked), and the supplementary rows of part A or B (dział and rozdział only, their
// dział's sums recomputed by TdtmInpRBZZQV). Leaving either grid on a bad row asks to remove it.

#include "reports/income_expenditure/SiatkaKlasyfikacji.h"

class TfrmInpRBZZQV;

class TSiatkaRBZZ : public TSiatkaKlasyfikacji {
    Q_OBJECT
public:
    TSiatkaRBZZ(TfrmInpRBZZQV& forma, const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* look1,
                ui::LookupList* look2, QObject* parent);
    void SprawdzWiersz(db::DataSet& ds) override;
    bool WierszPoprawny() override;
    void GridExit(QWidget* nowyFokus) override;

protected:
    virtual int WynikSprawdzenia() const;
    virtual QString PytanieOUsuniecie() const;
    TfrmInpRBZZQV& m_forma;
};

class TSiatkaDU : public TSiatkaRBZZ {
    Q_OBJECT
public:
    TSiatkaDU(TfrmInpRBZZQV& forma, QChar czesc, const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* lista,
              QObject* parent);
    // The module checks the row before it is posted (TdtmInpRBZZQV's events).
    void SprawdzWiersz(db::DataSet& ds) override;
    void GridColExit() override;

protected:
    int WynikSprawdzenia() const override;
    QString PytanieOUsuniecie() const override;

private:
    QChar m_czesc;
};
