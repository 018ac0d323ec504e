#pragma once
// The Rb-50 entry window: the plan and execution of one budget part's funds by classification, in
// the sections the supervising unit's kind has (incomes, expenditures and the expenditures of
// sections A and B of the county, the commune or the voivodeship). One table holds the position
// rows of every section, shown section by section; one control row per chapter carries its control
// number and sums, computed, or typed by the clerk in manual mode with the computed ones beside.
//
// The rows come from the module's MemRB50 at every load and go back to it, each chapter's control
// row directly before its position rows, whenever the report is saved.

#include "reports/rb3x/FrmInpRb3xQV.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

class QAction;
class QCheckBox;
class QTabBar;
class QToolButton;

namespace rb50 {
class TZbioryWydrukuRB50;
}

namespace db {
class DataSource;
class Error;
enum class PostErrorAction;
} // namespace db

namespace ui {
class DataGrid;
class FieldLineEdit;
class FieldMemo;
class HeadingBand;
class LookupList;
} // namespace ui

class TfrmInpRB50QV : public TfrmInpRb3xQV {
    Q_OBJECT
public:
    explicit TfrmInpRB50QV(QWidget* parent = nullptr);
    ~TfrmInpRB50QV() override;

    // ---- controls --------------------------------------------------------------------------
    QTabBar* PCtrl = nullptr;                 // the twelve sections, those of the unit's kind shown
    ui::DataGrid* GridPD = nullptr;
    ui::HeadingBand* NaglowekPD = nullptr;   // the headings over GridPD's columns
    ui::LookupList* RXLook1 = nullptr;
    QToolButton* BtnSortD = nullptr;
    QToolButton* BtnSortP = nullptr;
    ui::FieldLineEdit* Ed_APAR = nullptr;     // the computed line of the current chapter
    ui::FieldLineEdit* Ed_AKW1 = nullptr;
    ui::FieldLineEdit* Ed_AKW2 = nullptr;
    QCheckBox* RxSwitch1 = nullptr;           // on: manual sums
    QWidget* Panel6 = nullptr;                // the typed control number and sums (manual mode)
    QToolButton* RxSpeedButton2 = nullptr;    // copies the computed figures of the chapter
    ui::FieldLineEdit* EdSum_PAR = nullptr;
    ui::FieldLineEdit* EdSum_R1 = nullptr;
    ui::FieldLineEdit* EdSum_R2 = nullptr;
    ui::FieldLineEdit* EdDzial = nullptr;     // "Bieżący wiersz"
    ui::FieldLineEdit* EdRozdzial = nullptr;
    ui::FieldLineEdit* EdPar = nullptr;
    ui::FieldLineEdit* EdPar4 = nullptr;
    ui::FieldMemo* MemoUwagi = nullptr;
    QToolButton* btnIsU = nullptr;
    QAction* DrukujBezGroszy = nullptr;       // "Drukuj zaokrąglając do pełnych złotych"

    // ---- tables ----------------------------------------------------------------------------
    db::MemTable* InpRB50 = nullptr;          // position rows of every section, filtered to the shown one
    db::MemTable* InpRB50SUM = nullptr;       // control rows, the detail of the current chapter
    db::DataSource* DSInpRB50 = nullptr;
    db::DataSource* DSInpRB50SUM = nullptr;

    // ---- state -----------------------------------------------------------------------------
    QString Symbol, Kodn;                     // the section shown
    bool Gotowy = false;                      // preparation finished
    bool CzwartaDochodow = false;             // income rows carry a fourth digit (from "04")
    bool NaglowekZmieniony = false;           // NoData and the header saved at closing
    bool BezZapisuImportu = false;            // other units' reports pass through the tables (the workbook)

