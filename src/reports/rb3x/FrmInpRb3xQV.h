#pragma once
// The frame every entry window of the establishment and fund reports (and of Rb-50 and Rb-27ZZ)
// shares, on the framework's entry-window base: the flags of a summary and of a component, the
// automatic sums, the modified mark, the data events, filling the window's own tables from the
// module's memory table and writing them back, the approval of a summary, the reopening or correction
// of a summary after a component changed, the "Przelicz ..." menu, the print of the period's template
// and the workbook.
//
// A form fills in its body: its tables (WypelnijZakladki, PrzepiszZakladki, ZapiszTabeleDanych), its
// recomputations (PrzeliczWszystko), the template's page switches (PrzygotujWydruk) and the sheet's
// sections (ZapiszSekcjeArkusza).

#include "framework/entry/FrmInpQV.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QLineEdit;
class QMenu;
class QAction;
class TdtmSprawQV_RB;

namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace ui {
class DropDownToolButton;
}

class TfrmInpRb3xQV : public TFrmInpQV {
    Q_OBJECT
public:
    // `typ` "RB30" ..., `szablon` the template's name ("qv_frSprRB30.frf"), `szablonEPodpisu` the
    // signed report's.
    TfrmInpRb3xQV(const QString& typ, const QString& szablon, const QString& szablonEPodpisu, QWidget* parent = nullptr);
    ~TfrmInpRb3xQV() override;

    // ---- controls --------------------------------------------------------------------------
    ui::DropDownToolButton* BtnPrzelZ = nullptr;   // "Przelicz ...", a summary's recompute
    QMenu* mnuPrzelZ = nullptr;
    QAction* mnuPrzel = nullptr;                   // "&Przelicz (bez zapisu)"
    QAction* mnuPrzel_Z = nullptr;                 // "Przelicz i &zapisz"
    ui::DropDownToolButton* btnXlsx = nullptr;     // "Xlsx"
    QMenu* XlsxMenu = nullptr;
    QMenu* PrintMenu = nullptr;
    QAction* PodgladWydrukuEPodpis = nullptr;
    QAction* Podgldwydruku_konga = nullptr;
    QLineEdit* EdNazwaCzB = nullptr;               // "Nazwa części budżetowej:" (reports of one part)

    // ---- state -----------------------------------------------------------------------------
    bool Sumaryczne = false;      // plan IVAL4 -1
    bool Skladnik = false;        // plan IVAL4 > 0: the summary's PODTYP
    int Ival4 = 0;
    bool MozePrzeliczac = false;  // automatic sums may run: editable and not a summary
    bool AutoSum = false;
    bool ObslugaZdarzen = false;
    bool Zmieniony = false;
    bool Edytowalne = false;      // set by OdswiezWidok
    QString Szablon;
    QString SzablonEPodpisu;
    // What a form may leave out: the dated template version, the group's sums at opening, the workbook.
    bool SzablonBezWersji = false;
    bool SumyGrupy = true;
    bool MaZeszyt = true;
    // The sheet keeps the workbook's default column widths, and "Xlsx" is shown whatever the
    // program's workbook option (Rb-34's).
    bool ArkuszBezSzerokosci = false;
    QList<double> SzerokosciArkusza{5, 5, 60, 20, 20, 20};
    bool ZeszytZawsze = false;
    // A summary edited, computed and approved like any other report (Rb-33's): no question at
    // showing or approval, its components not checked. Its recomputations leave the modified mark
    // clear; what they put on screen is saved before a print, a verification or an approval.
    bool SumarycznyJakInne = false;

    TdtmSprawQV_RB* ModulRB() const;
    // The module's memory table of the form's type.
    db::MemTable* TabelaSprawozdania() const;

    // ---- the skeleton's private operations -------------------------------------------------
    void UstawObslugeZdarzen(bool wlacz);
    // The data events off for a block that fills or recomputes tables, restored however it ends.
    class BezObslugiZdarzen {
    public:
        explicit BezObslugiZdarzen(TfrmInpRb3xQV& forma) : m_forma(forma), m_bylo(forma.ObslugaZdarzen) { forma.UstawObslugeZdarzen(false); }
        ~BezObslugiZdarzen() { m_forma.UstawObslugeZdarzen(m_bylo); }
        BezObslugiZdarzen(const BezObslugiZdarzen&) = delete;
        BezObslugiZdarzen& operator=(const BezObslugiZdarzen&) = delete;

    private:
        TfrmInpRb3xQV& m_forma;
        bool m_bylo;
    };
    void UstawZmiany(bool wlacz);
    void UstawAutoSum(bool wlacz);
    // The memory table (reloaded first with `przeladuj`) into the form's tables, the modified mark
    // and the doubled-classification warning after it.
    void WczytajDaneDoZakladek(bool przeladuj);
    // The summary's or the group's sums from memRB3xZbior (SumujSkladniki / SumujGrupe), saved
    // with `zapisz`.
    void PrzeliczSumaryczne(bool zapisz);
    void PrzeliczGrupowe(bool zapisz);

