/*
 * Lets the user edit the year's balance positions in a modal dialog with one page for assets and
 * one for liabilities, over the tables of the data module. OtworzBilPoz creates the module, starts
 * a transaction, opens the tables, synchronises them with the dictionary and then runs the dialog.
 * The choice of units goes into the module's fields through UstawWidok, whose refresh filters both
 * pages, and the current row decides in UstawPrzyciskiPozycji what may be edited. All edits stay
 * in that transaction until Zamknij commits them; what is still open when the dialog is rejected
 * is rolled back.
 */
#include "fmBilPozQV.h"
#include "PolaPozycji.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TekstyKwoty.h"
#include "core/ui/AskDlg.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

// Set at the end of the constructor and cleared by the destructor.
TfrmBilPozQV* frmBilPozQV = nullptr;

namespace {

// Compared with ID_S_BILPOZ of the current liabilities row: btnFundusze is enabled only on the
// position with this dictionary key.
constexpr int kFunduszeCelowe = 98;

const QString kPytanieCzasu = QStringLiteral("Wykonanie tej operacji może trochę potrwać. Czy kontynuować?");

// Yes/No with Yes the default; true unless the answer is No.
bool DopokiNieNie(const QString& pytanie)
{
    return PokazKomunikat(pytanie, 0x8 | 0x20) != mrNie;
}

// Yes/No; true only for Yes.
bool OdpowiedzTak(const QString& pytanie, bool domyslnieNie = false)
{
    return PokazKomunikat(pytanie, 0x8 | 0x20 | (domyslnieNie ? 0x800 : 0)) == mrTak;
}

QPushButton* PrzyciskEdytora(QWidget* rodzic, const char* nazwa, const QString& napis, const QString& podpowiedz)
{
    auto* p = new QPushButton(napis, rodzic);
    p->setObjectName(QString::fromLatin1(nazwa));
    p->setToolTip(podpowiedz);
    // Push buttons in a QDialog are auto-default. Without this, Enter in a name field would not
    // only store the name but also press one of the buttons.
    p->setAutoDefault(false);
    return p;
}

} // namespace

