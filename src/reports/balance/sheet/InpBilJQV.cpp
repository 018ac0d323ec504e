// The balance-sheet window: its tables, grids, remarks layouts by year, creation and showing, and
// the opener. Loading and storing the rows are in InpBilJQVDane.cpp, editing, the precision and the
// overrides of the entry window in InpBilJQVEdycja.cpp, the carry-over in InpBilJQVImport.cpp.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/KreatorImportu.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/services/Profile.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// From 2007 the library collections are listed among the remarks only where the INI says so,
// in exactly these letters.
bool CzyZbioryBiblioteczne()
{
    // Without a configuration or an INI path the answer is no, so the remarks then leave the
    // library collections out.
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    if (!k || k->PlikIni.isEmpty())
        return false;
    TProfile ini;
    ini.SetFileName(k->PlikIni);
    ini.SetSection(QStringLiteral("Zaawansowane"));
    ini.SetEntry(QStringLiteral("ZbioryBib"));
    // The default is empty, so a missing entry reads as no. The comparison below is
    // case-sensitive: "tak" switches the position on, "Tak" and "TAK" do not.
    ini.SetDefaultText(QString());
    return ini.Text() == QLatin1String("tak");
}

} // namespace

// The order of the calls matters: TypSpr is set before it is used for the import button, and
// UtworzUklad creates the scroll area that UtworzUwagi fills. ModulBil may be null, in which case
// the bound controls get no data source.
TFrmInpBilJQV::TFrmInpBilJQV(const QString& typ, bool zBufora, int idGrupy, bool noweSprawozdanie, QWidget* parent)
    : TFrmInpQV(parent), ZBufora(zBufora), IdGrupy(idGrupy), NoweSprawozdanie(noweSprawozdanie)
{
    setObjectName(QStringLiteral("FrmInpBilJQV"));
    ModulBil = dtmSprawQV_Bil;
    Modul = ModulBil;
    TypSpr = typ;
    TrybBufora = zBufora;
    mtbAktywa = UtworzTabeleSiatki("mtbAktywa", &dsAktywa, "dsAktywa");
    mtbPasywa = UtworzTabeleSiatki("mtbPasywa", &dsPasywa, "dsPasywa");
    MemAktywaCalc = UtworzTabeleSiatki("MemAktywaCalc", &dsAktywaCalc, "dsAktywaCalc");
    MemPasywaCalc = UtworzTabeleSiatki("MemPasywaCalc", &dsPasywaCalc, "dsPasywaCalc");
    UtworzUklad();
    UtworzUwagi();
    UtworzWydruki();
    UtworzXlsx();
    UtworzJednostkowe();
    // Carrying over last year's sheet is offered only for the unit sheet. showEvent relies on this
    // setting when it decides whether to start the import by itself.
    btnImpPopRok->setVisible(TypSpr == QLatin1String("BILJ"));
    if (ModulBil)
        ModulBil->OtworzProcentUdzialu();
    resize(1000, 680);
}

TFrmInpBilJQV::~TFrmInpBilJQV()
{
    // The member list may outlive the window: its scroll no longer reaches the member tabs.
    if (dtmSprLaczne && TabJednostkowe)
        dtmSprLaczne->TblQVGrupsAfterScroll = nullptr;
    // The child widgets are deleted later, by the QObject base, when this class's own members are
    // already gone. The call therefore belongs here, while those members still exist.
    silenceChildren();
}

// Null when the balance module does not exist, so callers have to test the result.
db::MemTable* TFrmInpBilJQV::Sprawozdanie() const
{
    return ModulBil ? ModulBil->TabelaTypu(TypSpr) : nullptr;
}

int TFrmInpBilJQV::Dokladnosc() const
{
    // The position in the list is the value: 0 for grosze, 1 for złote, 2 for thousands, and -1
    // while nothing is chosen. Reordering the items in UtworzUklad would change the meaning of the
    // result.
    return cbxFlag->currentIndex();
}

