// The layout of "Wykaz sprawozdań": the header with the unit chooser, the page buttons over the three
// panels, the read-only grids and the buttons; the look-up lists and the unit chooser.

#include "framework/plan/frmSprawPlanQV.h"
#include "framework/plan/PlanPomocnicze.h"
#include "framework/plan/dtmSprawPlanQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataNavigator.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid's columns under the window's own titles.
class TytulyKolumn : public QIdentityProxyModel {
public:
    // Titles are matched to columns purely by position, so they must stand in the same order as
    // the field names given to the model underneath.
    TytulyKolumn(QStringList tytuly, QObject* rodzic) : QIdentityProxyModel(rodzic), m_tytuly(std::move(tytuly)) {}
    // Changes one title after the grid is built; a column beyond the end of the list is ignored.
    // The signal makes an attached view redraw its header, which would otherwise keep the old
    // text.
    void UstawTytul(int kolumna, const QString& tytul)
    {
        if (kolumna < m_tytuly.size()) {
            m_tytuly[kolumna] = tytul;
            emit headerDataChanged(Qt::Horizontal, kolumna, kolumna);
        }
    }
    QVariant headerData(int sekcja, Qt::Orientation orientacja, int rola) const override
    {
        // Only the displayed text is replaced. Other roles, the vertical header and the columns
        // past the end of the title list still get the source model's answer.
        if (orientacja == Qt::Horizontal && rola == Qt::DisplayRole && sekcja < m_tytuly.size())
            return m_tytuly[sekcja];
        return QIdentityProxyModel::headerData(sekcja, orientacja, rola);
    }

private:
    QStringList m_tytuly;
};

QPushButton* Przycisk(QWidget* rodzic, const char* nazwa, const QString& tekst, const QString& podpowiedz = QString())
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QString::fromLatin1(nazwa));
    if (!podpowiedz.isEmpty())
        b->setToolTip(podpowiedz);
    // In a dialog a push button is auto-default, so Enter pressed in a field could trigger one.
    // Switching this off keeps Enter from starting or confirming an operation by accident.
    b->setAutoDefault(false);
    return b;
}

QComboBox* Lista(QWidget* rodzic, const char* nazwa)
{
    auto* c = new QComboBox(rodzic);
    c->setObjectName(QString::fromLatin1(nazwa));
    // The lists of a new position stay locked until WlaczPolaNowej opens them; the unit chooser,
    // built by the same helper, is enabled right after its creation.
    c->setEnabled(false);
    return c;
}

QLabel* Etykieta(QWidget* rodzic, const char* nazwa, const QString& tekst)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setObjectName(QString::fromLatin1(nazwa));
    return l;
}

// Items: an empty one first, then the look-up's rows as key and text.
void WypelnijListe(QComboBox* lista, db::DataSet* slownik, const QString& klucz, const std::function<QString(db::DataSet&)>& tekst)
{
    // Clearing and refilling change the current index; with the signals blocked nothing connected
    // to the list takes that for a choice.
    const QSignalBlocker blokada(lista);
    lista->clear();
    // The first item added to a cleared list becomes current, so a refilled list shows no choice.
    // With an absent or closed look-up this is also its only item.
    lista->addItem(QString(), plan::kPusty);
    if (!slownik || !slownik->Active())
        return;
    // The loop walks the look-up's own cursor, which others may be relying on, so the position is
    // remembered here and restored afterwards if the bookmark is still valid.
    const db::Bookmark b = slownik->GetBookmark();
    // The text is what the user sees, the trimmed key goes into the item data. Searches with
    // findData therefore have to use a trimmed key too.
    for (slownik->First(); !slownik->Eof(); slownik->Next())
        lista->addItem(tekst(*slownik), slownik->FieldByName(klucz).AsString().trimmed());
    if (slownik->BookmarkValid(b))
        slownik->GotoBookmark(b);
}

// Trims the field so that surrounding blanks do not get into the joined captions, such as symbol,
// dash and description.
QString Pole(db::DataSet& ds, const char* nazwa)
{
    return ds.FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed();
}

} // namespace