// Builds the widgets and connects them, but leaves the contents to showEvent, because OtworzBilPoz
// sets the year and opens the tables only after construction. The module is held by reference and
// must outlive the dialog.
TfrmBilPozQV::TfrmBilPozQV(TdtmBilPozQV& modul, QWidget* parent) : ui::Dialog(parent), Modul(modul)
{
    setObjectName(QStringLiteral("frmBilPozQV"));
    setWindowTitle(QStringLiteral("Edycja pozycji bilansu"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(900, 640);
    // Both sources must exist before StronaPozycji is called, which binds the grids and fields to
    // them.
    m_srcAktywa = new db::DataSource(Modul.tblBilPozAktywa, this);
    m_srcPasywa = new db::DataSource(Modul.tblBilPozPasywa, this);

    auto* uklad = new QVBoxLayout(this);
    auto* naglowek = new QVBoxLayout;
    lblNaglowek = new QLabel(this);
    lblNaglowek->setObjectName(QStringLiteral("lblNaglowek"));
    QFont gruba = lblNaglowek->font();
    gruba.setBold(true);
    gruba.setPointSizeF(gruba.pointSizeF() * 1.2);
    lblNaglowek->setFont(gruba);
    lblTytul = new QLabel(this);
    lblTytul->setObjectName(QStringLiteral("lblTytul"));
    naglowek->addWidget(lblNaglowek);
    naglowek->addWidget(lblTytul);
    uklad->addLayout(naglowek);

    // The unit band.
    auto* pasek = new QHBoxLayout;
    chkWszystkie = new QCheckBox(QStringLiteral("Wszystkie"), this);
    chkWszystkie->setObjectName(QStringLiteral("chkWszystkie"));
    chkWszystkie->setToolTip(QStringLiteral("Wybór edycji dla pojedynczej jednostki lub dla wszystkich jednostek"));
    nawJednostki = new ui::DataNavigator(this);
    nawJednostki->setObjectName(QStringLiteral("nawJednostki"));
    nawJednostki->setVisibleButtons(ui::NavButtons(ui::NavButton::First) | ui::NavButton::Prior | ui::NavButton::Next | ui::NavButton::Last |
                                    ui::NavButton::Refresh);
    nawJednostki->setDataSource(Modul.dsQVDOP);
    cbJednostka = new QComboBox(this);
    cbJednostka->setObjectName(QStringLiteral("cbJednostka"));
    cbJednostka->setMinimumWidth(320);
    rgPozycje = new QGroupBox(QStringLiteral("Pozycje"), this);
    rgPozycje->setObjectName(QStringLiteral("rgPozycje"));
    auto* radio = new QHBoxLayout(rgPozycje);
    rbWszystkie = new QRadioButton(QStringLiteral("wszystkie"), rgPozycje);
    rbWspolne = new QRadioButton(QStringLiteral("wspólne"), rgPozycje);
    // The first view therefore shows the common positions alone, as UstawWidok copies this choice
    // to FTylkoWspolne.
    rbWspolne->setChecked(true);
    radio->addWidget(rbWszystkie);
    radio->addWidget(rbWspolne);
    pasek->addWidget(chkWszystkie);
    pasek->addWidget(nawJednostki);
    pasek->addWidget(cbJednostka, 1);
    pasek->addWidget(rgPozycje);
    uklad->addLayout(pasek);

    // The pages and the side buttons.
    auto* srodek = new QHBoxLayout;
    pcStrony = new QTabWidget(this);
    pcStrony->setObjectName(QStringLiteral("pcStrony"));
    // The two calls also fill the grid and field members, and the second one creates btnFundusze,
    // so they have to come before the connections below.
    pcStrony->addTab(StronaPozycji(false), QStringLiteral("Pozycje aktywów"));
    pcStrony->addTab(StronaPozycji(true), QStringLiteral("Pozycje pasywów"));
    srodek->addWidget(pcStrony, 1);
    auto* boczne = new QVBoxLayout;
    btnWstaw = PrzyciskEdytora(this, "btnWstaw", QString(), QStringLiteral("Dodanie nowej pozycji bilansu"));
    btnWstaw->setMinimumHeight(60);
    btnUsun = PrzyciskEdytora(this, "btnUsun", QStringLiteral("Usuń"), QStringLiteral("Usunięcie aktualnej pozycji bilansu"));
    btnDoGory = PrzyciskEdytora(this, "btnDoGory", QStringLiteral("Do góry"), QStringLiteral("Przesunięcie o jedną pozycję w górę"));
    btnDoDolu = PrzyciskEdytora(this, "btnDoDolu", QStringLiteral("Do dołu"), QStringLiteral("Przesunięcie o jedną pozycję w dół"));
    btnZmien = PrzyciskEdytora(this, "btnZmien", QStringLiteral("Zmień ..."), QStringLiteral("Zmień pozycję nadrzędną"));
    boczne->addWidget(btnWstaw);
    boczne->addWidget(btnUsun);
    boczne->addSpacing(12);
    boczne->addWidget(new QLabel(QStringLiteral("Przesuń:"), this));
    boczne->addWidget(btnDoGory);
    boczne->addWidget(btnDoDolu);
    boczne->addWidget(btnZmien);
    boczne->addStretch();
    srodek->addLayout(boczne);
    uklad->addLayout(srodek, 1);

    auto* dol = new QHBoxLayout;
    btnUstawJakWSlowniku = PrzyciskEdytora(this, "btnUstawJakWSlowniku", QStringLiteral("Ustaw jak w słowniku"), QString());
    btnSynchronizuj = PrzyciskEdytora(this, "btnSynchronizuj", QStringLiteral("Synchronizuj ze słownikiem"),
                               QStringLiteral("Uaktualnienie wpisów zgodnie ze słownikiem"));
    btnAnuluj = PrzyciskEdytora(this, "btnAnuluj", QStringLiteral("Anuluj zmiany"), QStringLiteral("Wczytanie aktualnie zdefiniowanej listy pozycji bilansu"));
    btnImportuj = PrzyciskEdytora(this, "btnImportuj", QStringLiteral("Importuj"), QStringLiteral("Wczytanie aktualnie zdefiniowanej listy pozycji bilansu"));
    btnZamknij = PrzyciskEdytora(this, "btnZamknij", QStringLiteral("Zamknij"), QStringLiteral("Anulowanie wprowadzonych zmian"));
    for (QPushButton* p : {btnUstawJakWSlowniku, btnSynchronizuj, btnAnuluj, btnImportuj})
        dol->addWidget(p);
    dol->addStretch();
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);

    // The menu serves both grids. UstawPrzyciskiPozycji keeps its entries enabled in step with the
    // buttons of the same action.
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    miWstaw = pmGrid->addAction(QStringLiteral("&Wstaw"), this, &TfrmBilPozQV::Wstaw);
    miUsun = pmGrid->addAction(QStringLiteral("&Usuń"), this, &TfrmBilPozQV::Usun);
    miDoGory = pmGrid->addAction(QStringLiteral("Do &góry"), this, &TfrmBilPozQV::DoGory);
    miDoDolu = pmGrid->addAction(QStringLiteral("Do &dołu"), this, &TfrmBilPozQV::DoDolu);
    pmGrid->addSeparator();
    pmGrid->addAction(QStringLiteral("Koniec"), this, &TfrmBilPozQV::Zamknij);

    connect(btnWstaw, &QPushButton::clicked, this, &TfrmBilPozQV::Wstaw);
    connect(btnUsun, &QPushButton::clicked, this, &TfrmBilPozQV::Usun);
    connect(btnDoGory, &QPushButton::clicked, this, &TfrmBilPozQV::DoGory);
    connect(btnDoDolu, &QPushButton::clicked, this, &TfrmBilPozQV::DoDolu);
    connect(btnZmien, &QPushButton::clicked, this, &TfrmBilPozQV::ZmienRodzica);
    connect(btnFundusze, &QPushButton::clicked, this, &TfrmBilPozQV::WstawFunduszeCelowe);
    connect(btnUstawJakWSlowniku, &QPushButton::clicked, this, &TfrmBilPozQV::UstawJakWSlowniku);
    connect(btnSynchronizuj, &QPushButton::clicked, this, &TfrmBilPozQV::Synchronizuj);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfrmBilPozQV::AnulujZmiany);
    connect(btnImportuj, &QPushButton::clicked, this, &TfrmBilPozQV::Importuj);
    connect(btnZamknij, &QPushButton::clicked, this, &TfrmBilPozQV::Zamknij);
    // The clicked signal comes from the user and not from setChecked, so code that sets these
    // boxes must call UstawWidok itself, as showEvent and PokazWszystkiePozycje do.
    connect(chkWszystkie, &QCheckBox::clicked, this, &TfrmBilPozQV::UstawWidok);
    connect(rbWszystkie, &QRadioButton::clicked, this, &TfrmBilPozQV::UstawWidok);
    connect(rbWspolne, &QRadioButton::clicked, this, &TfrmBilPozQV::UstawWidok);
    // Connected after the pages were added: the first addTab already changes the current index,
    // and the handler would then run before all the widgets it uses exist.
    connect(pcStrony, &QTabWidget::currentChanged, this, [this] {
        UstawPrzyciskiPozycji(TabelaStrony());
        (pcStrony->currentIndex() == 0 ? dbgAktywa : dbgPasywa)->setFocus();
    });
    // The look-up box and the unit list follow each other.
    connect(cbJednostka, &QComboBox::activated, this, [this](int i) {
        // Items count from 0 and records from 1, so item 2 is record 3. The activated signal is
        // sent for the user's choice only, so setCurrentIndex in the handler below does not come
        // back here.
        if (i >= 0 && i < Modul.rxqrQVDOP->RecordCount())
            Modul.rxqrQVDOP->SetRecNo(i + 1);
    });
    connect(Modul.dsQVDOP, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        // A change of a single field arrives with that field and is passed over; only a change
        // without one moves the box.
        if (!pole && Modul.rxqrQVDOP->Active())
            cbJednostka->setCurrentIndex(Modul.rxqrQVDOP->RecNo() - 1);
    });
    PokazJednostki();
    frmBilPozQV = this;
    // Registered last: from here on the tables' AfterScroll may call UstawPrzyciskiPozycji, which
    // touches nearly every widget made above.
    Modul.FEdytor = this;
}

