// The older Rb-Z window: the pages and their cells, the grids, formats and editability, saving,
// reloading, the keys of the cells and the grids, the printout and the opener.

#include "reports/liabilities_receivables/liabilities/FrmInpZ2QV.h"

#include "reports/liabilities_receivables/liabilities/TabelaKomorek.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/Wyjatki.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/WersjaObiektu.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs the entry window of the older Rb-Z report. Pages of amount cells are built from the row and
// column lists below, and three more pages hold grids, all bound to the module's memory tables.
// PodlaczTabele adds the window's checks and numbering to the tables' events, and OdlaczTabele
// puts the former handlers back. Saving first posts what is open with the checks on, then lets the
// module write with them off. BezObslugiList keeps the handlers quiet whenever the module itself
// fills or reads the tables.
const QList<WierszKomorek> kWierszeE{
    {QStringLiteral("E"), QStringLiteral("E. Zobowiązania wg tytułów dłużnych (E1+E2+E3+E4)")},
    {QStringLiteral("E1"), QStringLiteral("E1. papiery wartościowe")},
    {QStringLiteral("E11"), QStringLiteral("E11. długoterminowe")},
    {QStringLiteral("E2"), QStringLiteral("E2. kredyty i pożyczki")},
    {QStringLiteral("E21"), QStringLiteral("E21. długoterminowe")},
    {QStringLiteral("E3"), QStringLiteral("E3. przyjęte depozyty")},
    {QStringLiteral("E4"), QStringLiteral("E4. wymagalne zobowiązania")},
    {QStringLiteral("E41"), QStringLiteral("E41. dostaw towarów i usług")},
};

// The empty code is the total: joined to row E it gives field E, the cell PostawPierwszePole looks
// for. The codes are parts of field names, so only the captions can be reworded freely.
const QList<KolumnaKomorek> kKolumnyE{
    {QString(), QStringLiteral("Kwota\nzadłużenia\nogółem")},
    {QStringLiteral("KO"), QStringLiteral("wobec wierzycieli krajowych\nogółem")},
    {QStringLiteral("KF"), QStringLiteral("w tym wobec sektora finansów publicznych")},
    {QStringLiteral("KR"), QStringLiteral("z tego wobec jednostek grupy I")},
    {QStringLiteral("KP"), QStringLiteral("w tym wobec Skarbu Państwa")},
    {QStringLiteral("KS"), QStringLiteral("grupy II")},
    {QStringLiteral("KU"), QStringLiteral("grupy III")},
    {QStringLiteral("KC"), QStringLiteral("w tym wobec banku centralnego")},
    {QStringLiteral("KK"), QStringLiteral("w tym wobec banków komercyjnych")},
    {QStringLiteral("ZO"), QStringLiteral("wobec wierzycieli zagranicznych\nogółem")},
    {QStringLiteral("ZZ"), QStringLiteral("w tym wobec rządów i agencji rządowych")},
    {QStringLiteral("ZF"), QStringLiteral("wobec międzynarodowych instytucji finansowych")},
};

// The codes name fields and do not match the numbers in the captions: field F7 is shown as F2 and
// field F12 as F7.
const QList<WierszKomorek> kWierszeF{
    {QStringLiteral("F2"), QStringLiteral("F1. wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego")},
    {QStringLiteral("F7"), QStringLiteral("F2. wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym roku budżetowym")},
    {QStringLiteral("F8"), QStringLiteral("F3. wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd.")},
    {QStringLiteral("F9"), QStringLiteral("F4. wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego")},
    {QStringLiteral("F10"), QStringLiteral("F5. wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji (wydatki)")},
    {QStringLiteral("F11"), QStringLiteral("F6. kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)")},
    {QStringLiteral("F12"), QStringLiteral("F7. wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym")},
};

const QList<KolumnaKomorek> kKolumnyF{
    {QString(), QStringLiteral("Ogółem")},
    {QStringLiteral("F"), QStringLiteral("w tym wobec sektora finansów publicznych")},
    {QStringLiteral("R"), QStringLiteral("jednostek grupy I")},
    {QStringLiteral("P"), QStringLiteral("w tym od Skarbu Państwa")},
    {QStringLiteral("S"), QStringLiteral("jednostek grupy II")},
    {QStringLiteral("U"), QStringLiteral("jednostek grupy III")},
};