TfrmSprawPlanQV::TfrmSprawPlanQV(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmSprawPlanQV"));
    setWindowTitle(QStringLiteral("Wykaz sprawozdań"));
    // Has to come first: the slots connected below work on the widgets made here, and most of the
    // pointers in the class have no initial value.
    UtworzUklad();
    // The plan module reports the kind of the current position through this function. It captures
    // the window, so the destructor has to take it back.
    if (dtmSprawPlanQV)
        dtmSprawPlanQV->PokazRodzaj = [this](const QString& rodzaj) { PokazRodzaj(rodzaj); };
    if (dtmMainQV && dtmMainQV->Listy()) {
        db::SqlQuery* jednostki = dtmMainQV->Listy()->rxqrQVObs();
        connect(jednostki, &db::DataSet::recordMoved, this, &TfrmSprawPlanQV::PoRuchuJednostek);
        // The navigator's refresh reads the list again.
        connect(jednostki, &db::DataSet::contentReset, this, &TfrmSprawPlanQV::WypelnijJednostki);
    }
    resize(720, 560);
}

TfrmSprawPlanQV::~TfrmSprawPlanQV()
{
    // The module may outlive the window; without this reset it would keep a function that points
    // to a destroyed object.
    if (dtmSprawPlanQV)
        dtmSprawPlanQV->PokazRodzaj = nullptr;
}

