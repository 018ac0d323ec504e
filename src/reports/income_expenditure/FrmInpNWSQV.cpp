// The Rb-28NWS window: creation, layout, showing, closing and the opener.

#include "FrmInpNWSQV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"
#include "OtwieraczOknaDW.h"

#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/MemMain.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the window is destroyed. It is set on the first showing,
// not in the constructor, and the opener clears it on the way out.
QPointer<TfrmInpNWSQV> frmInpNWSQV;

using namespace inpd2;

namespace {

// Field names are plain ASCII; the titles hold Polish letters and have to be read as UTF-8.
struct KolumnaNWS {
    const char* pole;
    const char* tytul;
    int szerokosc;
};
// The order matters: TSiatkaKlasyfikacjiNWS::KolPar4 is used as an index into these columns, so
// moving or inserting one before PAR4 means changing that constant too.
const KolumnaNWS kKolumnyNWS[] = {{"DZIAL", "DZIAŁ", 44},      {"ROZDZIAL", "ROZDZIAŁ", 64}, {"PAR", "PARAGRAF", 34}, {"PAR4", "4-ta CYFRA", 34},
                                  {"R1", "PLAN", 130},        {"R4", "WYKONANIE", 130},   {"JESTU", "U", 18}};

} // namespace

// Builds the controls only; the grid handler and the data bindings wait for FormShow. The module
// may be null here, in which case FormShow does nothing and the window stays unbound.
TfrmInpNWSQV::TfrmInpNWSQV(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmInpNWSQV"));
    setWindowTitle(QStringLiteral("Sprawozdanie NWS"));
    setModal(true);
    Modul = dtmSprawQV_NWS;

    // Settled once for the window's life. It decides whether the PAR4 column is visible and how
    // wide the paragraph's sum edit is, and it is handed to the grid handler.
    CzwartaCyfra = CzyRokOd2004();
    Tytul = PodajNazweSprawozdania(QStringLiteral("NWS"), true);
    ZapiszPrzyZamknieciu = true;
    // A new report counts as unsaved from the start, before anything is typed.
    Zmieniony = dtmInpQV && dtmInpQV->NoweSprawozdanie;
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    m_podglad = std::make_unique<TFastReportPodglad_D>(this);
    OdswiezTytul();
    resize(760, 600);
}