// The empty code is the total row; the other two go into the field names through the column
// patterns below.
const QList<WierszKomorek> kWiersze4{
    {QString(), QStringLiteral("Kredyty i pożyczki ogółem")},
    {QStringLiteral("1"), QStringLiteral("na współfinansowanie, wkład własny")},
    {QStringLiteral("2"), QStringLiteral("na pokrycie wydatków Unii Europejskiej")},
};

// Here the row code goes inside the name in place of %1: row 1 gives KPB1 and KPB1D, while the
// empty row gives KPB and KPBD.
const QList<KolumnaKomorek> kKolumny4{
    {QStringLiteral("KPB%1"), QStringLiteral("z budżetu państwa\nogółem")},
    {QStringLiteral("KPB%1D"), QStringLiteral("w tym długoterminowe")},
    {QStringLiteral("KPI%1"), QStringLiteral("z innych źródeł\nogółem")},
    {QStringLiteral("KPI%1D"), QStringLiteral("w tym długoterminowe")},
};

// Each entry is both the menu text and the value handed to PLN1Click.
const QStringList kWaluty{QStringLiteral("PLN"),           QStringLiteral("EUR - Euro"),         QStringLiteral("USD - USA"),
                          QStringLiteral("DEM - RFN"),     QStringLiteral("GBP - W. Brytania"),  QStringLiteral("FRF - Francja"),
                          QStringLiteral("ITL - Włochy"),  QStringLiteral("CHF - Szwajcaria"),   QStringLiteral("CAD - Kanada"),
                          QStringLiteral("JPY - Japonia"), QStringLiteral("ATS - Austria")};

// The order must match the names in WypelnijRodzajeOprocentowania, which pairs the two lists by
// index.
const QStringList kRodzajeOprocentowania{QStringLiteral("s"), QStringLiteral("z"), QStringLiteral("i")};

// The page becomes the grid's parent and so its owner; the layout makes the grid fill the page.
ui::DataGrid* NowaSiatka(QWidget* strona, const QString& nazwa)
{
    auto* g = new ui::DataGrid(strona);
    g->setObjectName(nazwa);
    auto* u = new QVBoxLayout(strona);
    u->setContentsMargins(4, 4, 4, 4);
    u->addWidget(g);
    return g;
}

// Pages appear in the order of the calls, so the sequence in UtworzStrony is the order of the
// tabs.
QWidget* NowaStrona(QTabWidget* pctrl, const QString& nazwa, const QString& tytul)
{
    auto* s = new QWidget(pctrl);
    s->setObjectName(nazwa);
    pctrl->addTab(s, tytul);
    return s;
}

} // namespace