// Builds one of the four in-memory tables, all with the same structure, and hands its data source
// back through zrodlo. The table and the source have the window as parent. showEvent opens the
// tables that are not yet active.
db::MemTable* TFrmInpBilJQV::UtworzTabeleSiatki(const char* nazwa, db::DataSource** zrodlo, const char* nazwaZrodla)
{
    auto* t = new db::MemTable(this);
    t->SetName(QString::fromLatin1(nazwa));
    // The listed fields are added to those taken from QVBILJ; SPOCZ and SKON, labelled below, are
    // not in the list and so must come from that structure.
    UtworzTabelePamieci(*t, QStringLiteral("QVBILJ"),
                        {{QStringLiteral("JESTU"), db::FieldType::String, 1},
                         {QStringLiteral("Nazwa"), db::FieldType::String, 252},
                         {QStringLiteral("KOLEJ"), db::FieldType::Integer, 0},
                         {QStringLiteral("PARENT"), db::FieldType::Integer, 0},
                         {QStringLiteral("SPOCZudzial"), db::FieldType::Float, 0},
                         {QStringLiteral("SKONudzial"), db::FieldType::Float, 0},
                         {QStringLiteral("AKTUALNE"), db::FieldType::Boolean, 0}});
    // The index is defined before the table is created and selected after it, so the rows are read
    // in the order of KOLEJ and not in the order in which they were added.
    t->AddIndex(QStringLiteral("KOLEJ"), QStringLiteral("KOLEJ"));
    t->CreateTable();
    t->SetIndexName(QStringLiteral("KOLEJ"));
    t->FieldByName(QStringLiteral("SPOCZ")).SetDisplayLabel(QStringLiteral("Stan na początek roku"));
    t->FieldByName(QStringLiteral("SKON")).SetDisplayLabel(QStringLiteral("Stan na koniec roku"));
    t->FieldByName(QStringLiteral("SPOCZudzial")).SetDisplayLabel(QStringLiteral("Udział na początek roku"));
    t->FieldByName(QStringLiteral("SKONudzial")).SetDisplayLabel(QStringLiteral("Udział na koniec roku"));
    *zrodlo = new db::DataSource(t, this);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    // Rows follow the positions of the year: none is added or removed while the rows are locked.
    t->BeforeInsert = [this](db::DataSet&) {
        if (m_blokadaWierszy)
            RaiseAbort(QString());
    };
    // Deleting is held back by the same flag as inserting, so code that rebuilds the rows has to
    // clear m_blokadaWierszy first, or its own insert or delete is aborted.
    t->BeforeDelete = [this](db::DataSet&) {
        if (m_blokadaWierszy)
            RaiseAbort(QString());
    };
    return t;
}

void TFrmInpBilJQV::UstawSiatke(ui::DataGrid& g)
{
    // The side is told by comparing addresses, so GridAktywa must already be assigned when this is
    // called; before that the assets grid would get the heading "Pasywa".
    const bool aktywa = &g == GridAktywa;
    QList<ui::GridColumn> kolumny{
        ui::GridColumn::of(QStringLiteral("Nazwa"), aktywa ? QStringLiteral("Aktywa") : QStringLiteral("Pasywa"), 400, true),
        ui::GridColumn::of(QStringLiteral("SPOCZ"), QStringLiteral("Stan na początek roku"), 150),
        ui::GridColumn::of(QStringLiteral("SPOCZudzial"), QStringLiteral("Udział na początek roku"), 150, true),
        ui::GridColumn::of(QStringLiteral("SKON"), QStringLiteral("Stan na koniec roku"), 150),
        ui::GridColumn::of(QStringLiteral("SKONudzial"), QStringLiteral("Udział na koniec roku"), 150, true),
        ui::GridColumn::of(QStringLiteral("JESTU"), QStringLiteral("U"), 24, true)};
    // The shares belong to the combined sheet's member view.
    kolumny[2].visible = false;
    // The shares are hidden by their position in the list above: 2 is SPOCZudzial and 4 is
    // SKONudzial. A column put in before them would shift the numbers and hide the wrong ones.
    kolumny[4].visible = false;
    g.setColumns(kolumny);
    // The flag is true from entering either grid until leaving it. Both grids write the same
    // member, so it tells that a grid is active but not which one.
    g.OnEnter = [this](ui::DataGrid&) { m_edycjaGrida = true; };
    g.OnExit = [this](ui::DataGrid&, QWidget*) { m_edycjaGrida = false; };
}