// Each pointer is cleared only if it still names this dialog, so the registration of another
// editor is kept. It writes to Modul, which must therefore still exist.
TfrmBilPozQV::~TfrmBilPozQV()
{
    if (Modul.FEdytor == this)
        Modul.FEdytor = nullptr;
    if (frmBilPozQV == this)
        frmBilPozQV = nullptr;
}

// Builds one page, the grid with the edit fields under it, and stores the widgets in the members
// ending in P or A. The fields are bound to the same source as the grid, so they show and change
// its current row.
QWidget* TfrmBilPozQV::StronaPozycji(bool pasywa)
{
    auto* strona = new QWidget(this);
    auto* uklad = new QVBoxLayout(strona);
    db::DataSource* zrodlo = pasywa ? m_srcPasywa : m_srcAktywa;
    const QString przyrostek = pasywa ? QStringLiteral("P") : QStringLiteral("A");

    auto* grid = new ui::DataGrid(strona);
    grid->setObjectName(QStringLiteral("dbgPozycje") + przyrostek);
    grid->setOptions(ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                     ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
    grid->setDataSource(zrodlo);
    grid->setColumns({ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 460, true),
                      ui::GridColumn::of(QStringLiteral("DPOCZ"), QStringLiteral("Od"), 90, true),
                      ui::GridColumn::of(QStringLiteral("DKON"), QStringLiteral("Do"), 90, true),
                      ui::GridColumn::of(QStringLiteral("Map_Temp"), QStringLiteral("Mapowanie"), 80, true)});
    grid->OnGetCellParams = [](ui::DataGrid& g, db::Field*, int wiersz, ui::CellParams& p, bool zaznaczona) {
        // The selected row keeps the grid's own highlight; the others get their colour by row
        // number, without moving the cursor.
        if (zaznaczona || !g.dataSet())
            return;
        p.background = KolorWiersza(*g.dataSet(), wiersz);
    };
    // Leaving the grid stores the row's pending edit.
    grid->OnExit = [](ui::DataGrid& g, QWidget*) {
        if (g.dataSet() && g.dataSet()->Active())
            g.dataSet()->CheckBrowseMode();
    };
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& p) { pmGrid->popup(grid->mapToGlobal(p)); });
    uklad->addWidget(grid, 1);

    auto* pola = new QGridLayout;
    auto* parent = new ui::FieldLineEdit(strona);
    parent->setObjectName(QStringLiteral("edParent") + przyrostek);
    parent->bind(zrodlo, QStringLiteral("NazwaParent"));
    parent->setReadOnly(true);
    parent->setToolTip(QStringLiteral("Pozycja nadrzędna dla danej"));
    parent->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    auto* nazwa = new ui::FieldLineEdit(strona);
    nazwa->setObjectName(QStringLiteral("edNazwa") + przyrostek);
    nazwa->bind(zrodlo, QStringLiteral("NAZWA"));
    nazwa->setToolTip(QStringLiteral("Nazwa pozycji bilansu"));
    auto* dpocz = new ui::FieldDateEdit(strona);
    dpocz->setObjectName(QStringLiteral("edDpocz") + przyrostek);
    dpocz->bind(zrodlo, QStringLiteral("DPOCZ"));
    dpocz->setToolTip(QStringLiteral("Data początku obowiązywania wpisu"));
    auto* dkon = new ui::FieldDateEdit(strona);
    dkon->setObjectName(QStringLiteral("edDkon") + przyrostek);
    dkon->bind(zrodlo, QStringLiteral("DKON"));
    dkon->setToolTip(QStringLiteral("Data końca obowiązywania wpisu"));
    pola->addWidget(new QLabel(QStringLiteral("Nadrzędne:"), strona), 0, 0);
    pola->addWidget(parent, 0, 1, 1, 3);
    pola->addWidget(new QLabel(QStringLiteral("Nazwa:"), strona), 1, 0);
    pola->addWidget(nazwa, 1, 1, 1, 3);
    pola->addWidget(new QLabel(QStringLiteral("Wpis obowiązuje w okresie od:"), strona), 2, 0);
    pola->addWidget(dpocz, 2, 1);
    pola->addWidget(new QLabel(QStringLiteral("do:"), strona), 2, 2);
    pola->addWidget(dkon, 2, 3);
    pola->setColumnStretch(1, 1);
    pola->setColumnStretch(3, 1);
    uklad->addLayout(pola);

    db::DataSet* tabela = zrodlo->dataSet();
    // Enter in the name, or leaving it, stores the row.
    connect(nazwa, &QLineEdit::editingFinished, this, [tabela] {
        // Leaving the field without a change finds the table in Browse, and Post is not called.
        if (tabela->Active() && tabela->State() == db::DataSetState::Edit)
            tabela->Post();
    });
    // Dates are not stored on leaving the field. SprawdzDaty only rejects a wrong pair, and a
    // valid edit stays pending until something else posts the row.
    for (ui::FieldDateEdit* data : {dpocz, dkon})
        connect(data, &QDateEdit::editingFinished, this, [this, tabela] { SprawdzDaty(*tabela); });

    if (pasywa) {
        btnFundusze = PrzyciskEdytora(strona, "btnFundusze", PodzielNaLinie(QStringLiteral("Wstaw fundusze celowe"), true), QString());
        // Off until UstawFunduszeCelowe finds the right row.
        btnFundusze->setEnabled(false);
        auto* przyciski = new QHBoxLayout;
        przyciski->addStretch();
        przyciski->addWidget(btnFundusze);
        uklad->addLayout(przyciski);
        dbgPasywa = grid;
        edNazwaP = nazwa;
        edParentP = parent;
        edDpoczP = dpocz;
        edDkonP = dkon;
    } else {
        dbgAktywa = grid;
        edNazwaA = nazwa;
        edParentA = parent;
        edDpoczA = dpocz;
        edDkonA = dkon;
    }
    return strona;
}

