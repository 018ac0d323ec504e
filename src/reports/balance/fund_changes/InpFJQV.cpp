// The fund-changes window: its controls, its creation and first showing, and the opener. The
// binding, the tabs, the keys, the sums, the rounded view, the detail rows' moves, the group sums
// and the import are in InpFJQVWidok.cpp.

#include "reports/balance/fund_changes/InpFJQV.h"
#include "reports/balance/fund_changes/dmSprawQV_FJ.h"
#include "reports/balance/positions_report/OtwarcieSprawozdaniaPozycji.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/services/Konfiguracja.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the entry window for the statement of changes in a unit's fund, prepares its first
// showing and opens it. The constructor ties the window to the shared module dtmSprawQV_FJ,
// prepares the in-memory table of parent sums, then has UtworzUklad create the tabs, grids and
// signal connections. The module's Wczytywanie flag links the stages: the first showEvent clears
// it, a version change raises it for its duration and the destructor raises it again. OtworzInpFJ
// passes the general opener a way to reach the module and a way to make the window.
TFrmInpFJQV::TFrmInpFJQV(QWidget* parent, bool noweSprawozdanie) : TFrmInpPozycjiQV(parent, noweSprawozdanie)
{
    setObjectName(QStringLiteral("FrmInpFJQV"));
    setWindowTitle(QStringLiteral("Zestawienie zmian w funduszu jednostki"));
    ModulFJ = dtmSprawQV_FJ;
    // The same module is held twice: ModulFJ with its own type for this class, Modul for the base.
    // Change both together.
    Modul = ModulFJ;
    TypSpr = QStringLiteral("FJ");
    Wzor2008 = NowyWzor2008();
    mtbSumy = new db::MemTable(this);
    mtbSumy->SetName(QStringLiteral("mtbSumy"));
    mtbSumy->AddField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
    mtbSumy->AddField(QStringLiteral("POZIOM"), db::FieldType::Integer);
    // The descending index, made current on the next line, is what gives the order of a pass:
    // parents at POZIOM 1, 3 and 2 are read as 3, 2, 1, so a lower sum is ready before the one
    // above it needs it.
    mtbSumy->AddIndex(QStringLiteral("POZIOM"), QStringLiteral("POZIOM"), db::DescendingIndex);
    mtbSumy->SetIndexName(QStringLiteral("POZIOM"));
    UtworzUklad();
    resize(940, 680);
}

// Only the shared module's state is put back here; the controls are children of the window and Qt
// deletes them after this body ends.
TFrmInpFJQV::~TFrmInpFJQV()
{
    // Comes first, before the module's flags change and the child controls start to go.
    silenceChildren();
    // The module outlives the window as a rule; one already released is not touched.
    if (ModulFJ && ModulFJ == dtmSprawQV_FJ) {
        ModulFJ->Wczytywanie = true;
        ModulFJ->SprawdzanieZnaku = false;
        ModulFJ->ZakladkaCalosc = true;
        // The module can outlive the window, so it must not keep this window's entries in the
        // list.
        ModulFJ->SiatkiGlowne.clear();
    }
}

// Builds one page with the main grid above and the detail rows below, for both the increases and
// the decreases. The controls come back through the reference parameters, so the caller's members
// are set during the call. The suffix nazwa forms the object names: "Z" gives RxSplitterZ,
// GridFJZ, GridFJZI, NavFJZI and BtnUpFJZI.
QWidget* TFrmInpFJQV::UtworzZakladkeZeSzczegolami(QWidget* strona, ui::DataGrid*& gora, ui::DataGrid*& dol,
                                                  ui::DataNavigator*& nawigator, QToolButton*& wGore, QToolButton*& wDol,
                                                  QSplitter*& splitter, const QString& etykieta, const QString& nazwa)
{
    splitter = new QSplitter(Qt::Vertical, strona);
    splitter->setObjectName(QStringLiteral("RxSplitter") + nazwa);
    // Neither part can be dragged down to nothing, so the detail rows can't vanish from the page.
    splitter->setChildrenCollapsible(false);
    gora = new ui::DataGrid(splitter);
    gora->setObjectName(QStringLiteral("GridFJ") + nazwa);
    auto* dolna = new QWidget(splitter);
    auto* opis = new QLabel(etykieta, dolna);
    dol = new ui::DataGrid(dolna);
    dol->setObjectName(QStringLiteral("GridFJ") + nazwa + QStringLiteral("I"));
    nawigator = new ui::DataNavigator(dolna);
    nawigator->setObjectName(QStringLiteral("NavFJ") + nazwa + QStringLiteral("I"));
    // The navigator offers deletion only; moving a row belongs to the two arrow buttons below it.
    nawigator->setVisibleButtons(ui::NavButton::Delete);
    if (QAbstractButton* usun = nawigator->button(ui::NavButton::Delete))
        usun->setToolTip(QStringLiteral("Usunięcie pozycji"));
    wGore = new QToolButton(dolna);
    wGore->setObjectName(QStringLiteral("BtnUpFJ") + nazwa + QStringLiteral("I"));
    wGore->setArrowType(Qt::UpArrow);
    wGore->setToolTip(QStringLiteral("Przesunięcie o jedną pozycję w górę"));
    wDol = new QToolButton(dolna);
    wDol->setObjectName(QStringLiteral("BtnDnFJ") + nazwa + QStringLiteral("I"));
    wDol->setArrowType(Qt::DownArrow);
    wDol->setToolTip(QStringLiteral("Przesunięcie o jedną pozycję w dół"));
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(nawigator);
    przyciski->addWidget(wGore);
    przyciski->addWidget(wDol);
    przyciski->addStretch(1);
    auto* wiersz = new QHBoxLayout;
    wiersz->addWidget(dol, 1);
    wiersz->addLayout(przyciski);
    auto* uklad = new QVBoxLayout(dolna);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(opis);
    uklad->addLayout(wiersz, 1);
    auto* calosc = new QVBoxLayout(strona);
    calosc->addWidget(splitter);
    // The lambda copies the pointer, so the connection has to follow the assignment of splitter
    // above.
    connect(splitter, &QSplitter::splitterMoved, this, [this, splitter] { RxSplitterPosChanged(splitter); });
    return dolna;
}

