// The balance-sheet window's combined view and shares: the tab "Jednostkowe" of a combined sheet
// (the member list and the chosen member's assets and liabilities), "Przelicz", the share footers
// and columns bound to the tab shown, and the column widths.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/UdzialProcentowy.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Kwota.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const ui::GridOptions kTylkoOdczyt = ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                     ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection;

// The rows of a memory table, every field's value, to put back after a failed rebuild.
QList<QVariantList> Wiersze(db::MemTable& t)
{
    // The cursor is left at the end of the table, and the caller's position is not kept. A closed
    // table gives an empty list.
    QList<QVariantList> w;
    if (!t.Active())
        return w;
    t.CheckBrowseMode();
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantList r;
        // A calculated field still takes a slot, as an empty value, so that index i in the saved
        // row keeps meaning field i when Przywroc writes it back.
        for (int i = 0; i < t.FieldCount(); ++i)
            r << (t.Fields(i).Calculated() ? QVariant() : t.Fields(i).Value());
        w << r;
    }
    return w;
}

// Replaces the whole content of the table with rows taken by Wiersze from the same table; values
// are matched by field index, so the field order must not change in between. An empty list leaves
// the table open and without rows.
void Przywroc(db::MemTable& t, const QList<QVariantList>& wiersze)
{
    if (!t.Active())
        t.Open();
    // A row left half-edited by the failed rebuild is dropped before the table is emptied.
    t.Cancel();
    t.EmptyTable();
    for (const QVariantList& r : wiersze) {
        t.Append();
        // The two bounds tolerate a saved row shorter or longer than the field list. Calculated
        // and read-only fields are skipped because they cannot be assigned.
        for (int i = 0; i < t.FieldCount() && i < r.size(); ++i)
            if (!t.Fields(i).Calculated() && !t.Fields(i).ReadOnly())
                t.Fields(i).SetValue(r[i]);
        t.Post();
    }
    t.First();
}

} // namespace

// ---- the controls --------------------------------------------------------------------------------

QWidget* TFrmInpBilJQV::StronaSiatki(QWidget* rodzic, ui::DataGrid* siatka, QWidget** stopka, QCheckBox** pole, const QString& podpis,
                                     const char* nazwa)
{
    // Builds a tab page with the grid above a footer holding one check box, and hands the footer
    // and box back through the pointers. Object names come from nazwa: "AktywaQV" gives
    // tsAktywaQV, PanelStopkiTabAktywaQV and CheckBoxAktywaQVUP.
    auto* strona = new QWidget(rodzic);
    strona->setObjectName(QStringLiteral("ts") + QString::fromLatin1(nazwa));
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(0, 0, 0, 0);
    // Adding the grid to this layout makes the page its parent, whatever parent it was created
    // with.
    uklad->addWidget(siatka, 1);
    *stopka = new QWidget(strona);
    (*stopka)->setObjectName(QStringLiteral("PanelStopkiTab") + QString::fromLatin1(nazwa));
    auto* s = new QHBoxLayout(*stopka);
    s->setContentsMargins(4, 2, 4, 2);
    *pole = new QCheckBox(podpis, *stopka);
    (*pole)->setObjectName(QStringLiteral("CheckBox") + QString::fromLatin1(nazwa) + QStringLiteral("UP"));
    s->addWidget(*pole);
    // The stretch keeps the check box at the left edge however wide the footer gets.
    s->addStretch(1);
    (*stopka)->hide();
    uklad->addWidget(*stopka);
    return strona;
}