// Builds everything in PanelDanych and then connects it. Both grids are created before UstawSiatke
// is called, and the signals are connected last, so building the controls does not start the
// window's actions.
void TFrmInpBilJQV::UtworzUklad()
{
    auto narzedzie = [this](const char* nazwa, const QString& tekst, const QString& podpowiedz) {
        auto* b = new QToolButton(PanelDanych);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setText(tekst);
        // An empty hint makes the button's own text its tooltip; only the import button passes a
        // longer one.
        b->setToolTip(podpowiedz.isEmpty() ? tekst : podpowiedz);
        return b;
    };
    cbxFlag = new QComboBox(PanelDanych);
    cbxFlag->setObjectName(QStringLiteral("cbxFlag"));
    cbxFlag->addItems({QStringLiteral("w groszach"), QStringLiteral("w złotych"), QStringLiteral("w tysiącach złotych")});
    // Shown while no item is selected, the state in which Dokladnosc returns -1.
    cbxFlag->setPlaceholderText(QStringLiteral("wybierz dokładność..."));
    cbxFlag->setEditable(false);
    btnSumy = narzedzie("btnSumy", QStringLiteral("Oblicz sumy"), QString());
    btnPrzelicz = narzedzie("btnPrzelicz", QStringLiteral("Przelicz"), QString());
    btnImpPopRok = narzedzie("btnImpPopRok", QStringLiteral("Import z poprzedniego roku"), QStringLiteral("Import bilansu z poprzedniego roku"));
    // Not a new button but a second name for the one in the button band, so a change made through
    // either pointer shows on the same control.
    ButtonUwagi = Przyciski->BtnUwagi;

    Zakladki = new QTabWidget(PanelDanych);
    Zakladki->setObjectName(QStringLiteral("Zakladki"));
    GridAktywa = new ui::DataGrid(Zakladki);
    GridAktywa->setObjectName(QStringLiteral("GridAktywa"));
    GridPasywa = new ui::DataGrid(Zakladki);
    GridPasywa->setObjectName(QStringLiteral("GridPasywa"));
    // StronaSiatki gets the addresses of the footer panel and the check box members; like the grid
    // pointers, they belong to this window and are separate for each side.
    Zakladki->addTab(StronaSiatki(Zakladki, GridAktywa, &PanelStopkiTabAktywa, &CheckBoxAktywaUP, QStringLiteral("Pokaż wg udziałów"), "Aktywa"),
                     QStringLiteral("Aktywa"));
    Zakladki->addTab(StronaSiatki(Zakladki, GridPasywa, &PanelStopkiTabPasywa, &CheckBoxPasywaUP, QStringLiteral("Pokaż wg udziałów"), "Pasywa"),
                     QStringLiteral("Pasywa"));
    // Stays empty here; UtworzUwagi puts the year's fields into it and casts the pointer back to
    // QScrollArea, so the tab must keep that type.
    TabUwagi = new QScrollArea(Zakladki);
    TabUwagi->setObjectName(QStringLiteral("TabUwagi"));
    Zakladki->addTab(TabUwagi, QStringLiteral("Uwagi"));
    UstawSiatke(*GridAktywa);
    UstawSiatke(*GridPasywa);

    auto* narzedzia = new QHBoxLayout;
    narzedzia->addWidget(new QLabel(QStringLiteral("Dokładność:"), PanelDanych));
    narzedzia->addWidget(cbxFlag);
    narzedzia->addWidget(btnSumy);
    narzedzia->addWidget(btnPrzelicz);
    narzedzia->addWidget(btnImpPopRok);
    narzedzia->addStretch(1);
    PanelUdzialu = new QWidget(PanelDanych);
    PanelUdzialu->setObjectName(QStringLiteral("PanelUdzialu"));
    auto* udzial = new QHBoxLayout(PanelUdzialu);
    udzial->setContentsMargins(0, 0, 0, 0);
    udzial->addWidget(new QLabel(QStringLiteral("Udział:"), PanelUdzialu));
    auto* procent = new ui::FieldLabel(PanelUdzialu);
    procent->setObjectName(QStringLiteral("EdProcentUdzialu"));
    // Without the balance module the label is bound to no source. The constructor opens the
    // percentage only after the layout exists, and only when the module does.
    procent->bind(ModulBil ? ModulBil->ProcentUdzialuSrc : nullptr, QStringLiteral("PROCENTUDZIALU"));
    EdProcentUdzialu = procent;
    udzial->addWidget(procent);
    udzial->addWidget(new QLabel(QStringLiteral("%"), PanelUdzialu));
    narzedzia->addWidget(PanelUdzialu);
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(4, 2, 4, 2);
    uklad->addLayout(narzedzia);
    uklad->addWidget(Zakladki, 1);

    // The activated signal comes only from a choice by the user, not from code setting the index.
    // Loading a statement's precision therefore does not run cbxFlagChange.
    connect(cbxFlag, &QComboBox::activated, this, [this] { WykonajAkcjeOkna([this] { cbxFlagChange(); }); });
    connect(btnSumy, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnSumyClick(); }); });
    connect(btnImpPopRok, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ImportPoprzedniegoRoku(); }); });
    connect(btnPrzelicz, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnPrzeliczClick(); }); });
    // The remark and the label act on the current grid row and give the focus back to it.
    disconnect(Przyciski->BtnUwagi, &QToolButton::clicked, this, nullptr);
    // Has to stand before the new connections: it cuts every link from this signal to the window,
    // so placed after them it would remove them too. Without it an earlier handler of the window
    // would run along with the new one.
    disconnect(Przyciski->BtnMetka, &QToolButton::clicked, this, nullptr);
    connect(Przyciski->BtnUwagi, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonUwagiClick(); }); });
    connect(Przyciski->BtnMetka, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonMetkaClick(); }); });
    // Connected after the three tabs are added, because adding the first tab already changes the
    // current one and would call pgZakladkiChange in a half-built window.
    connect(Zakladki, &QTabWidget::currentChanged, this, [this] { WykonajAkcjeOkna([this] { pgZakladkiChange(); }); });
    // Typed keys never choose the precision.
    cbxFlag->installEventFilter(this);
    // The version band opens only over stored grids.
    PasekWersji->PrzedOtwarciem = [this] {
        // A failed check aborts before anything is stored, and the version band does not open.
        // Otherwise the grids are stored first and the band's period is refreshed after that.
        if (!SprawdzIPrzepisz())
            RaiseAbort(QString());
        ZapiszWszystko();
        PasekWersji->OdswiezOkres();
    };
}