    // ---- operations ------------------------------------------------------------------------
    // The sections of the unit's kind and the dictionaries of the period; false for a kind
    // without sections (the form is not shown).
    bool Przygotuj(bool zBufora);
    // Every chapter's control number and sums; Wymus: into the control rows also in manual mode.
    void LiczSumy(bool Wymus);
    // The current position row's chapter.
    void LiczSumeRozdzialu();
    // 0 valid, 1 the division unknown, 2 the chapter unknown for the division, 4 a code missing.
    int SprawdzKlasyfikacje(const QString& dzial, const QString& rozdzial, const QString& par, const QString& par4) const;
    // The section of a page shown: its filter, the plan column and the fourth digit.
    void UstawSekcjeStrony(int strona);
    void PokazKolumnePlanu(bool plan);
    // The automatic (false) or manual (true) sums, as the switch sets them.
    void RxSwitch1On();
    void RxSwitch1Off();
    void RxSpeedButton2Click();
    void BtnSortDClick();
    void BtnSortPClick();
    bool AutoSumaNaglowka() const;
    // The fourth digit counts in the control number (expenditures; incomes from "04").
    bool ZCzwarta() const;
    // A row is complete only with its fourth digit (the W tabs; every tab from "04").
    bool WymaganaCzwarta() const;
    void BtnZakonczClick() override;

    // Handlers the grid and the tab bar call (public so that tests run them as the clerk does).
    void GridPDColExit();
    void GridPDExit();
    void GridPDKeyDown(int& klawisz, Qt::KeyboardModifiers mod);
    void RXLook1CloseUp();
    // Escape in the list: the cell's value before it opened back, the grid on its column.
    void RXLook1KeyDown(int& klawisz);
    bool PCtrlChanging();
    // The remark of the current row ("Uwaga do dz. ...").
    void BtnUwagiWierszaClick();

    // ---- printing (FrmInpRB50QVWydruk.cpp) ---------------------------------------------------
    // The period's template (rounded to złoty; wariant 1 e-signed), the rows saved first, the
    // addressee asked, the preview shown.
    void Drukuj(bool zaokraglenie, int wariant);
    // All of it but the addressee and the preview; false when the template did not load.
    bool PrzygotujDruk(bool zaokraglenie, int wariant);
    rb50::TZbioryWydrukuRB50* ZbioryWydruku() const { return m_druk; }
    void BtnViewClick() override;
    void ActionPodpisExecute() override;
    // The sheet: METRYKA, then per tab shown its caption, the headings and its rows.
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;

protected:
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void PrzepiszZakladki() override;
    void PrzeliczWszystko() override;
    void UstawEdycjeZakladek(bool edycja) override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    QString EksportujWszystkie() override;
    void PrzeliczPoSumach() override;
    void PokazZakladki() override;
    void PoWypelnieniu() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void DisableTabele() override;
    void EnableTabele() override;
    bool SprawdzPrzedZapisem() override { return true; }

private:
    void UtworzTabele();
    void UtworzMenuWydruku();
    void UtworzUklad();
    void PodlaczZdarzenia();
    void PCtrlChange(int strona);
    db::PostErrorAction InpRB50PostError(db::DataSet& ds, const db::Error& blad);
    // Writes the figures of a chapter into its control row (appended when it has none).
    void ZapiszRozdzial(const QString& dzial, const QString& rozdzial, const QString& symbol, const QString& kodn,
                        qint64 kontrolna, qint64 plan, qint64 wykonanie, bool wymus);
    bool WEdycji() const;
    void PrzejdzDoKolumny(int kolumna);
    void SprawdzKolumne(bool wymus);
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    int m_strona = -1;
    rb50::TZbioryWydrukuRB50* m_druk = nullptr;
    bool m_liczenie = false;
    bool m_zmianaStrony = false;
    bool m_wstawianie = false;
    QString m_dzialWstawiany;
    QString m_wartoscPrzedLista;
    int m_kolumnaListy = 1;
    QWidget* m_etykietaBiezacego = nullptr;
    // MemRB50 rows of no kind (an empty STATUS): not shown, written back unchanged.
    QList<QVariantList> m_odlozone;
};

extern QPointer<TfrmInpRB50QV> frmInpRB50QV;

// Opens the Rb-50 window: from the main window (false, the plan row's PODTYP or 0, 0) or from the
// import wizard (true, the buffered report's PODTYP, its buffer).
void OtworzInpRB50(bool ZBufora, int Podtyp, int Kontekst);