// Pages are made before the grids, which need them as parents, and the navigation lists come last
// because they are taken from the finished cell tables.
TFrmInpZ2QV::TFrmInpZ2QV(QWidget* parent) : TFrmInpZNPrzed2008QV(QStringLiteral("Z"), parent)
{
    setObjectName(QStringLiteral("FrmInpZ2QV"));
    Rok2005 = CzyRokOd2005();
    // The type's full title from the dictionary; the form's own caption when it has none.
    if (windowTitle().trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Sprawozdanie o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń"));
    UtworzStrony();
    UtworzSiatki();
    UlozOkno(PCtrl);
    // Navigation: 8 cells a column on page E, 7 on page F, 3 in part 4.
    Nawigacja = {{0, 8, 7, 3}, m_czescE->ListaNawigacji(), m_czescF->ListaNawigacji(), m_czesc4->ListaNawigacji()};
    resize(1160, 560);
    setFixedSize(size());
}

TFrmInpZ2QV::~TFrmInpZ2QV()
{
    silenceChildren();
    // The handlers capture this window and their predecessors are stored in the Lista records, so
    // the tables are detached before the records are deleted.
    OdlaczTabele();
    qDeleteAll(m_listy);
}

void TFrmInpZ2QV::UtworzStrony()
{
    PCtrl = new QTabWidget(this);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    TabSheet1 = NowaStrona(PCtrl, QStringLiteral("TabSheet1"), QStringLiteral("&Zobowiąz. wg tytułów dłużnych"));
    TabSheet2 = NowaStrona(PCtrl, QStringLiteral("TabSheet2"), QStringLiteral("&Poręczenia i gwaranc."));
    TabSheet3 = NowaStrona(PCtrl, QStringLiteral("TabSheet3"), QStringLiteral("&Wyemit. papiery wartościow."));
    tsCzesc4KP = NowaStrona(PCtrl, QStringLiteral("tsCzesc4KP"), QStringLiteral("Część &4"));
    tsCzesc5ZB = NowaStrona(PCtrl, QStringLiteral("tsCzesc5ZB"), QStringLiteral("Część &5"));
    TabSheet4 = NowaStrona(PCtrl, QStringLiteral("TabSheet4"), QStringLiteral("&Kredyty zagranicz."));

    ScrollBox1 = new QScrollArea(TabSheet1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    auto* e = new QWidget;
    // Page E has 12 columns of cells, so its table sits in a scroll area, while F and part 4 are
    // laid straight on their pages.
    m_czescE = std::make_unique<TabelaKomorek>(e, kWierszeE, kKolumnyE, 74, 200);
    ScrollBox1->setWidget(e);
    ScrollBox1->setWidgetResizable(true);
    auto* u1 = new QVBoxLayout(TabSheet1);
    u1->setContentsMargins(0, 0, 0, 0);
    u1->addWidget(ScrollBox1);

    auto* f = new QWidget(TabSheet2);
    m_czescF = std::make_unique<TabelaKomorek>(f, kWierszeF, kKolumnyF, 110, 420);
    auto* u2 = new QVBoxLayout(TabSheet2);
    u2->addWidget(f);

    panCzescKP = new QWidget(tsCzesc4KP);
    panCzescKP->setObjectName(QStringLiteral("panCzescKP"));
    m_czesc4 = std::make_unique<TabelaKomorek>(panCzescKP, kWiersze4, kKolumny4, 120, 300);
    auto* u4 = new QVBoxLayout(tsCzesc4KP);
    u4->addWidget(panCzescKP);

    // Connected last: adding the first tab already emits currentChanged, and PCtrlChange must not
    // run while the pages are still being made.
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int s) { WykonajAkcjeOkna([this, s] { PCtrlChange(s); }); });
}

void TFrmInpZ2QV::UtworzSiatki()
{
    GridPW = NowaSiatka(TabSheet3, QStringLiteral("GridPW"));
    GridZB = NowaSiatka(tsCzesc5ZB, QStringLiteral("GridZB"));
    GridKZ = NowaSiatka(TabSheet4, QStringLiteral("GridKZ"));
    RXLookPI = new ui::LookupList(TabSheet3);
    RXLookPI->setObjectName(QStringLiteral("RXLookPI"));
    RXLookPI->hide();
    // A small table in memory feeds the drop-down list of instrument kinds: skrot is the stored
    // key and nazwa the text beside it.
    RxMemoryDataPI = new db::MemTable(this);
    RxMemoryDataPI->SetName(QStringLiteral("RxMemoryDataPI"));
    RxMemoryDataPI->AddField(QStringLiteral("skrot"), db::FieldType::String, 2);
    RxMemoryDataPI->AddField(QStringLiteral("nazwa"), db::FieldType::String, 20);
    SrcPI = new db::DataSource(RxMemoryDataPI, this);
    RXLookPI->setListSource(SrcPI);
    RXLookPI->setDisplayFields(QStringLiteral("skrot;nazwa"));
    RXLookPI->setKeyField(QStringLiteral("skrot"));
    RXLookPI->OnCloseUp = [this](ui::LookupList&, bool) { WykonajAkcjeOkna([this] { RXLookPICloseUp(); }); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The lambda takes its own copy of the text, since it runs long after the loop has ended.
    for (const QString& w : kWaluty)
        connect(PopupMenu1->addAction(w), &QAction::triggered, this, [this, w] { WykonajAkcjeOkna([this, w] { PLN1Click(w); }); });

    // The three grids share their key handlers; only GridPW also reacts to leaving a column.
    for (ui::DataGrid* g : {GridPW, GridZB, GridKZ}) {
        g->OnKeyDown = [this](ui::DataGrid& s, int& k, Qt::KeyboardModifiers m) { KlawiszSiatki(s, k, m); };
        g->OnKeyPress = [](ui::DataGrid& s, QChar& ch) { FiltrujKlawiszGrida(&s, ch, false); };
    }
    GridPW->OnColExit = [this](ui::DataGrid&) { GridPWColExit(); };
}

// Searches the three cell tables in turn and returns nullptr when none has the field, so callers
// test the result.
ui::FieldLineEdit* TFrmInpZ2QV::Pole(const QString& pole) const
{
    for (const auto* t : {m_czescE.get(), m_czescF.get(), m_czesc4.get()})
        if (ui::FieldLineEdit* e = t->Pole(pole))
            return e;
    return nullptr;
}

db::MemTable* TFrmInpZ2QV::TabelaDanych() const
{
    return Modul ? Modul->MemZ2 : nullptr;
}

db::DataSource* TFrmInpZ2QV::ZrodloDanych() const
{
    return Modul ? Modul->SrcZ2 : nullptr;
}

QString TFrmInpZ2QV::NazwaSzablonu() const
{
    return WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, QStringLiteral("qv_frSprZ.frf"));
}