// Builds the remarks tab in one of three layouts, chosen once from the current period when the
// window is created. Each position is a label, a text field and, except in layout A, an amount; a
// numbered memo closes the list in all three.
void TFrmInpBilJQV::UtworzUwagi()
{
    auto* strona = new QWidget;
    auto* siatka = new QGridLayout(strona);
    const int rok = PelnyRok(sprawqv::PoleMemMain("ROK").toString()).toInt();
    // The end of the period decides here, not the year: a period ending on 30 September 2012 still
    // gets layout B, and one ending on 31 December 2012 gets C.
    const bool ukladC = KoniecBiezacegoOkresu() >= QDate(2012, 10, 1);
    // Layout A covers the years before 2006. What is neither A nor C is B, that is from 2006 to
    // periods ending before October 2012.
    const bool ukladA = !ukladC && rok < 2006;
    const QString naglowek =
        QStringLiteral("Informacje uzupełniające istotne dla rzetelności i przejrzystości sytuacji finansowej i majątkowej:");
    struct Pozycja {
        QString etykieta;
        QString tekst;
        QString kwota;
    };
    QList<Pozycja> pozycje;
    QString ostatnia;
    m_ukladUwag = ukladA ? u'A' : ukladC ? u'C' : u'B';
    m_zbioryBibl = false;
    if (ukladA) {
        // The field names also become object names with "Ed_" in front, so their letters matter:
        // the first field is Ed_UWAGIA1 and the second Ed_UwagiA2. The empty third value means
        // that no amount field is made.
        pozycje = {{QStringLiteral("1. Umorzenie wartości niematerialnych i prawnych"), QStringLiteral("UWAGIA1"), QString()},
                   {QStringLiteral("2. Odpisy aktualizujące należności"), QStringLiteral("UwagiA2"), QString()}};
        ostatnia = QStringLiteral("3.");
    } else if (!ukladC) {
        // In 2006 the library collections are listed whatever the INI says, and the INI is not
        // even read; it decides only for the later years of this layout.
        const bool zbiory = rok == 2006 || CzyZbioryBiblioteczne();
        pozycje = {{QStringLiteral("1. Umorzenie wartości niematerialnych i prawnych"), QStringLiteral("UWAGIA1"), QStringLiteral("UwagiF1")},
                   {QStringLiteral("2. Umorzenie środków trwałych"), QStringLiteral("UwagiA2"), QStringLiteral("UwagiF2")},
                   {rok >= 2011 ? QStringLiteral("3. Umorzenie pozostałych środków trwałych")
                                : QStringLiteral("3. Umorzenie pozostałych środków trwałych i wyposażenia"),
                    QStringLiteral("UwagiA3"), QStringLiteral("UwagiF3")},
                   {QStringLiteral("4. Odpisy aktualizujące należności"), QStringLiteral("UwagiA4"), QStringLiteral("UwagiF4")}};
        m_zbioryBibl = zbiory;
        if (zbiory)
            pozycje << Pozycja{QStringLiteral("5. Zbiory biblioteczne"), QStringLiteral("UwagiA5"), QStringLiteral("UwagiF5")};
        // The memo takes the number after the last position: 2008 with the collections gives "5.
        // Zbiory biblioteczne" and memo 6, without them the memo is 5.
        ostatnia = zbiory ? QStringLiteral("6.") : QStringLiteral("5.");
    } else {
        const char* const etykiety[] = {"1. Umorzenie wartości niematerialnych i prawnych", "2. Umorzenie środków trwałych",
                                        "3. Umorzenie pozostałych środków trwałych", "4. Odpisy aktualizujące środki trwałe",
                                        "5. Odpisy aktualizujące środki trwałe w budowie",
                                        "6. Odpisy aktualizujące wartości niematerialne i prawne", "7. Odpisy aktualizujące należności"};
        const char* const teksty[] = {"UWAGIA1", "UwagiA2", "UwagiA3", "UwagiA4", "UwagiA5", "UWAGIA6", "UWAGIA7"};
        const char* const kwoty[] = {"UwagiF1", "UwagiF2", "UwagiF3", "UwagiF4", "UwagiF5", "UWAGIF6", "UWAGIF7"};
        // The three arrays are matched by index, so a new position needs an entry in each at the
        // same place, a higher limit here and a new number for the memo. The labels hold Polish
        // letters and are read as UTF-8; the field names are plain ASCII.
        for (int i = 0; i < 7; ++i)
            pozycje << Pozycja{QString::fromUtf8(etykiety[i]), QString::fromLatin1(teksty[i]), QString::fromLatin1(kwoty[i])};
        ostatnia = QStringLiteral("8.");
    }
    int r = 0;
    // Layouts B and C have the heading above the positions, layout A below them and just before
    // the memo. The row counter r moves on in either case, so the rows that follow do not overlap
    // it.
    if (!ukladA) {
        auto* n = new QLabel(naglowek, strona);
        n->setWordWrap(true);
        siatka->addWidget(n, r++, 0, 1, 3);
    }
    db::DataSource* zrodlo = ModulBil ? ModulBil->SrcUwagi : nullptr;
    for (const Pozycja& p : pozycje) {
        siatka->addWidget(new QLabel(p.etykieta, strona), r, 0);
        auto* tekst = new ui::FieldLineEdit(strona);
        tekst->setObjectName(QStringLiteral("Ed_") + p.tekst);
        tekst->bind(zrodlo, p.tekst);
        siatka->addWidget(tekst, r, 1);
        // The list is filled in the order on the screen: text, then its amount, position by
        // position, with the memo last.
        m_polaUwag << tekst;
        if (!p.kwota.isEmpty()) {
            auto* kwota = new ui::FieldLineEdit(strona);
            kwota->setObjectName(QStringLiteral("Ed_") + p.kwota);
            kwota->bind(zrodlo, p.kwota);
            kwota->setMaximumWidth(160);
            siatka->addWidget(kwota, r, 2);
            m_polaUwag << kwota;
        }
        ++r;
    }
    if (ukladA) {
        auto* n = new QLabel(naglowek, strona);
        n->setWordWrap(true);
        siatka->addWidget(n, r++, 0, 1, 3);
    }
    siatka->addWidget(new QLabel(ostatnia, strona), r, 0, Qt::AlignTop);
    auto* memo = new ui::FieldMemo(strona);
    memo->setObjectName(QStringLiteral("Ed_UwagiM1"));
    memo->bind(zrodlo, QStringLiteral("UwagiM1"));
    siatka->addWidget(memo, r, 1, 1, 2);
    m_polaUwag << memo;
    // The memo's row takes all the spare height, so the single-line fields above stay together at
    // the top.
    siatka->setRowStretch(r, 1);
    auto* obszar = static_cast<QScrollArea*>(TabUwagi);
    // Called after the layout is filled. The page was created without a parent, and from here on
    // the scroll area owns it.
    obszar->setWidget(strona);
    obszar->setWidgetResizable(true);
}

