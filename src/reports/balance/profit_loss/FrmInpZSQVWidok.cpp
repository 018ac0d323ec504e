// The profit-and-loss window's view of the report: binding, editability, the grid's handlers, the
// rounded views, the group sums, the previous-year import and the buttons that save first.

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/data/BZnaBO.h"
#include "core/data/FQutilsEdycja.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

// ---- the grid ----------------------------------------------------------------------------------

void TFrmInpZSQV::UstawSiatke()
{
    // The Editing flag set here is only a start: OdswiezWidok switches it with m_edytowalny and
    // leaves the other options as they are.
    GridZS->setOptions(ui::GridOption::Editing | ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                       ui::GridOption::CancelOnExit);
    GridZS->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Pozycja"), 459, true),
                        ui::GridColumn::of(QStringLiteral("PREV"), QStringLiteral("poprzedniego"), 128),
                        ui::GridColumn::of(QStringLiteral("CURR"), QStringLiteral("bieżącego"), 128)});
    GridZS->setFixedColumns(1);
    GridZS->OnKeyDown = [this](ui::DataGrid& g, int& klawisz, Qt::KeyboardModifiers shift) {
        if (ModulZS)
            ModulZS->Bilanse->ObsluzKlawisz(&g, klawisz, shift);
    };
    GridZS->OnKeyPress = [this](ui::DataGrid& g, QChar& znak) {
        if (ModulZS)
            ModulZS->Bilanse->ObsluzZnak(&g, znak);
    };
    // Two layers decide a cell's look. The name column first takes the button colour unless it is
    // selected, then the engine may put its own colour and font on top. An invalid colour from the
    // engine leaves the background as it was, while the font is taken over whenever the engine
    // answers true.
    GridZS->OnGetCellParams = [this](ui::DataGrid& g, db::Field* pole, int wiersz, ui::CellParams& p, bool zaznaczona) {
        if (pole && pole->FieldName() == QLatin1String("NAZWA") && !zaznaczona)
            p.background = QApplication::palette().color(QPalette::Button);
        if (!ModulZS)
            return;
        QColor tlo;
        QFont czcionka = p.font;
        if (ModulZS->Bilanse->UstawWygladKomorki(&g, pole, wiersz, tlo, czcionka)) {
            if (tlo.isValid())
                p.background = tlo;
            p.font = czcionka;
        }
    };
    GridZS->OnCellClick = [this](ui::DataGrid&) { GridZSCellClick(); };
    // The sign check runs while the clerk types in the grid.
    GridZS->OnEnter = [this](ui::DataGrid&) {
        if (ModulZS)
            ModulZS->SprawdzanieZnaku = true;
    };
    GridZS->OnExit = [this](ui::DataGrid&, QWidget*) {
        // With the flag down MemZSBeforePost returns at once, so a post made while the focus is
        // elsewhere is not checked for its sign.
        if (ModulZS)
            ModulZS->SprawdzanieZnaku = false;
    };
    // The grid's resize events reach Panel7Resize through eventFilter.
    GridZS->installEventFilter(this);
}

void TFrmInpZSQV::Panel7Resize()
{
    // The positions take the width the two amount columns leave; the caption over the amounts
    // stands above them.
    const int kwoty = 2 * 128;
    // A grid 884 wide gives 884 - 256 - 41 = 587 for the names; one 400 wide would give 103, so
    // the floor of 200 applies.
    const int nazwa = std::max(200, GridZS->width() - kwoty - 41);
    GridZS->setColumnWidthPx(0, nazwa);
    Panel5->setFixedWidth(kwoty);
    // The spacer covers the grid's frame, its row header and the name column, so the caption
    // begins where PREV begins.
    OdstepPanelu5->setFixedWidth(GridZS->frameWidth() + GridZS->verticalHeader()->width() + nazwa);
}

// Position 44 sends the cursor up and the other top-level lines send it down, except 411, 42 and
// 43. These three are the same ones DodajBlokowany leaves out of the locked rows, so the two lists
// must change together. A row with a nonzero PARENT queues no key.
void TFrmInpZSQV::GridZSCellClick()
{
    db::DataSet* ds = GridZS->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    const int pozycja = ds->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
    const int parent = ds->FieldByName(QStringLiteral("PARENT")).AsInteger();
    // A click on a computed line takes the cursor to the nearest line that is typed.
    if (pozycja == 44)
        GridZS->queueKey(Qt::Key_Up);
    else if (parent == 0 && pozycja != 411 && pozycja != 42 && pozycja != 43)
        GridZS->queueKey(Qt::Key_Down);
}