TfrmInpNWSQV::~TfrmInpNWSQV()
{
    silenceChildren();
    // Also needed here, because a window destroyed without passing through done() still has its
    // events attached.
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

// The chapter edits stand under their columns; the code edit of the paragraph spans both
// paragraph columns.
void TfrmInpNWSQV::UlozSumy()
{
    // Column positions are counted from the grid's viewport, while the edits sit in a panel beside
    // the whole grid, so the row header and the frame are added. With a header of 20, a frame of 1
    // and a column at 108, the edit starts at 129.
    const int lewo = (GridD->verticalHeader()->isVisible() ? GridD->verticalHeader()->width() : 0) + GridD->frameWidth();
    for (ui::FieldLineEdit* e : EdSumy) {
        const QString pole = e->property("pole").toString();
        const int k = GridD->columnOfField(pole);
        // One pixel more than the column, so neighbouring edits overlap by their border instead of
        // showing a double line.
        int szerokosc = GridD->columnWidth(k) + 1;
        // There is no edit for PAR4, so this one takes its room: with both columns at 34 the width
        // is 34 + 1 + 34 = 69. With PAR4 hidden it stays at 35.
        if (pole == QLatin1String("PAR") && CzwartaCyfra)
            szerokosc += GridD->columnWidth(TSiatkaKlasyfikacjiNWS::KolPar4);
        e->setGeometry(lewo + GridD->columnViewportPosition(k), 0, szerokosc, 22);
    }
}

// Creates the controls first, then the layouts that place them, and connects the buttons last,
// when all of them exist. The "pole" property given to the edits is what FormShow later binds them
// by.
void TfrmInpNWSQV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    oknosprawozdania::UtworzPrzyciskiJednostki(this, QStringLiteral("Metka sprawozdania ..."), BtnInfo, ButtonMetka);
    oknosprawozdania::UtworzPrzyciskiWiersza(this, SpeedButton1, SpeedButton2, btnIsU, BtnShowE);

    // The current row's codes; a click on them or on their label names the classification.
    Label4 = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    // A label and a read-only line edit have no clicked signal, so the window watches their mouse
    // events in eventFilter.
    Label4->installEventFilter(this);
    for (const char* pole : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"}) {
        auto* e = new ui::FieldLineEdit(this);
        e->setObjectName(QStringLiteral("EdBiezacy") + QLatin1String(pole));
        e->setProperty("pole", QLatin1String(pole));
        e->setReadOnly(true);
        // Keeps Tab from stopping on edits that only display.
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(QLatin1String(pole) == QLatin1String("PAR4") ? 28 : 64);
        e->installEventFilter(this);
        EdBiezacy << e;
    }

    GridD = oknosprawozdania::UtworzSiatke(this, QStringLiteral("GridD"), 420, RXLook1, RXLook2);

    // The chapter of the current row under the grid, each edit under its column.
    PanelSumy = new QWidget(this);
    PanelSumy->setObjectName(QStringLiteral("PanelSumy"));
    PanelSumy->setFixedHeight(24);
    for (const char* pole : {"DZIAL", "ROZDZIAL", "PAR", "R1", "R4"}) {
        auto* e = new ui::FieldLineEdit(PanelSumy);
        e->setObjectName(QStringLiteral("EdSuma") + QLatin1String(pole));
        e->setProperty("pole", QLatin1String(pole));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        const bool kwota = QLatin1String(pole) == QLatin1String("R1") || QLatin1String(pole) == QLatin1String("R4");
        e->setAlignment(kwota ? Qt::AlignRight : Qt::AlignLeft);
        e->setToolTip(QLatin1String(pole) == QLatin1String("PAR") ? QStringLiteral("Liczba kontrolna rozdziału")
                                                                  : QStringLiteral("Suma rozdziału"));
        QPalette pal = e->palette();
        // The button colour as background shows that these fields aren't for typing.
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        e->setPalette(pal);
        EdSumy << e;
    }

    oknosprawozdania::UtworzUwagiIBledy(this, Uwagi, EdBl);

    Przyciski = new TPasekPrzyciskow(this);
    using ui::NavButton;
    Przyciski->DBNavigator1->setVisibleButtons(NavButton::Insert | NavButton::Delete | NavButton::Edit | NavButton::Post |
                                               NavButton::Cancel | NavButton::Refresh);
    oknosprawozdania::UtworzPrzyciskiEksportu(
        this, BtnEPodpis, btnXlsx, XlsxMenu, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    // Has to follow the creation of Przyciski, because the finished menu is hung on its BtnView.
    UtworzMenu();

    QHBoxLayout* gora =
        oknosprawozdania::UlozGore(BandWybS, {lblData, EdDataS, BtnInfo, ButtonMetka, SpeedButton2, btnIsU, BtnShowE, SpeedButton1});

    auto* biezacy = new QHBoxLayout;
    biezacy->addWidget(Label4);
    for (ui::FieldLineEdit* e : EdBiezacy)
        biezacy->addWidget(e);
    biezacy->addStretch(1);

    auto* dol = new QHBoxLayout;
    dol->addWidget(Przyciski, 1);
    dol->addWidget(BtnEPodpis);
    dol->addWidget(btnXlsx);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(3);
    uklad->addLayout(gora);
    uklad->addLayout(biezacy);
    // Only the grid has a stretch here, so extra window height goes to the rows.
    uklad->addWidget(GridD, 1);
    uklad->addWidget(PanelSumy);
    uklad->addWidget(Uwagi);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);

    PodlaczPrzyciski();
}

void TfrmInpNWSQV::UtworzMenu()
{
    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    // Hands back the added item so the caller can go on setting it up, as the e-signature item
    // does with its object name.
    const auto pozycja = [this](const QString& tekst, std::function<void()> akcja) {
        return oknosprawozdania::DodajPozycje(PrintMenu, this, tekst, std::move(akcja));
    };
    // Prints with the template already loaded. The other printouts go through DrukujSzablonem,
    // which loads their own and then brings this one back.
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"), [this] { Drukuj(false); });
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"),
            [this] { DrukujSzablonem(NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28NWS))); })
        ->setObjectName(QStringLiteral("ActionPodpis"));
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z podsumowaniem według działów"),
            [this] { DrukujSzablonem(QString::fromLatin1(SzablonWydruku::Rb28NWSPodsumowanieDzialow)); });
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z sumami według działów"),
            [this] { DrukujSzablonem(QString::fromLatin1(SzablonWydruku::Rb28NWSSumyDzialow)); });
    pozycja(QStringLiteral("Eksportuj sprawozdanie do formatu CSV"), [this] { Drukuj(true); });
    pozycja(QStringLiteral("Kopiuj sprawozdanie do windowsowego schowka"), [this] { SkopiujZGridaDoSchowkaClick(); });
    Przyciski->BtnView->setMenu(PrintMenu);
}

