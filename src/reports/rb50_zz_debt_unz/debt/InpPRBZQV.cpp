// The PRBZ entry window: its four pages, the movement between the grids' pages, the navigator as
// the pages change, the editable state, the save and the opener.

#include "reports/rb50_zz_debt_unz/debt/InpPRBZQV.h"
#include "reports/rb50_zz_debt_unz/debt/SiatkaKwotPRB.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/LookupList.h"

#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds and drives a window of four pages over one report module: two fixed grids of amounts,
// laid out by the two Opis functions, and two editable lists. The constructor makes the widgets
// without data, PodlaczModulDanych ties them to the module's tables, and the first showEvent hooks
// the list handlers and then raises ObslugaZdarzen, which those handlers test. PCtrlChange keeps
// the navigator on the table of the page in view. A save first posts pending list rows through
// their checks, and a refusal there ends it before the base class writes anything.
OpisSiatkiPRB OpisZobowiazan()
{
    OpisSiatkiPRB o;
    o.Litera = QStringLiteral("E");
    o.Wiersze = TdtmSprawQV_PRB::WierszeTytulow();
    o.Sektory = TdtmSprawQV_PRB::SektoryTytulow();
    // Eight titles for the eight rows of MemPRBZE. Nothing here ties a title to a row code except
    // its position, so a change in WierszeTytulow has to be mirrored at the same place.
    o.TytulyWierszy = {{"E. ZOBOWIĄZANIA WG  TYTUŁÓW", "DŁUŻNYCH (E1+E2+E3+E4)", "z tego:"},
                       {"E1.papiery wartościowe", "w tym:"},
                       {"E11. długoterminowe"},
                       {"E2. kredyty i pożyczki", "w tym:"},
                       {"E21. długoterminowe"},
                       {"E3. przyjęte depozyty"},
                       {"E4. wymagalne zobowiązania", "w tym z tytułu:"},
                       {"E41. dostaw towarów i usług"}};
    // Twelve headings, one for each sector, in the order of SektoryTytulow. The spans below refer
    // to these columns by number, so inserting a heading shifts their bounds too.
    o.Naglowki = {{"Kwota", "zadłużenia", "ogółem"},
                  {"ogółem"},
                  {"w tym wobec", "sektora", "finansów", "publicznych"},
                  {"grupy I"},
                  {"w tym wobec", "Skarbu", "Państwa"},
                  {"grupy II"},
                  {"grupy III"},
                  {"w tym wobec", "banku", "centralnego"},
                  {"w tym wobec", "banków", "komercyjnych"},
                  {"ogółem"},
                  {"rządów", "i agend", "rządowych"},
                  {"międzynar.", "instytucji", "finansowych"}};
    o.PoziomyRozpiec = 2;
    o.WysokoscNaglowkow = 66;
    // Each span gives its text, its level, and its first and last column, counted from 1. Columns
    // 2 to 9 are the domestic creditors and 10 to 12 the foreign ones, both on level 0. Under
    // them, on level 1, 4 to 7 run from "grupy I" to "grupy III", and 11 to 12 are the two parts
    // of the foreign total in column 10. Two levels are in use, hence PoziomyRozpiec = 2.
    o.Rozpiecia = {{QStringLiteral("z tego wobec wierzycieli krajowych"), 0, 2, 9},
                   {QStringLiteral("wobec wierzycieli  zagranicznych"), 0, 10, 12},
                   {QStringLiteral("z tego wobec jednostek należących do :"), 1, 4, 7},
                   {QStringLiteral("w tym wobec:"), 1, 11, 12}};
    return o;
}

// Describes the grid of guarantees, seven rows by six sectors. No heading spans several columns,
// so the span fields keep their defaults. The row titles are whole sentences, which is why this
// grid sets a title width of its own.
OpisSiatkiPRB OpisGwarancji()
{
    OpisSiatkiPRB o;
    o.Litera = QStringLiteral("F");
    o.Wiersze = TdtmSprawQV_PRB::WierszeGwarancji();
    o.Sektory = TdtmSprawQV_PRB::SektoryGwarancji();
    o.TytulyWierszy = {
        {"F1. wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego"},
        {"F2. wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do spłaty w danym roku "
         "budżetowym"},
        {"F3. wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. sprawozd."},
        {"F4. wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego"},
        {"F5. wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń lub gwarancji (wydatki)"},
        {"F6. kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub gwarancji (dochody)"},
        {"F7. wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"}};
    o.Naglowki = {{"Ogółem"},
                  {"w tym wob.", "sektora", "fin. pub."},
                  {"z tego", "jednostki", "grupy I"},
                  {"w tym od", "Skarbu", "Państwa"},
                  {"jednostki", "grupy II"},
                  {"jednostki", "grupy III"}};
    o.SzerokoscTytulow = 420;
    o.WysokoscNaglowkow = 66;
    return o;
}

} // namespace

