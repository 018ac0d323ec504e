// The Rb-ST entry window: its controls and layouts by period, its creation and showing, and the
// opener. The view, the keys, the rounding and the group sums are in InpRbSTQVWidok.cpp, the
// printout and the workbooks in InpRbSTQVWydruk.cpp.

#include "reports/liabilities_receivables/one_row/InpRbSTQV.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/PrzyciskiXlsx.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/PrzyciskEPodpisu.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/MemMain.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Captions are written with CR LF where the form breaks them.
QString Napis(const char* tekst)
{
    // The texts hold Polish letters, so they are read as UTF-8. Only the pair CR LF becomes LF; a
    // caption without it comes back unchanged.
    return QString::fromUtf8(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

TFrmInpRbSTQV::TFrmInpRbSTQV(QWidget* parent) : TFrmInpQV(parent)
{
    setObjectName(QStringLiteral("FrmInpRbSTQV"));
    // The pointer is copied once from the global module and may be null, which is why the view
    // methods test ModulST before they use it. Modul gives the base class the same module.
    ModulST = dtmSprawQV_RbST;
    Modul = ModulST;
    TypSpr = QStringLiteral("ST");
    // Must be set before UstawUkladOkresu, which reads it to decide whether the captions change.
    // UtworzUklad has to run before that too, because UstawUkladOkresu uses the stacked layout and
    // the labels made there.
    Postac2008 = CzyPostac2008(QStringLiteral("ST"));
    UtworzUklad();
    UstawUkladOkresu();
    BtnGrupSum->setVisible(true);
    resize(900, 620);
}

TFrmInpRbSTQV::~TFrmInpRbSTQV()
{
    // Called here while m_wpisane and the other members still exist. The child widgets are deleted
    // later, in the QWidget destructor, when the members their signal handlers use are already
    // gone.
    silenceChildren();
}

QList<TPoleKwoty*> TFrmInpRbSTQV::EdycjeKwot() const
{
    return {Ed_RVEK, Ed_RN, Ed_RD, Ed_RR, Ed_RQV, Ed_ROG, Ed_RFP, Ed_RDW, Ed_VEK, Ed_N, Ed_D, Ed_R};
}

void TFrmInpRbSTQV::UtworzUklad()
{
    // Both layouts are built for every period and UstawUkladOkresu picks the one shown. The twelve
    // edits therefore always exist, and code that loops over EdycjeKwot needs no null test once
    // this method has run.
    Panel7 = new QWidget(PanelDanych);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* pierwszy = new QWidget(Panel7);
    pierwszy->setObjectName(QStringLiteral("PierwszyUklad"));
    pNoweInfo = new QWidget(Panel7);
    pNoweInfo->setObjectName(QStringLiteral("pNoweInfo"));
    m_uklady = new QStackedLayout(Panel7);
    m_uklady->addWidget(pierwszy);
    m_uklady->addWidget(pNoweInfo);

    const auto edycja = [this](QWidget* rodzic, const char* nazwa, const char* pole) {
        auto* e = new TPoleKwoty(rodzic);
        e->setObjectName(QString::fromLatin1(nazwa));
        // PodlaczEdycje reads this property to bind the edit, to SrcST for the exact row or to
        // SrcSTR for the rounded copy. The field named must exist in both data sets.
        e->setProperty("pole", QString::fromLatin1(pole));
        e->setMinimumWidth(160);
        e->setMaximumWidth(220);
        // The window's eventFilter sees the edit's events first: Down, Return and Enter go to
        // FormKeyDown, and a focus-in calls Ed_OnEnter, which puts the row into edit.
        e->installEventFilter(this);
        return e;
    };
    const auto napis = [](QWidget* rodzic, const char* nazwa, const char* tekst) {
        auto* l = new QLabel(Napis(tekst), rodzic);
        l->setObjectName(QString::fromLatin1(nazwa));
        return l;
    };

    // ---- the first layout, in its tab order ----
    auto* siatka = new QGridLayout(pierwszy);
    siatka->setColumnStretch(0, 1);
    siatka->setVerticalSpacing(8);
    // Holds the addresses of the member pointers, so that one pass over the table both creates the
    // controls and stores them in Ed_ and Lbl_ members.
    struct Wiersz {
        TPoleKwoty** edycja;
        QLabel** opis;
        const char* nazwa;
        const char* pole;
        const char* etykieta;
        const char* tekst;
    };
    // The order here is the order on screen. The tab order comes from EdycjeKwot, so a row moved
    // here has to be moved there as well.
    const Wiersz wiersze[] = {
        {&Ed_RVEK, &LblRVEK, "Ed_RVEK", "RVEK", "LblRVEK",
         "I.   Stan środków na rachunku bieżącym jednostki samorządu terytorialnego,\r\n     w tym:"},
        {&Ed_RN, &LblRN, "Ed_RN", "RN", "LblRN",
         "1. stan środków na rachunku wydatków niewygasających\r\n    (art.191 ust. 2 i 4 ustawy o finansach publicznych)"},
        {&Ed_RD, &LblRD, "Ed_RD", "RD", "LblRD", "2. środki niewykorzystanych dotacji w roku budżetowym*"},
        {&Ed_RR, &LblRR, "Ed_RR", "RR", "LblRR", "3. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*"},
        {&Ed_RQV, &LblRQV, "Ed_RQV", "RQV", "LblRQV",
         "II.  Stan środków na rachunkach bankowych samorządowych jednostek budżetowych"},
        {&Ed_ROG, &LblROG, "Ed_ROG", "ROG", "LblROG", "III. OGÓŁEM (I+II)"},
        {&Ed_RFP, &LblRFP, "Ed_RFP", "RFP", "LblRFP", "1. stan środków funduszy pomocowych"},
        {&Ed_RDW, &LblRDW, "Ed_RDW", "RDW", "LblRDW", "2. stan środków na rachunkach dochodów własnych jednostek budżetowych"},
    };
    int r = 0;
    for (const Wiersz& w : wiersze) {
        // The heading goes in just before the Ed_RFP row, across both columns. The six rows before
        // it take grid rows 0 to 5, the heading takes 6, Ed_RFP 7 and Ed_RDW 8.
        if (w.edycja == &Ed_RFP) {
            LblInformacja = napis(pierwszy, "LblInformacja",
                                  "Informacja o środkach na rachunkach bankowych\r\nsamorządowych jednostek budżetowych i jednostek "
                                  "samorządu terytorialnego");
            QFont f = LblInformacja->font();
            f.setBold(true);
            LblInformacja->setFont(f);
            siatka->addWidget(LblInformacja, r++, 0, 1, 2);
        }
        *w.opis = napis(pierwszy, w.etykieta, w.tekst);
        *w.edycja = edycja(pierwszy, w.nazwa, w.pole);
        (*w.opis)->setBuddy(*w.edycja);
        siatka->addWidget(*w.opis, r, 0);
        siatka->addWidget(*w.edycja, r++, 1);
    }
    // r is now 9, one past the last row used. The empty row takes the spare height and keeps the
    // others together at the top.
    siatka->setRowStretch(r, 1);
    // The total is computed, never typed, and looks so.
    Ed_ROG->UstawTylkoDoOdczytu(true);
    // Neither Tab nor a click stops here; should focus still arrive, Ed_OnEnter passes it on.
    // UstawEdycje skips this edit, so it stays read-only when the others are opened for typing.
    Ed_ROG->setFocusPolicy(Qt::NoFocus);
    QPalette tlo = Ed_ROG->palette();
    tlo.setColor(QPalette::Base, tlo.color(QPalette::Window));
    Ed_ROG->setPalette(tlo);

    // ---- the panel of 2014 ----
    auto* nowa = new QGridLayout(pNoweInfo);
    nowa->setColumnStretch(0, 1);
    nowa->setVerticalSpacing(8);
    int n = 0;
    const auto wiersz = [&](TPoleKwoty** e, const char* nazwa, const char* pole, const char* etykieta, const char* tekst) {
        QLabel* l = napis(pNoweInfo, etykieta, tekst);
        *e = edycja(pNoweInfo, nazwa, pole);
        l->setBuddy(*e);
        nowa->addWidget(l, n, 0);
        nowa->addWidget(*e, n++, 1);
    };
    // The second name is the field, and it need not match the edit: Ed_VEK shares RVEK with
    // Ed_RVEK, and both are bound to the same row.
    wiersz(&Ed_VEK, "Ed_VEK", "RVEK", "LblVEK",
           " Stan środków na rachunku budżetu jednostki samorządu terytorialnego \r\n    w tym:");
    wiersz(&Ed_N, "Ed_N", "RN", "LblN", "1. środki niewykorzystanych dotacji w roku budżetowym*");
    wiersz(&Ed_D, "Ed_D", "RD", "LblD", "2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*");
    QLabel* informacja = napis(pNoweInfo, "LblNoweInformacja",
                               "  Informacja o stanie środków na rachunkach bankowych jednostki samorządu terytorialnego ");
    QFont f = informacja->font();
    f.setBold(true);
    informacja->setFont(f);
    nowa->addWidget(informacja, n++, 0, 1, 2);
    // This edit is bound to RFP, not to RR as its name might suggest. RR, RQV, ROG and RDW have no
    // edit on this panel.
    wiersz(&Ed_R, "Ed_R", "RFP", "LblR",
           "1. stan środków na rachunku wydatków niewygasających \r\n   (art. 263 ust. 6 ustawy o finansach publicznych)");
    nowa->setRowStretch(n, 1);

    // Links indexes 0 to 7, the first layout. The next loop starts at 9, so that index 7, Ed_RDW,
    // is not chained to index 8, Ed_VEK, on the other layout.
    for (int i = 1; i < 8; ++i)
        setTabOrder(EdycjeKwot()[i - 1], EdycjeKwot()[i]);
    for (int i = 9; i < 12; ++i)
        setTabOrder(EdycjeKwot()[i - 1], EdycjeKwot()[i]);

    // ---- the tools over the panel ----
    RoundCombo = new QComboBox(PanelDanych);
    RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    // The position of an entry is the value Zaokraglenie returns: 0 binds the exact row, 1 rounds
    // the amounts, 2 divides them by 1000 first. Reordering the entries would change the
    // calculation.
    RoundCombo->addItems({QStringLiteral("Zaokrąglenie do groszy"), QStringLiteral("Zaokrąglenie do złotych"),
                          QStringLiteral("Zaokrąglenie do tysięcy złotych")});
    BtnGrupSum = new QToolButton(PanelDanych);
    BtnGrupSum->setObjectName(QStringLiteral("BtnGrupSum"));
    BtnGrupSum->setText(QStringLiteral("Sumy grupy"));
    BtnGrupSum->setToolTip(
        QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy kwot z jednostek budżetowych wchodzących w skład grupy"));
    ActionPodpis = UtworzAkcjePodpisu(this, [this] { ActionPodpisExecute(); });
    EPodpisDrukButton = UtworzPrzyciskEPodpisu(PanelDanych, ActionPodpis);
    XlsxMenu = UtworzMenuXlsx(this, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    btnXlsx = new QToolButton(PanelDanych);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("Xlsx"));
    btnXlsx->setMenu(XlsxMenu);
    btnXlsx->setPopupMode(QToolButton::InstantPopup);

    auto* narzedzia = new QHBoxLayout;
    narzedzia->addWidget(RoundCombo);
    narzedzia->addWidget(BtnGrupSum);
    narzedzia->addStretch(1);
    narzedzia->addWidget(EPodpisDrukButton);
    narzedzia->addWidget(btnXlsx);
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(8, 4, 8, 4);
    uklad->addLayout(narzedzia);
    uklad->addWidget(Panel7, 1);

    // The activated signal comes only from a choice by the user. Setting the index in code, as
    // showEvent and OdswiezWidok do, does not run RoundComboChange, so such code must rebind the
    // edits itself where needed.
    connect(RoundCombo, &QComboBox::activated, this, [this] { WykonajAkcjeOkna([this] { RoundComboChange(); }); });
    connect(BtnGrupSum, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnGrupSumClick(); }); });
    for (TPoleKwoty* e : EdycjeKwot())
        if (e != Ed_ROG) {
            // textEdited is not sent when the text is set by code, so loading or rebinding a row
            // leaves the edit unmarked. Ed_OnEnter clears an old mark.
            connect(e, &QLineEdit::textEdited, this, [this, e] { m_wpisane.insert(e); });
            // editingFinished can come without any change to the text. Ed_OnExit takes the mark
            // out of m_wpisane and recomputes ROG only if there was one.
            connect(e, &QLineEdit::editingFinished, this, [this, e] { WykonajAkcjeOkna([this, e] { Ed_OnExit(e); }); });
        }
}