// Sets up both member grids with the same columns. The side is told by comparing addresses, so
// GridAktywaQV has to be assigned before the call, and so do the data sources.
void TFrmInpBilJQV::UstawSiatkeCzlonka(ui::DataGrid& g)
{
    const bool aktywa = &g == GridAktywaQV;
    QList<ui::GridColumn> kolumny{
        ui::GridColumn::of(QStringLiteral("Nazwa"), aktywa ? QStringLiteral("Aktywa") : QStringLiteral("Pasywa"), 390, true),
        ui::GridColumn::of(QStringLiteral("SPOCZ"), QStringLiteral("Stan na początek roku"), 118, true),
        ui::GridColumn::of(QStringLiteral("SPOCZudzial"), QStringLiteral("Udział na początek roku"), 118, true),
        ui::GridColumn::of(QStringLiteral("SKON"), QStringLiteral("Stan na koniec roku"), 118, true),
        ui::GridColumn::of(QStringLiteral("SKONudzial"), QStringLiteral("Udział na koniec roku"), 118, true),
        ui::GridColumn::of(QStringLiteral("JESTU"), QStringLiteral("U"), 24, true)};
    // Indexes 2 and 4 are the share columns SPOCZudzial and SKONudzial, which start hidden.
    // Inserting or reordering columns above means changing these numbers too.
    kolumny[2].visible = false;
    kolumny[4].visible = false;
    g.setColumns(kolumny);
    g.setOptions(kTylkoOdczyt);
    g.setDataSource(aktywa ? dsAktywaQV : dsPasywaQV);
}

// Creates the share helper for every sheet, then the "Jednostkowe" tab for a combined sheet
// outside the buffer. In the other cases the method returns early, which is why the rest of the
// window tests the tab, tables and grids before using them.
void TFrmInpBilJQV::UtworzJednostkowe()
{
    Udzial = new TUdzialProcentowy(this);
    Udzial->DopasujKolumny = [this](ui::DataGrid& g) { DopasujSzerokoscKolumn(g); };
    if (TypSpr != QLatin1String("BILL") || ZBufora)
        return;
    // The tables and their data sources come first because UstawSiatkeCzlonka binds the grids to
    // them further down.
    TblAktywaQV = UtworzTabeleSiatki("TblAktywaQV", &dsAktywaQV, "dsAktywaQV");
    TblPasywaQV = UtworzTabeleSiatki("TblPasywaQV", &dsPasywaQV, "dsPasywaQV");

    TabJednostkowe = new QWidget(Zakladki);
    TabJednostkowe->setObjectName(QStringLiteral("TabJednostkowe"));
    auto* uklad = new QVBoxLayout(TabJednostkowe);
    uklad->setContentsMargins(0, 0, 0, 0);
    pgJednostkowe = new QTabWidget(TabJednostkowe);
    pgJednostkowe->setObjectName(QStringLiteral("pgJednostkowe"));
    uklad->addWidget(pgJednostkowe);

    GridQV = new ui::DataGrid(pgJednostkowe);
    GridQV->setObjectName(QStringLiteral("GridQV"));
    GridQV->setColumns({ui::GridColumn::of(QStringLiteral("NazwaQV"), QStringLiteral("Nazwa jednostki"), 467, true),
                        ui::GridColumn::of(QStringLiteral("TypSpr"), QStringLiteral("Typ"), 40, true),
                        ui::GridColumn::of(QStringLiteral("WersjaSl"), QStringLiteral("Wersja"), 66, true),
                        ui::GridColumn::of(QStringLiteral("Stan"), QStringLiteral("Stan"), 68, true)});
    GridQV->setOptions(kTylkoOdczyt);
    // Without the combined-sheet module the list is created but stays unbound.
    if (dtmSprLaczne)
        GridQV->setDataSource(dtmSprLaczne->dsQVGrups);
    pgJednostkowe->addTab(GridQV, QStringLiteral("Wykaz jednostek"));

    GridAktywaQV = new ui::DataGrid(pgJednostkowe);
    GridAktywaQV->setObjectName(QStringLiteral("GridAktywaQV"));
    GridPasywaQV = new ui::DataGrid(pgJednostkowe);
    GridPasywaQV->setObjectName(QStringLiteral("GridPasywaQV"));
    const QString podpis = QStringLiteral("Pokaż wg udziałów jednostki");
    pgJednostkowe->addTab(StronaSiatki(pgJednostkowe, GridAktywaQV, &PanelStopkiTabAktywaQV, &CheckBoxAktywaQVUP, podpis, "AktywaQV"),
                          QStringLiteral("Aktywa"));
    pgJednostkowe->addTab(StronaSiatki(pgJednostkowe, GridPasywaQV, &PanelStopkiTabPasywaQV, &CheckBoxPasywaQVUP, podpis, "PasywaQV"),
                          QStringLiteral("Pasywa"));
    UstawSiatkeCzlonka(*GridAktywaQV);
    UstawSiatkeCzlonka(*GridPasywaQV);

    PanelUdzialuProcentowegoJednostek = new QWidget(TabJednostkowe);
    PanelUdzialuProcentowegoJednostek->setObjectName(QStringLiteral("PanelUdzialuProcentowegoJednostek"));
    auto* p = new QHBoxLayout(PanelUdzialuProcentowegoJednostek);
    p->setContentsMargins(4, 2, 4, 2);
    p->addWidget(new QLabel(QStringLiteral("Udział jednostki:"), PanelUdzialuProcentowegoJednostek));
    auto* procent = new ui::FieldLabel(PanelUdzialuProcentowegoJednostek);
    procent->setObjectName(QStringLiteral("EdProcentUdzialuJednostek"));
    procent->bind(ModulBil ? ModulBil->ProcentUdzialuJednostekSrc : nullptr, QStringLiteral("PROCENTUDZIALU"));
    EdProcentUdzialuJednostek = procent;
    p->addWidget(procent);
    p->addWidget(new QLabel(QStringLiteral("%"), PanelUdzialuProcentowegoJednostek));
    p->addStretch(1);
    uklad->addWidget(PanelUdzialuProcentowegoJednostek);

    Zakladki->addTab(TabJednostkowe, QStringLiteral("Jednostkowe"));
    // Connected after the pages are added: QTabWidget emits currentChanged when its first page
    // goes in, and the handler would then run on a half-built tab.
    connect(pgJednostkowe, &QTabWidget::currentChanged, this, [this] { WykonajAkcjeOkna([this] { pgJednostkoweChange(); }); });
    // Moving to another row of the member list reloads that member's assets, liabilities and
    // percentage.
    if (dtmSprLaczne)
        dtmSprLaczne->TblQVGrupsAfterScroll = [this] { WczytajJednostke(); };
}