TfrmInpPRBZQV::TfrmInpPRBZQV(QWidget* parent) : TFrmInpPRBQV(QStringLiteral("PRBZ"), parent)
{
    setObjectName(QStringLiteral("frmInpPRBZQV"));
    PCtrl = new QTabWidget(PanelDanych);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    // Creates a page, stores it in the member passed by address and returns the page's layout. The
    // member has to be filled before the page's content is built, because that content takes the
    // page as its parent.
    const auto strona = [this](QWidget** w, const char* nazwa, const char* tytul) {
        *w = new QWidget;
        (*w)->setObjectName(QString::fromLatin1(nazwa));
        PCtrl->addTab(*w, QString::fromUtf8(tytul));
        return new QVBoxLayout(*w);
    };
    QVBoxLayout* e = strona(&tsE, "tsE", "Zobowiązania wg tytułów dłużnych");
    SiatkaE = new TSiatkaKwotPRB(OpisZobowiazan(), tsE);
    SiatkaE->Przewijanie()->setObjectName(QStringLiteral("ScrollBox1"));
    e->addWidget(SiatkaE);
    e->addStretch(1);
    QVBoxLayout* f = strona(&tsF, "tsF", "Poręczenia i gwarancje");
    SiatkaF = new TSiatkaKwotPRB(OpisGwarancji(), tsF);
    f->addWidget(SiatkaF);
    f->addStretch(1);
    // Since C++17 the call to strona is evaluated before the arguments of addWidget, so tsPW is
    // already set when UtworzListe takes it as the parent. The next line relies on the same order.
    strona(&tsPW, "tsPW", "Wyemitowane papiery wartościowe")->addWidget(GridPW = UtworzListe(tsPW, "GridPW"));
    strona(&tsKZ, "tsKZ", "Kredyty zagraniczne")->addWidget(GridKZ = UtworzListe(tsKZ, "GridKZ"));
    // The order E, F agrees with the page numbers 1 and 2 that PozaSiatka tests.
    m_siatki = {SiatkaE, SiatkaF};

    // The form's own dictionary of instrument kinds.
    MemRodzajeInstrumentow = new db::MemTable(this);
    MemRodzajeInstrumentow->SetName(QStringLiteral("MemRodzajeInstrumentow"));
    MemRodzajeInstrumentow->AddField(QStringLiteral("skrot"), db::FieldType::String, 2);
    MemRodzajeInstrumentow->AddField(QStringLiteral("nazwa"), db::FieldType::String, 30);
    MemRodzajeInstrumentow->CreateTable();
    MemRodzajeInstrumentow->Open();
    // "s" goes in first on purpose: SprawdzRodzajInstrumentu moves to the first row of this
    // dictionary and takes its code as the default kind.
    for (const auto& [skrot, nazwa] : {std::pair{"s", "o stałej stopie procentowej"}, std::pair{"z", "o zmiennej stopie procentowej"}}) {
        MemRodzajeInstrumentow->Append();
        MemRodzajeInstrumentow->FieldByName(QStringLiteral("skrot")).SetAsString(QString::fromLatin1(skrot));
        MemRodzajeInstrumentow->FieldByName(QStringLiteral("nazwa")).SetAsString(QString::fromUtf8(nazwa));
        MemRodzajeInstrumentow->Post();
    }
    // The box is a child of GridPW because it is laid over that grid's kind column. It shows the
    // code with its description but is keyed on "skrot", so PRI receives just the letter.
    RXLookPI = new ui::LookupList(GridPW);
    RXLookPI->setObjectName(QStringLiteral("RXLookPI"));
    RXLookPI->setListSource(new db::DataSource(MemRodzajeInstrumentow, this));
    RXLookPI->setDataField(QStringLiteral("PRI"));
    RXLookPI->setKeyField(QStringLiteral("skrot"));
    RXLookPI->setDisplayFields(QStringLiteral("skrot;nazwa"));
    RXLookPI->setMinimumWidth(260);
    RXLookPI->hide();
    RXLookPI->OnCloseUp = [this](ui::LookupList&, bool) { RXLookPICloseUp(); };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Each entry has to begin with the three-letter currency code, because PLN1Click stores the
    // first three characters of the text.
    for (const char* waluta : {"PLN", "EUR - Euro", "USD - USA", "DEM - RFN", "GBP - W. Brytania", "FRF - Francja", "ITL - Włochy",
                               "CHF - Szwajcaria", "CAD - Kanada", "JPY - Japonia", "ATS - Austria"}) {
        const QString pozycja = QString::fromUtf8(waluta);
        // The text is captured by value in both lambdas, as the loop's variable is gone by the
        // time an entry is clicked.
        PopupMenu1->addAction(pozycja, this, [this, pozycja] { WykonajAkcjeOkna([this, pozycja] { PLN1Click(pozycja); }); });
    }

    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(8, 4, 8, 4);
    uklad->addWidget(UtworzNarzedzia(PanelDanych));
    uklad->addWidget(PCtrl, 1);
    ZbudujNawigacje();
    // Connected after the pages are added, since QTabWidget already emits currentChanged when its
    // first tab goes in.
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int s) { WykonajAkcjeOkna([this, s] { PCtrlChange(s); }); });
    resize(1000, 600);
}

