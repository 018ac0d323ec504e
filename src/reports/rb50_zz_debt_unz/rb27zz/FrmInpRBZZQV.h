#pragma once
// The Rb-27ZZ entry window: per budget part the incomes a unit collects for it, eight amounts per
// income classification, one control row per chapter (its control number and sums, computed, or
// typed by the clerk in manual mode with the computed ones beside), and from the period ending on
// 2006-06-01 the supplementary data A and B on tabs 2 and 3 (TdtmInpRBZZQV).
//
// The main rows come from the report module's MemRBZZ at every load and go back to it, each
// chapter's control row directly before its rows; the supplementary rows through MemRBZZdu. Rows of
// no status are not shown and are written back unchanged.

#include "reports/rb3x/FrmInpRb3xQV.h"
#include "reports/rb50_zz_debt_unz/rb27zz/InpRBZZQVdm.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVariantList>

class QCheckBox;
class QLabel;
class QTabWidget;
class QToolButton;
class TSiatkaKlasyfikacji;

namespace rbzz {
class TZbioryWydrukuRBZZ;
}

namespace db {
class Connection;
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

class TfrmInpRBZZQV : public TfrmInpRb3xQV, public IFormaRBZZ {
    Q_OBJECT
public:
    explicit TfrmInpRBZZQV(QWidget* parent = nullptr);
    ~TfrmInpRBZZQV() override;

    // ---- controls --------------------------------------------------------------------------
    QTabWidget* PC = nullptr;                 // "&1. Dane", "&2. Dane uzupełniające A", "&3. ... B"
    ui::DataGrid* GridPD = nullptr;
    ui::HeadingBand* NaglowekPD = nullptr;   // the captions over GridPD's columns
    ui::LookupList* RXLook1 = nullptr;
    ui::LookupList* RXLook2 = nullptr;
    QLabel* LblKolumna7 = nullptr;            // the lower caption of column 7
    QToolButton* BtnSortD = nullptr;
    QToolButton* BtnSortP = nullptr;
    QCheckBox* RxSwitch1 = nullptr;           // on: manual sums
    QWidget* Panel6 = nullptr;                // the typed control number and sums (manual mode)
    QToolButton* RxSpeedButton2 = nullptr;    // copies the computed figures of the chapter
    QList<ui::FieldLineEdit*> EdSum;          // EdSum_PAR, EdSum_R1 ... EdSum_R6
    QList<ui::FieldLineEdit*> EdA;            // Ed_APAR, Ed_AR1 ... Ed_AR6
    ui::FieldMemo* Uwagi = nullptr;
    QToolButton* btnIsU = nullptr;
    ui::DataGrid* GridPDA = nullptr;
    ui::DataGrid* GridPDB = nullptr;
    ui::LookupList* dblcDUA = nullptr;
    ui::LookupList* dblcDUB = nullptr;
    QList<ui::FieldLineEdit*> EdSumA;         // AROZDZIAL, AR2, AR5, AR6 of the dział (tab 2)
    QList<ui::FieldLineEdit*> EdSumB;
    ui::FieldMemo* dbmUwagiA = nullptr;
    ui::FieldMemo* dbmUwagiB = nullptr;
    QToolButton* btnIsUDUA = nullptr;
    QToolButton* btnIsUDUB = nullptr;

    // ---- tables ----------------------------------------------------------------------------
    db::MemTable* InpRBZZ = nullptr;          // the rows (STATUS "0")
    db::MemTable* InpRBZZSUM = nullptr;       // the control rows, the detail of the current chapter
    db::DataSource* DSInpRBZZ = nullptr;
    db::DataSource* DSInpRBZZSUM = nullptr;
    TSiatkaKlasyfikacji* Siatka = nullptr;
    TSiatkaKlasyfikacji* SiatkaA = nullptr;
    TSiatkaKlasyfikacji* SiatkaB = nullptr;

    // ---- state -----------------------------------------------------------------------------
    bool Gotowy = false;
    bool CzwartaCyfra = false;                // from the year "04"
    bool Uzupelniajace = false;               // the period ends on or after 2006-06-01
    bool Grupa = false;                       // the unit is a group of units
    bool Straznik = false;                    // the sums' re-entry guard
    bool BladZapisu = false;                  // a post was refused: closing keeps the window
    bool NaglowekZmieniony = false;
    QString PodstawaTytulu;                   // "Rb-ZZ - " and the budget part's name