// Fills the look-up box from the unit query in record order, which the mapping between item and
// record number relies on. The rows are read by index, so the query's cursor, and with it the
// chosen unit, does not move. With the query closed the box is left empty.
void TfrmBilPozQV::PokazJednostki()
{
    cbJednostka->clear();
    db::SqlQuery* jednostki = Modul.rxqrQVDOP;
    if (!jednostki->Active())
        return;
    const int urzad = jednostki->fieldIndex(QStringLiteral("URZAD"));
    for (int i = 0; i < jednostki->RecordCount(); ++i)
        cbJednostka->addItem(jednostki->valueAt(i, urzad).toString());
    cbJednostka->setCurrentIndex(jednostki->RecNo() - 1);
}

void TfrmBilPozQV::showEvent(QShowEvent* event)
{
    ui::Dialog::showEvent(event);
    // A window can be shown more than once; the set-up must run only the first time, or it would
    // reset the page and view the user has chosen.
    if (m_pokazany)
        return;
    m_pokazany = true;
    lblNaglowek->setText(QStringLiteral("Edycja pozycji formularza bilansu za rok: ") + PelnyRok(Modul.FRok));
    // Repeated from the constructor, because OtworzBilPoz opens the unit query after the dialog
    // has been made.
    PokazJednostki();
    pcStrony->setCurrentIndex(0);
    chkWszystkie->setChecked(true);
    UstawWidok();
    cbJednostka->setEnabled(false);
    dbgAktywa->setFocus();
}