TfrmInpPRBZQV::~TfrmInpPRBZQV()
{
    // The table handlers capture this window. Left in place on tables that live on, they would
    // call into a destroyed object.
    OdlaczObslugeList();
}

ui::DataGrid* TfrmInpPRBZQV::UtworzListe(QWidget* strona, const char* nazwa)
{
    auto* g = new ui::DataGrid(strona);
    g->setObjectName(QString::fromLatin1(nazwa));
    return g;
}

// Empty until a module is attached, so callers can loop over the result without a test of their
// own. TabeleList below follows the same rule.
QList<db::MemTable*> TfrmInpPRBZQV::TabeleJednowierszowe() const
{
    return ModulPRB ? QList<db::MemTable*>{ModulPRB->MemPRBZE, ModulPRB->MEmPRBZF} : QList<db::MemTable*>{};
}

QList<db::MemTable*> TfrmInpPRBZQV::TabeleList() const
{
    return ModulPRB ? QList<db::MemTable*>{ModulPRB->MemPRBZP, ModulPRB->MEmPRBZK} : QList<db::MemTable*>{};
}

// Calls the base first and looks at ModulPRB after it. The column field names set here are the
// ones columnOfField looks up for the row checks, the F5 key and the default column of a new row,
// so a renamed or dropped column must be followed there.
void TfrmInpPRBZQV::PodlaczModulDanych()
{
    TFrmInpPRBQV::PodlaczModulDanych();
    if (!ModulPRB)
        return;
    using ui::GridColumn;
    // Wide enough for their titles in the fonts in use.
    GridPW->setDataSource(ModulPRB->SrcPRBZP);
    GridPW->setColumns({GridColumn::of(QStringLiteral("LP"), QStringLiteral("Lp."), 42, true),
                        GridColumn::of(QStringLiteral("PRI"), QStringLiteral("Rodzaj instrumentu"), 135),
                        GridColumn::of(QStringLiteral("PWN"), QStringLiteral("Wartość nominalna"), 135),
                        GridColumn::of(QStringLiteral("PWE"), QStringLiteral("Waluta emisji"), 108),
                        GridColumn::of(QStringLiteral("PDE"), QStringLiteral("Data emisji"), 108),
                        GridColumn::of(QStringLiteral("PDW"), QStringLiteral("Data wykupu"), 108)});
    GridKZ->setDataSource(ModulPRB->SrcPRBZK);
    GridKZ->setColumns({GridColumn::of(QStringLiteral("LP"), QStringLiteral("Lp."), 42),
                        GridColumn::of(QStringLiteral("KZN"), QStringLiteral("Wartość nominalna"), 135),
                        GridColumn::of(QStringLiteral("KZW"), QStringLiteral("Waluta"), 86),
                        GridColumn::of(QStringLiteral("KZO"), QStringLiteral("Oprocentowanie"), 115),
                        GridColumn::of(QStringLiteral("KZP"), QStringLiteral("Wartość oproc."), 110),
                        GridColumn::of(QStringLiteral("KDZ"), QStringLiteral("Data zaciągnięcia"), 125),
                        GridColumn::of(QStringLiteral("KDS"), QStringLiteral("Data spłaty"), 110)});
    // The box shares the data source of GridPW, so a kind picked in it lands in the grid's current
    // row.
    RXLookPI->setDataSource(ModulPRB->SrcPRBZP);
    // The key is passed by reference, which lets the handler set it to 0 once it has dealt with
    // it.
    GridPW->OnKeyDown = [this](ui::DataGrid&, int& k, Qt::KeyboardModifiers m) { GridPWKeyDown(k, m); };
    GridKZ->OnKeyDown = [this](ui::DataGrid&, int& k, Qt::KeyboardModifiers m) { GridKZKeyDown(k, m); };
    GridPW->OnKeyPress = [this](ui::DataGrid& g, QChar& c) { FiltrujKlawiszGrida(&g, c, Dziesietne()); };
    GridKZ->OnKeyPress = [this](ui::DataGrid& g, QChar& c) { FiltrujKlawiszGrida(&g, c, Dziesietne()); };
    // The check returns at once unless PRI is still the selected column when this event arrives,
    // so leaving another column costs nothing.
    GridPW->OnColExit = [this](ui::DataGrid&) { SprawdzRodzajInstrumentu(false); };
    // Called by hand because no currentChanged comes for the page that is already showing, and the
    // navigator would stay without a data source.
    PCtrlChange(PCtrl->currentIndex());
}