void TfrmSprawPlanQV::UtworzUklad()
{
    auto* uklad = new QVBoxLayout(this);

    // Header.
    lblTytul = Etykieta(this, "lblTytul", QStringLiteral("Określenie zestawu sprawozdań Rb 30 - Rb 34, Rb-50"));
    QFont f = lblTytul->font();
    f.setBold(true);
    lblTytul->setFont(f);
    uklad->addWidget(lblTytul);
    auto* naglowek = new QGridLayout;
    naglowek->addWidget(Etykieta(this, "lblRokTekst", QStringLiteral("Rok:")), 0, 0);
    // The state holds the year without its century: "24" is shown as "2024". An empty state gives
    // an empty label rather than a lone "20".
    lblRok = Etykieta(this, "lblRok", plan::TekstStanu("ROK").isEmpty() ? QString() : QStringLiteral("20") + plan::TekstStanu("ROK"));
    naglowek->addWidget(lblRok, 0, 1);
    naglowek->addWidget(Etykieta(this, "lblOkresTekst", QStringLiteral("Okres:")), 0, 2);
    lblOkres = Etykieta(this, "lblOkres", plan::TekstStanu("OkresNazwa"));
    naglowek->addWidget(lblOkres, 0, 3);
    lblJednostka = Etykieta(this, "lblJednostka", QStringLiteral("Jednostka\nsprawozdawcza:"));
    naglowek->addWidget(lblJednostka, 1, 0);
    cbJednostka = Lista(this, "cbJednostka");
    cbJednostka->setEnabled(true);
    naglowek->addWidget(cbJednostka, 1, 1, 1, 3);
    navJednostki = new ui::DataNavigator(this);
    navJednostki->setObjectName(QStringLiteral("navJednostki"));
    navJednostki->setVisibleButtons(ui::NavButton::First | ui::NavButton::Prior | ui::NavButton::Next | ui::NavButton::Last |
                                    ui::NavButton::Refresh);
    // The navigator works directly on the shared list of units, so its buttons move the same
    // cursor that PoRuchuJednostek follows. Without that list it stays unconnected.
    if (dtmMainQV && dtmMainQV->Listy()) {
        m_srcJednostki = new db::DataSource(dtmMainQV->Listy()->rxqrQVObs(), this);
        navJednostki->setDataSource(m_srcJednostki);
    }
    naglowek->addWidget(navJednostki, 1, 4);
    naglowek->setColumnStretch(3, 1);
    uklad->addLayout(naglowek);
    // The activated signal comes only from the user's choice, so setting the index in code, as
    // PoRuchuJednostek does, does not lead back into WybierzJednostke.
    connect(cbJednostka, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzJednostke);

    // Page buttons, five to a row.
    m_grupaStron = new QButtonGroup(this);
    m_grupaStron->setExclusive(true);
    auto* strony = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        // The empty name is only a placeholder; the numbered one is set on the next line.
        QPushButton* b = Przycisk(this, "", NazwaStrony(i));
        b->setObjectName(QStringLiteral("BtnStrona%1").arg(i));
        b->setCheckable(true);
        // The id in the group is the page number, which is what idClicked hands to UstawStrone.
        m_grupaStron->addButton(b, i);
        // Row and column follow from the number: page 7 goes to row 1, column 2.
        strony->addWidget(b, i / 5, i % 5);
        BtnStrony << b;
    }
    uklad->addLayout(strony);
    connect(m_grupaStron, &QButtonGroup::idClicked, this, [this](int i) { UstawStrone(i); });

    pcStrony = new QStackedWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    // The order of these two calls fixes the indexes in the stack: the Rb-3x panel is 0, the
    // budget parts 1 and the groups 2. Swapping them would change which panel an index means.
    UtworzStronyRb3x();
    UtworzStronyCzesci();
    uklad->addWidget(pcStrony, 1);

    // The four toggle buttons, the group plan and closing.
    BtnUtworz = Przycisk(this, "BtnUtworz", QStringLiteral("&Utwórz pozycję"), QStringLiteral("Utworzenie nowej pozycji w wykazie sprawozdań"));
    BtnPotwierdz = Przycisk(this, "BtnPotwierdz", QStringLiteral("&Potwierdź zmiany w zest."),
                            QStringLiteral("Zatwierdzenie zainicjowanych zmian w zestawie"));
    BtnUsun = Przycisk(this, "BtnUsun", QStringLiteral("Usuń pozycję"), QStringLiteral("Usuń pozycję z wykazu sprawozdań"));
    BtnAnuluj = Przycisk(this, "BtnAnuluj", QStringLiteral("Anuluj zmiany w zest."));
    // A pressed button shows the operation under way. The handlers set the checked state
    // themselves, since a click toggles it even when the operation is then refused.
    for (QPushButton* b : {BtnUtworz, BtnPotwierdz, BtnUsun, BtnAnuluj})
        b->setCheckable(true);
    BtnGeneruj = Przycisk(this, "BtnGeneruj", QStringLiteral("Generuj zbiorcze"));
    BtnZamknij = Przycisk(this, "BtnZamknij", QStringLiteral("&Zamknij"));
    auto* przyciski = new QHBoxLayout;
    for (QPushButton* b : {BtnUtworz, BtnPotwierdz, BtnUsun, BtnAnuluj, BtnGeneruj})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(BtnZamknij);
    uklad->addLayout(przyciski);
    connect(BtnUtworz, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnUtworzClick);
    connect(BtnPotwierdz, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnPotwierdzClick);
    connect(BtnUsun, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnUsunClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnAnulujClick);
    connect(BtnGeneruj, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnGenerujClick);
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmSprawPlanQV::UtworzStronyRb3x()
{
    auto* panel = new QWidget(pcStrony);
    panel->setObjectName(QStringLiteral("tsRb3x"));
    auto* uklad = new QVBoxLayout(panel);
    auto* pola = new QGridLayout;
    lblSymbol = Etykieta(panel, "lblSymbol", QString());
    edSymbol = new QLineEdit(panel);
    edSymbol->setObjectName(QStringLiteral("edSymbol"));
    edSymbol->setReadOnly(true);
    cbSymbolRb33 = Lista(panel, "cbSymbolRb33");
    lblDzial = Etykieta(panel, "lblDzial", QStringLiteral("Dział:"));
    cbDzial = Lista(panel, "cbDzial");
    lblRozdzial = Etykieta(panel, "lblRozdzial", QStringLiteral("Rozdział:"));
    cbRozdzial = Lista(panel, "cbRozdzial");
    lblRodzaj = Etykieta(panel, "lblRodzaj", QStringLiteral("Rodzaj sprawozdania"));
    cbRodzaj = Lista(panel, "cbRodzaj");
    // The order matters: index 0 is the summary and index 1 the component. Index 1 is the starting
    // choice here and again in BtnUtworzClick.
    cbRodzaj->addItems({plan::kZbiorcze, plan::kSkladnik});
    cbRodzaj->setCurrentIndex(1);
    BtnRb34Sum = Przycisk(panel, "BtnRb34Sum", QStringLiteral("Stwórz sprawozdanie sumaryczne Rb34"));
    pola->addWidget(lblSymbol, 0, 0);
    // The read-only symbol and the symbol list of Rb 33 share one cell of the grid, so they take
    // the same place on the page.
    pola->addWidget(edSymbol, 0, 1);
    pola->addWidget(cbSymbolRb33, 0, 1);
    pola->addWidget(lblDzial, 1, 0);
    pola->addWidget(cbDzial, 1, 1);
    pola->addWidget(lblRozdzial, 2, 0);
    pola->addWidget(cbRozdzial, 2, 1);
    pola->addWidget(lblRodzaj, 3, 0);
    pola->addWidget(cbRodzaj, 3, 1);
    pola->addWidget(BtnRb34Sum, 4, 1);
    pola->setColumnStretch(1, 1);
    uklad->addLayout(pola);
    gridRb30 = new QTableView(panel);
    gridRb30->setObjectName(QStringLiteral("gridRb30"));
    uklad->addWidget(gridRb30, 1);
    pcStrony->addWidget(panel);
    m_tytulyRb30 = {QStringLiteral("Symb. zakł. budż."), QStringLiteral("Dział"), QStringLiteral("Rozdział"), QStringLiteral(" - "),
                    QStringLiteral("Do usunięcia")};
    // The five fields pair up with the five titles above by position: VAL2, the kind of report,
    // stands under " - " and TYMCZ, the removal mark, under "Do usunięcia".
    if (dtmSprawPlanQV)
        PodlaczSiatke(gridRb30, dtmSprawPlanQV->tblQVSprawPlanRb30, {"VAL1", "DZIAL", "ROZDZIAL", "VAL2", "TYMCZ"}, m_tytulyRb30);
    // Null when the plan module is absent, because the grid then has no model;
    // UstawTytulPierwszejKolumny copes with that.
    m_modelRb30 = qobject_cast<QIdentityProxyModel*>(gridRb30->model());
    connect(cbSymbolRb33, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzSymbol);
    connect(cbDzial, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzDzial);
    connect(cbRozdzial, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzRozdzial);
    connect(cbRodzaj, &QComboBox::activated, this, &TfrmSprawPlanQV::cbRodzajChange);
    connect(BtnRb34Sum, &QPushButton::clicked, this, &TfrmSprawPlanQV::BtnRb34SumClick);
}