// ---- the shares ----------------------------------------------------------------------------------

namespace {

const std::pair<QString, QString> kKwotyIUdzialy[] = {{QStringLiteral("SPOCZ"), QStringLiteral("SPOCZudzial")},
                                                     {QStringLiteral("SKON"), QStringLiteral("SKONudzial")}};

// The share of an amount: from the exact amount, to the grosz, a half away from zero; empty
// without a share or an amount.
std::optional<double> UdzialKwoty(const db::Field& kwota, double procent)
{
    // A negative percentage means that no share is known and gives an empty result. Zero is a real
    // share: 0% of 200.00 is 0.00, not empty.
    if (procent < 0 || kwota.IsNull())
        return std::nullopt;
    return ProcentZKwoty(true, Kwota::ZLiczby(static_cast<long double>(kwota.AsFloat())), procent).NaDouble();
}

// Whether the row's shares are already those of its amounts.
bool UdzialyAktualne(const db::DataSet& wiersz, double procent)
{
    for (const auto& [kwota, udzial] : kKwotyIUdzialy) {
        // The expected share is computed exactly as UstawUdzialWiersza computes it, so comparing
        // the doubles for equality is enough. For 200.00 at 25% both give 50.00 and the row counts
        // as current.
        const std::optional<double> d = UdzialKwoty(wiersz.FieldByName(kwota), procent);
        const db::Field& u = wiersz.FieldByName(udzial);
        // The first test catches a share that exists on one side only: has_value() equals IsNull()
        // when a result is due but the field is null, or none is due but the field holds one. Two
        // empty sides pass.
        if (d.has_value() == u.IsNull() || (d && u.AsFloat() != *d))
            return false;
    }
    return true;
}

} // namespace

// Fills both share fields of the current row, clearing a share that has no amount or percentage
// behind it. It neither starts the edit nor posts, so the caller must have the row in edit state.
void TFrmInpBilJQV::UstawUdzialWiersza(db::DataSet& wiersz, double procent)
{
    for (const auto& [kwota, udzial] : kKwotyIUdzialy) {
        db::Field& u = wiersz.FieldByName(udzial);
        if (const std::optional<double> d = UdzialKwoty(wiersz.FieldByName(kwota), procent))
            u.SetAsFloat(*d);
        else
            u.Clear();
    }
}