// The table behind the visible page. Any index other than 1 gives the assets.
db::DataSet& TfrmBilPozQV::TabelaStrony() const
{
    return pcStrony->currentIndex() == 1 ? *Modul.tblBilPozPasywa : *Modul.tblBilPozAktywa;
}

// Picks the background by the first rule that fits, so status D is red and U white whatever else
// the row holds. In the editor (przenoszona 0), a row that takes sub-positions is cyan even with
// status B, and other B rows are grey. An invalid colour is returned when no rule fits.
QColor TfrmBilPozQV::KolorWiersza(const db::DataSet& tabela, int wiersz, int przenoszona)
{
    auto wartosc = [&](const char* pole) { return tabela.valueAt(wiersz, tabela.fieldIndex(QString::fromLatin1(pole))); };
    const QString status = wartosc("STATUS").toString().trimmed();
    const bool moznaDodac = wartosc("MOZNADODAC").toString().trimmed() == QLatin1String("T");
    if (status == QLatin1String("D"))
        return Qt::red;
    if (status == QLatin1String("U"))
        return Qt::white;
    if (przenoszona != 0) {
        // The chooser: a dictionary position that takes sub-positions, other than the one moved.
        if (status == QLatin1String("B"))
            return moznaDodac && wartosc("ID_BILPOZ").toInt() != przenoszona ? QColor(Qt::cyan) : QColor(160, 160, 160);
        return {};
    }
    if (moznaDodac)
        return Qt::cyan;
    if (status == QLatin1String("B"))
        return QColor(160, 160, 160);
    return {};
}

// Copies the state of the view controls to the module and filters both pages anew. The module's
// fields must be set before OdswiezTabele, because WWidoku reads them for each row during the
// refresh.
void TfrmBilPozQV::UstawWidok()
{
    const bool wszystkie = chkWszystkie->isChecked();
    Modul.FWszystkieJednostki = wszystkie;
    rgPozycje->setVisible(wszystkie);
    Modul.FTylkoWspolne = rbWspolne->isChecked();
    cbJednostka->setEnabled(!wszystkie);
    nawJednostki->setEnabled(!wszystkie);
    // Zero stands for no single unit; PrzeniesPodpozycje, for one, then renumbers the
    // sub-positions of every unit. For a single unit the key comes from memTemp, which remembers
    // the last one chosen.
    Modul.FIdQv = wszystkie ? 0 : Modul.memTemp->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    Modul.OdswiezTabele();
    if (!wszystkie)
        lblTytul->setText(QStringLiteral("Pozycje bilansu dla wybranej jednostki"));
    else if (Modul.FTylkoWspolne)
        lblTytul->setText(QStringLiteral("Wspólne pozycje bilansu dla wszystkich jednostek"));
    else
        lblTytul->setText(QStringLiteral("Pozycje bilansu dla wszystkich jednostek"));
    btnWstaw->setText(wszystkie ? QStringLiteral("Wstaw dla\r\nwszystkich \r\njednostek") : QStringLiteral("Wstaw dla\r\nwybranej \r\njednostki"));
    // The refresh covers both tables, and a scroll in the hidden one may have set the buttons by
    // its row; this sets them by the visible page again.
    UstawPrzyciskiPozycji(TabelaStrony());
}

// Depends on the state of btnWstaw, so it must run after that button has been set. The funds can
// be added for a single unit only, not in the view of all units.
void TfrmBilPozQV::UstawFunduszeCelowe(db::DataSet& pasywa)
{
    btnFundusze->setEnabled(!chkWszystkie->isChecked() && btnWstaw->isEnabled() && pasywa.Active() && !pasywa.IsEmpty() &&
                            pasywa.FieldByName(QStringLiteral("ID_S_BILPOZ")).AsInteger() == kFunduszeCelowe);
}