void TfrmSprawPlanQV::UtworzStronyCzesci()
{
    auto* czesci = new QWidget(pcStrony);
    czesci->setObjectName(QStringLiteral("tsRb50"));
    auto* uklad = new QVBoxLayout(czesci);
    auto* wiersz = new QHBoxLayout;
    lblCzesc = Etykieta(czesci, "lblCzesc", QStringLiteral("Nazwa części\nbudżetowej:"));
    cbCzesc = Lista(czesci, "cbCzesc");
    wiersz->addWidget(lblCzesc);
    wiersz->addWidget(cbCzesc, 1);
    uklad->addLayout(wiersz);
    gridRb50 = new QTableView(czesci);
    gridRb50->setObjectName(QStringLiteral("gridRb50"));
    uklad->addWidget(gridRb50, 1);
    pcStrony->addWidget(czesci);

    auto* grupy = new QWidget(pcStrony);
    grupy->setObjectName(QStringLiteral("tsRbBP"));
    auto* ukladGrup = new QVBoxLayout(grupy);
    auto* wierszGrup = new QHBoxLayout;
    lblGrupa = Etykieta(grupy, "lblGrupa", QStringLiteral("Nazwa grupy\njednostek:"));
    cbGrupa = Lista(grupy, "cbGrupa");
    wierszGrup->addWidget(lblGrupa);
    wierszGrup->addWidget(cbGrupa, 1);
    ukladGrup->addLayout(wierszGrup);
    gridRbBP = new QTableView(grupy);
    gridRbBP->setObjectName(QStringLiteral("gridRbBP"));
    ukladGrup->addWidget(gridRbBP, 1);
    pcStrony->addWidget(grupy);

    // The field lists and the titles again pair up by position, with the removal mark last, so the
    // stretched last column is "Do usunięcia" on every panel.
    if (dtmSprawPlanQV) {
        PodlaczSiatke(gridRb50, dtmSprawPlanQV->tblQVSprawPlanRb50, {"VAL1", "CZBNazwa", "TYMCZ"},
                      {QStringLiteral("Symbol"), QStringLiteral("Nazwa części budżetowej"), QStringLiteral("Do usunięcia")});
        PodlaczSiatke(gridRbBP, dtmSprawPlanQV->tblQVSprawPlanRbBP, {"VAL1", "PTNazwa", "TYMCZ"},
                      {QStringLiteral("PT"), QStringLiteral("Nazwa grupy jednostek"), QStringLiteral("Do usunięcia")});
    }
    connect(cbCzesc, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzCzesc);
    connect(cbGrupa, &QComboBox::activated, this, &TfrmSprawPlanQV::WybierzGrupe);
}