// Recomputes the shares of a whole table, keeping the cursor position and the row handler.
void TFrmInpBilJQV::PoliczUdzialy(db::MemTable& tabela, double procent)
{
    // A table being edited is left alone, since moving to the first row would disturb the row the
    // user is still typing.
    if (!tabela.Active() || tabela.State() != db::DataSetState::Browse)
        return;
    tabela.DisableControls();
    const db::Bookmark b = tabela.GetBookmark();
    // Shares are derived values, so writing them must not run the handler meant for row changes.
    // It is put back after the loop and also before an exception goes on.
    const auto przed = tabela.BeforePost;
    tabela.BeforePost = nullptr;
    try {
        // The buttons' every update comes here: only the rows whose shares changed are written.
        for (tabela.First(); !tabela.Eof(); tabela.Next()) {
            if (UdzialyAktualne(tabela, procent))
                continue;
            tabela.Edit();
            UstawUdzialWiersza(tabela, procent);
            tabela.Post();
        }
    } catch (...) {
        // Drops the row whose edit or post failed, so the table does not stay in edit state.
        tabela.Cancel();
        tabela.BeforePost = przed;
        tabela.EnableControls();
        throw;
    }
    tabela.BeforePost = przed;
    if (tabela.BookmarkValid(b))
        tabela.GotoBookmark(b);
    tabela.EnableControls();
}

// The sheet's own tables, including the two calculated ones, use the unit's percentage; the
// member's two tables use the member's. The row flag is lowered during the walk and then returned
// to its former value.
void TFrmInpBilJQV::PoliczWszystkieUdzialy()
{
    if (!ModulBil)
        return;
    const bool blokada = m_blokadaWierszy;
    m_blokadaWierszy = false;
    const double jednostki = ProcentUdzialu(ModulBil->ProcentUdzialuSrc);
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        PoliczUdzialy(*t, jednostki);
    const double czlonka = ProcentUdzialu(ModulBil->ProcentUdzialuJednostekSrc);
    // The member tables exist only for a combined sheet outside the buffer, so null entries are
    // skipped.
    for (db::MemTable* t : {TblAktywaQV, TblPasywaQV})
        if (t)
            PoliczUdzialy(*t, czlonka);
    m_blokadaWierszy = blokada;
}

// Recomputes the shares, then binds the one share helper to the footer, check box and grid of the
// tab shown. It has to run after a tab change or a reload, because the helper serves a single grid
// at a time.
void TFrmInpBilJQV::UstawUdzialy()
{
    if (!Udzial)
        return;
    Udzial->Zatwierdzony = CzyBilansZatwierdzony();
    PoliczWszystkieUdzialy();
    // The liabilities grid is set up first whichever tab is shown; the second binding below then
    // moves the helper to the visible grid.
    Udzial->ZrodloUdzialu = ModulBil ? ModulBil->ProcentUdzialuSrc : nullptr;
    Udzial->PodlaczCheckBox(CheckBoxPasywaUP);
    Udzial->Panel = PanelStopkiTabPasywa;
    Udzial->Grid = GridPasywa;
    Udzial->UstawKolumny();
    const int i = Zakladki->currentIndex();
    QWidget* stopka = nullptr;
    QCheckBox* pole = nullptr;
    ui::DataGrid* siatka = nullptr;
    db::DataSource* zrodlo = ModulBil ? ModulBil->ProcentUdzialuSrc : nullptr;
    // The unit's percentage cannot be edited while members are shown. On sheets without that tab
    // the pointer is null and differs from the current page, so the field stays enabled.
    EdProcentUdzialu->setEnabled(Zakladki->widget(i) != TabJednostkowe);
    if (i == 0) {
        stopka = PanelStopkiTabAktywa, pole = CheckBoxAktywaUP, siatka = GridAktywa;
    } else if (i == 1) {
        stopka = PanelStopkiTabPasywa, pole = CheckBoxPasywaUP, siatka = GridPasywa;
    } else if (TabJednostkowe && Zakladki->widget(i) == TabJednostkowe && ModulBil) {
        // Inside the member tab the source changes to the member's percentage. Index 0 of the
        // inner tabs is the unit list, which has no shares, so stopka stays null there.
        zrodlo = ModulBil->ProcentUdzialuJednostekSrc;
        if (pgJednostkowe->currentIndex() == 1)
            stopka = PanelStopkiTabAktywaQV, pole = CheckBoxAktywaQVUP, siatka = GridAktywaQV;
        else if (pgJednostkowe->currentIndex() == 2)
            stopka = PanelStopkiTabPasywaQV, pole = CheckBoxPasywaQVUP, siatka = GridPasywaQV;
    }
    // Tabs without a footer end here, with the helper still on the liabilities grid.
    if (!stopka)
        return;
    Udzial->ZrodloUdzialu = zrodlo;
    Udzial->Panel = stopka;
    Udzial->Grid = siatka;
    Udzial->PodlaczCheckBox(pole);
    Udzial->Odswiez();
}