void TfrmInpNWSQV::PodlaczPrzyciski()
{
    oknosprawozdania::PodlaczWspolnePrzyciski(this, GridD);
    // The same printout as the e-signature item in the menu, reachable with one click.
    connect(BtnEPodpis, &QPushButton::clicked, this,
            [this] { WykonajAkcjeOkna([this] { DrukujSzablonem(NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28NWS))); }); });
    // The band opens only once the edits are saved; a failure keeps it closed.
    BandWybS->PrzedOtwarciem = [this] {
        // false means an ordinary save, not an approval. Rows go before the header, and both
        // before another version can be chosen, since the choice replaces the rows in memory.
        ZapiszSprawozdanie(false);
        ZapiszNaglowek();
    };
    // Editability is set for the chosen version before its rows are loaded. The band collapses
    // last, so it stays open if an earlier step throws.
    BandWybS->OnTak = [this] {
        WykonajAkcjeOkna([this] {
            OdswiezWidok();
            PrzeladujWiersze();
            BandWybS->collapse();
        });
    };
    BandWybS->PoZamknieciu = [this] { GridD->setFocus(); };
}

// Reacts to the release of any mouse button on the label or one of the code edits. For other
// objects the cast gives null, which the list doesn't hold. The event is always passed on, so the
// controls still handle it themselves.
bool TfrmInpNWSQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonRelease &&
        (obiekt == Label4 || EdBiezacy.contains(qobject_cast<ui::FieldLineEdit*>(obiekt))))
        WykonajAkcjeOkna([this] { PokazOpisKlasyf(); });
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmInpNWSQV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    oknosprawozdania::PierwszePokazanie(m_pokazany, GridD, ZapiszPrzyZamknieciu, [this] {
        // Set before FormShow, so code called while the report is being shown can already find the
        // window.
        frmInpNWSQV = this;
        FormShow();
    });
}

void TfrmInpNWSQV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    oknosprawozdania::PoZmianieStanu(event, this, m_pokazany, GridD, ZapiszPrzyZamknieciu);
}

// Works in two parts. The first, run while Siatka is still null, creates the grid handler,
// columns, bindings and connections. The second sets the state for this showing and loads the view
// with change handling off. The owner sets ZBufora and MozeModyfikowac beforehand, as they are
// copied to the handler here.
void TfrmInpNWSQV::FormShow()
{
    if (!Modul)
        return;
    WczytajSzablon(QString::fromLatin1(SzablonWydruku::Rb28NWS));
    // Without a main window the answer is no.
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("NWS"));
    // Guards against a second handler and against doubled scroll and resize connections if the
    // method runs again.
    if (!Siatka) {
        Siatka = new TSiatkaKlasyfikacjiNWS(Modul, CzwartaCyfra, GridD, RXLook1, RXLook2, this);
        Siatka->WersjaOtwarta = [this] { return WersjaOtwarta(); };
        Siatka->MoznaPrzekazacPuste = [moznaPuste] { return moznaPuste; };
        Siatka->OznaczZmiane = [this] { OznaczZmiane(); };
        QList<ui::GridColumn> kolumny;
        for (const KolumnaNWS& k : kKolumnyNWS)
            kolumny << ui::GridColumn::of(QLatin1String(k.pole), QString::fromUtf8(k.tytul), k.szerokosc,
                                          QLatin1String(k.pole) == QLatin1String("JESTU"));
        GridD->setDataSource(Modul->SrcNWS);
        GridD->setColumns(kolumny);
        // Hidden, not left out, so the later columns keep their indexes in years without the
        // fourth digit.
        GridD->setColumnVisible(TSiatkaKlasyfikacjiNWS::KolPar4, CzwartaCyfra);
        // Every column at least as wide as its title; the widths stay with the columns through every
        // reload, and the sum edits below follow them.
        for (int k = 0; k < GridD->columnCount(); ++k) {
            // A negative declared width means none was given, and the width on screen is used
            // instead. Example: PAR is declared at 34; if its title needs 70, the column is set to
            // 70, while a 130 wide R1 with a shorter title is left alone.
            const int podana = GridD->column(k).width >= 0 ? GridD->column(k).width : GridD->columnWidth(k);
            if (podana < GridD->horizontalHeader()->sectionSizeHint(k))
                GridD->setColumnWidthPx(k, GridD->horizontalHeader()->sectionSizeHint(k));
        }
        GridD->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
        };
        for (ui::FieldLineEdit* e : EdBiezacy)
            e->bind(Modul->SrcNWS, e->property("pole").toString());
        // The sums come from their own source, not from the rows: it holds the chapter of the
        // current row.
        for (ui::FieldLineEdit* e : EdSumy)
            e->bind(Modul->SrcNWS_S, e->property("pole").toString());
        Uwagi->bind(Modul->SrcNWS, QStringLiteral("UWAGI"));
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
        BandWybS->PodlaczWersje(Modul->MemSprawozd);
        // Only now do the columns exist with their final widths, and the edits are placed from
        // both.
        UlozSumy();
        // The columns widen with the window and scroll sideways: the sums follow them.
        connect(GridD->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UlozSumy(); });
        connect(GridD->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UlozSumy(); });
    }
    Siatka->ZBufora = ZBufora;
    Siatka->MozeModyfikowac = MozeModyfikowac;
    Siatka->StanPustego = moznaPuste ? 1 : 0;

    // Off until the end of the method, so that loading and summing aren't taken for the clerk's
    // edits.
    Siatka->UstawObslugeZmian(false);
    ObslugaNaglowka = false;
    PodlaczZdarzenia();
    oknosprawozdania::StanPoPokazaniu(*this, *Siatka);
    OdswiezWidok();
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    // Done before handling is switched on, so rebuilding the sums doesn't mark the report as
    // changed.
    Siatka->PrzeliczSumy();
    Siatka->UstawObslugeZmian(true);
    ObslugaNaglowka = true;
}

