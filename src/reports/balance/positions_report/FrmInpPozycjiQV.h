#pragma once
// The entry window of a statement kept by position rows (the profit and loss account, the
// statement of changes in the fund): the tools every such statement has (the rounding, the
// previous-year import, the group sums), the remarks tab, and the buttons and posts that follow the
// report's one master table of rows.

#include "framework/entry/FrmInpQV.h"

#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class DropDownToolButton;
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
    // The print menu's date item, the e-signed print and the workbook.
    QMenu* PrintMenu = nullptr;
    QAction* drukujzdata = nullptr;
    QToolButton* EPodpisDrukButton = nullptr;
    QAction* ActionPodpis = nullptr;
    QAction* ActionPodpisZmiana = nullptr;
    ui::DropDownToolButton* btnXlsx = nullptr;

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
    // A new report, its buttons set, before the window shows (the members' sums of a group ...).
    virtual void PrzygotujNowe() {}

    // ---- printouts and the workbook --------------------------------------------------------
    void BtnViewClick() override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    // Loads the template of the rounding, the sender (the date item picks the "a" file) and the
    // variant (0 ordinary, 1 e-signed), the version valid on the period's last day; false when the
    // file is missing.
    virtual bool WczytajSzablon(int wariant, QObject* nadawca);
    // The template's name for the rounding, the date variant and the e-signature variant.
    QString NazwaSzablonu(int wariant, bool zData) const;
    void drukujzdataClick();
    void ActionPodpisExecute();
    void ActionPodpisZmianaExecute();
    void ActionPodpisUpdate();
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();

protected:
    // The report's master rows, their source and the grid that shows them in grosze.
    virtual db::MemTable* WierszeRaportu() const = 0;
    virtual db::DataSource* ZrodloWierszy() const = 0;
    virtual ui::DataGrid* SiatkaRaportu() const = 0;
    // Posts the rows quietly; false when a post was refused.
    virtual bool ZapiszCicho() = 0;
    // The group's sums written into the rows; true when some were written.
    virtual bool SumujGrupe();
    // The rows the printout and the workbook show: the master in grosze, else the rounded copy.
    virtual db::MemTable* WierszeWydruku() const = 0;
    // The templates' names begin with it ("qv_frSprZS"); the remarks' data set of page 2.
    virtual QString PrzedrostekSzablonu() const = 0;
    virtual QString ZbiorUwagWydruku() const = 0;
    // Page 2 (the remarks) is left out of the printout.
    virtual bool BezStronyUwag() const;
    // The workbook sheet ends with the remarks block.
    virtual bool ArkuszZUwagami() const { return true; }

    // The print menu, the e-signed print and the workbook button on the bottom bar.
    void UtworzWydruki();
    // The print of one variant: the rows posted, the template, the addressee, the pages.
    void Drukuj(int wariant, QObject* nadawca);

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