// ---- binding the tables -------------------------------------------------------------------------

void TFrmInpZ2QV::PodlaczTabele()
{
    // From 2006-06-01 the co-financing row has no state-budget cells.
    const bool bezKPB1 = CzyOkresOd20060601();
    for (const char* p : {"KPB1", "KPB1D"})
        m_czesc4->ZakryjKomorke(QLatin1String(p), bezKPB1);
    // Binding moves data into the cells and may raise events; they stay off until the handlers and
    // the first row are in place.
    ZdarzeniaAktywne = false;
    m_czescE->Podlacz(Modul->SrcZ2);
    m_czescF->Podlacz(Modul->SrcZ2);
    m_czesc4->Podlacz(Modul->SrcZ2KP);

    const auto lp = ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("Lp."), 34, true);
    GridPW->setDataSource(Modul->SrcZ2PW);
    GridPW->setColumns({lp, ui::GridColumn::of(QStringLiteral("PI"), QStringLiteral("Rodzaj instrumentu"), 110),
                        ui::GridColumn::of(QStringLiteral("PWN"), QStringLiteral("Wartość nominalna"), 130),
                        ui::GridColumn::of(QStringLiteral("PWE"), QStringLiteral("Waluta emisji"), 90),
                        ui::GridColumn::of(QStringLiteral("PDE"), QStringLiteral("Data emisji"), 100),
                        ui::GridColumn::of(QStringLiteral("PDW"), QStringLiteral("Data wykupu"), 100)});
    GridKZ->setDataSource(Modul->SrcZ2KZ);
    GridKZ->setColumns({lp, ui::GridColumn::of(QStringLiteral("KZN"), QStringLiteral("Wartość nominalna"), 130),
                        ui::GridColumn::of(QStringLiteral("KZW"), QStringLiteral("Waluta"), 80),
                        ui::GridColumn::of(QStringLiteral("KZO"), QStringLiteral("Oprocentowanie"), 100),
                        ui::GridColumn::of(QStringLiteral("KDZ"), QStringLiteral("Data zaciągnięcia"), 110),
                        ui::GridColumn::of(QStringLiteral("KDS"), QStringLiteral("Data spłaty"), 100)});
    const QString zaciagniecie = QStringLiteral("Data zaciągnięcia zob. (podpis. umowy)");
    const QString ujete = QStringLiteral("Czy ujęto w zobowiązan. wg tytułów dłużnych?");
    // The module's tables carry no labels of their own: the part's wording of the columns.
    const QString kwota = QStringLiteral("Kwota zobowiązania");
    const QString poczatek = QStringLiteral("Data rozpoczęcia spłaty");
    const QString koniec = QStringLiteral("Data zakończenia spłaty");
    GridZB->setDataSource(Modul->SrcZ2ZB);
    // The column order fixes the indexes: Lp. is 0 and the first amount 1, the column PCtrlChange
    // selects. ZBAN to ZBAUX describe one group of columns and ZBBN to ZBBUX repeat it, which is
    // why the captions occur twice.
    GridZB->setColumns({lp, ui::GridColumn::of(QStringLiteral("ZBAN"), kwota, 100), ui::GridColumn::of(QStringLiteral("ZBAP"), zaciagniecie, 100),
                        ui::GridColumn::of(QStringLiteral("ZBAS"), poczatek, 90), ui::GridColumn::of(QStringLiteral("ZBAZ"), koniec, 90),
                        ui::GridColumn::of(QStringLiteral("ZBAUX"), ujete, 40), ui::GridColumn::of(QStringLiteral("ZBBN"), kwota, 100),
                        ui::GridColumn::of(QStringLiteral("ZBBP"), zaciagniecie, 100), ui::GridColumn::of(QStringLiteral("ZBBS"), poczatek, 90),
                        ui::GridColumn::of(QStringLiteral("ZBBZ"), koniec, 90), ui::GridColumn::of(QStringLiteral("ZBBUX"), ujete, 40)});
    // The two yes/no columns are widened from 40 to 64 pixels, looked up by field name so that a
    // change of column order does no harm.
    if (Rok2005)
        for (const char* p : {"ZBAUX", "ZBBUX"})
            GridZB->setColumnWidthPx(GridZB->columnOfField(QLatin1String(p)), 64);
    RXLookPI->setDataSource(Modul->SrcZ2PW);
    RXLookPI->setDataField(QStringLiteral("PI"));

    // The records are made once and used again on later bindings; only the saved handlers are
    // refreshed in the loop below.
    if (m_listy.isEmpty()) {
        const auto lista = [this](db::MemTable* t, ui::DataGrid* g, QWidget* s) {
            auto* l = new Lista;
            l->tabela = t;
            l->siatka = g;
            l->strona = s;
            m_listy << l;
        };
        lista(Modul->MemZ2PW, GridPW, TabSheet3);
        lista(Modul->MemZ2KZ, GridKZ, TabSheet4);
        // Part 4 is a single record without a grid, hence the nullptr. PCtrlChange deals with this
        // page before it reaches the code that uses the grid pointer.
        lista(Modul->MemZ2KP, nullptr, tsCzesc4KP);
        lista(Modul->MemZ2ZB, GridZB, tsCzesc5ZB);
    }
    for (Lista* l : m_listy) {
        db::MemTable* t = l->tabela;
        // The handlers found on the table are saved so that OdlaczTabele can restore them. A
        // second binding needs OdlaczTabele first, otherwise the window's own wrappers would be
        // saved and every check and numbering would run twice.
        l->poWstawieniu = t->AfterInsert;
        l->przedZapisem = t->BeforePost;
        l->poUsunieciu = t->AfterDelete;
        l->poZapisie = t->AfterPost;
        // Builds a handler that runs the earlier one, if there was one, and then the window's own.
        // Both are copied into it, so it does not depend on the Lista record.
        const auto lancuch = [](const db::DataSetEvent& poprzedni, auto wlasny) {
            return [poprzedni, wlasny](db::DataSet& ds) {
                if (poprzedni)
                    poprzedni(ds);
                wlasny(ds);
            };
        };
        // Only tables with a grid get numbers for new rows; the single record of part 4 needs
        // none.
        if (l->siatka)
            t->AfterInsert = lancuch(l->poWstawieniu, [this](db::DataSet& ds) { PoWstawieniu(ds); });
        // The check comes before ZerujPustePola, so it sees empty fields as empty and not as
        // zeros; an exception from it leaves the row unposted. Part 4 has no check and only gets
        // its empty fields filled.
        t->BeforePost = lancuch(l->przedZapisem, [this, t](db::DataSet& ds) {
            if (t == Modul->MemZ2PW)
                SprawdzPapier(ds);
            else if (t == Modul->MemZ2KZ)
                SprawdzKredyt(ds);
            else if (t == Modul->MemZ2ZB)
                SprawdzUmowe(ds);
            ZerujPustePola(&ds);
        });
        t->AfterDelete = lancuch(l->poUsunieciu, [this, t](db::DataSet&) { NumerujLP(t); });
        // A delete renumbers at once, while a post does so only when it is needed, so editing an
        // existing row does not walk the whole list.
        t->AfterPost = lancuch(l->poZapisie, [this, t](db::DataSet&) { NumerujLPGdyTrzeba(t); });
    }
    WypelnijRodzajeOprocentowania();
    // Done while events are still off, and only for a report being edited.
    if (Edycja())
        PrzygotujWiersz(Modul->MemZ2KP, 15);
    ZdarzeniaAktywne = true;
}