void TfrmInpNWSQV::PodlaczZdarzenia()
{
    if (!Modul)
        return;
    // The flag is checked when the event comes, not when it is attached. FormShow can therefore
    // attach the events first and let header changes through later.
    const auto naglowek = [this] {
        if (ObslugaNaglowka)
            ZmianaNaglowka();
    };
    m_zdarzenia.Podlacz(this, Siatka, Modul->SrcSpraw, naglowek, Modul->SrcNWS, Modul->MemNWS, btnIsU, [this] { OznaczZmiane(); });
}

void TfrmInpNWSQV::OdlaczZdarzenia()
{
    m_zdarzenia.Odlacz();
}

// When the check refuses, nothing happens and the window stays open with its data.
void TfrmInpNWSQV::reject()
{
    if (oknosprawozdania::MoznaOdrzucic(*this))
        ui::Dialog::reject();
}

void TfrmInpNWSQV::closeEvent(QCloseEvent* event)
{
    ZamknijJakWlasnaDroga(*this, event);
}

// Events are detached through the callback before the dialog ends, so data changes made after
// closing don't reach it. If the closing isn't completed, the result is dropped and the window
// remains.
void TfrmInpNWSQV::done(int result)
{
    if (oknosprawozdania::ZakonczZamykanie(*this, [this] { OdlaczZdarzenia(); }))
        QDialog::done(result);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpNWS(bool ZBufora, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("NWS");
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = IdBufora;
    // Shared by reference between the step that recomputes and the step that creates the window,
    // so these steps must not be kept beyond this call.
    bool zmieniony = false;
    KrokiOtwieracza kroki;
    // The row set belongs to the module and outlives each window. A read-only state left by an
    // earlier showing would otherwise still hold when the next report is loaded. This step doesn't
    // refuse the opening.
    kroki.WarunkiWstepne = [](OtwarcieSprawozdania&) {
        if (dtmSprawQV_NWS)
            dtmSprawQV_NWS->MemNWS->SetReadOnly(false);
        return true;
    };
    kroki.PoOtwarciu = [&zmieniony](const OtwarcieSprawozdania& o, StanOtwartegoSprawozdania&) {
        // The question is asked only for a group of units, opened outside the buffer, by someone
        // who may edit. In every other case the stored rows are shown as they are.
        if (!dtmSprawQV_NWS || o.TrybBufora || !CzyGrupaJednostek(dtmSprawQV_NWS->BazaSlownikow()) || !CzyMoznaEdytowac())
            return;
        if (PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) != mrTak)
            return;
        // A failure is reported by the module, which loads the stored rows again.
        zmieniony = dtmSprawQV_NWS->LiczZbiorcze();
    };
    // The rights and the buffer mode are set on the window before it is returned, because FormShow
    // reads them on the first showing.
    kroki.UtworzFormularz = [&zmieniony](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<TfrmInpNWSQV>();
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        forma->ZBufora = o.TrybBufora;
        // Only true is passed on. The constructor may already have marked a new report as changed,
        // and passing false would wipe that mark.
        if (zmieniony)
            forma->UstawZmieniony(true);
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    // Its destructor clears the global pointer on every way out of this function, an exception
    // included.
    struct Wyczysc {
        ~Wyczysc() { frmInpNWSQV = nullptr; }
    } wyczysc;
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