// ---- the tabs ------------------------------------------------------------------------------------

void TFrmInpBilJQV::pgZakladkiChange()
{
    // Adapts the window to the tab chosen. The first two pages are recognised by index, the member
    // tab by its widget, since it exists only on some sheets.
    const int i = Zakladki->currentIndex();
    const bool jednostkowe = TabJednostkowe && Zakladki->widget(i) == TabJednostkowe;
    if (jednostkowe)
        WczytajJednostke();
    // The error line and the buttons belong to the combined sheet itself.
    EdBl->setVisible(!jednostkowe);
    Przyciski->setVisible(!jednostkowe);
    ButtonUwagi->setVisible(i < 2);
    // Stays null beyond the first two tabs, which detaches the navigator so that its buttons
    // cannot act on a grid that is not visible.
    db::DataSource* nawigowane = nullptr;
    if (i == 0)
        nawigowane = GridAktywa->dataSource();
    else if (i == 1)
        nawigowane = GridPasywa->dataSource();
    Przyciski->DBNavigator1->setDataSource(nawigowane);
    UstawUdzialy();
}

void TFrmInpBilJQV::pgJednostkoweChange()
{
    UstawUdzialy();
}

// ---- a member's sheet ----------------------------------------------------------------------------

void TFrmInpBilJQV::WczytajJednostke()
{
    // Also called from the member list's scroll event and from tab changes, so it must be harmless
    // on sheets of other kinds and before the tables or the modules exist.
    if (TypSpr != QLatin1String("BILL") || !TblAktywaQV || !dtmSprLaczne || !ModulBil)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    db::SqlQuery* czlonkowie = dtmSprLaczne->TblQVGrups;
    // With no current member both identifiers become 0: the two tables are then emptied and left
    // so, and the percentage query runs for ID_QV 0.
    const bool jest = czlonkowie->Active() && !czlonkowie->IsEmpty();
    const int idSpraw = jest ? czlonkowie->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
    const QVariant idQv = jest ? czlonkowie->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant(0);

    struct Pozycja {
        QString typ, nazwa;
        QVariant kolej, idS;
    };
    // The year's position definitions are read once into a map by ID_BILPOZ, so that each amount
    // row finds its name, side and order without another query.
    QHash<int, Pozycja> pozycje;
    db::SqlQuery q(ModulBil->BazaSprawozdan());
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT ID_BILPOZ, TYP, NAZWA, KOLEJ, ID_S_BILPOZ FROM QVBILPOZ WHERE ID_VEK = :ID_VEK AND ROK = :ROK "
                                   "AND TYPSPR = 'BILJ'"),
                    {{"ID_VEK", sprawqv::PoleMemMain("ID_VEK")}, {"ROK", sprawqv::PoleMemMain("ROK")}});
    for (q.First(); !q.Eof(); q.Next())
        pozycje.insert(q.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger(),
                       {q.FieldByName(QStringLiteral("TYP")).AsString(), q.FieldByName(QStringLiteral("NAZWA")).AsString(),
                        q.FieldByName(QStringLiteral("KOLEJ")).Value(), q.FieldByName(QStringLiteral("ID_S_BILPOZ")).Value()});

    const bool blokada = m_blokadaWierszy;
    m_blokadaWierszy = false;
    // Emptied before loading, so a member without a sheet never shows the rows of the previous
    // one. Controls are off to keep the grids from redrawing at each appended row.
    for (db::MemTable* t : {TblAktywaQV, TblPasywaQV}) {
        t->DisableControls();
        if (!t->Active())
            t->Open();
        t->EmptyTable();
    }
    try {
        if (idSpraw > 0) {
            sprawqv::Otworz(q, QStringLiteral("SELECT * FROM QVBILJ WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
            for (q.First(); !q.Eof(); q.Next()) {
                const auto it = pozycje.constFind(q.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger());
                // An amount whose position is not defined for this year is left out, as its side
                // and name are unknown.
                if (it == pozycje.cend())
                    continue;
                db::MemTable* cel = it->typ == QLatin1String("A") ? TblAktywaQV : TblPasywaQV;
                cel->Append();
                // Values are copied by field name, not by index, because the database row and the
                // grid table have different fields; those absent from the grid table are skipped.
                for (int i = 0; i < q.FieldCount(); ++i)
                    if (db::Field* f = cel->FindField(q.Fields(i).FieldName()); f && !f->Calculated())
                        f->SetValue(q.Fields(i).Value());
                // Written after the general copy, so the position's own name, order and
                // ID_S_BILPOZ win over anything copied under the same names.
                cel->FieldByName(QStringLiteral("Nazwa")).SetAsString(it->nazwa);
                cel->FieldByName(QStringLiteral("KOLEJ")).SetValue(it->kolej);
                cel->FieldByName(QStringLiteral("ID_S_BILPOZ")).SetValue(it->idS);
                // A null amount becomes 0, so UdzialKwoty later gives a share of 0.00 instead of
                // an empty one.
                for (const char* k : {"SPOCZ", "SKON"})
                    if (cel->FieldByName(QString::fromLatin1(k)).IsNull())
                        cel->FieldByName(QString::fromLatin1(k)).SetAsFloat(0);
                cel->FieldByName(QStringLiteral("JESTU"))
                    .SetAsString(cel->FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty() ? QString() : QStringLiteral("U"));
                cel->Post();
            }
        }
        // The percentage query is closed and opened again with this member's parameters. It has to
        // happen before the final UstawUdzialy, which recomputes the member's shares.
        db::SqlQuery& udzial = *ModulBil->ProcentUdzialuJednostekQry;
        udzial.Close();
        udzial.ParamByName(QStringLiteral("ID_QV")).SetValue(idQv);
        udzial.ParamByName(QStringLiteral("ID_VEK")).SetValue(sprawqv::PoleMemMain("ID_VEK"));
        udzial.ParamByName(QStringLiteral("DKON")).SetValue(sprawqv::PoleMemMain("DKON"));
        udzial.Open();
        if (db::Field* f = udzial.FindField(QStringLiteral("PROCENTUDZIALU")))
            f->SetDisplayFormat(QStringLiteral("##0.00"));
    } catch (...) {
        // Both tables get their controls back before the exception goes on; otherwise the grids
        // would stay frozen.
        for (db::MemTable* t : {TblAktywaQV, TblPasywaQV})
            t->EnableControls();
        m_blokadaWierszy = blokada;
        throw;
    }
    for (db::MemTable* t : {TblAktywaQV, TblPasywaQV}) {
        t->First();
        t->EnableControls();
    }
    m_blokadaWierszy = blokada;
    // Called last, when the rows are loaded and the controls are on again.
    UstawUdzialy();
}

// ---- "Przelicz" ----------------------------------------------------------------------------------

void TFrmInpBilJQV::btnPrzeliczClick()
{
    // Recalculation is limited to a combined sheet outside the buffer that is not approved.
    if (TypSpr != QLatin1String("BILL") || ZBufora || !ModulBil || CzyBilansZatwierdzony())
        return;
    db::MemTable& wiersze = *ModulBil->MemBILL;
    db::MemTable& uwagi = *ModulBil->MemUwagi;
    // Amounts and remarks are both saved before the rebuild starts, as a failure part-way could
    // leave either table incomplete.
    const QList<QVariantList> poprzednie = Wiersze(wiersze);
    const QList<QVariantList> poprzednieUwagi = Wiersze(uwagi);
    const bool edycja = m_edycjaGrida;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        // Its destructor releases the combined-sheet module and restores m_edycjaGrida on every
        // way out of the block: the early return, the failure and the success. Being declared
        // after the cursor object, it runs while the hourglass is still shown.
        struct Sprzatanie {
            TFrmInpBilJQV& okno;
            bool edycja;
            ~Sprzatanie()
            {
                ZwolnijModulSprLaczne();
                okno.m_edycjaGrida = edycja;
            }
        } sprzatanie{*this, edycja};
        try {
            if (!UtworzModulSprLaczne(IdGrupy))
                return;
            m_edycjaGrida = false;
            BilansLacznyDoPrzeliczenia = true;
            // A false result is turned into an abort, so it takes the same restoring path as an
            // exception.
            if (!dtmSprLaczne->PrzeliczBilansLaczny())
                RaiseAbort(QString());
            if (PoPrzeliczeniu)
                PoPrzeliczeniu();
            // The version row is changed last, after the rebuild and the PoPrzeliczeniu callback
            // have succeeded.
            Wersje->Edit();
            Wersje->FieldByName(QStringLiteral("AKTUALNE")).SetAsInteger(0);
            Wersje->Post();
        } catch (...) {
            // The sheet keeps what it showed before the rebuild.
            try {
                // A failure while restoring is swallowed by the inner catch, so that the report
                // below still deals with the original exception.
                Przywroc(wiersze, poprzednie);
                Przywroc(uwagi, poprzednieUwagi);
                // Covers an exception thrown between Edit and Post of the version row.
                if (Wersje->State() != db::DataSetState::Browse)
                    Wersje->Cancel();
            } catch (...) {
            }
            ZglosWyjatekAbort(QStringLiteral("TFrmInpBilJQV.btnPrzeliczClick"), true);
            return;
        }
    }
    // Stands outside the block on purpose: the sheet is reloaded once the module is released and
    // the edit flag is back, and only after success.
    WczytajIPokaz();
}

