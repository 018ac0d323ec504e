// The fund-changes window's view of the report: binding, editability, the tabs and the option of
// the extra tabs, the grids' keys and look, "Przelicz", the rounded view, the detail rows' moves and
// splitters, the group sums, the previous-year import and the buttons that save first.

#include "reports/balance/fund_changes/InpFJQV.h"
#include "reports/balance/fund_changes/dmSprawQV_FJ.h"

#include "reports/balance/positions_report/BilanseDM.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/data/BZnaBO.h"
#include "core/data/FQutilsEdycja.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// Column holding the dictionary position of a row. Zero and up is a position from the dictionary;
// a negative value marks a detail row typed by the clerk, -1 for increases and -2 for decreases.
const QString kPozycja = QStringLiteral("ID_S_SPRPO");

// The height a grid needs to show all its rows, and the step of one row.
constexpr int kWysokoscWiersza = 18;
// UstawWysokoscGornej computes with both heights, so they must agree with what the grid really
// draws. Otherwise the splitter would cut through a row.
constexpr int kWysokoscNaglowka = 22;

// Gives null both for a missing grid and for a grid whose data set is not a MemTable, so callers
// test the result once.
db::MemTable* Tabela(const ui::DataGrid* grid)
{
    return grid ? qobject_cast<db::MemTable*>(grid->dataSet()) : nullptr;
}

} // namespace

// ---- the grids ---------------------------------------------------------------------------------

void TFrmInpFJQV::UstawSiatke(ui::DataGrid* grid, bool szczegoly)
{
    // The seven grids share one set of columns and handlers; szczegoly only drops the titles,
    // narrows the name column, and leaves out the fixed column and the switching of the sign
    // check.
    ui::GridOptions opcje = ui::GridOption::Editing | ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::CancelOnExit;
    if (!szczegoly)
        opcje |= ui::GridOption::Titles;
    grid->setOptions(opcje);
    grid->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Pozycja"), szczegoly ? 575 : 600),
                      ui::GridColumn::of(QStringLiteral("PREV"), QStringLiteral("poprzedniego"), 110),
                      ui::GridColumn::of(QStringLiteral("CURR"), QStringLiteral("bieżącego"), 110)});
    // The positions' grids label their rows by name; the detail lists are named by the clerk.
    if (!szczegoly)
        grid->setFixedColumns(1);
    // A position's name is the dictionary's; the clerk names only the detail rows.
    grid->OnCellEditable = [](const ui::DataGrid& g, int kolumna, int wiersz) {
        // Amount columns pass here at once; whether the grid as a whole may be edited is decided
        // by its Editing option, which OdswiezWidok sets.
        if (kolumna != 0 || !g.dataSet())
            return true;
        const db::DataSet* ds = g.dataSet();
        const db::Field* id = ds->FindField(kPozycja);
        // A row number at or past RecordCount has no stored position to look up yet, so its name
        // may be typed. For stored rows only a negative position opens the name column.
        return !id || wiersz >= ds->RecordCount() || ds->valueAt(wiersz, id->Index()).toInt() < 0;
    };
    grid->OnKeyDown = [this](ui::DataGrid& g, int& klawisz, Qt::KeyboardModifiers shift) { GridFJKeyDown(g, klawisz, shift); };
    grid->OnKeyPress = [](ui::DataGrid& g, QChar& znak) {
        if (znak != QChar(u'\r') && znak != QChar(u'\n'))
            return;
        // Clearing the character keeps Enter out of the cell's text. Enter then walks the row:
        // from NAZWA to PREV, from PREV to CURR, and from CURR to the first column of the next
        // row.
        znak = QChar();
        const db::Field* pole = g.selectedField();
        if (pole && pole->FieldName() == QLatin1String("CURR"))
            g.queueNextRowFirstColumn();
        else
            g.queueNextColumn();
    };
    grid->OnGetCellParams = [this](ui::DataGrid& g, db::Field* pole, int wiersz, ui::CellParams& p, bool zaznaczona) {
        const db::DataSet* ds = g.dataSet();
        if (!ds || wiersz < 0 || wiersz >= ds->RecordCount())
            return;
        const int pozycja = ds->valueAt(wiersz, ds->FieldByName(kPozycja).Index()).toInt();
        // Only names of dictionary positions get the button colour, which marks them as not
        // editable. The selected cell is left alone so that its highlight stays visible.
        if (pole && pole->FieldName() == QLatin1String("NAZWA") && pozycja >= 0 && !zaznaczona)
            p.background = QApplication::palette().color(QPalette::Button);
        // The layout from 2008 carries its own bold flag in POGRUB. In the older one the top-level
        // positions, those with PARENT 0, are bold; the test for a non-negative position keeps
        // detail rows plain there.
        const bool pogrub = Wzor2008 ? ds->valueAt(wiersz, ds->FieldByName(QStringLiteral("POGRUB")).Index()).toString() == QLatin1String("T")
                                     : pozycja >= 0 && ds->valueAt(wiersz, ds->FieldByName(QStringLiteral("PARENT")).Index()).toInt() == 0;
        p.font.setBold(pogrub);
    };
    if (!szczegoly) {
        // The sign check runs while the clerk types in a main grid.
        grid->OnEnter = [this](ui::DataGrid&) {
            if (ModulFJ)
                ModulFJ->SprawdzanieZnaku = true;
        };
        grid->OnExit = [this](ui::DataGrid&, QWidget*) {
            if (ModulFJ)
                ModulFJ->SprawdzanieZnaku = false;
        };
    }
}

