#pragma once
// The entry window of a statement kept by position rows (the profit and loss account, the
// statement of changes in the fund): the tools every such statement has (the rounding, the
// previous-year import, the group sums), the remarks tab, and the buttons and posts that follow the
// report's one master table of rows.

#include "framework/entry/FrmInpQV.h"

#include <QString>

class QComboBox;
class QToolButton;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class FieldMemo;
} // namespace ui

class TFrmInpPozycjiQV : public TFrmInpQV {
    Q_OBJECT
public:
    TFrmInpPozycjiQV(QWidget* parent, bool noweSprawozdanie);

    bool ZKreatora = false;
    bool NoweSprawozdanie = false;

    QComboBox* RoundCombo = nullptr;      // grosze, whole złoty, thousands
    QToolButton* btnImpPopRok = nullptr;  // the previous year into PREV
    QToolButton* PrzyciskSumGrupy = nullptr;
    ui::FieldMemo* U3Ed = nullptr;        // the remarks' UWAGIM1

    // 0 grosze, 1 whole złoty, 2 thousands.
    int Zaokraglenie() const;
    // The report may be typed in now (open version, the user may modify, not from the wizard).
    bool Edytowalny() const { return m_edytowalny; }

    void BtnZakonczClick() override;
    void UstawPrzyciski() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void UstawFokus() override;
    void PrzygotujPrzyciski();

protected:
    // The report's master rows, their source and the grid that shows them in grosze.
    virtual db::MemTable* WierszeRaportu() const = 0;
    virtual db::DataSource* ZrodloWierszy() const = 0;
    virtual ui::DataGrid* SiatkaRaportu() const = 0;
    // Posts the rows quietly; false when a post was refused.
    virtual bool ZapiszCicho() = 0;
    // The group's sums written into the rows; true when some were written.
    virtual bool SumujGrupe();

    // The rounding choice, the import and the group-sum buttons, parented to `rodzic`.
    void UtworzNarzedzia(QWidget* rodzic);
    // The remarks label and memo on their tab.
    void UtworzStroneUwag(QWidget* strona);
    // After the base's view: the import is offered to a unit, not a group, while "Zatwierdź" is.
    void OdswiezImport();
    // The group sums of a group unit: asked first, the members' current rows summed into the
    // rows, then said; in a rounded view only the read-only text.
    void SumyGrupy(const QString& funkcja);
    bool CzyGrupa() const;

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

    bool m_edytowalny = false;
};