// ---- binding and view --------------------------------------------------------------------------

void TFrmInpZSQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulZS)
        return;
    EdDataS->bind(ModulZS->SrcSpraw, QStringLiteral("DAT_SKW"));
    Przyciski->DBNavigator1->setDataSource(ModulZS->SrcZS);
    // In a rounded view the grid stays on MemZSR, which RoundComboChange chose; binding the exact
    // rows here would contradict the combo.
    if (Zaokraglenie() == 0)
        GridZS->setDataSource(ModulZS->SrcZS);
    // MemZSBeforePost reads the focus and the selected column from this grid, and the window's
    // destructor takes the pointer back.
    ModulZS->SiatkaZS = GridZS;
    U3Ed->bind(ModulZS->SrcUwagi, QStringLiteral("UWAGIM1"));
    frReport1().registerDataSet(QStringLiteral("frDBDataSet2"), ModulZS->MemZS);
}

void TFrmInpZSQV::OdswiezWidok()
{
    // Another version, or the same one after approval, shows in grosze.
    if (Zaokraglenie() != 0 && ModulZS) {
        // Setting the index in code does not emit activated, so RoundComboChange does not run and
        // the data source has to be switched by hand.
        RoundCombo->setCurrentIndex(0);
        GridZS->setDataSource(ModulZS->SrcZS);
    }
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    // All three conditions must hold: an open version, the right to modify and a window not opened
    // from the wizard. The grid, the remarks, the date and the formula lock all follow this one
    // flag.
    m_edytowalny = otwarta && MozeModyfikowac && !ZKreatora;
    ui::GridOptions opcje = GridZS->options();
    opcje.setFlag(ui::GridOption::Editing, m_edytowalny);
    GridZS->setOptions(opcje);
    U3Ed->setReadOnly(!m_edytowalny);
    EdDataS->setEnabled(m_edytowalny);
    if (ModulZS)
        ModulZS->BlokadaPrzeliczania = !m_edytowalny;
    TFrmInpQV::OdswiezWidok();
    PageControl1->setCurrentWidget(tsSpr);
    OdswiezImport();
}

void TFrmInpZSQV::ZapiszPrzedUsunieciem()
{
    if (ModulZS) {
        ZapiszRekordTabeli(ModulZS->MemUwagi, false);
        ZapiszRekordTabeli(ModulZS->MemZS, false);
    }
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

// True means that no edit is left pending in MemZS. A missing module, a refused post or an
// exception gives false without a message from here, and the callers then give up their action.
bool TFrmInpZSQV::ZapiszCicho()
{
    if (!ModulZS)
        return false;
    try {
        // The grid is asked to post only while it shows the exact rows; in a rounded view it
        // stands on MemZSR, which holds nothing to save.
        if (GridZS->dataSource() == ModulZS->SrcZS && !GridZS->post())
            return false;
        ZapiszRekordTabeli(ModulZS->MemZS, true);
        // A record still being edited or inserted counts as a failure even when nothing was
        // thrown.
        return ModulZS->MemZS->State() == db::DataSetState::Browse;
    } catch (...) {
        return false;
    }
}

// ---- the buttons that save first ---------------------------------------------------------------

void TFrmInpZSQV::BtnWeryfikujClick()
{
    if (!ZapiszCicho())
        return;
    TFrmInpQV::BtnWeryfikujClick();
    // Painting the cells again fetches their colours and fonts afresh after the verification.
    GridZS->viewport()->update();
}

void TFrmInpZSQV::BtnKorClick()
{
    if (!ZapiszCicho() || !ModulZS)
        return;
    // The correction's rows are copies: no line formula runs while they are made.
    const db::DataSetEvent poZapisie = ModulZS->MemZS->AfterPost;
    // AfterPost is what runs PrzeliczFormuly, so it is taken off for the copying and put back on
    // both ways out. Left null after an exception, it would keep the sum lines from following
    // later edits.
    ModulZS->MemZS->AfterPost = nullptr;
    try {
        TFrmInpQV::BtnKorClick();
    } catch (...) {
        ModulZS->MemZS->AfterPost = poZapisie;
        throw;
    }
    ModulZS->MemZS->AfterPost = poZapisie;
    DrugiWiersz();
}

bool TFrmInpZSQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == GridZS && zdarzenie->type() == QEvent::Resize)
        Panel7Resize();
    // The resize is only observed, not consumed: the base still gets the event.
    return TFrmInpPozycjiQV::eventFilter(obiekt, zdarzenie);
}