// Builds the chain from the view to the grid: the data set model picks the fields, the proxy puts
// the window's titles over them. Both belong to the grid and go with it. The grid itself stays
// read-only.
void TfrmSprawPlanQV::PodlaczSiatke(QTableView* siatka, db::SqlQuery* widok, const QStringList& pola, const QStringList& tytuly)
{
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    siatka->horizontalHeader()->setStretchLastSection(true);
    siatka->verticalHeader()->hide();
    auto* model = new db::DataSetModel(widok, siatka);
    model->setColumnFields(pola);
    auto* tytulowany = new TytulyKolumn(tytuly, siatka);
    tytulowany->setSourceModel(model);
    // Setting the model creates the selection model, so the connection below must come after it;
    // setting another model later would lose the connection.
    siatka->setModel(tytulowany);
    // Choosing a row in the grid makes it the view's current position.
    connect(siatka->selectionModel(), &QItemSelectionModel::currentRowChanged, siatka, [widok, model](const QModelIndex& i) {
        // Only a browsing view may be moved from the grid. During an insert or edit the current
        // row is the unfinished one, and a selection change must not leave it.
        if (!i.isValid() || !widok->Active() || widok->State() != db::DataSetState::Browse)
            return;
        // The proxy keeps the row order, so its row number can be passed straight to the model
        // underneath. A negative result means there is no matching row in the view.
        const int wiersz = model->viewRowOfModel(i.row());
        // Record numbers start at 1 and rows at 0, so row 0 is record 1. The comparison stops a
        // needless move when the selection only follows the view.
        if (wiersz >= 0 && widok->RecNo() != wiersz + 1)
            widok->SetRecNo(wiersz + 1);
    });
}

void TfrmSprawPlanQV::UstawTytulPierwszejKolumny(const QString& tytul)
{
    // The proxy class has no Q_OBJECT macro, so qobject_cast cannot tell it from its base and
    // dynamic_cast is needed. A null model simply leaves the title unchanged.
    if (auto* m = dynamic_cast<TytulyKolumn*>(m_modelRb30))
        m->UstawTytul(0, tytul);
}

// Rebuilds every list of the new-position fields and leaves each on its empty item. It reads the
// look-ups as they stand, so they have to be open beforehand; a closed one gives a list without
// choices.
void TfrmSprawPlanQV::WypelnijListy()
{
    if (!dtmSprawPlanQV)
        return;
    WypelnijListe(cbSymbolRb33, dtmSprawPlanQV->rxqrRb3xSymb, QStringLiteral("SYMBOL"),
                  [](db::DataSet& d) { return Pole(d, "SYMBOL") + QStringLiteral(" - ") + Pole(d, "OPIS"); });
    // Sections and chapters come from the shared report module, not the plan module. If it is
    // absent, a null look-up leaves just the empty item.
    WypelnijListe(cbDzial, dtmSprawQV ? dtmSprawQV->rxqrS_Dzial : nullptr, QStringLiteral("DZIAL"),
                  [](db::DataSet& d) { return Pole(d, "DZIAL") + u' ' + Pole(d, "NAZWA"); });
    WypelnijListe(cbCzesc, dtmSprawPlanQV->rxqrS_CzesciB, QStringLiteral("CZB_ID"), [](db::DataSet& d) { return Pole(d, "NAZWAF"); });
    WypelnijListe(cbGrupa, dtmSprawPlanQV->rxqrS_DDP, QStringLiteral("PT"), [](db::DataSet& d) { return Pole(d, "PTNazwa"); });
    WypelnijRozdzialy();
}