void TFrmInpFJQV::GridFJKeyDown(ui::DataGrid& g, int& klawisz, Qt::KeyboardModifiers shift)
{
    // Moves the cursor between rows and, on the tabs of increases and decreases, between the upper
    // grid of positions and the lower grid of details. A pending row is posted before the cursor
    // leaves it, and a failed post keeps the cursor where it is.
    db::MemTable* t = Tabela(&g);
    if (!t || !t->Active())
        return;
    const bool szczegoly = &g == GridFJZI || &g == GridFJSI;
    // Each pair is looked up in both directions: dolna is set only for an upper grid and gorna
    // only for a lower one. For GridFJ, GridFJW and GridFJR both stay null, so the cursor stops at
    // the first and last row.
    ui::DataGrid* dolna = &g == GridFJZ ? GridFJZI : &g == GridFJS ? GridFJSI : nullptr;
    ui::DataGrid* gorna = &g == GridFJZI ? GridFJZ : &g == GridFJSI ? GridFJS : nullptr;
    const int kolumna = g.selectedIndex();
    switch (klawisz) {
    case Qt::Key_Down:
        klawisz = 0;
        if (t->State() != db::DataSetState::Browse && !g.post())
            return;
        if (t->RecNo() < t->RecordCount()) {
            t->Next();
        } else if (dolna) {
            // The last line of the upper list goes on into its detail rows.
            db::MemTable* d = Tabela(dolna);
            dolna->setFocus(Qt::OtherFocusReason);
            // An empty detail list gets its first row here, but only in an editable version;
            // otherwise just the focus moves.
            if (d && !d->IsEmpty())
                d->First();
            else if (d && m_edytowalny)
                d->Append();
            // The column is carried over, so Down from CURR in the last position lands in CURR of
            // the details.
            dolna->setSelectedIndex(kolumna);
        } else if (szczegoly && m_edytowalny && g.columnEditable(1)) {
            // Down on the last detail row adds another one, which is how the clerk keeps typing a
            // list without the navigator.
            t->Append();
            g.setSelectedIndex(kolumna);
        }
        return;
    case Qt::Key_Up:
        klawisz = 0;
        // A new row in which nothing was typed is dropped instead of posted, so leaving it upwards
        // puts no empty detail row into the statement.
        if (t->State() == db::DataSetState::Insert && !t->Modified()) {
            t->Cancel();
        } else if (t->State() != db::DataSetState::Browse && !g.post()) {
            return;
        }
        if (t->RecNo() > 1) {
            t->Prior();
        } else if (gorna) {
            db::MemTable* u = Tabela(gorna);
            gorna->setFocus(Qt::OtherFocusReason);
            if (u && !u->IsEmpty())
                u->Last();
            // The name column of the upper grid is fixed and not editable, so coming from NAZWA
            // the cursor lands in PREV.
            gorna->setSelectedIndex(kolumna == 0 ? 1 : kolumna);
        }
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        klawisz = 0;
        if (t->State() != db::DataSetState::Browse && !g.post())
            return;
        if (!t->IsEmpty())
            klawisz == Qt::Key_PageUp ? t->First() : t->Last();
        return;
    case Qt::Key_Insert:
        // The positions come from the dictionary, so Insert may add rows only in the detail grids.
        // Ctrl+Delete is held back in the same way below.
        if (!szczegoly)
            klawisz = 0;
        return;
    case Qt::Key_Delete:
        if (shift.testFlag(Qt::ControlModifier) && !szczegoly)
            klawisz = 0;
        return;
    default:
        return;
    }
}