void TFrmInpZ2QV::OdlaczTabele()
{
    // The records stay in m_listy for the next binding; only the table events go back to what they
    // were.
    ZdarzeniaAktywne = false;
    for (Lista* l : m_listy) {
        if (!l->tabela)
            continue;
        l->tabela->AfterInsert = l->poWstawieniu;
        l->tabela->BeforePost = l->przedZapisem;
        l->tabela->AfterDelete = l->poUsunieciu;
        l->tabela->AfterPost = l->poZapisie;
    }
}

// Finds the record by table pointer. The tables of the E and F pages are not lists and give
// nullptr.
TFrmInpZ2QV::Lista* TFrmInpZ2QV::ListaTabeli(const db::DataSet* ds)
{
    for (Lista* l : m_listy)
        if (l->tabela == ds)
            return l;
    return nullptr;
}

void TFrmInpZ2QV::WypelnijRodzajeOprocentowania()
{
    RxMemoryDataPI->CreateTable();
    const QStringList nazwy{QStringLiteral("o stałej stopie procentowej"), QStringLiteral("o zmiennej stopie procentowej"),
                            QStringLiteral("indeksowane")};
    // Paired by index: s is the fixed rate, z the variable one and i the indexed one.
    for (int i = 0; i < kRodzajeOprocentowania.size(); ++i) {
        RxMemoryDataPI->Append();
        RxMemoryDataPI->FieldByName(QStringLiteral("skrot")).SetAsString(kRodzajeOprocentowania[i]);
        RxMemoryDataPI->FieldByName(QStringLiteral("nazwa")).SetAsString(nazwy[i]);
        RxMemoryDataPI->Post();
    }
    RxMemoryDataPI->First();
}