// Sets buttons, fields and menu by the current row. A B row with MOZNADODAC "T" allows inserting
// only, a B row without it allows nothing, and a row of any other status allows everything.
void TfrmBilPozQV::UstawPrzyciskiPozycji(db::DataSet& tabela)
{
    const bool jest = tabela.Active() && !tabela.IsEmpty();
    // An empty or closed table counts as a dictionary position, which switches all the editing off
    // without a separate case.
    const bool slownikowa = !jest || TekstPola(tabela, "STATUS") == QLatin1String("B");
    btnWstaw->setEnabled(jest && (!slownikowa || TekstPola(tabela, "MOZNADODAC") == QLatin1String("T")));
    for (QWidget* w : std::initializer_list<QWidget*>{btnZmien, btnUsun, btnDoGory, btnDoDolu, edNazwaA, edNazwaP, edDpoczA, edDkonA, edDpoczP,
                                                      edDkonP})
        w->setEnabled(!slownikowa);
    // Looks at the liabilities table whichever page the call came from, since btnFundusze belongs
    // to that page.
    UstawFunduszeCelowe(&tabela == Modul.tblBilPozPasywa ? tabela : *Modul.tblBilPozPasywa);
    // The menu copies the buttons' state, so it has to follow the lines that set them.
    miWstaw->setEnabled(btnWstaw->isEnabled());
    miUsun->setEnabled(btnUsun->isEnabled());
    miDoGory->setEnabled(btnDoGory->isEnabled());
    miDoDolu->setEnabled(btnDoDolu->isEnabled());
}

void TfrmBilPozQV::PokazWszystkiePozycje()
{
    chkWszystkie->setChecked(true);
    rbWszystkie->setChecked(true);
    UstawWidok();
}

// Disabling the window takes the focus away from its widgets, so on unlocking it is given to the
// grid of the visible page.
void TfrmBilPozQV::ZablokujEdycje(bool zablokuj)
{
    setEnabled(!zablokuj);
    if (!zablokuj)
        (pcStrony->currentIndex() == 0 ? dbgAktywa : dbgPasywa)->setFocus();
}

void TfrmBilPozQV::Wstaw()
{
    QString nazwa;
    if (!AskText(QStringLiteral("Nazwa pozycji"), QStringLiteral("Podaj nazwę wstawianej pozycji"), nazwa))
        return;
    WstawPozycje(nazwa);
}

// Adds a position with the given name at the current row of the visible page. DodajPodpozycje
// returns how many were passed over because of a duplicate name, and that is reported only in the
// view of all units.
void TfrmBilPozQV::WstawPozycje(const QString& nazwa)
{
    db::DataSet& tabela = TabelaStrony();
    const int pominiete = Modul.DodajPodpozycje(tabela, nazwa);
    if (chkWszystkie->isChecked() && pominiete > 0)
        PokazKomunikat(QStringLiteral("Pominięto dodanie %1 pozycji z powodu duplikatu nazwy\r\n\"%2\"\r\nw danej pozycji podrzędnej dla danej "
                                      "jednostki budżetowej.")
                           .arg(pominiete)
                           .arg(nazwa),
                       0x4);
    tabela.Refresh();
    ui::FieldLineEdit* edycja = pcStrony->currentIndex() == 1 ? edNazwaP : edNazwaA;
    // A disabled field cannot take the focus, and the refresh may have left this one disabled.
    edycja->setEnabled(true);
    edycja->setFocus();
}

// Deletes the current position after a question, or hides it when CzyMoznaUsunac refuses. Any
// answer other than No goes on.
void TfrmBilPozQV::Usun()
{
    db::DataSet& tabela = TabelaStrony();
    if (!tabela.Active() || tabela.IsEmpty())
        return;
    // Stores a pending edit first, so the question shows the stored name and the refresh later
    // meets no open edit.
    tabela.CheckBrowseMode();
    if (PokazKomunikat(QStringLiteral("Czy usunąć wybraną pozycję?\r\n\r\n(\"%1\")").arg(tabela.FieldByName(QStringLiteral("NAZWA")).AsString()),
                       0x8 | 0x20) == mrNie)
        return;
    const int id = tabela.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
    if (Modul.CzyMoznaUsunac(id, true))
        Modul.UsunPozycje(id);
    else
        Modul.UkryjPozycje(id);
    Modul.OdswiezTabele();
}

void TfrmBilPozQV::DoGory()
{
    Modul.PrzesunWGore(TabelaStrony());
}

void TfrmBilPozQV::DoDolu()
{
    Modul.PrzesunWDol(TabelaStrony());
}