void TfrmInpPRBZQV::showEvent(QShowEvent* event)
{
    // m_obslugaList doubles as the mark of the first show. It is read before the base runs, and
    // later shows skip the binding and keep the user's page.
    const bool pierwszy = !m_obslugaList;
    TFrmInpPRBQV::showEvent(event);
    if (!pierwszy)
        return;
    PodlaczObslugeList();
    PCtrl->setCurrentIndex(0);
    // Raised last, so that nothing done to the lists while the window opens is taken for typing.
    ObslugaZdarzen = true;
}

void TfrmInpPRBZQV::OdswiezWidok()
{
    TFrmInpPRBQV::OdswiezWidok();
    if (!ModulPRB)
        return;
    // The general formats go over all fields of both lists, so the exception for KZP has to follow
    // this loop or it would be overwritten.
    for (db::MemTable* t : TabeleList())
        UstawFormatyPol(t, Dziesietne(), 1, true);
    // The interest rate and the dates keep the module's formats.
    ModulPRB->MEmPRBZK->FieldByName(QStringLiteral("KZP")).SetDisplayFormat(QStringLiteral("0.00"));
    using ui::GridOption;
    const ui::GridOptions wspolne = ui::GridOptions(GridOption::Titles) | GridOption::ColLines | GridOption::RowLines |
                                    GridOption::ConfirmDelete | GridOption::CancelOnExit;
    // Lists of an approved or buffered report are only looked at: the grids take no edit, insert
    // or delete, and nothing the window does writes into them.
    const ui::GridOptions opcje =
        Edytowalny() ? wspolne | GridOption::Editing : wspolne | GridOption::RowSelect | GridOption::AlwaysShowSelection;
    GridPW->setOptions(opcje);
    GridKZ->setOptions(opcje);
    // F5 still pops the menu up in a read-only version, so its entries are greyed here. PLN1Click
    // tests Edytowalny again on its own.
    for (QAction* a : PopupMenu1->actions())
        a->setEnabled(Edytowalny());
}

// ---- pages -------------------------------------------------------------------------------------