// A window can be shown more than once, so the first showing alone prepares the buttons, opens the
// tables and loads the rows; later ones go only to the base class.
void TFrmInpBilJQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazanoRaz)
        return;
    // Set before the work and not after it, so another show event during the loading does not
    // start it again, and a failed loading is not repeated at the next showing.
    m_pokazanoRaz = true;
    if (TypSpr == QLatin1String("BILJ"))
        setWindowTitle(QStringLiteral("Bilans jednostkowy"));
    WykonajAkcjeOkna([this] {
        btnSumy->setVisible(!ZBufora);
        btnPrzelicz->setVisible(TypSpr == QLatin1String("BILL") && !ZBufora);
        // Recalculating is for the combined sheet only: a BILL outside the buffer that is not
        // approved leaves the button enabled, while a BILJ always disables it.
        const bool wylaczone = ZBufora || TypSpr == QLatin1String("BILJ") || CzyBilansZatwierdzony();
        btnPrzelicz->setEnabled(!wylaczone);
        // Sums differ from recalculating in that they are allowed for a unit sheet too, as long as
        // it is neither from the buffer nor approved.
        btnSumy->setEnabled(!(ZBufora || CzyBilansZatwierdzony()));
        m_trybWydruku = 0;
        // The tables must be open before WczytajIPokaz below. Those that are already active are
        // left alone.
        for (db::MemTable* t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
            if (!t->Active())
                t->Open();
        WczytajIPokaz();
        const TKonfiguracja* k = KonfiguracjaSzkieletu();
        btnXlsx->setVisible(k && k->EksportXlsx);
        ActionPodpisUpdate();
        // Asks whether the button itself is hidden, which the constructor does for types other
        // than BILJ. The import so starts by itself only for a new unit sheet outside the buffer,
        // after the loading and while no import wizard is running.
        if (btnImpPopRok->isVisibleTo(this) && NoweSprawozdanie && !ZBufora && !KreatorImportuDziala())
            ImportPoprzedniegoRoku();
    });
}