// Moves the current position under another parent and gives it a new order number. Nothing is
// written when the choice is cancelled, the parent stays the same or no valid number is found.
void TfrmBilPozQV::ZmienRodzica()
{
    db::DataSet& tabela = TabelaStrony();
    if (!tabela.Active() || tabela.IsEmpty())
        return;
    tabela.CheckBrowseMode();
    // Remembered because the chooser moves this very table's cursor.
    const int id = tabela.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
    const int rodzic = WybierzRodzica(pcStrony->currentIndex() == 1 ? m_srcPasywa : m_srcAktywa);
    // Goes back to the moved position before anything else, even after a cancelled choice;
    // otherwise the lines below would read and edit the row picked as the parent.
    tabela.Locate(QStringLiteral("ID_BILPOZ"), id);
    // Covers the chooser's -1 and also 0, so a position cannot be moved to the top level this way.
    if (rodzic <= 0 || rodzic == tabela.FieldByName(QStringLiteral("PARENT")).AsInteger())
        return;
    // Numbered after its new parent's sub-positions of the unit, so that it shows under it.
    const int kolej = TdtmBilPozQV::PodajKolejPodpozycji(rodzic, 0, Modul.FTypSpr, tabela.FieldByName(QStringLiteral("ID_QV")).AsInteger(),
                                                         Modul.FOkres, Modul.FRok);
    if (kolej <= 0)
        return;
    tabela.Edit();
    tabela.FieldByName(QStringLiteral("PARENT")).SetAsInteger(rodzic);
    tabela.FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(kolej);
    // Parent and order number go into one Post, so the row is not stored with only one of them
    // changed.
    tabela.Post();
    // Both the order of rows and the parents' names may differ now, so names and views are loaded
    // again and the position is looked up afresh.
    Modul.OdswiezTabele();
    tabela.Locate(QStringLiteral("ID_BILPOZ"), id);
}

// Called when either date field is left. With a start of 1 July and an end of 30 June it shows the
// message and cancels the edit; equal dates are accepted, and a missing date is not checked.
void TfrmBilPozQV::SprawdzDaty(db::DataSet& tabela)
{
    if (!tabela.Active() || tabela.State() == db::DataSetState::Browse)
        return;
    const db::Field& dpocz = tabela.FieldByName(QStringLiteral("DPOCZ"));
    const db::Field& dkon = tabela.FieldByName(QStringLiteral("DKON"));
    if (dpocz.IsNull() || dkon.IsNull() || dpocz.AsDate() <= dkon.AsDate())
        return;
    PokazKomunikat(QStringLiteral("Data końca obowiązywania wpisu nie może być wcześniejsza niż data początku obowiązywania."));
    // Cancel drops the row's whole pending edit, so a changed name that has not been stored yet
    // goes with the dates.
    tabela.Cancel();
}

// Adds the entries of the funds dictionary under the current liabilities position for the chosen
// unit. If the position already has sub-positions among the table's rows, it adds nothing and says
// so, which keeps a second click from repeating the entries.
void TfrmBilPozQV::WstawFunduszeCelowe()
{
    if (chkWszystkie->isChecked())
        return;
    db::SqlTable& pasywa = *Modul.tblBilPozPasywa;
    if (!pasywa.Active() || pasywa.IsEmpty())
        return;
    pasywa.CheckBrowseMode();
    const int fundusze = pasywa.FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
    bool maPodrzedne = false;
    const int parent = pasywa.fieldIndex(QStringLiteral("PARENT"));
    // Rows are read by index, so the cursor stays on the funds position while its children are
    // looked for.
    for (int i = 0; i < pasywa.RecordCount() && !maPodrzedne; ++i)
        maPodrzedne = pasywa.valueAt(i, parent).toInt() == fundusze;
    db::SqlQuery& zapytanie = *Modul.qrFunduszeCelowe;
    // Paired with EnableControls at the end. The handler below does not rethrow, so that line is
    // reached after an error too, and the grid does not stay frozen.
    pasywa.DisableControls();
    try {
        if (maPodrzedne) {
            PokazKomunikat(QStringLiteral("Fundusze celowe mają już wprowadzone pozycje podrzędne, pozycje podrzędne ze słownika funduszy "
                                          "celowych nie zostaną dodane."),
                           0x1);
        } else {
            db::MemTable* memMain = BiezacyMemMain();
            const QString rok = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : Modul.FRok;
            const QString okres = memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : Modul.FOkres;
            zapytanie.Close();
            zapytanie.ParamByName(QStringLiteral("TYPVEK"))
                .SetAsString(memMain ? memMain->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed() : QString());
            // The entries are chosen for the last day of the period, the same day that
            // SynchronizujTyp uses for the dictionary of positions.
            zapytanie.ParamByName(QStringLiteral("DZIEN")).SetAsDate(KoniecOkresu(rok, okres));
            zapytanie.Open();
            QStringList nazwy;
            // The names are copied out first, so the query is no longer being walked while
            // positions are added.
            for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next())
                nazwy << zapytanie.FieldByName(QStringLiteral("NAZWA")).AsString();
            for (const QString& nazwa : nazwy) {
                // DodajPodpozycje gets just the table and a name, so the cursor must stand on the
                // funds position before each call.
                pasywa.Locate(QStringLiteral("ID_BILPOZ"), fundusze);
                Modul.DodajPodpozycje(pasywa, nazwa);
            }
            pasywa.Refresh();
        }
    } catch (...) {
        // The error is reported and goes no further. Nothing is rolled back here; the editor's
        // transaction stays open.
        ZglosBlad(QStringLiteral("TfrmBilPozQV.WstawFunduszeCelowe"), QStringLiteral("Błąd w trakcie dodawania funduszy celowych."), true,
                  QString(), true);
    }
    zapytanie.Close();
    pasywa.Locate(QStringLiteral("ID_BILPOZ"), fundusze);
    pasywa.EnableControls();
}