// ---- the rounded views -------------------------------------------------------------------------

db::MemTable* TFrmInpZSQV::WierszeRaportu() const
{
    return ModulZS ? ModulZS->MemZS : nullptr;
}

db::DataSource* TFrmInpZSQV::ZrodloWierszy() const
{
    return ModulZS ? ModulZS->SrcZS : nullptr;
}

ui::DataGrid* TFrmInpZSQV::SiatkaRaportu() const
{
    return GridZS;
}

// Index 0 shows the exact rows, 2 shows thousands and any other index whole złoty. A rounded view
// is a fresh copy in MemZSR made at each change of the combo, so MemZS keeps its exact amounts.
void TFrmInpZSQV::RoundComboChange()
{
    if (!ModulZS)
        return;
    const int zaokraglenie = Zaokraglenie();
    if (zaokraglenie == 0) {
        GridZS->setDataSource(ModulZS->SrcZS);
        // Back on the exact rows, the formulas run again only if the version can be edited.
        ModulZS->BlokadaPrzeliczania = !m_edytowalny;
        if (!ModulZS->MemZS->IsEmpty())
            ModulZS->MemZS->First();
        GridZS->setFocus(Qt::OtherFocusReason);
        return;
    }
    // What is being typed belongs to the exact rows before they are copied.
    if (GridZS->dataSource() == ModulZS->SrcZS && !GridZS->post())
        return;
    db::MemTable* zs = ModulZS->MemZS;
    db::MemTable* zsr = ModulZS->MemZSR;
    // The lock stays up while the view is refilled; it also keeps MemZSRBeforeEdit from showing
    // its view-only message.
    ModulZS->BlokadaPrzeliczania = true;
    zsr->CheckBrowseMode();
    zsr->EmptyTable();
    GridZS->setDataSource(ModulZS->SrcZSR);
    // Whole rows are copied by field index, which works because TabelaZS gives both tables the
    // same fields in the same order.
    const int prev = zs->FieldByName(QStringLiteral("PREV")).Index();
    const int curr = zs->FieldByName(QStringLiteral("CURR")).Index();
    std::vector<QVariantList> wiersze;
    for (int r = 0; r < zs->RecordCount(); ++r) {
        QVariantList w;
        for (int i = 0; i < zs->FieldCount(); ++i)
            w << zs->valueAt(r, i);
        for (int k : {prev, curr}) {
            // For 1 234 567.89 the thousands view gives 1234.56789, then 1235, then 1 235 000, and
            // the złoty view gives 1 234 568. An empty amount becomes 0.
            const double v = w[k].toDouble();
            // Thousands: the amount in thousands rounded, then shown as whole thousands of złoty.
            w[k] = zaokraglenie == 2 ? RoundPL(RoundPL(v / 1000.0)) * 1000.0 : RoundPL(v);
        }
        wiersze.push_back(w);
    }
    zsr->AppendRows(wiersze);
    // The lock has to be down before PrzeliczFormuly at the end, and from here on an attempt to
    // edit the view brings up the view-only message.
    ModulZS->BlokadaPrzeliczania = false;
    if (!zsr->IsEmpty())
        zsr->First();
    GridZS->setFocus(Qt::OtherFocusReason);
    // The sum lines of the view are sums of its rounded lines.
    ModulZS->PrzeliczFormuly(zsr);
}

// ---- the group sums and the previous year ------------------------------------------------------

void TFrmInpZSQV::btnGrupSumClick()
{
    SumyGrupy(QStringLiteral("TFrmInpZSQV.btnGrupSumClick"));
}

void TFrmInpZSQV::btnImpPopRokClick()
{
    if (!ModulZS || !ZapiszCicho())
        return;
    // The imported amounts are not checked for their sign; the earlier setting comes back on
    // leaving, also after an exception.
    QScopedValueRollback<bool> znak(ModulZS->SprawdzanieZnaku, false);
    TBZnaBO import(GridZS, QStringLiteral("QVZS"), ModulZS->BazaSprawozdan());
    import.ImportPoprzedniegoRoku();
}

db::MemTable* TFrmInpZSQV::WierszeWydruku() const
{
    return Zaokraglenie() == 0 ? ModulZS->MemZS : ModulZS->MemZSR;
}
