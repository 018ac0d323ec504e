#pragma once
// The entry window of Rb-ST, the report on the balances of the bank accounts (type "ST"): the one
// row of the report module's MemST in edits whose layout and captions follow the period, the group
// sums of a group unit, the view rounded to whole złoty or thousands (shown and printed, never
// stored), the printout chosen by period and rounding, and the XLSX sheets.

#include "framework/entry/FrmInpQV.h"

#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QStackedLayout;
class QToolButton;
class TPoleKwoty;
class TdtmSprawQV_RbST;

namespace db {
class DataSource;
}

class TFrmInpRbSTQV : public TFrmInpQV {
    Q_OBJECT
public:
    explicit TFrmInpRbSTQV(QWidget* parent = nullptr);
    ~TFrmInpRbSTQV() override;

    TdtmSprawQV_RbST* ModulST = nullptr;
    // The period ends on or after 2007-12-31 (fixed when the window is made).
    bool Postac2008 = false;
    bool ZKreatora = false;

    // ---- controls --------------------------------------------------------------------------
    QWidget* Panel7 = nullptr;          // the first layout, with pNoweInfo over it from 2014
    QWidget* pNoweInfo = nullptr;
    TPoleKwoty *Ed_RVEK = nullptr, *Ed_RN = nullptr, *Ed_RD = nullptr, *Ed_RR = nullptr, *Ed_RQV = nullptr,
               *Ed_ROG = nullptr, *Ed_RFP = nullptr, *Ed_RDW = nullptr;
    TPoleKwoty *Ed_VEK = nullptr, *Ed_N = nullptr, *Ed_D = nullptr, *Ed_R = nullptr;
    // The captions of the first layout's edits (by field) and its information heading.
    QLabel *LblRVEK = nullptr, *LblRN = nullptr, *LblRD = nullptr, *LblRR = nullptr, *LblRQV = nullptr, *LblROG = nullptr,
           *LblRFP = nullptr, *LblRDW = nullptr, *LblInformacja = nullptr;
    QComboBox* RoundCombo = nullptr;
    QToolButton* BtnGrupSum = nullptr;
    QToolButton* EPodpisDrukButton = nullptr;
    QAction* ActionPodpis = nullptr;
    QToolButton* btnXlsx = nullptr;
    QMenu* XlsxMenu = nullptr;

    // The twelve amount edits: the first layout's eight in tab order, then the 2014 panel's four.
    QList<TPoleKwoty*> EdycjeKwot() const;
    // The report may be typed in now (open version, the user may modify).
    bool Edytowalny() const { return m_edytowalny; }

    // ---- overrides -------------------------------------------------------------------------
    void BtnViewClick() override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    void PrzygotujDoZapisu() override;
    void UstawPrzyciski() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void PrzygotujWydruk() override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void ZapiszPrzedUsunieciem() override;
    // Kind 0 the ordinary printout, 1 the electronically signed one.
    virtual void DrukujSprawozdanie(int rodzaj);
    // The template the printout of the current period and rounding loads.
    QString NazwaSzablonu(int rodzaj) const;

    // ---- handlers --------------------------------------------------------------------------
    // The rights and buttons the window will show, before it is shown (the opener asks the group
    // question over them).
    void PrzygotujPrzyciski();
    void RoundComboChange();
    void BtnGrupSumClick();
    void Ed_OnEnter(TPoleKwoty* edycja);
    void Ed_OnExit(TPoleKwoty* edycja);
    // True when the key was handled.
    bool FormKeyDown(QObject* nadawca, QKeyEvent* klawisz);
    void ActionPodpisExecute();
    void ActionPodpisUpdate();
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();

    // The current rounding: 0 grosze, 1 whole złoty, 2 thousands.
    int Zaokraglenie() const;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void showEvent(QShowEvent* event) override;

private:
    void UtworzUklad();
    void UstawUkladOkresu();
    void PodlaczEdycje(db::DataSource* zrodlo);
    // ROG = RVEK + RQV of the edits' data set, exact to the grosz.
    void PrzeliczOgolem();
    // The pending text of an edit written; false when refused.
    bool ZatwierdzEdycje(TPoleKwoty* edycja);
    void UstawEdycje(bool edytowalny);

    QStackedLayout* m_uklady = nullptr;
    // The edits typed in since they were entered.
    QSet<TPoleKwoty*> m_wpisane;
    bool m_edytowalny = false;
    bool m_pokazanoRaz = false;
};

// Opens Rb-ST of the current unit and period; from the intake wizard the copy in the buffer slice
// IdBufora, read-only. Only the half-year ("2") and the year ("4") have the report.
void OtworzInpRbST(bool ZKreatora, int IdBufora);