void TfrmBilPozQV::Synchronizuj()
{
    // Two questions with different rules: the first stops on No alone, while the second goes on
    // only for an explicit Yes.
    if (!DopokiNieNie(QStringLiteral("Wybranie tej opcji spowoduje uaktualnienie pozycji zgodnie ze słownikiem. Czy kontynuować?")) ||
        !OdpowiedzTak(kPytanieCzasu))
        return;
    Modul.SynchronizujZeSlownikiem();
}

void TfrmBilPozQV::UstawJakWSlowniku()
{
    if (!DopokiNieNie(QStringLiteral("Wybranie tej opcji spowoduje uaktualnienie pozycji zgodnie ze słownikiem. Dodatkowo zostaną usunięte "
                                   "pozycje wprowadzone przez użytkownika. Czy kontynuować?")) ||
        !OdpowiedzTak(kPytanieCzasu))
        return;
    Modul.UstawJakWSlowniku();
}

void TfrmBilPozQV::AnulujZmiany()
{
    Modul.AnulujZmiany();
}

void TfrmBilPozQV::Importuj()
{
    Modul.ImportujZPoprzedniegoRoku();
}

// Yes stores the pending edits and commits. Both answers then end in reject, and OtworzBilPoz
// rolls back whatever transaction is still open: after Yes there is none left, after No it holds
// the user's changes.
void TfrmBilPozQV::Zamknij()
{
    if (OdpowiedzTak(QStringLiteral("Czy chcesz zapisać dane?"))) {
        // Edits still pending in either table, the hidden page's included, must be posted before
        // the commit, or they would not be part of it.
        for (db::SqlTable* t : {Modul.tblBilPozAktywa, Modul.tblBilPozPasywa})
            if (t->Active())
                t->CheckBrowseMode();
        db::Connection* baza = TdtmBilPozQV::Baza();
        if (baza->inTransaction())
            baza->commit();
    }
    reject();
}

// Runs the whole editing session: checks that no transaction is running, makes the module and the
// dialog, shows it, and ends the transaction and the module again. Exceptions are reported here
// and do not reach the caller.
bool OtworzBilPoz(const QString& typSpr)
{
    db::Connection* baza = TdtmBilPozQV::Baza();
    // The editor commits or rolls back its whole transaction: never someone else's work.
    if (baza->inTransaction()) {
        ZglosBlad(QStringLiteral("OtworzBilPoz"), QStringLiteral("Edycja pozycji bilansu nie może się rozpocząć w trakcie innej operacji na bazie danych."),
                  false, QString(), true);
        return false;
    }
    // Kept behind a pointer so that the hourglass can be dropped before the dialog opens, not only
    // at the end of the function.
    auto kursor = std::make_unique<TZapiszKursor>();
    kursor->UstawKlepsydre();
    if (!UtworzModulBilPoz())
        return false;
    bool wynik = false;
    try {
        TdtmBilPozQV& modul = *dtmBilPozQV;
        db::MemTable* memMain = BiezacyMemMain();
        auto okno = std::make_unique<TfrmBilPozQV>(modul);
        baza->startTransaction();
        okno->FZachowajTransakcje = true;
        // These fields must be set before OtworzTabele: the row condition, the filter and the
        // query for the names all read them.
        modul.FRok = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : QString();
        modul.FOkres = QStringLiteral("4");
        modul.FTypSpr = typSpr;
        modul.FIdVek = memMain ? memMain->FieldByName(QStringLiteral("ID_VEK")).AsInteger() : 0;
        modul.FIdQv = 0;
        // Comes before the synchronisation, whose final OdswiezTabele does nothing while both
        // tables are closed.
        modul.OtworzTabele();
        modul.SynchronizujZeSlownikiem();
        kursor.reset();
        const int rezultat = okno->exec();
        if (rezultat == QDialog::Rejected) {
            // Zamknij may have committed already, in which case no transaction is left to roll
            // back.
            if (baza->inTransaction())
                baza->rollback();
        } else {
            if (baza->inTransaction())
                baza->commit();
            wynik = true;
        }
        // The dialog goes before the module, as its destructor writes to the module. On an
        // exception, leaving the try block destroys it, still ahead of ZwolnijModulBilPoz.
        okno.reset();
    } catch (...) {
        // The exception may have come before the transaction was started or after it was
        // committed, hence the test.
        if (baza->inTransaction())
            baza->rollback();
        ZglosBlad(QStringLiteral("OtworzBilPoz"), QStringLiteral("Błąd w trakcie edycji pozycji bilansu."), true, QString(), true);
        wynik = false;
    }
    // Reached after success and after a handled error alike, so a module that was created is
    // released on both ways.
    ZwolnijModulBilPoz();
    return wynik;
}