// A separate step, so that the chapters can be read again without resetting the choices in the
// other lists.
void TfrmSprawPlanQV::WypelnijRozdzialy()
{
    WypelnijListe(cbRozdzial, dtmSprawQV ? dtmSprawQV->rxqrS_Rozdz : nullptr, QStringLiteral("ROZDZIAL"),
                  [](db::DataSet& d) { return Pole(d, "ROZDZIAL") + u' ' + Pole(d, "NAZWA"); });
}

void TfrmSprawPlanQV::WypelnijJednostki()
{
    const QSignalBlocker blokada(cbJednostka);
    cbJednostka->clear();
    db::SqlQuery* lista = dtmMainQV && dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrQVObs() : nullptr;
    const int biezaca = plan::PoleStanu("ID_QV").toInt();
    // Without an open list the chooser still shows the current unit, as a single item taken from
    // the state.
    if (!lista || !lista->Active()) {
        cbJednostka->addItem(plan::TekstStanu("NAZWA"), biezaca);
        return;
    }
    // Read in place: moving the global list would move the current unit.
    const int nazwa = lista->fieldIndex(QStringLiteral("NAZWA"));
    const int id = lista->fieldIndex(QStringLiteral("ID_QV"));
    for (int w = 0; w < lista->RecordCount(); ++w)
        cbJednostka->addItem(lista->valueAt(w, nazwa).toString().trimmed(), lista->valueAt(w, id).toInt());
    // Done last, because filling the list had made its first item current. If the current unit is
    // not in the list, findData gives -1 and the chooser shows nothing.
    cbJednostka->setCurrentIndex(cbJednostka->findData(biezaca));
}

void TfrmSprawPlanQV::WybierzJednostke(int indeks)
{
    db::SqlQuery* lista = dtmMainQV && dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrQVObs() : nullptr;
    if (!lista || !lista->Active() || indeks < 0)
        return;
    // Choosing a unit only moves the shared list's cursor; the change of the current unit is made
    // from there, the same way as for the navigator.
    lista->Locate(QStringLiteral("ID_QV"), cbJednostka->itemData(indeks));
    // Called directly as well, so that the chooser is set to the cursor's unit even when Locate
    // found nothing and did not move.
    PoRuchuJednostek();
}

void TfrmSprawPlanQV::PoRuchuJednostek()
{
    db::SqlQuery* lista = dtmMainQV && dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrQVObs() : nullptr;
    // An empty list has no unit to take over, and while its controls are disabled the cursor may
    // be moving for internal reasons that must not switch the unit.
    if (!lista || !lista->Active() || lista->IsEmpty() || lista->ControlsDisabled())
        return;
    // The list's cursor is the current unit while the window is open, whatever tab the main window shows.
    const int idQv = lista->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // The comparison keeps a repeated call, or a move that ends on the same unit, from setting the
    // current unit again.
    if (idQv != plan::PoleStanu("ID_QV").toInt())
        dtmMainQV->Listy()->UstawBiezacaJednostke();
    {
        const QSignalBlocker blokada(cbJednostka);
        cbJednostka->setCurrentIndex(cbJednostka->findData(idQv));
    }
    // The offer depends on whether the unit is a group, so it is worked out again after each move.
    BtnGeneruj->setVisible(CzyGenerowacZbiorcze());
}

void TfrmSprawPlanQV::showEvent(QShowEvent* zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    // The page number is -1 until a page becomes active, so showing the window again later does
    // not repeat the opening steps and keeps the user's page.
    if (m_strona < 0)
        FormShow();
}