    // ---- overrides of the base -------------------------------------------------------------
    void ZapiszSprawozdanie(bool Sumuj) override;
    void OdswiezWidok() override;
    void UstawPrzyciski() override;
    void BtnTakClick() override;
    void BtnKorClick() override;
    void BtnViewClick() override;
    void BtnWeryfikujClick() override;
    void BtnZakonczClick() override;
    void BtnUsunSprClick() override;
    void BtnOtworzSprClick() override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;

    // The other print items and the workbook of this report.
    void Podgldwydruku_kongaClick();
    virtual void ActionPodpisExecute();
    QString Eksportdoxlsx1Click();
    QString Eksportwszystkichsprawozda1Click();

    // The clerk's switch between automatic and manual chapter sums (`reczne`), with the line of
    // typed totals shown only in manual mode. Once the form is ready (`gotowy`) the header's AUTOSUM,
    // the modified mark and `naglowekZmieniony` follow, and the way back to automatic asks first: No
    // puts the switch back on and gives false. True when the sums are to be recomputed (automatic).
    bool PrzelaczTrybSum(bool reczne, bool gotowy, QCheckBox* przelacznik, QWidget* liniaReczna, bool& naglowekZmieniony);

    // Leaving the report date: a date the period refuses is put back, with the reason.
    void EdDataSExit();

    // Loads the template (its version for the day, or for year "09" period "4") and prints it.
    bool DrukujSzablon(const QString& nazwa, bool wzor2009);

protected:
    // ---- the body ----------------------------------------------------------------------------
    // Fills the form's tables from `zrodlo` (the memory table, or memRB3xZbior).
    virtual void WypelnijZakladki(db::DataSet& zrodlo) = 0;
    // Rebuilds the memory table from the form's tables; may refuse with a message (RaiseAbort).
    virtual void PrzepiszZakladki() = 0;
    // All automatic sums of the body.
    virtual void PrzeliczWszystko() = 0;
    // The tables of the body made read-only or writable.
    virtual void UstawEdycjeZakladek(bool edycja) = 0;
    // The body's sections of the workbook sheet.
    virtual void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) = 0;
    // After the sums were filled from memRB3xZbior: recompute the totals.
    virtual void PrzeliczPoSumach() = 0;
    // The first showing of the body (edit boxes placed).
    virtual void PokazZakladki() {}
    // "&Drukuj", with the print menu (the e-signed and the 2009 print) in the 2010 form.
    void UstawMenuDrukowania();
    // After the preview closed: the print tables closed.
    virtual void PoWydruku() {}
    // The whole-report check before a save while the report is edited.
    virtual bool SprawdzPrzedZapisem();
    // The module did not save the rows: the clerk told, the save stopped (the edits stay on screen).
    [[noreturn]] virtual void ZapisNieudany();
    // After the memory table was loaded into the body (WczytajDaneDoZakladek).
    virtual void PoWypelnieniu() {}
    // One workbook over what `arkusze` adds, saved; in a final block the form's own report is loaded
    // again (other units' reports pass through the module's tables meanwhile). The working folder.
    QString EksportujZeszyt(const std::function<void(TEksportXlsx&)>& arkusze);
    // The pending row of `wiersze` saved, the rows ordered by division first ("PrimIndex") or, with
    // `wgParagrafu`, by paragraph first ("ParIndex").
    void UporzadkujWiersze(db::MemTable* wiersze, bool wgParagrafu);
    // A sheet per unit of `jednostki` (ID_QV, PODTYP) whose report opens, named after the unit;
    // with `doZakladek` the report is first filled into the form's tables, which the sheet reads.
    void DodajArkuszeJednostek(TEksportXlsx& zeszyt, const QList<QPair<int, int>>& jednostki, bool doZakladek);
    // The units (ID_QV, PODTYP) with a plan row of the form's type in this period and the open
    // report's budget part (VAL1), in ID_QV order.
    QList<QPair<int, int>> JednostkiTejCzesci() const;
    // The caption of a report of one budget part: its full title, " - " and the part's name of the
    // plan row (the title alone without a plan row).
    QString TytulCzesci() const;
    // The name of the open report's budget part (the plan row's CZBNazwa; empty without a plan row).
    QString NazwaCzesci() const;
    // "Nazwa części budżetowej:" and its read-only box EdNazwaCzB, added to `wiersz`.
    void DodajNazweCzesci(QBoxLayout* wiersz, QWidget* rodzic);

    void showEvent(QShowEvent* event) override;

private:
    void UtworzPrzyciski();
    void FormShow();
    void WstawSumy(bool sumaryczne, bool zapisz);
    void WypelnijJakWczytanie(db::DataSet& zrodlo);
    bool m_pokazanyRb = false;
    bool m_sumyNaEkranie = false;   // a recomputation shown, not saved
    // The recomputed sums on screen saved (the modified mark set for it).
    void ZapiszSumyZEkranu();
    bool SumarycznyZablokowany() const { return Sumaryczne && !SumarycznyJakInne; }
};