void TfrmInpPRBZQV::PozaSiatka(int strona, int kierunek)
{
    // Pages count from 1 here, while PCtrlChange counts tabs from 0. Direction 2 goes forward and
    // lands on the first edit of the next grid, direction 1 goes back and lands on the last edit
    // of the previous one. Going back from page 1 matches no branch and does nothing.
    if (strona == 1 && kierunek == 2) {
        PCtrl->setCurrentWidget(tsF);
        SiatkaF->Edycje().first()->setFocus(Qt::OtherFocusReason);
    } else if (strona == 2 && kierunek == 1) {
        PCtrl->setCurrentWidget(tsE);
        SiatkaE->Edycje().last()->setFocus(Qt::OtherFocusReason);
    } else if (strona == 2 && kierunek == 2) {
        // No focus call is needed: the page change runs PCtrlChange, which gives the focus to the
        // list.
        PCtrl->setCurrentWidget(tsPW);
    }
}

// Takes the tab index from 0 in the order the constructor added the pages: 0 is tsE, 1 tsF, 2 tsPW
// and 3 tsKZ. Reordering the tabs means changing the tests here.
void TfrmInpPRBZQV::PCtrlChange(int strona)
{
    if (!ModulPRB)
        return;
    using ui::NavButton;
    const ui::NavButtons przyciski = ui::NavButtons(NavButton::Edit) | NavButton::Post | NavButton::Cancel | NavButton::Refresh;
    ui::DataNavigator* nawigator = Przyciski->DBNavigator1;
    if (strona <= 1) {
        nawigator->setDataSource(strona == 0 ? ModulPRB->SrcPRBZE : ModulPRB->SrcPRBZF);
        nawigator->setVisibleButtons(przyciski);
        return;
    }
    ui::DataGrid* grid = strona == 2 ? GridPW : GridKZ;
    nawigator->setDataSource(strona == 2 ? ModulPRB->SrcPRBZP : ModulPRB->SrcPRBZK);
    // Delete is offered for the lists alone. The grids stand on single-row tables whose row has to
    // stay.
    nawigator->setVisibleButtons(przyciski | NavButton::Delete);
    grid->setFocus(Qt::OtherFocusReason);
    // Resets the column on every switch to a list page, so code that wants another column must
    // select it after changing the page.
    grid->setSelectedIndex(0);
    db::DataSet* lista = strona == 2 ? static_cast<db::DataSet*>(ModulPRB->MemPRBZP) : ModulPRB->MEmPRBZK;
    // The cursor moves only in Browse state, so a row still being typed is not left by a mere
    // change of page.
    if (lista->Active() && !lista->IsEmpty() && lista->State() == db::DataSetState::Browse)
        lista->First();
}

// ---- saving ------------------------------------------------------------------------------------

void TfrmInpPRBZQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    // A pending list row is posted with its checks: a row they refuse stops the save, never stored
    // unchecked.
    for (ui::DataGrid* g : {GridPW, GridKZ})
        if (g->isEditing() && !g->commitEdit())
            throw EAbort(QString());
    // The lists are posted with true whatever the caller passed. ZachowajBeforePost is handed on
    // to the base alone.
    if (ModulPRB)
        for (db::MemTable* t : TabeleList())
            ZapiszRekordTabeli(t, true);
    TFrmInpPRBQV::ZapiszTabeleDanych(ZachowajBeforePost);
}

// Pending rows are posted first, while ObslugaZdarzen still lets their checks run. The flag is
// then lowered, so posts made during the base's save pass the BeforePost handlers unchecked and
// new rows get no defaults.
void TfrmInpPRBZQV::ZapiszSprawozdanie(bool Sumuj)
{
    ZapiszTabeleDanych(false);
    const bool obsluga = ObslugaZdarzen;
    ObslugaZdarzen = false;
    // Puts the flag back on every way out, including an exception from the base. It restores the
    // earlier value rather than true, so a save made before the window's first show leaves the
    // flag down.
    struct Przywroc {
        bool& flaga;
        bool wartosc;
        ~Przywroc() { flaga = wartosc; }
    } przywroc{ObslugaZdarzen, obsluga};
    TFrmInpPRBQV::ZapiszSprawozdanie(Sumuj);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpPRBZ(bool ZBufora, int Podtyp, int IdBufora)
{
    // Hands over a factory instead of a finished window, leaving its creation to the opener shared
    // by the family.
    OtworzInpPRB(QStringLiteral("PRBZ"), ZBufora, Podtyp, IdBufora, [] { return std::make_unique<TfrmInpPRBZQV>(); });
}