// ---- formats and editability --------------------------------------------------------------------

void TFrmInpZ2QV::UstawFormatyIEdycje(bool edycja)
{
    // Part 4 and 5 tables are formatted further down, and only when their pages are in use.
    UstawFormatyPol(Modul->MemZ2, false, 0, true);
    UstawFormatyPol(Modul->MemZ2PW, false, 0, true);
    UstawFormatyPol(Modul->MemZ2KZ, false, 0, true);
    // Reports from before 2005 lack these two parts. The tabs are hidden, not removed, so the
    // indexes of the other pages stay the same.
    PCtrl->setTabVisible(PCtrl->indexOf(tsCzesc4KP), Rok2005);
    PCtrl->setTabVisible(PCtrl->indexOf(tsCzesc5ZB), Rok2005);
    if (Rok2005) {
        UstawFormatyPol(Modul->MemZ2KP, false, 0, true);
        UstawFormatyPol(Modul->MemZ2ZB, false, 0, true);
    }
    // The interest rate is a plain number, not an amount.
    if (db::Field* kzo = Modul->MemZ2KZ->FindField(QStringLiteral("KZO"))) {
        kzo->SetDisplayFormat(QStringLiteral("0.00"));
        kzo->SetEditFormat(QString());
        // This must follow UstawFormatyPol for the table, because it takes back for one field what
        // that call set for the amounts.
        kzo->OnValidate = nullptr;
    }
    // The tables are locked as well as the cells and grids, so a read-only report cannot be
    // changed by another route.
    Modul->MemZ2->SetReadOnly(!edycja);
    Modul->MemZ2KP->SetReadOnly(!edycja);
    m_czescE->UstawEdycje(edycja, false);
    m_czescF->UstawEdycje(edycja);
    m_czesc4->UstawEdycje(edycja);
    for (db::MemTable* t : {Modul->MemZ2PW, Modul->MemZ2KZ, Modul->MemZ2ZB})
        t->SetReadOnly(!edycja);
    using ui::GridOption;
    // In a read-only report two grids select whole rows, but GridZB keeps single cells so that its
    // many columns can be walked through.
    for (ui::DataGrid* g : {GridPW, GridKZ, GridZB}) {
        if (edycja)
            g->setOptions(GridOption::Editing | GridOption::Titles | GridOption::ColLines | GridOption::RowLines |
                          GridOption::ConfirmDelete | GridOption::CancelOnExit);
        else
            g->setOptions(GridOption::Titles | GridOption::ColLines | GridOption::RowLines |
                          (g == GridZB ? ui::GridOptions() : ui::GridOptions(GridOption::RowSelect)) | GridOption::AlwaysShowSelection |
                          GridOption::ConfirmDelete | GridOption::CancelOnExit);
    }
    // Called directly because the page may not have changed, and the navigator still has to match
    // the new state.
    PCtrlChange(PCtrl->currentIndex());
}

