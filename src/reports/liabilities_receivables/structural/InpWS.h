#pragma once
// The Rb-WS entry window "Rb-WS roczne sprawozdanie o wydatkach strukturalnych": one grid over the
// position rows of the open version, in which the clerk types the amount of each entry row while
// the rows that have children are sums, computed and never typed. A plain dialog laid out like the
// other entry windows, on the framework's version band, bottom bar and button rules; the version's
// parameter (the number of unit reports covered) is edited under the grid. Two view-only displays
// show the rows rounded to złoty or thousands, their sums taken from the rounded rows.

#include "platform/ui/Dialog.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TdtmSprawQV_WS;
class TEksportXlsx;
class TFastReportPodglad_D;
class TPasekPrzyciskow;
class TPasekWersji;
struct WierszeDrzewaWS;

namespace db {
class DataSet;
class DataSource;
class Field;
class MemTable;
class SqlQuery;
} // namespace db

namespace report {
class Report;
}

namespace ui {
struct CellParams;
class DataGrid;
class DropDownToolButton;
class FieldDateEdit;
class FieldLabel;
class FieldLineEdit;
} // namespace ui

class TfrmInpWS : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmInpWS(QWidget* parent = nullptr);
    ~TfrmInpWS() override;

    // ---- controls ------------------------------------------------------------------------------
    TPasekWersji* BandWybS = nullptr;
    ui::FieldDateEdit* EdDataS = nullptr;
    QToolButton* BtnInfo = nullptr;
    ui::DataGrid* GridWS = nullptr;
    ui::FieldLabel* OPIS = nullptr;            // the parameter's description
    ui::FieldLineEdit* edWartosc = nullptr;    // the parameter's value
    QPlainTextEdit* EdBl = nullptr;
    QComboBox* RoundCombo = nullptr;
    QPushButton* BtnGrupSum = nullptr;         // "Sumy z QV grupy"
    QPushButton* EPodpisDrukButton = nullptr;  // "E-Podpis"
    ui::DropDownToolButton* btnXlsx = nullptr;
    QMenu* XlsxMenu = nullptr;
    TPasekPrzyciskow* Przyciski = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool Kreator = false;
    bool MozeModyfikowac = false;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool EdycjaJednostki = true;
    bool ZapiszPrzyZamknieciu = true;
    bool Gotowy = false;
    TdtmSprawQV_WS* Modul = nullptr;

    // ---- input state, buttons, saving (InpWSAkcje.cpp) -----------------------------------------
    void SetInpProp();
    void UstawPrzyciski();
    bool WersjaOtwarta() const;
    bool Edytowalny() const;
    // Posts what is being typed: the grid's cell and row, the parameter; false when refused.
    bool ZapiszRekordy();
    void ZapiszNaglowek();
    void ZapiszSprawozdanie(bool sumaKontrolna);
    void OdswiezSprawozdanie();
    // After another version's rows came in: the sum rows of that version, the first entry row.
    void PoWczytaniuWersji();
    void BtnTakClick();
    void BtnKorClick();
    void BtnZakonczClick();
    void BtnWeryfikujClick();
    void btnUsunSprClick();
    void btnOtworzSprClick();
    void ButtonUwagiClick();
    void ButtonMetkaClick();

    // ---- sum rows, cursor and views (InpWSSumy.cpp) --------------------------------------------
    void UstalPoziomySum();
    bool JestSuma(int pozycja) const;
    bool JestBold(int pozycja) const;
    void PrzeliczSumy(bool zachowajWidok, db::DataSet* ds = nullptr);
    void WstawSumeAuto(db::DataSet& ds, int parent);
    void PrzeliczPoZapisie();
    void NastepnyNieSumowany();
    void PoprzedniNieSumowany();
    void OminWierszSumy(bool naprzod = true);
    // One step to the next (previous) entry row; at the end of the rows back to the nearest one.
    void KrokNaWierszWpisu(bool naprzod);
    void Zaokraglij(int widok);
    void UstawZrodloGrida(db::DataSource* zrodlo);
    void BtnGrupSumClick();
    void RoundComboChange(int widok);
    bool WierszSumy() const;
    // The pre-2008 tables of the position tree.
    static const QList<int>& StaleSumy();
    static const QList<int>& StalaKolejnoscSum();

    // ---- printing and the workbooks (InpWSWydruk.cpp) ------------------------------------------
    void DrukPodgladAkcja(int rodzaj);
    bool CzySaUwagi() const;
    QVariant frReport1GetValue(const QString& nazwa);
    report::Report& frReport1();
    void Eksportdoxlsx1Click();
    void EksportujWszystkie();
    void ZapiszMetryke(TEksportXlsx& zeszyt);
    void DodajArkusz(TEksportXlsx& zeszyt, const QString& nazwa);
    bool EksportujJednostke(TEksportXlsx& zeszyt, int idQv);
    // The file of the template the last printout loaded.
    QString WczytanySzablon;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UtworzUklad();
    void PodlaczPrzyciski();
    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers modyfikatory);
    void FormKeyPress(QChar& ch);
    void GridWSGetCellParams(db::Field* pole, int wiersz, ui::CellParams& p);
    int PozycjaWiersza(const db::DataSet& ds, int wiersz) const;
    // One sum from the rows a recomputation read once.
    void WstawSumeAuto(db::DataSet& ds, int parent, const WierszeDrzewaWS& drzewo);

    // From 2008: the sum rows by depth, deepest first, and the bold rows.
    QList<QPair<int, int>> m_sumy;   // (ID_S_SPRPO, POZIOM)
    QSet<int> m_sumySet;
    QSet<int> m_boldy;
    bool m_od2008 = true;
    bool m_pokazany = false;
    QMetaObject::Connection m_zmianaNaglowka;
    std::unique_ptr<TFastReportPodglad_D> m_podglad;
    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
};

// The current row of a data set kept (by IDD) and its controls quiet for a scope; back on that row
// at its end.
class TZachowanyWiersz {
public:
    explicit TZachowanyWiersz(db::DataSet* ds);
    ~TZachowanyWiersz();
    TZachowanyWiersz(const TZachowanyWiersz&) = delete;
    TZachowanyWiersz& operator=(const TZachowanyWiersz&) = delete;

private:
    db::DataSet* m_ds;
    int m_idd = 0;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpWS> frmInpWS;

// Opens the Rb-WS window: from the main window (false, 0: the current unit and year) or from the
// import wizard (true, its buffer).
void OtworzInpWS(bool Kreator, int IdSpraw);