// ---- the opener --------------------------------------------------------------------------------

namespace {

// Releases the combined-sheet module after the window, however the opening ends.
struct ZwolnienieSprLaczne {
    // The release sits in a destructor so that it also happens after an abort or another
    // exception. It is called for a unit sheet as well, for which this opener does not create the
    // module.
    ~ZwolnienieSprLaczne() { ZwolnijModulSprLaczne(); }
};

} // namespace

// Describes the opening as three steps and hands them to OtworzFormularzSprawozdania. The steps
// pass their findings to each other through nowe and idGrupy, captured by reference, which works
// because that call is made while both are still in scope.
void OtworzInpBilJ(bool zBufora, const QString& typ, int idBufora)
{
    if (typ != QLatin1String("BILJ") && typ != QLatin1String("BILL"))
        return;
    // Declared first and therefore destroyed last, after the steps that may hold the module in
    // use.
    ZwolnienieSprLaczne zwolnienie;
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.TrybBufora = zBufora;
    otwarcie.IdBufora = idBufora;
    bool nowe = false;
    int idGrupy = 0;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [&nowe, zBufora, typ](OtwarcieSprawozdania&) {
        // Version -1 means that the statement does not exist yet. A sheet from the buffer is never
        // new, so the window does not offer it the import by itself.
        nowe = !zBufora && PodajNrWerSpr(typ, 0) == -1;
        if (TFrmInpBilJQV::CzyBrakPozycjiBilansu()) {
            PokazKomunikat(QStringLiteral("Brak definicji pozycji bilansu. Przed otwarciem sprawozdania należy zdefiniować pozycje "
                                          "bilansu."),
                           0x4);
            return false;
        }
        return true;
    };
    kroki.PoOtwarciu = [&idGrupy, typ, zBufora](const OtwarcieSprawozdania&, StanOtwartegoSprawozdania&) {
        // Only a combined sheet outside the buffer goes further. For the others idGrupy stays 0
        // and is passed to the window as such.
        if (typ != QLatin1String("BILL") || zBufora || !dtmSprawQV_Bil)
            return;
        db::MemTable& wersje = *dtmSprawQV_Bil->MemSprawozd;
        // Without an open and non-empty table of versions the group is -1, and the opening is
        // aborted before the combined-sheet module is created.
        idGrupy = wersje.Active() && !wersje.IsEmpty() ? wersje.FieldByName(QStringLiteral("ID_QV")).AsInteger() : -1;
        if (idGrupy < 0)
            RaiseAbort(QString());
        if (!UtworzModulSprLaczne(idGrupy))
            RaiseAbort(QString());
        const TdtmSprLaczne::Liczby l = dtmSprLaczne->PoliczSprawozdania();
        // Counts the member sheets that exist: 5 in all with 5 missing leaves 0 and ends the
        // opening, while 5 with 3 missing leaves 2 and goes on after the message below has shown
        // the numbers.
        if (l.Wszystkie - l.Brakujace == 0) {
            PokazKomunikat(QStringLiteral("Brak sprawozdań jednostkowych w grupie"), 0x4);
            RaiseAbort(QString());
        }
        PokazKomunikat(QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
                           .arg(l.Wszystkie)
                           .arg(l.Brakujace)
                           .arg(l.Niezatwierdzone),
                       0x4);
        // An approved combined sheet is not recalculated here even when the flag asks for it; like
        // a sheet without the flag, it only has its member list checked for changes.
        const bool zatwierdzony = sprawqv::DataZatwierdzenia(wersje.FieldByName(QStringLiteral("DATAZAK")).Value());
        if (!zatwierdzony && BilansLacznyDoPrzeliczenia)
            dtmSprLaczne->PrzeliczBilansLaczny();
        else
            dtmSprLaczne->SprawdzZmianyListy();
    };
    kroki.UtworzFormularz = [&nowe, &idGrupy, typ, zBufora](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        // Reads nowe and idGrupy at the moment the window is made, so the two earlier steps must
        // have run before it.
        return std::unique_ptr<QDialog>(std::make_unique<TFrmInpBilJQV>(typ, zBufora, idGrupy, nowe));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