void TFrmInpFJQV::RxSplitterPosChanged(QSplitter* splitter)
{
    ui::DataGrid* gorna = splitter == RxSplitterZ ? GridFJZ : GridFJS;
    UstawWysokoscGornej(gorna, splitter);
}

void TFrmInpFJQV::UstawWysokoscGornej(ui::DataGrid* grid, QSplitter* splitter)
{
    // Snaps the upper part of the splitter to whole rows and gives the rest to the details. With
    // sizes 100 and 200 the height 100 leaves 78 below the header, 6 more than four rows, so it
    // becomes 94. If the grid has only three rows, their full height 18 * 3 + 22 = 76 wins and the
    // sizes are 76 and 224.
    QList<int> rozmiary = splitter->sizes();
    if (rozmiary.size() != 2)
        return;
    const int wszystkie = rozmiary[0] + rozmiary[1];
    const db::DataSet* ds = grid->dataSet();
    // Without a data set or without rows, the upper grid shrinks to its header.
    const int pelna = kWysokoscWiersza * (ds ? ds->RecordCount() : 0) + kWysokoscNaglowka;
    int h = rozmiary[0];
    // Whole rows only, and never taller than the rows need.
    h -= std::max(0, h - kWysokoscNaglowka) % kWysokoscWiersza;
    h = std::min(h, pelna);
    splitter->setSizes({h, std::max(0, wszystkie - h)});
}

// ---- binding and view --------------------------------------------------------------------------

void TFrmInpFJQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulFJ)
        return;
    EdDataS->bind(ModulFJ->SrcSpraw, QStringLiteral("DAT_SKW"));
    Przyciski->DBNavigator1->setDataSource(ModulFJ->SrcFJ);
    GridFJ->setDataSource(ModulFJ->SrcFJ);
    GridFJZ->setDataSource(ModulFJ->SrcFJZ);
    GridFJZI->setDataSource(ModulFJ->SrcFJZI);
    GridFJS->setDataSource(ModulFJ->SrcFJS);
    GridFJSI->setDataSource(ModulFJ->SrcFJSI);
    GridFJW->setDataSource(ModulFJ->SrcFJW);
    GridFJR->setDataSource(ModulFJ->SrcFJR);
    NavFJZI->setDataSource(ModulFJ->SrcFJZI);
    NavFJSI->setDataSource(ModulFJ->SrcFJSI);
    // SprawdzZnak in the module looks through this list for the grid with the focus. The detail
    // grids and the rounded grid are left out, so amounts typed into details are not checked for
    // sign.
    ModulFJ->SiatkiGlowne = {GridFJ, GridFJZ, GridFJS, GridFJW};
    U3Ed->bind(ModulFJ->SrcUwagi, QStringLiteral("UWAGIM1"));
}

void TFrmInpFJQV::OdswiezWidok()
{
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    // Three conditions must hold together: the version's DATAZAK counts as open, the user may
    // modify, and the window was not opened by the import wizard. With no active version otwarta
    // is false and everything below is locked.
    m_edytowalny = otwarta && MozeModyfikowac && !ZKreatora;
    for (ui::DataGrid* g : {GridFJ, GridFJZ, GridFJZI, GridFJS, GridFJSI, GridFJW}) {
        ui::GridOptions opcje = g->options();
        opcje.setFlag(ui::GridOption::Editing, m_edytowalny);
        g->setOptions(opcje);
    }
    // The rounded copy is rebuilt from the master whenever its tab is filled, so anything typed
    // there would be lost; it stays read-only even in an open version.
    ui::GridOptions zaokraglone = GridFJR->options();
    zaokraglone.setFlag(ui::GridOption::Editing, false);
    GridFJR->setOptions(zaokraglone);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnUpFJZI, BtnDnFJZI, BtnUpFJSI, BtnDnFJSI, NavFJZI, NavFJSI})
        w->setEnabled(m_edytowalny);
    U3Ed->setReadOnly(!m_edytowalny);
    EdDataS->setEnabled(m_edytowalny);
    TFrmInpQV::OdswiezWidok();
    OdswiezImport();
    ButtonPartSum->setEnabled(m_edytowalny);
}