// ---- the column widths ---------------------------------------------------------------------------

void TFrmInpBilJQV::DopasujSzerokoscKolumn(ui::DataGrid& g)
{
    // Gives the name column whatever width the other visible columns leave. A member grid 900 wide
    // has 118 + 118 + 24 = 260 taken and a margin of 14, so the name gets 626.
    const bool czlonka = &g == GridAktywaQV || &g == GridPasywaQV;
    const int margines = &g == GridQV ? 12 : czlonka ? 14 : 2;
    const int szerokosc = g.viewport()->width();
    int zajete = 0;
    int nazwa = -1;
    for (int i = 0; i < g.columnCount(); ++i) {
        const ui::GridColumn& c = g.column(i);
        if (!c.visible)
            continue;
        const QString pole = c.fieldName.toUpper();
        if (pole == QLatin1String("NAZWA") || pole == QLatin1String("NAZWAQV")) {
            nazwa = i;
            continue;
        }
        // The share columns count only where the grid is wide enough to hold them beside the name.
        if ((pole == QLatin1String("SPOCZUDZIAL") || pole == QLatin1String("SKONUDZIAL")) && szerokosc <= 950)
            continue;
        zajete += c.width;
    }
    // A remainder of 100 or less leaves the name column as it was, which keeps it readable in a
    // very narrow window.
    if (nazwa >= 0 && szerokosc - zajete - margines > 100)
        g.setColumnWidthPx(nazwa, szerokosc - zajete - margines);
}

void TFrmInpBilJQV::resizeEvent(QResizeEvent* event)
{
    TFrmInpQV::resizeEvent(event);
    // The last three grids exist only with the member tab, hence the null test.
    for (ui::DataGrid* g : {GridAktywa, GridPasywa, GridQV, GridAktywaQV, GridPasywaQV})
        if (g)
            DopasujSzerokoscKolumn(*g);
}