void TFrmInpZ2QV::PostawPierwszePole()
{
    PCtrl->setCurrentWidget(TabSheet1);
    if (ui::FieldLineEdit* e = Pole(QStringLiteral("E")); e && !e->isReadOnly())
        e->setFocus();
}

void TFrmInpZ2QV::PCtrlChange(int strona)
{
    // The page signal can come before a module is bound, when there is no source to give the
    // navigator.
    if (!Modul)
        return;
    QWidget* s = PCtrl->widget(strona);
    ui::DataNavigator* nav = Przyciski->DBNavigator1;
    using ui::NavButton;
    // These pages show one record each, so Delete is left out; the grid pages add it below.
    const auto bezUsuwania = NavButton::Edit | NavButton::Post | NavButton::Cancel | NavButton::Refresh;
    if (s == TabSheet1 || s == TabSheet2 || s == tsCzesc4KP) {
        nav->setVisibleButtons(bezUsuwania);
        nav->setDataSource(s == tsCzesc4KP ? Modul->SrcZ2KP : Modul->SrcZ2);
        if (s == tsCzesc4KP)
            if (ui::FieldLineEdit* e = Pole(QStringLiteral("KPB")); e && e->isEnabled())
                e->setFocus();
        return;
    }
    Lista* l = nullptr;
    for (Lista* k : m_listy)
        if (k->strona == s)
            l = k;
    if (!l)
        return;
    nav->setVisibleButtons(bezUsuwania | NavButton::Delete);
    nav->setDataSource(l->siatka->dataSource());
    l->siatka->setFocus();
    // The cursor goes to the first row only when nothing is being edited, so that changing pages
    // does not disturb an open row.
    if (!l->tabela->IsEmpty() && l->tabela->State() == db::DataSetState::Browse)
        l->tabela->First();
    // Column 0 is the automatic Lp., so entry starts in the next one.
    l->siatka->setSelectedIndex(1);
}

// ---- saving and reloading -----------------------------------------------------------------------

void TFrmInpZ2QV::ZapiszSprawozdanie(bool SumaKontrolna)
{
    if (!Modul)
        return;
    // A grid's open editor holds text the table does not have yet. If it cannot be committed, the
    // save ends here and the clerk stays in the cell.
    for (ui::DataGrid* g : {GridPW, GridKZ, GridZB})
        if (g->isEditing() && !g->commitEdit())
            throw EAbort(QString());
    ZapiszRekord(Modul->MemZ2, false, false);
    ZapiszRekord(Modul->MemZ2KP, false, false);
    // A list row refused by its checks stops the save here, the clerk left on it.
    for (db::MemTable* t : {Modul->MemZ2PW, Modul->MemZ2KZ, Modul->MemZ2ZB})
        ZapiszRekord(t, true, false);
    // The open records have been posted by now, which is as far as a user without the right to
    // modify gets.
    if (!MozeModyfikowac)
        return;
    // Placed after the posts above on purpose: these need the checks and the numbering, while the
    // module's own work on the tables must run without them.
    BezObslugiList bez(*this);
    // An approved version keeps its stored rows: there is nothing to write.
    if (!WersjaOtwarta())
        return;
    PrzygotujWiersz(Modul->MemZ2, 16);
    // A refused write becomes an exception, so the calling action cannot carry on as if the report
    // had been saved.
    if (!Modul->ZapiszSprawozdanie(TypSpr, SumaKontrolna))
        throw EAbort(QString());
}