void TFrmInpRbSTQV::UstawUkladOkresu()
{
    // The first page is not kept in a member, so it is found by its object name, which must stay
    // the same as the one given in UtworzUklad.
    m_uklady->setCurrentWidget(CzyOkresOd20140101() ? pNoweInfo : Panel7->findChild<QWidget*>(QStringLiteral("PierwszyUklad")));
    if (!Postac2008)
        return;
    LblRVEK->setText(Napis("Stan środków na rachunku budżetu jednostki samorządu terytorialnego\r\n     w tym:"));
    // The comparison is strict: a period ending on 2009-12-31 still cites art. 191, one ending on
    // 2010-06-30 cites art. 263.
    LblRN->setText(KoniecBiezacegoOkresu() > QDate(2009, 12, 31)
                       ? Napis("1. stan środków na rachunku wydatków niewygasających\r\n(art. 263 ust. 1 ustawy o finansach publicznych)")
                       : Napis("1. stan środków na rachunku wydatków niewygasających\r\n    (art.191 ust. 1a i 2 ustawy o finansach "
                               "publicznych)"));
    LblInformacja->setText(Napis("Informacja o środkach na rachunkach bankowych jednostek samorządu terytorialnego"));
    // The captions go together with their edits. The hidden edits stay bound, so an amount typed
    // in RVEK still brings the hidden ROG up to date.
    for (QWidget* w : std::initializer_list<QWidget*>{LblRQV, LblROG, LblRDW, Ed_RQV, Ed_ROG, Ed_RDW})
        w->setVisible(false);
}

void TFrmInpRbSTQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    // Qt also sends a show event when a minimised window is restored. Without this flag the combo
    // would then return to grosze while the edits were still bound to the rounded copy.
    if (m_pokazanoRaz)
        return;
    m_pokazanoRaz = true;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    // Each showing starts in grosze, the change handler not run.
    RoundCombo->setCurrentIndex(0);
    ActionPodpisUpdate();
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpRbST(bool ZKreatora, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("ST");
    otwarcie.TrybBufora = ZKreatora;
    otwarcie.IdBufora = IdBufora;
    // Set in WarunkiWstepne and read in UtworzFormularz. Both lambdas hold it by reference, so
    // they may run only while this function does.
    bool nowe = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [&nowe, ZKreatora](OtwarcieSprawozdania&) {
        // The report is kept for the half-year and the year only: nothing is made for another period.
        const QString okres = BiezacyMemMain() ? BiezacyMemMain()->FieldByName(QStringLiteral("OKRES")).AsString().trimmed()
                                               : QString();
        // With no current main record okres is empty and is refused like any other period.
        if (okres != QLatin1String("2") && okres != QLatin1String("4")) {
            PokazKomunikat(QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym."), 0x2 | 0x10,
                           QStringLiteral("BŁĄD"));
            return false;
        }
        // From the wizard the version is not looked up and nowe stays false, so the group sums are
        // not offered over a buffer copy.
        nowe = !ZKreatora && PodajNrWerSpr(QStringLiteral("ST"), 0) == -1;
        if (dtmSprawQV_RbST)
            dtmSprawQV_RbST->MemST->SetReadOnly(false);
        return true;
    };
    kroki.UtworzFormularz = [&nowe, ZKreatora](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        auto forma = std::make_unique<TFrmInpRbSTQV>();
        // Set before PrzygotujPrzyciski, because UstawPrzyciski hides the group sums button
        // according to it.
        forma->ZKreatora = ZKreatora;
        forma->TrybBufora = ZKreatora;
        // A new report of a group is offered its members' sums before the window shows, over the
        // buttons the window will show.
        if (nowe && dtmSprawQV_RbST && CzyGrupaJednostek(dtmSprawQV_RbST->BazaSlownikow())) {
            // Has to come first: BtnGrupSumClick asks its question only if BtnZakoncz is visible
            // and enabled, and otherwise calculates the sums without asking.
            forma->PrzygotujPrzyciski();
            forma->BtnGrupSumClick();
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