    // ---- operations ------------------------------------------------------------------------
    bool Przygotuj(bool zBufora);
    // The grids from the report module (main rows, control rows, supplementary data).
    void WczytajDane();
    // The grids into the report module and the report saved; a failure is reported and rethrown.
    void ZapiszRBZZ(bool zatwierdzanie);
    void LiczSumy();
    void LiczSumeRozdzialu();
    // 0 valid, 1 dział unknown, 2 rozdział unknown for the dział, 4 a code missing.
    int SprawdzKlasyfikacje(const QString& dzial, const QString& rozdzial, const QString& par, const QString& par4) const;
    // The members' reports of the report's budget part summed into this group report.
    void LiczZbiorcze();
    void RxSwitch1On();
    void RxSwitch1Off();
    void RxSpeedButton2Click();
    void BtnSortDClick();
    void BtnSortPClick();
    bool SumyReczne() const;
    // The remark of the current row of the active tab.
    void UwagaWiersza();

    // ---- the module's view of the window ---------------------------------------------------
    bool Gotowa() const override { return Gotowy; }
    bool& StraznikSum() override { return Straznik; }
    void OznaczBladZapisu() override { BladZapisu = true; }
    void OznaczZmiane() override;
    bool Edytowalna() const override { return Edytowalne; }
    ui::DataGrid* SiatkaCzesci(QChar czesc) const override { return czesc == u'B' ? GridPDB : GridPDA; }
    bool ListaRozwinieta(QChar czesc) const override;

    void ZapiszSprawozdanie(bool Sumuj) override;

    // ---- printing (FrmInpRBZZQVWydruk.cpp) ---------------------------------------------------
    // The period's template (wariant 1 e-signed), the rows saved first, the addressee asked, the
    // preview shown.
    virtual void Drukuj(int wariant);
    // All of it but the addressee and the preview; false when the template did not load.
    bool PrzygotujDruk(int wariant);
    rbzz::TZbioryWydrukuRBZZ* ZbioryWydruku() const { return m_druk; }
    void BtnViewClick() override;
    void ActionPodpisExecute() override;

protected:
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void PrzepiszZakladki() override;
    void PrzeliczWszystko() override;
    void UstawEdycjeZakladek(bool edycja) override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    void PrzeliczPoSumach() override {}
    void PokazZakladki() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void DisableTabele() override;
    void EnableTabele() override;
    bool SprawdzPrzedZapisem() override { return true; }
    [[noreturn]] void ZapisNieudany() override;
    QString EksportujWszystkie() override;
    void done(int result) override;

private:
    void UtworzTabele();
    void UtworzUklad();
    QWidget* UtworzZakladkeUzupelniajaca(QChar czesc);
    void PodlaczZdarzenia();
    db::PostErrorAction InpRBZZPostError(db::DataSet& ds, const db::Error& blad);
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    // The "Bieżący wiersz" panels: their label and code edits, by tab (0 main, 1 A, 2 B).
    QHash<QObject*, int> m_opisyWiersza;
    rbzz::TZbioryWydrukuRBZZ* m_druk = nullptr;
    // MemRBZZ rows of no status, and rows repeating a shown row's classification: not shown,
    // written back unchanged.
    QList<QVariantList> m_odlozone;
    QStringList m_polaPamieci;
    // While the tabs are filled a refused repeat is kept aside instead of being reported.
    bool m_wypelnianie = false;
    bool m_powtorzony = false;
    // The repeats last reported, so that a reload of the same report does not tell them again.
    QString m_zgloszonePowtorzenia;
    // While the window closes: a failed save is then the closing's failure.
    bool m_zamykanie = false;
};

extern QPointer<TfrmInpRBZZQV> frmInpRBZZQV;

namespace rbzz {
// The group summation's two aggregates (parameters ROK, OKRES, OKRES2, ID_VEK, ID_GRUPY, CZESC;
// the supplementary one also DU): the members' current rows of the budget part, to the grosz.
struct ZapytaniaGrupy {
    QString Glowne, Uzupelniajace;
};
ZapytaniaGrupy ZapytaniaSumGrupy(const db::Connection& baza);
} // namespace rbzz

// Opens the Rb-27ZZ window: from the main window (false, the plan row's PODTYP, 0) or from the
// import wizard (true, the buffered report's PODTYP, its buffer).
void OtworzInpRBZZ(bool ZBufora, int Podtyp, int Kontekst);
