#pragma once
// The Rb-30 entry window (the financial plan of a budget establishment), the pattern of the Rb-3x
// bodies: the report's rows split by section letter into one table per tab; a paragraph section has
// a grid of free paragraph rows over a grid of fixed rows with the control row, whose control number
// is typed into (or shown in) an edit box laid over its cell; fixed-row sections list their rows
// with a text; the totals follow what is typed while the automatic sums are on.
//
// Rows the layout of the period has no place for (a code outside its fixed rows, a second control
// row, a doubled paragraph too long to rename) are kept aside, neither shown nor summed, and written
// back unchanged after the tabs' rows.

#include "reports/rb3x/FrmInpRb3xQV.h"
#include "reports/rb3x/ZakladkiRb3x.h"

#include "platform/db/DataSet.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TInpGrid;

namespace report {
class Template;
}

namespace ui {
class DataGrid;
class FieldMemo;
class LookupList;
} // namespace ui

class TfrmInpRB30QV : public TfrmInpRb3xQV {
    Q_OBJECT
public:
    explicit TfrmInpRB30QV(QWidget* parent = nullptr);
    ~TfrmInpRB30QV() override;

    // ---- controls --------------------------------------------------------------------------
    QLineEdit* Ed_DZIAL = nullptr;
    QLineEdit* Ed_ROZDZIAL = nullptr;
    QLineEdit* Ed_TYPJST = nullptr;
    QToolButton* btnSumy = nullptr;
    QTabWidget* PCtrl = nullptr;
    ui::DataGrid* GridA = nullptr;
    TInpGrid* GridA1 = nullptr;
    ui::DataGrid* GridB = nullptr;
    TInpGrid* GridB1 = nullptr;
    ui::DataGrid* GridC = nullptr;
    ui::DataGrid* GridD1 = nullptr;
    ui::DataGrid* GridD2 = nullptr;
    ui::LookupList* RxLookA = nullptr;
    ui::LookupList* RxLookB = nullptr;
    QLineEdit* editH = nullptr;
    QLineEdit* editN = nullptr;
    ui::FieldMemo* Uwagi = nullptr;

    // ---- tab tables ------------------------------------------------------------------------
    db::MemTable* TblA = nullptr;
    db::MemTable* TblA1 = nullptr;
    db::MemTable* TblB = nullptr;
    db::MemTable* TblB1 = nullptr;
    db::MemTable* TblC = nullptr;
    db::MemTable* TblD1 = nullptr;
    db::MemTable* TblD2 = nullptr;

    // ---- flags -----------------------------------------------------------------------------
    bool Postac2005 = true;
    bool FlagaPar4 = true;

    // ---- recomputations --------------------------------------------------------------------
    void PrzeliczA();
    void PrzeliczB();
    void PrzeliczC();
    void PrzeliczD1();
    void btnSumyClick(bool wlaczone);

    // The rows kept aside at the last fill (KOD, PAR, R1, R4, R5, PAR4, UWAGI each).
    const QList<QVariantList>& WierszeOdlozone() const { return m_odlozone; }
    // The control edits placed over their cells.
    // The template's pages of the other layout switched off (the 2005 layout prints 1, 3, 4, 6).
    static void UstawStronyWydruku(report::Template& szablon, bool postac2005);
    // The names of the print module's section tables the templates read ("frRB30G", "frRB30H" ...).
    static QStringList ZbioryWydruku();
    void TabSheetAShow();
    void TabSheetBShow();
    // A cell of D.1 (its row code, its field) may be typed into in the period's layout.
    bool KomorkaD1Edytowalna(const QString& par, const QString& pole) const;

protected:
    void WypelnijZakladki(db::DataSet& zrodlo) override;
    void PrzepiszZakladki() override;
    void PrzeliczWszystko() override;
    void UstawEdycjeZakladek(bool edycja) override;
    void ZapiszSekcjeArkusza(TEksportXlsx& zeszyt) override;
    void PrzeliczPoSumach() override;
    void PokazZakladki() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void PrzygotujWydruk() override;
    void PoWydruku() override;
    QString EksportujWszystkie() override;
    void DisableTabele() override;
    void EnableTabele() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzTabele();
    void UtworzUklad();
    void PodlaczZdarzenia();
    void PodlaczTabeleWolna(db::MemTable* t, ui::DataGrid* siatka, const QString& kod, bool wydatki);
    void PodlaczTabeleStala(db::MemTable* t);
    db::PostErrorAction TblAPostError(db::DataSet& ds, const db::Error& blad);
    // Whether a recomputation may run and the section's tables could be posted.
    bool MoznaPrzeliczac(std::initializer_list<db::MemTable*> tabele);
    void GridColExit(ui::DataGrid& siatka);
    // A read-only column entered is passed over in the direction of the move; none editable that
    // way: the first column of the next row.
    void GridAColEnter(ui::DataGrid& siatka, int poprzednia);
    // D.1: the remark column entered goes on to the first column of the next row.
    void GridD1ColEnter(ui::DataGrid& siatka);
    // Leaving a paragraph section's grid: its row checked and posted, the section recomputed;
    // leaving C or D.1: their sums.
    void GridAExit(ui::DataGrid& siatka, QWidget* nowyFokus);
    void GridCExit(ui::DataGrid& siatka);
    // F5: the paragraph list (a first row made in an empty table); Shift+Delete clears the cell.
    void GridAKeyDown(ui::DataGrid& siatka, int& klawisz, Qt::KeyboardModifiers mod);
    // Enter moves on between the tabs and to the control edits where the clerk's typing goes on;
    // elsewhere it is the grids' common filter's (the next column).
    void GridAKeyPress(ui::DataGrid& siatka, QChar& znak);
    std::function<void()> CelKlawiszaEnter(const ui::DataGrid& siatka);
    void PrzejdzDoZakladki(int zakladka, ui::DataGrid* siatka);
    // Enter in editH (editN): back to the total grid, in its first amount column.
    void editHKeyDown(bool sekcjaA);
    // The paragraph list closed: the row posted with its checks; a refusal back to the code.
    void RxLookCloseUp(ui::LookupList& lista);
    // Escape in the list: the row into edit, one column left (not before the paragraph).
    void RxLookKeyDown(ui::LookupList& lista);
    ui::DataGrid* SiatkaListy(const ui::LookupList& lista) const;
    // The total and control rows of A (B): control number and sums.
    void PrzeliczSekcje(db::MemTable* wolne, db::MemTable* stale, QLineEdit* edycja, const rb3x::RegulySekcji& reguly);

    QList<QVariantList> m_odlozone;
    bool m_odrzucWiersz = false;
    QMetaObject::Connection m_zmianaUwag;
};

extern QPointer<TfrmInpRB30QV> frmInpRB30QV;

// Opens the Rb-30 window: from the main window (false, the plan row's PODTYP or 0, 0) or from the
// import wizard (true, the buffered report's PODTYP, its buffer).
void OtworzInpRB30(bool ZBufora, int Podtyp, int Kontekst);