db::MemTable* TFrmInpFJQV::WierszeRaportu() const
{
    return ModulFJ ? ModulFJ->MemFJ : nullptr;
}

db::DataSource* TFrmInpFJQV::ZrodloWierszy() const
{
    return ModulFJ ? ModulFJ->SrcFJ : nullptr;
}

ui::DataGrid* TFrmInpFJQV::SiatkaRaportu() const
{
    return GridFJ;
}

void TFrmInpFJQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    // The tabs' pending rows reach the master first.
    if (ModulFJ)
        for (db::MemTable* t : {ModulFJ->MemFJZ, ModulFJ->MemFJZI, ModulFJ->MemFJS, ModulFJ->MemFJSI, ModulFJ->MemFJW})
            ZapiszRekordTabeli(t, true);
    TFrmInpPozycjiQV::ZapiszTabeleDanych(ZachowajBeforePost);
}

void TFrmInpFJQV::ZapiszPrzedUsunieciem()
{
    if (ModulFJ)
        ZapiszRekordTabeli(ModulFJ->MemFJ, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

bool TFrmInpFJQV::ZapiszCicho()
{
    // Settles the pending rows of all editable grids and tells whether the data is ready for a
    // recalculation, an import or a verification. Callers must stop on false, because some row is
    // then still being edited.
    if (!ModulFJ)
        return false;
    try {
        for (ui::DataGrid* g : {GridFJ, GridFJZ, GridFJZI, GridFJS, GridFJSI, GridFJW}) {
            db::DataSet* ds = g->dataSet();
            if (!ds || !ds->Active())
                continue;
            // An untouched new row is discarded rather than posted, so a press of a button does
            // not create an empty detail row.
            if (ds->State() == db::DataSetState::Insert && !ds->Modified()) {
                ds->Cancel();
                continue;
            }
            if (ds->State() != db::DataSetState::Browse && !g->post())
                return false;
        }
        // Posting a tab's row also writes to MemFJ, so the master is checked once more after all
        // the grids.
        return ModulFJ->MemFJ->State() == db::DataSetState::Browse;
    } catch (...) {
        return false;
    }
}

void TFrmInpFJQV::BtnWeryfikujClick()
{
    if (!ZapiszCicho())
        return;
    TFrmInpQV::BtnWeryfikujClick();
    // The verification ends on the tab with the whole statement and on its first row, whichever
    // tab it was started from.
    FJPageControl->setCurrentWidget(TabFJ);
    if (ModulFJ && !ModulFJ->MemFJ->IsEmpty())
        ModulFJ->MemFJ->First();
}

// ---- the tabs ----------------------------------------------------------------------------------

void TFrmInpFJQV::FJPageControlChange()
{
    if (!ModulFJ)
        return;
    QWidget* strona = FJPageControl->currentWidget();
    // While the whole statement is shown, the per-kind tables must not write back:
    // PrzedZapisemWidoku returns at once when this flag is set. On every other tab their posts are
    // copied into MemFJ.
    ModulFJ->ZakladkaCalosc = strona == TabFJ;
    KwotyNaglowekPanel->setVisible(strona != tsU);
    if (strona == TabFJ) {
        if (!ModulFJ->MemFJ->IsEmpty())
            ModulFJ->MemFJ->First();
        GridFJ->setFocus(Qt::OtherFocusReason);
    } else if (strona == TabInc || strona == TabDec) {
        const bool zw = strona == TabInc;
        // The tab's tables are filled again from MemFJ on each visit, so they take over amounts
        // typed or summed on the main tab in the meantime. The upper grid's height is set only
        // afterwards, since it depends on the number of rows.
        ModulFJ->WypelnijZakladke(zw ? ModulFJ->MemFJZ : ModulFJ->MemFJS, zw ? ModulFJ->MemFJZI : ModulFJ->MemFJSI);
        UstawWysokoscGornej(zw ? GridFJZ : GridFJS, zw ? RxSplitterZ : RxSplitterS);
        (zw ? GridFJZ : GridFJS)->setFocus(Qt::OtherFocusReason);
    } else if (strona == TabSumm) {
        // The summary tab has no detail list, hence the null second table.
        ModulFJ->WypelnijZakladke(ModulFJ->MemFJW, nullptr);
        GridFJW->setFocus(Qt::OtherFocusReason);
    } else if (strona == TabRound) {
        ModulFJ->Zaokraglenie = Zaokraglenie();
        ModulFJ->WypelnijZaokraglone();
        GridFJR->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmInpFJQV::MultiTabCBClick()
{
    // The tabs are only hidden, not removed, so their indexes and their grids stay valid whatever
    // the option says.
    for (QWidget* w : {TabInc, TabDec, TabSumm})
        FJPageControl->setTabVisible(FJPageControl->indexOf(w), MultiTabCB->isChecked());
}

void TFrmInpFJQV::RoundComboChange()
{
    // Pending rows are settled before the rounding changes, since the rounded copy is made from
    // what MemFJ holds. On failure the tabs stay as they were.
    if (!ModulFJ || !ZapiszCicho())
        return;
    const bool grosze = Zaokraglenie() == 0;
    ModulFJ->Zaokraglenie = Zaokraglenie();
    if (grosze) {
        FJPageControl->setTabVisible(FJPageControl->indexOf(TabFJ), true);
        // Going back to exact amounts restores the extra tabs only if their option is ticked.
        MultiTabCBClick();
        FJPageControl->setTabVisible(FJPageControl->indexOf(TabRound), false);
        FJPageControl->setCurrentWidget(TabFJ);
        MultiTabCB->setEnabled(true);
    } else {
        MultiTabCB->setEnabled(false);
        // The rounded tab is shown and made current before the others are hidden; hiding the
        // current tab first would make the tab widget jump to some other page in between.
        FJPageControl->setTabVisible(FJPageControl->indexOf(TabRound), true);
        FJPageControl->setCurrentWidget(TabRound);
        for (QWidget* w : {TabFJ, TabInc, TabDec, TabSumm})
            FJPageControl->setTabVisible(FJPageControl->indexOf(w), false);
    }
    // Going from one rounding to another leaves TabRound current, so the tab widget has no change
    // to report. The direct call makes sure the copy is rebuilt with the new rounding, and only
    // then are its sums counted.
    FJPageControlChange();
    ButtonPartSumClick();
}

// ---- the sums ----------------------------------------------------------------------------------

void TFrmInpFJQV::ButtonPartSumClick()
{
    if (!ModulFJ || !ZapiszCicho())
        return;
    const bool zaokraglone = FJPageControl->currentWidget() == TabRound;
    // The rounded view's sums are sums of its rounded rows; the rounded copy is never typed in.
    if (!zaokraglone && !m_edytowalny)
        return;
    // Rounded rows are summed on their own copy, so a total shown there equals the sum of the
    // rounded amounts above it. Amounts 1.40 and 1.40 give 1 + 1 = 2, although the exact sum 2.80
    // rounds to 3.
    ui::DataGrid* grid = zaokraglone ? GridFJR : GridFJ;
    db::MemTable* wiersze = zaokraglone ? ModulFJ->MemFJR : ModulFJ->MemFJ;
    if (Wzor2008) {
        // MemFJR answers an edit with the read-only message unless Przeliczanie is set. For the
        // exact rows the flag keeps its former value, and both flags go back by themselves at the
        // end of the block, also after an early return or an exception.
        QScopedValueRollback<bool> przeliczanie(ModulFJ->Przeliczanie, zaokraglone || ModulFJ->Przeliczanie);
        QScopedValueRollback<bool> znak(ModulFJ->SprawdzanieZnaku, false);
        if (!PrzeliczSumyAutomatyczne(grid, mtbSumy, this))
            return;
    } else {
        ModulFJ->PrzeliczFormulyStare(wiersze);
    }
    // The sums were written to MemFJ only, so the current tab is filled again to show them.
    if (!zaokraglone)
        FJPageControlChange();
}

// ---- the detail rows ---------------------------------------------------------------------------

void TFrmInpFJQV::PrzesunSzczegol(ui::DataGrid* grid, bool wDol)
{
    db::MemTable* t = Tabela(grid);
    if (!t || !m_edytowalny || !ModulFJ)
        return;
    // The current row must be settled first: the swap moves the cursor, and an unposted row has no
    // fixed place to swap with.
    if (t->State() == db::DataSetState::Insert && !t->Modified())
        t->Cancel();
    else if (t->State() != db::DataSetState::Browse && !grid->post())
        return;
    const int wiersz = t->RecNo();
    const int sasiedni = wDol ? wiersz + 1 : wiersz - 1;
    // RecNo counts from 1, so moving the first row up or the last one down does nothing. An empty
    // list ends here too.
    if (wiersz < 1 || sasiedni < 1 || sasiedni > t->RecordCount())
        return;
    // The texts and amounts change places; KOLEJ stays with the place, the cursor with the content.
    const QStringList pola{QStringLiteral("NAZWA"), QStringLiteral("PREV"), QStringLiteral("CURR")};
    QVariantList tutaj, tam;
    for (const QString& p : pola)
        tutaj << t->FieldByName(p).Value();
    // With the cursor on row 2 and a move down, row 3 gets the content of row 2, row 2 gets the
    // old content of row 3, and the cursor ends on row 3. IDD is not swapped either, so each Post
    // finds its own master row in PrzedZapisemWidoku.
    t->SetRecNo(sasiedni);
    for (const QString& p : pola)
        tam << t->FieldByName(p).Value();
    t->Edit();
    for (int i = 0; i < pola.size(); ++i)
        t->FieldByName(pola[i]).SetValue(tutaj[i]);
    t->Post();
    t->SetRecNo(wiersz);
    t->Edit();
    for (int i = 0; i < pola.size(); ++i)
        t->FieldByName(pola[i]).SetValue(tam[i]);
    t->Post();
    t->SetRecNo(sasiedni);
}

// ---- the group sums and the previous year ------------------------------------------------------

void TFrmInpFJQV::BtnGrupSumClick()
{
    SumyGrupy(QStringLiteral("TFrmInpFJQV.BtnGrupSumClick"));
}

bool TFrmInpFJQV::SumujGrupe()
{
    db::MemTable* fj = ModulFJ->MemFJ;
    QHash<int, QPair<QVariant, QVariant>> szczegoly;
    // The base's group summing also works on the rows of MemFJ, so the amounts of the detail rows
    // are remembered by IDD beforehand and written back afterwards. ModulFJ must exist when this
    // is called.
    for (fj->First(); !fj->Eof(); fj->Next())
        if (fj->FieldByName(kPozycja).AsInteger() < 0)
            szczegoly.insert(fj->FieldByName(QStringLiteral("IDD")).AsInteger(),
                             {fj->FieldByName(QStringLiteral("PREV")).Value(), fj->FieldByName(QStringLiteral("CURR")).Value()});
    const bool wstawiono = TFrmInpPozycjiQV::SumujGrupe();
    // Writing the remembered amounts back is not typing, so the sign check is off until the end of
    // the method.
    QScopedValueRollback<bool> znak(ModulFJ->SprawdzanieZnaku, false);
    for (auto it = szczegoly.cbegin(); it != szczegoly.cend(); ++it) {
        // A detail row that is no longer found after the summing is skipped, not added again.
        if (!fj->Locate(QStringLiteral("IDD"), it.key()))
            continue;
        fj->Edit();
        fj->FieldByName(QStringLiteral("PREV")).SetValue(it.value().first);
        fj->FieldByName(QStringLiteral("CURR")).SetValue(it.value().second);
        fj->Post();
    }
    return wstawiono;
}

void TFrmInpFJQV::btnImpPopRokClick()
{
    if (!ModulFJ || !ZapiszCicho())
        return;
    // Imported amounts are written by the program, so the sign check meant for typing is off for
    // the whole import.
    QScopedValueRollback<bool> znak(ModulFJ->SprawdzanieZnaku, false);
    TBZnaBO_QVFJ import(GridFJ, QStringLiteral("QVFJ"), ModulFJ->BazaSprawozdan());
    import.ImportPoprzedniegoRoku();
}