void TFrmInpZ2QV::WczytajDane()
{
    if (!Modul)
        return;
    // Loaded rows are not typed ones: without this guard each would go through the date checks and
    // the numbering.
    BezObslugiList bez(*this);
    // Each table's lock is remembered separately and lifted, since loading has to write even into
    // a report shown read-only.
    QList<std::pair<db::MemTable*, bool>> zapis;
    for (db::MemTable* t : {Modul->MemZ2, Modul->MemZ2KP, Modul->MemZ2PW, Modul->MemZ2KZ, Modul->MemZ2ZB}) {
        zapis << std::make_pair(t, !t->CanModify());
        t->SetReadOnly(false);
    }
    // Amount checking is shared through dtmInpQV, so its former value is kept and put back rather
    // than simply switched on.
    const bool kwoty = dtmInpQV && dtmInpQV->SprawdzajKwoty;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = false;
    // Puts the locks and the amount checking back even when loading fails. It is declared after
    // bez and so destroyed first, which means the tables are locked again while the handlers are
    // still quiet.
    struct Przywroc {
        TFrmInpZ2QV* f;
        QList<std::pair<db::MemTable*, bool>>& zapis;
        bool kwoty;
        ~Przywroc()
        {
            for (auto& [t, tylkoOdczyt] : zapis)
                t->SetReadOnly(tylkoOdczyt);
            if (dtmInpQV)
                dtmInpQV->SprawdzajKwoty = kwoty;
        }
    } przywroc{this, zapis, kwoty};
    Modul->WczytajSprawozdanie(TypSpr);
    // The row of part 4 is prepared inside the guarded stretch, while its table can still be
    // written.
    if (Edycja())
        PrzygotujWiersz(Modul->MemZ2KP, 15);
}

bool TFrmInpZ2QV::LiczZbiorcze()
{
    // The members' rows are the module's: the window's checks and numbering stay out of its copy.
    BezObslugiList bez(*this);
    return Modul->LiczZbiorczeZ();
}

void TFrmInpZ2QV::ZapiszDoUwag()
{
    for (db::MemTable* t : {Modul->MemZ2, Modul->MemZ2PW, Modul->MemZ2KZ, Modul->MemZ2KP, Modul->MemZ2ZB})
        ZapiszRekord(t, true, true);
}

// ---- printing -----------------------------------------------------------------------------------

void TFrmInpZ2QV::PodlaczZbioryWydruku(report::Report& raport)
{
    if (!dtmDrukQV)
        return;
    // Each reads the printed version's rows as it opens.
    for (TPozycjeWydruku* z : {dtmDrukQV->frZ, dtmDrukQV->frZPW, dtmDrukQV->frZKZ, dtmDrukQV->frZKP, dtmDrukQV->frZZB}) {
        z->Close();
        z->Open();
        // Each set is registered under its own name, by which the report can find it.
        raport.registerDataSet(z->Name(), z);
    }
}

void TFrmInpZ2QV::PrzedPodgladem(report::Report& raport)
{
    // Before 2005 the form has no parts 4 and 5: the template's fifth and sixth pages stay off.
    auto& strony = raport.templ().pages();
    // Counting from 0, these are indexes 4 and 5. The size test lets a template with fewer pages
    // through unchanged.
    for (int i = 4; i < int(strony.size()) && i < 6; ++i)
        strony[size_t(i)].visible = Rok2005;
}

// Both flags are saved, not assumed, so guards can be nested: an inner one gives back the quiet
// state of the outer, and only the outermost wakes the handlers.
TFrmInpZ2QV::BezObslugiList::BezObslugiList(TFrmInpZ2QV& f) : m_f(f), m_zdarzenia(f.ZdarzeniaAktywne), m_numerowanie(f.m_numerowanie)
{
    f.ZdarzeniaAktywne = false;
    f.m_numerowanie = true;
}

// Runs on each way out of the scope, an early return or an exception included, so the window
// cannot be left with its checks off.
TFrmInpZ2QV::BezObslugiList::~BezObslugiList()
{
    m_f.ZdarzeniaAktywne = m_zdarzenia;
    m_f.m_numerowanie = m_numerowanie;
}

// ---- the opener ---------------------------------------------------------------------------------

void OtworzInpZ2(bool ZBufora, int IdBufora)
{
    // The opener gets a factory and not a finished window, so the form is built only if the
    // factory is called.
    OtworzOknoZN2(QStringLiteral("Z"), ZBufora, IdBufora, [] { return std::make_unique<TFrmInpZ2QV>(); });
}