// Creates the controls first, then the layout, then the connections. The order matters, because
// later steps use pointers that earlier ones set.
void TFrmInpFJQV::UtworzUklad()
{
    // ---- the tools over the tabs ----
    MultiTabCB = new QCheckBox(QStringLiteral("Pokaż dodatkowe zakładki"), PanelDanych);
    MultiTabCB->setObjectName(QStringLiteral("MultiTabCB"));
    UtworzNarzedzia(PanelDanych);
    // An alias, not a second button: the base's PrzyciskSumGrupy gets this window's name and is
    // reached through either pointer.
    BtnGrupSum = PrzyciskSumGrupy;
    BtnGrupSum->setObjectName(QStringLiteral("BtnGrupSum"));
    ButtonPartSum = new QToolButton(PanelDanych);
    ButtonPartSum->setObjectName(QStringLiteral("ButtonPartSum"));
    ButtonPartSum->setText(QStringLiteral("Przelicz"));
    ButtonPartSum->setToolTip(QStringLiteral("Policz sumy wewnątrz sprawozdania"));
    auto* narzedzia = new QHBoxLayout;
    narzedzia->addWidget(RoundCombo);
    narzedzia->addWidget(MultiTabCB);
    narzedzia->addWidget(ButtonPartSum);
    narzedzia->addWidget(btnImpPopRok);
    narzedzia->addWidget(BtnGrupSum);
    narzedzia->addStretch(1);
    KwotyNaglowekPanel = new QLabel(QStringLiteral("Stan na koniec roku"), PanelDanych);
    KwotyNaglowekPanel->setObjectName(QStringLiteral("KwotyNaglowekPanel"));
    KwotyNaglowekPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KwotyNaglowekPanel->setFrameShape(QFrame::Panel);

    // ---- the tabs ----
    FJPageControl = new QTabWidget(PanelDanych);
    FJPageControl->setObjectName(QStringLiteral("FJPageControl"));
    // Pages are added in the order of the calls, so the calls below fix the order of the tabs.
    const auto strona = [this](const char* nazwa, const QString& tytul) {
        auto* w = new QWidget(FJPageControl);
        w->setObjectName(QString::fromLatin1(nazwa));
        FJPageControl->addTab(w, tytul);
        return w;
    };
    TabFJ = strona("TabFJ", QStringLiteral("Całość"));
    TabInc = strona("TabInc", QStringLiteral("Zwiększenia"));
    TabDec = strona("TabDec", QStringLiteral("Zmniejszenia"));
    TabSumm = strona("TabSumm", QStringLiteral("Wyniki"));
    TabRound = strona("TabRound", QStringLiteral("Całość - zaokrąglenia"));
    tsU = strona("tsU", QStringLiteral("Uwagi"));

    const auto pojedyncza = [](QWidget* s, const char* nazwa) {
        auto* g = new ui::DataGrid(s);
        g->setObjectName(QString::fromLatin1(nazwa));
        auto* u = new QVBoxLayout(s);
        u->addWidget(g);
        return g;
    };
    GridFJ = pojedyncza(TabFJ, "GridFJ");
    GridFJW = pojedyncza(TabSumm, "GridFJW");
    GridFJR = pojedyncza(TabRound, "GridFJR");
    UtworzZakladkeZeSzczegolami(TabInc, GridFJZ, GridFJZI, NavFJZI, BtnUpFJZI, BtnDnFJZI, RxSplitterZ,
                                QStringLiteral("Inne zwiększenia:"), QStringLiteral("Z"));
    UtworzZakladkeZeSzczegolami(TabDec, GridFJS, GridFJSI, NavFJSI, BtnUpFJSI, BtnDnFJSI, RxSplitterS,
                                QStringLiteral("Inne zmniejszenia:"), QStringLiteral("S"));

    UtworzStroneUwag(tsU);

    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addLayout(narzedzia);
    uklad->addWidget(KwotyNaglowekPanel);
    uklad->addWidget(FJPageControl, 1);

    // The second argument separates the five main grids (false) from the two grids of detail rows
    // (true).
    for (ui::DataGrid* g : {GridFJ, GridFJZ, GridFJS, GridFJW, GridFJR})
        UstawSiatke(g, false);
    for (ui::DataGrid* g : {GridFJZI, GridFJSI})
        UstawSiatke(g, true);

    // Connected only after the pages exist, because adding the first tab already emits
    // currentChanged. Every handler here goes through WykonajAkcjeOkna instead of being called
    // directly.
    connect(FJPageControl, &QTabWidget::currentChanged, this, [this] { WykonajAkcjeOkna([this] { FJPageControlChange(); }); });
    connect(MultiTabCB, &QCheckBox::clicked, this, [this] { WykonajAkcjeOkna([this] { MultiTabCBClick(); }); });
    // Both activated and the clicked signal above answer the user only, so showEvent can reset the
    // combo and the check box without running their handlers.
    connect(RoundCombo, &QComboBox::activated, this, [this] { WykonajAkcjeOkna([this] { RoundComboChange(); }); });
    connect(ButtonPartSum, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonPartSumClick(); }); });
    connect(btnImpPopRok, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnImpPopRokClick(); }); });
    connect(BtnGrupSum, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnGrupSumClick(); }); });
    // The flag gives the direction: false exchanges the row with the one above, true with the one
    // below.
    connect(BtnUpFJZI, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { PrzesunSzczegol(GridFJZI, false); }); });
    connect(BtnDnFJZI, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { PrzesunSzczegol(GridFJZI, true); }); });
    connect(BtnUpFJSI, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { PrzesunSzczegol(GridFJSI, false); }); });
    connect(BtnDnFJSI, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { PrzesunSzczegol(GridFJSI, true); }); });

    UtworzWydruki();
    DodajZmienneWydruku();

    // The version band: nothing is mirrored while another version is chosen.
    PasekWersji->OtoczZmianeWersji(
        [this] {
            if (ModulFJ)
                ModulFJ->Wczytywanie = true;
        },
        [this] {
            if (ModulFJ)
                ModulFJ->Wczytywanie = false;
        });
}

void TFrmInpFJQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    // The steps below run once per window; a later show event, such as a return from being
    // minimised, gets only the base's handling and keeps the user's tab and rounding.
    if (m_pokazanoRaz)
        return;
    // Set before the work, so a show event arriving during the steps below doesn't start them
    // again.
    m_pokazanoRaz = true;
    // Ends the loading state before the import below can run.
    if (ModulFJ)
        ModulFJ->Wczytywanie = false;
    // Each showing starts on the whole statement in grosze, the extra tabs hidden.
    for (QWidget* w : {TabInc, TabDec, TabSumm, TabRound})
        FJPageControl->setTabVisible(FJPageControl->indexOf(w), false);
    FJPageControl->setCurrentWidget(TabFJ);
    MultiTabCB->setChecked(false);
    // The extra tabs are offered only where the INI says so, in exactly these letters.
    MultiTabCB->setEnabled(OpcjaZaawansowana(QStringLiteral("FJMultiTab")) == QLatin1String("tak"));
    RoundCombo->setCurrentIndex(0);
    if (ModulFJ && !ModulFJ->MemFJ->IsEmpty())
        ModulFJ->MemFJ->First();
    GridFJ->setFocus(Qt::OtherFocusReason);
    // A new report starts by offering the previous year's amounts. isVisibleTo asks whether the
    // button is hidden within this window, whatever the state of the window itself.
    if (NoweSprawozdanie && btnImpPopRok->isVisibleTo(this))
        btnImpPopRokClick();
    // Turned on after the import step, and not at all for a window opened from the wizard.
    if (dtmInpQV && !ZKreatora)
        dtmInpQV->SprawdzajKwoty = true;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Without a configuration object the export button stays hidden.
    btnXlsx->setVisible(k && k->EksportXlsx);
    ActionPodpisUpdate();
}

// ---- the opener --------------------------------------------------------------------------------

void TFrmInpFJQV::PrzygotujNowe()
{
    // A group's new report: its members' sums are offered before the window shows.
    if (BtnGrupSum->isEnabled() && BtnGrupSum->isVisibleTo(this))
        BtnGrupSumClick();
}

void OtworzInpFJ(bool ZKreatora, int IdBufora)
{
    // The module is handed over as a function, so the global is read when the opener asks for it,
    // not when this call is made. The window is created without a parent and its ownership passes
    // to the opener through the unique_ptr.
    OtworzSprawozdaniePozycji(
        QStringLiteral("FJ"), ZKreatora, IdBufora, []() -> TdtmSprawQV* { return dtmSprawQV_FJ; },
        [](bool nowe) { return std::make_unique<TFrmInpFJQV>(nullptr, nowe); });
}
