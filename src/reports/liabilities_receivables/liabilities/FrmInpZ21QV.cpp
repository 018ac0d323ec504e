// The Rb-Z window of the 2008 layout: its pages built from the cell table, the period variants, the
// view of the current version and the opener. Sums and movement are in FrmInpZ21QVSumy.cpp, the
// lists in FrmInpZ21QVListy.cpp, saving, commands and printing in FrmInpZ21QVAkcje.cpp, the
// workbooks in FrmInpZ21QVEksport.cpp.

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"

#include "reports/liabilities_receivables/liabilities/EdycjeKomorek.h"
#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "reports/income_expenditure/ElementyOknaSprawozdania.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/PrzyciskiXlsx.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/MemMain.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set on the first show and cleared in the destructor. As a QPointer it also turns null by itself
// once the window is gone, so readers have to test it before use.
QPointer<TFrmInpZ21QV> frmInpZ21QV;

namespace {

// Shared by the edits, which are fixed at this width, and by the heads, which take it as their
// least width, so heads and amounts line up in a column.
constexpr int kSzerokoscKwoty = 104;

// Gives an empty string when the main table is absent, closed or without rows. The value is
// trimmed because the callers compare it exactly with "4", and a padded field would fail that
// test.
QString OkresBiezacy()
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    return m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
}

// Without a positive width the layout decides how wide the text gets; with one, the text wraps
// inside that width and grows downwards.
QLabel* Opis(const QString& tekst, QWidget* rodzic, int szerokosc = -1)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setWordWrap(true);
    if (szerokosc > 0)
        l->setFixedWidth(szerokosc);
    return l;
}

// A column's head on the amount pages: its number over its caption.
QLabel* NaglowekKolumny(int numer, const QString& tekst, QWidget* rodzic)
{
    auto* l = Opis(QStringLiteral("[%1]\n%2").arg(numer).arg(tekst), rodzic, kSzerokoscKwoty);
    // As wide as the amounts under it, which take what the largest amount needs.
    l->setMaximumWidth(QWIDGETSIZE_MAX);
    // Opis has fixed the width at 104, and lifting the maximum leaves 104 as the minimum only. The
    // Ignored policy then keeps a long caption from asking for more room than that, while still
    // letting the head stretch with its column.
    l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
    l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    return l;
}

QPushButton* Przycisk(const QString& tekst, const char* nazwa, QWidget* rodzic)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QLatin1String(nazwa));
    return b;
}

} // namespace

// The order matters: the title is looked up by TypSpr, and the navigation table looks up edits
// that UtworzStrony has to create first. No data is bound here; that waits for PodlaczModulDanych,
// and the first show completes the setup.
TFrmInpZ21QV::TFrmInpZ21QV(QWidget* parent) : TFrmInpQV(parent)
{
    setObjectName(QStringLiteral("FrmInpZ21QV"));
    TypSpr = QStringLiteral("Z");
    ZapiszPrzyZamknieciu = true;
    UkladMetrykiArkusza = UkladMetryki::DwieKomorki;
    DoNumeracjiKZ = DoNumeracjiPW = DoNumeracjiKP = DoNumeracjiZB = true;
    Od2005 = CzyRokOd2005();
    setWindowTitle(PodajNazweSprawozdania(TypSpr, false));
    UtworzStrony();
    ZbudujTabeleNawigacji();
    resize(1100, 680);
}

TFrmInpZ21QV::~TFrmInpZ21QV()
{
    silenceChildren();
    // The edits outlive this part of the window: their events must not reach it any more.
    for (int panel = 1; panel <= 6; ++panel)
        for (ui::FieldLineEdit* e : std::as_const(m_edycje[panel]))
            e->removeEventFilter(this);
    OdlaczObslugeList();
    // Another window may have put itself here on its own first show, so only the window that is
    // still registered clears the pointer. Doing it here also hides the window from others before
    // its base parts are taken down.
    if (frmInpZ21QV == this)
        frmInpZ21QV = nullptr;
}

// Null both without a module and with a module of another type, so each use of the Rb-Z tables has
// to test the result first.
TdtmSprawQV_ZN* TFrmInpZ21QV::ModulZN() const
{
    return qobject_cast<TdtmSprawQV_ZN*>(Modul);
}

// Panels count from 1 to 6. A number outside that range or a field the panel does not have gives
// null, which ZbudujTabeleNawigacji passes on and ListaNawigacji turns into place -1.
ui::FieldLineEdit* TFrmInpZ21QV::Edycja(int panel, const QString& pole) const
{
    if (panel < 1 || panel > 6)
        return nullptr;
    return m_edycje[panel].value(pole, nullptr);
}

// Serves the pages A and B only: a page other than StronaA is looked up in panel B.
ui::FieldLineEdit* TFrmInpZ21QV::EdycjaKomorki(int strona, int wiersz, int kolumna) const
{
    return Edycja(strona == rbz::StronaA ? rbz::PanelA : rbz::PanelB, rbz::NazwaPola(strona, wiersz, kolumna));
}

// True only with the right to modify and a current version whose DATAZAK still counts as open. The
// tests run from left to right, so the field is read only once the version table is known to
// exist, to be active and to have a row.
bool TFrmInpZ21QV::CzyEdytowalny() const
{
    return MozeModyfikowac && Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
           CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
}

// ---- layout ------------------------------------------------------------------------------------

ui::FieldLineEdit* TFrmInpZ21QV::UtworzEdycje(QWidget* rodzic, int panel, const komorki::Komorka& komorka)
{
    ui::FieldLineEdit* e = komorki::UtworzEdycje(rodzic, komorka, kSzerokoscKwoty);
    // The window watches the events of each edit it registers. The destructor walks the same
    // m_edycje lists to take the filter off again, so an edit made outside this method would be
    // missed there.
    e->installEventFilter(this);
    // This entry is what makes the edit reachable: binding, enabling, navigation and Edycja all go
    // through it. The field must be unique within its panel, as a second insert under the same
    // name replaces the first edit.
    m_edycje[panel].insert(komorka.pole, e);
    return e;
}

// Each page is built by its own method and returned as a widget. Later code finds a page by that
// widget through indexOf and not by a number, so the order of the tabs can change without touching
// the period variants.
void TFrmInpZ21QV::UtworzStrony()
{
    PCtrl = new QTabWidget(PanelDanych);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    PCtrl->addTab(UtworzStroneA(), QStringLiteral("&A. Zobow. wg tytułów dłużnych"));
    PCtrl->addTab(UtworzStroneB(), QStringLiteral("&B. Poręczenia i gwaranc."));
    PCtrl->addTab(UtworzStroneC(), QStringLiteral("C. Kredyty i pożyczki"));
    PCtrl->addTab(UtworzStroneD(), QStringLiteral("&D. Zobow. z umów na lata nast.."));
    PCtrl->addTab(UtworzStroneE(), QStringLiteral("E. Zobow. z ods jed. z osob.prawną"));
    PCtrl->addTab(UtworzStroneF(), QStringLiteral("F. Lista jednostek sporządzających sprawozdania"));
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(PCtrl, 1);
    uklad->addWidget(UtworzPrzyciskiStrony());
    // Connected after the pages are added, because a tab widget reports a change of page as soon
    // as it gets its first tab. PCtrlChange would otherwise run while the window is still being
    // built; the first show calls it explicitly instead.
    connect(PCtrl, &QTabWidget::currentChanged, this, [this](int strona) { WykonajAkcjeOkna([this, strona] { PCtrlChange(strona); }); });
}

// The page is a grid inside a scroll area. Column 0 is taken by Panel16, a nested grid with the
// row captions, and the heads and edits fill the columns from 1 on. As the two grids are laid out
// separately, they stay level only through equal heights and spacing.
QWidget* TFrmInpZ21QV::UtworzStroneA()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    ScrollBox1 = new QScrollArea(TabSheet1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    PanelA = new QWidget;
    PanelA->setObjectName(QStringLiteral("PanelA"));
    auto* siatka = new QGridLayout(PanelA);
    siatka->setHorizontalSpacing(2);
    siatka->setVerticalSpacing(2);

    // The captions form their own column, which the switch shows or hides.
    Panel16 = new QWidget(PanelA);
    Panel16->setObjectName(QStringLiteral("Panel16"));
    auto* opisy = new QGridLayout(Panel16);
    opisy->setContentsMargins(0, 0, 0, 0);
    opisy->setVerticalSpacing(2);
    // The captions keep to the rows of the edits: the same heights and spacing in both grids.
    const int wysokoscNaglowka = 66, wysokoscWiersza = 26;
    const QStringList naglowki = rbz::NaglowkiKolumn(rbz::StronaA);
    QLabel* pierwszy = NaglowekKolumny(1, naglowki.first(), Panel16);
    pierwszy->setFixedSize(230, wysokoscNaglowka);
    opisy->addWidget(pierwszy, 0, 0);
    for (int w = 1; w <= rbz::WierszeStrony(rbz::StronaA); ++w) {
        const QString kod = rbz::KodWiersza(rbz::StronaA, w);
        // A code longer than two characters gets a dot after the second: "E11" is shown as "E1.1",
        // while a code of two characters stays as it is. The field names keep the code without the
        // dot.
        auto* l = Opis(QStringLiteral("%1 %2").arg(kod.size() > 2 ? kod.left(2) + u'.' + kod.mid(2) : kod, rbz::OpisWiersza(rbz::StronaA, w)),
                       Panel16, 230);
        l->setFixedHeight(wysokoscWiersza);
        opisy->addWidget(l, w, 0);
    }
    // Spans the head row and all the amount rows. Aligning to the top keeps the panel at its
    // natural height; if it were stretched, the captions would drift away from their edits.
    siatka->addWidget(Panel16, 0, 0, rbz::WierszeStrony(rbz::StronaA) + 1, 1, Qt::AlignTop);
    for (int k = 2; k <= rbz::KolumnyStrony(rbz::StronaA); ++k) {
        QLabel* l = NaglowekKolumny(k, naglowki.value(k - 1), PanelA);
        l->setFixedHeight(wysokoscNaglowka);
        // Head number k goes to column k - 1, since head 1 stands over the captions in column 0.
        // Head 2 is thus in column 1, above the cells whose kolumna is 0.
        siatka->addWidget(l, 0, k - 1);
    }
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelA)) {
        ui::FieldLineEdit* e = UtworzEdycje(PanelA, rbz::PanelA, k);
        e->setFixedHeight(wysokoscWiersza);
        // Rows and columns of cells count from 0, while row 0 of the grid has the heads and column
        // 0 the captions, so the cell (0, 0) lands at (1, 1).
        siatka->addWidget(e, k.wiersz + 1, k.kolumna + 1);
    }
    // The row and the column just past the last used ones take the spare room, so the amounts stay
    // together in the upper left corner.
    siatka->setRowStretch(rbz::WierszeStrony(rbz::StronaA) + 1, 1);
    siatka->setColumnStretch(rbz::KolumnyStrony(rbz::StronaA), 1);
    ScrollBox1->setWidget(PanelA);

    RxSwitch1 = new QToolButton(TabSheet1);
    RxSwitch1->setObjectName(QStringLiteral("RxSwitch1"));
    RxSwitch1->setCheckable(true);
    RxSwitch1->setChecked(true);
    RxSwitch1->setText(QStringLiteral("Opisy wierszy"));
    RxSwitch1->setToolTip(QStringLiteral("Pokaż lub ukryj opisy wierszy"));
    // Only Panel16 is hidden. The edits are children of PanelA, so their places in the navigation
    // table do not change with the switch.
    connect(RxSwitch1, &QToolButton::toggled, this, [this](bool wl) { Panel16->setVisible(wl); });
    auto* uklad = new QVBoxLayout(TabSheet1);
    uklad->setContentsMargins(2, 2, 2, 2);
    uklad->addWidget(RxSwitch1, 0, Qt::AlignLeft);
    uklad->addWidget(ScrollBox1, 1);
    return TabSheet1;
}

// Unlike page A there is no inner panel: captions, heads and edits are direct children of the
// page, and the places in the navigation table are counted among all of them.
QWidget* TFrmInpZ21QV::UtworzStroneB()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    auto* siatka = new QGridLayout(TabSheet2);
    siatka->setHorizontalSpacing(2);
    const QStringList naglowki = rbz::NaglowkiKolumn(rbz::StronaB);
    siatka->addWidget(NaglowekKolumny(1, naglowki.first(), TabSheet2), 0, 0);
    for (int k = 2; k <= rbz::KolumnyStrony(rbz::StronaB); ++k)
        siatka->addWidget(NaglowekKolumny(k, naglowki.value(k - 1), TabSheet2), 0, k - 1);
    for (int w = 1; w <= rbz::WierszeStrony(rbz::StronaB); ++w)
        siatka->addWidget(Opis(QStringLiteral("F%1. %2").arg(w).arg(rbz::OpisWiersza(rbz::StronaB, w)), TabSheet2, 320), w, 0);
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelB))
        siatka->addWidget(UtworzEdycje(TabSheet2, rbz::PanelB, k), k.wiersz + 1, k.kolumna + 1, Qt::AlignTop);
    siatka->setRowStretch(rbz::WierszeStrony(rbz::StronaB) + 1, 1);
    siatka->setColumnStretch(rbz::KolumnyStrony(rbz::StronaB), 1);
    return TabSheet2;
}

QWidget* TFrmInpZ21QV::UtworzStroneC()
{
    tsCzesc4KP = new QWidget;
    tsCzesc4KP->setObjectName(QStringLiteral("tsCzesc4KP"));
    labelPoz = Opis(QStringLiteral("C1. Kredyty i pożyczki oraz wyemitowane papiery wartościowe na realizację programów, projektów lub "
                                   "zadań finansowanych z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2"),
                    tsCzesc4KP);
    labelPoz->setObjectName(QStringLiteral("labelPoz"));

    panCzescKP = new QWidget(tsCzesc4KP);
    panCzescKP->setObjectName(QStringLiteral("panCzescKP"));
    auto* c = new QGridLayout(panCzescKP);
    const QStringList naglowki = rbz::NaglowkiKolumnC();
    // Starts at 1, so the heading of the caption column is not shown. The head at index 1 carries
    // the number 2 and stands in column 1, over the first column of amounts.
    for (int k = 1; k < naglowki.size(); ++k)
        c->addWidget(NaglowekKolumny(k + 1, naglowki[k], panCzescKP), 0, k);
    const QStringList opisy = rbz::OpisyWierszyC();
    for (int w = 0; w < opisy.size(); ++w) {
        QLabel* l = Opis(opisy[w], panCzescKP, 300);
        c->addWidget(l, w + 1, 0);
        // The third row disappears from 2010 on. Its caption is collected here and its edits in
        // the loop below, so that ZastosujWariantyOkresu can hide the whole row in one pass.
        if (w == 2)
            m_wierszUE << l;
    }
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelC)) {
        ui::FieldLineEdit* e = UtworzEdycje(panCzescKP, rbz::PanelC, k);
        c->addWidget(e, k.wiersz + 1, k.kolumna + 1);
        if (k.wiersz == 2)
            m_wierszUE << e;
        // From 2006-06-01 the co-financing row has no state-budget cells: an "X" stands there.
        if (k.pole == QLatin1String("KPB1") || k.pole == QLatin1String("KPB1D")) {
            // The label goes into the same grid cell as its edit, so it can stand in for the edit
            // without moving the neighbouring columns. It is created hidden, and
            // ZastosujWariantyOkresu decides when it shows.
            QLabel* x = komorki::UtworzKrzyzyk(panCzescKP, k.pole, kSzerokoscKwoty);
            c->addWidget(x, k.wiersz + 1, k.kolumna + 1);
            m_krzyzyki << x;
        }
    }

    labelPU = Opis(QStringLiteral("C2. Dodatkowe dane uzupełniające"), tsCzesc4KP);
    labelPU->setObjectName(QStringLiteral("labelPU"));
    pnlPozyczkiUzu = new QWidget(tsCzesc4KP);
    pnlPozyczkiUzu->setObjectName(QStringLiteral("pnlPozyczkiUzu"));
    auto* c2 = new QGridLayout(pnlPozyczkiUzu);
    c2->addWidget(NaglowekKolumny(1, QStringLiteral("Plan"), pnlPozyczkiUzu), 0, 1);
    c2->addWidget(NaglowekKolumny(2, QStringLiteral("Wykonanie"), pnlPozyczkiUzu), 0, 2);
    const QList<rbz::WierszC2> wiersze = rbz::WierszeC2();
    for (int w = 0; w < wiersze.size(); ++w)
        c2->addWidget(Opis(wiersze[w].opis, pnlPozyczkiUzu, 420), w + 1, 0);
    // These edits form a panel of their own for navigation, yet PodlaczModulDanych binds them to
    // the same data source as those of panel C.
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelC2))
        c2->addWidget(UtworzEdycje(pnlPozyczkiUzu, rbz::PanelC2, k), k.wiersz + 1, k.kolumna + 1);

    auto* uklad = new QVBoxLayout(tsCzesc4KP);
    uklad->addWidget(labelPoz);
    uklad->addWidget(panCzescKP, 0, Qt::AlignLeft);
    uklad->addWidget(labelPU);
    uklad->addWidget(pnlPozyczkiUzu, 0, Qt::AlignLeft);
    uklad->addStretch(1);
    return tsCzesc4KP;
}

// The page holds two alternatives, the grid of single obligations and the panel of sums. Both are
// built regardless of the period, and ZastosujWariantyOkresu shows one and hides the other.
QWidget* TFrmInpZ21QV::UtworzStroneD()
{
    tsCzesc5ZB = new QWidget;
    tsCzesc5ZB->setObjectName(QStringLiteral("tsCzesc5ZB"));

    pnlZobowSz = new QWidget(tsCzesc5ZB);
    pnlZobowSz->setObjectName(QStringLiteral("pnlZobowSz"));
    auto* naglowek = new QHBoxLayout;
    naglowek->addSpacing(40);
    naglowek->addWidget(Opis(QStringLiteral("Zadania bieżące: wartość nominalna, data zaciągnięcia zobowiązania (podpisania umowy), "
                                            "data rozpoczęcia spłaty, data zakończenia spłaty"),
                             pnlZobowSz),
                        1);
    naglowek->addWidget(Opis(QStringLiteral("Zadania inwestycyjne: wartość nominalna, data zaciągnięcia zobowiązania (podpisania "
                                            "umowy), data rozpoczęcia spłaty, data zakończenia spłaty"),
                             pnlZobowSz),
                        1);
    GridZB = new ui::DataGrid(pnlZobowSz);
    GridZB->setObjectName(QStringLiteral("GridZB"));
    const QString podpis = QStringLiteral("Data zaciągnięcia zob. (podpis. umowy)");
    GridZB->setColumns({ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("Lp"), 40, true),
                        ui::GridColumn::of(QStringLiteral("ZBAN"), QStringLiteral("Wartość nominalna"), 110),
                        ui::GridColumn::of(QStringLiteral("ZBAP"), podpis, 110),
                        ui::GridColumn::of(QStringLiteral("ZBAS"), QStringLiteral("Data rozpoczęcia spłaty"), 110),
                        ui::GridColumn::of(QStringLiteral("ZBAZ"), QStringLiteral("Data zakończenia spłaty"), 110),
                        ui::GridColumn::of(QStringLiteral("ZBBN"), QStringLiteral("Wartość nominalna"), 110),
                        ui::GridColumn::of(QStringLiteral("ZBBP"), podpis, 110),
                        ui::GridColumn::of(QStringLiteral("ZBBS"), QStringLiteral("Data rozpoczęcia spłaty"), 110),
                        ui::GridColumn::of(QStringLiteral("ZBBZ"), QStringLiteral("Data zakończenia spłaty"), 110)});
    // The key is passed by reference, so the handler can change it for the grid.
    GridZB->OnKeyDown = [this](ui::DataGrid&, int& key, Qt::KeyboardModifiers shift) { GridZBKeyDown(key, shift); };
    GridZB->OnKeyPress = [](ui::DataGrid& g, QChar& ch) { FiltrujKlawiszGrida(&g, ch, true); };
    // The ordinal is the form's: grey, never typed.
    GridZB->OnGetCellParams = [](ui::DataGrid&, db::Field* pole, int, ui::CellParams& p, bool) {
        if (pole && pole->FieldName() == QLatin1String("LP"))
            p.background = QColor(Qt::lightGray);
    };
    auto* z = new QVBoxLayout(pnlZobowSz);
    z->setContentsMargins(0, 0, 0, 0);
    z->addLayout(naglowek);
    z->addWidget(GridZB, 1);

    pnlZobsuma = new QWidget(tsCzesc5ZB);
    pnlZobsuma->setObjectName(QStringLiteral("pnlZobsuma"));
    auto* d = new QGridLayout(pnlZobsuma);
    d->addWidget(NaglowekKolumny(1, QStringLiteral("Wyszczególnienie"), pnlZobsuma), 0, 0);
    d->addWidget(NaglowekKolumny(2, QStringLiteral("kwota zobowiązania ogółem "), pnlZobsuma), 0, 1);
    const QList<rbz::WierszKwot> wiersze = rbz::WierszeD();
    for (int w = 0; w < wiersze.size(); ++w)
        d->addWidget(Opis(wiersze[w].opis, pnlZobsuma, 420), w + 1, 0);
    // There is a single column of amounts, so each cell goes to column 1 and only its row counts:
    // wiersz 0 stands in row 1, under the head.
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelD))
        d->addWidget(UtworzEdycje(pnlZobsuma, rbz::PanelD, k), k.wiersz + 1, 1);
    d->setRowStretch(int(wiersze.size()) + 1, 1);
    d->setColumnStretch(2, 1);

    auto* uklad = new QVBoxLayout(tsCzesc5ZB);
    uklad->addWidget(pnlZobowSz, 1);
    uklad->addWidget(pnlZobsuma, 1);
    return tsCzesc5ZB;
}

// This part has one row of amounts. The edits all go to row 1 of the grid and differ only by
// column, again shifted by one for the caption.
QWidget* TFrmInpZ21QV::UtworzStroneE()
{
    tsCzescE = new QWidget;
    tsCzescE->setObjectName(QStringLiteral("tsCzescE"));
    PanCzescE = new QWidget(tsCzescE);
    PanCzescE->setObjectName(QStringLiteral("PanCzescE"));
    auto* e = new QGridLayout(PanCzescE);
    const QStringList naglowki = rbz::NaglowkiKolumnE();
    for (int k = 1; k < naglowki.size(); ++k)
        e->addWidget(NaglowekKolumny(k + 1, naglowki[k], PanCzescE), 0, k);
    const rbz::WierszKwot wiersz = rbz::WierszE();
    e->addWidget(Opis(wiersz.opis, PanCzescE, 200), 1, 0);
    for (const rbz::KomorkaPanelu& k : rbz::KomorkiPanelu(rbz::PanelE))
        e->addWidget(UtworzEdycje(PanCzescE, rbz::PanelE, k), 1, k.kolumna + 1);
    auto* uklad = new QVBoxLayout(tsCzescE);
    uklad->addWidget(PanCzescE, 0, Qt::AlignLeft);
    uklad->addStretch(1);
    return tsCzescE;
}

QWidget* TFrmInpZ21QV::UtworzStroneF()
{
    tsCzescF = new QWidget;
    tsCzescF->setObjectName(QStringLiteral("tsCzescF"));
    ExRxDBGrid1 = new ui::DataGrid(tsCzescF);
    ExRxDBGrid1->setObjectName(QStringLiteral("ExRxDBGrid1"));
    // The columns name fields of the unit list, but the grid stays empty until PodlaczModulDanych
    // gives it SrcZ2Jednostki.
    ExRxDBGrid1->setColumns({ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("Lp"), 60),
                             ui::GridColumn::of(QStringLiteral("NUMER"), QStringLiteral("ID"), 60),
                             ui::GridColumn::of(QStringLiteral("PARENT"), QStringLiteral("PARENT"), 70),
                             ui::GridColumn::of(QStringLiteral("QVREGON"), QStringLiteral("Regon"), 100),
                             ui::GridColumn::of(QStringLiteral("QVREGON_2"), QStringLiteral("Regon2"), 70),
                             ui::GridColumn::of(QStringLiteral("ID_JEDNOSTKI"), QStringLiteral("Id jednostki"), 90),
                             ui::GridColumn::of(QStringLiteral("URZAD"), QStringLiteral("Nazwa jednostki"), 400)});
    Button1 = Przycisk(QStringLiteral("Przenumeruj"), "Button1", tsCzescF);
    btnPrzepiszListeZ = Przycisk(QStringLiteral("Przepisz listę z poprzedniego roku"), "btnPrzepiszListeZ", tsCzescF);
    connect(Button1, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Button1Click(); }); });
    connect(btnPrzepiszListeZ, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnPrzepiszListeZClick(); }); });
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(Button1);
    przyciski->addWidget(btnPrzepiszListeZ);
    przyciski->addStretch(1);
    auto* uklad = new QVBoxLayout(tsCzescF);
    uklad->addWidget(ExRxDBGrid1, 1);
    uklad->addLayout(przyciski);
    return tsCzescF;
}

// The row under the pages: the sum switch and button, the e-signed print and the workbook button.
QWidget* TFrmInpZ21QV::UtworzPrzyciskiStrony()
{
    auto* pasek = new QWidget(PanelDanych);
    RxSwAutoSum = new QToolButton(pasek);
    RxSwAutoSum->setObjectName(QStringLiteral("RxSwAutoSum"));
    RxSwAutoSum->setCheckable(true);
    // Checked before the toggled signal is connected further down, so switching it on here does
    // not start the summing while there is no data yet.
    RxSwAutoSum->setChecked(true);
    RxSwAutoSum->setText(QStringLiteral("Sumy automatyczne"));
    ButtonSum = new QToolButton(pasek);
    ButtonSum->setObjectName(QStringLiteral("ButtonSum"));
    ButtonSum->setText(QStringLiteral("Σ"));
    BtnViewEPodpis = Przycisk(QStringLiteral("E-Podpis"), "BtnViewEPodpis", pasek);
    BtnViewEPodpis->setToolTip(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    XlsxMenu = UtworzMenuXlsx(this, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    // The menu has to exist before the button that opens it. A click on the button itself does the
    // same as the first menu entry, the export of this report.
    btnXlsx = UtworzPrzyciskXlsx(pasek, XlsxMenu, [this] { Eksportdoxlsx1Click(); });

    connect(RxSwAutoSum, &QToolButton::toggled, this, [this](bool wl) {
        WykonajAkcjeOkna([this, wl] { wl ? RxSwAutoSumOn() : RxSwAutoSumOff(); });
    });
    connect(ButtonSum, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonSumClick(); }); });
    connect(BtnViewEPodpis, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { DrukPodgladTrybu(1); }); });

    auto* uklad = new QHBoxLayout(pasek);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(RxSwAutoSum);
    uklad->addWidget(ButtonSum);
    uklad->addStretch(1);
    uklad->addWidget(BtnViewEPodpis);
    uklad->addWidget(btnXlsx);
    return pasek;
}

// Row 0: the step of each panel; row k: the highest tab order, then for each tab order the place of
// its edit among the children of the panel's parent, as the movement routine reads them.
void TFrmInpZ21QV::ZbudujTabeleNawigacji()
{
    // Seven rows for six panels: panels count from 1, so a panel number can index the table
    // directly and row 0 is free for the steps. Element 0 of row 0 belongs to no panel and stays
    // at -1.
    TabelaNawigacji = QVector<QVector<int>>(7);
    TabelaNawigacji[0] = QVector<int>(7, -1);
    for (int panel = 1; panel <= 6; ++panel) {
        TabelaNawigacji[0][panel] = rbz::KrokPanelu(panel);
        const QList<rbz::KomorkaPanelu> komorkiPanelu = rbz::KomorkiPanelu(panel);
        QList<QWidget*> edycje(komorkiPanelu.size(), nullptr);
        // The tab order is used as the index, so the orders of a panel must run from 0 to size - 1
        // without a gap or a repeat. The list starts filled with nulls, and a field without an
        // edit keeps its null.
        for (const rbz::KomorkaPanelu& k : komorkiPanelu)
            edycje[k.kolejnosc] = Edycja(panel, k.pole);
        // Places are counted among all the widgets of the edit's parent, labels included. On page
        // A, Panel16 and the KolumnyStrony - 1 heads are made before the edits, so the first edit
        // created has the place KolumnyStrony. A widget later inserted or removed ahead of the
        // edits would make the table stale.
        TabelaNawigacji[panel] = komorki::ListaNawigacji(rbz::OstatniaKolejnoscPanelu(panel, false), edycje);
    }
}

// ---- showing and the period variants -----------------------------------------------------------

void TFrmInpZ21QV::ZastosujWariantyOkresu()
{
    // The pages C and D exist in any case and only their tabs are hidden, so their edits stay
    // registered and can be bound and enabled like the others.
    const int stronaC = PCtrl->indexOf(tsCzesc4KP), stronaD = PCtrl->indexOf(tsCzesc5ZB);
    PCtrl->setTabVisible(stronaC, Od2005);
    PCtrl->setTabVisible(stronaD, Od2005);

    const bool bezBudzetuWspolfinansowania = CzyOkresOd20060601();
    for (const char* pole : {"KPB1", "KPB1D"})
        Edycja(rbz::PanelC, QLatin1String(pole))->setHidden(bezBudzetuWspolfinansowania);
    for (QLabel* x : m_krzyzyki)
        x->setVisible(bezBudzetuWspolfinansowania);

    const bool od2010 = CzyOkresOd20100101();
    for (QWidget* w : m_wierszUE)
        w->setHidden(od2010);
    // Only the last order of the list changes, so the movement stops short of the cells hidden
    // from 2010. The places after it remain valid, because a hidden edit is still a child of its
    // panel.
    TabelaNawigacji[rbz::PanelC][0] = rbz::OstatniaKolejnoscPanelu(rbz::PanelC, od2010);
    PCtrl->setTabVisible(PCtrl->indexOf(tsCzescE), od2010);

    const bool od2013 = CzyOkresOd20131001();
    // The list of units needs both conditions: a period from October 2013 on and the period code
    // "4". In other periods the tab stays hidden.
    PCtrl->setTabVisible(PCtrl->indexOf(tsCzescF), od2013 && OkresBiezacy() == QLatin1String("4"));
    pnlZobsuma->setVisible(od2013);
    pnlZobowSz->setVisible(!od2013);
    labelPoz->setVisible(od2013);
    labelPU->setVisible(od2013);
    pnlPozyczkiUzu->setVisible(od2013);
}

void TFrmInpZ21QV::PodlaczModulDanych()
{
    // The base class attaches the module first. The period variants are applied before the module
    // is tested, so the layout follows the period even if the module is not the one this window
    // works with.
    TFrmInpQV::PodlaczModulDanych();
    ZastosujWariantyOkresu();
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    for (int panel = 1; panel <= 6; ++panel) {
        // Panels A and B read the main table; the later panels, C2, D and E among them, share the
        // second source. The test relies on the panel numbers being in that order.
        db::DataSource* zrodlo = panel <= rbz::PanelB ? m->SrcZ2 : m->SrcZ2KP;
        for (ui::FieldLineEdit* e : std::as_const(m_edycje[panel]))
            e->bind(zrodlo, e->property("pole").toString());
    }
    EdDataS->bind(m->SrcSpraw, QStringLiteral("DAT_SKW"));
    GridZB->setDataSource(m->SrcZ2ZB);
    ExRxDBGrid1->setDataSource(m->SrcZ2Jednostki);
    PodlaczObslugeList();

    // Created once: a repeated attachment binds the edits again but keeps this small dictionary
    // with its three rows. The window owns it as its parent.
    if (!RxMemoryDataPI) {
        RxMemoryDataPI = new db::MemTable(this);
        RxMemoryDataPI->SetName(QStringLiteral("RxMemoryDataPI"));
        RxMemoryDataPI->AddField(QStringLiteral("skrot"), db::FieldType::String, 1);
        RxMemoryDataPI->AddField(QStringLiteral("nazwa"), db::FieldType::String, 40);
        // The fields have to be defined before the table is created, and the table has to exist
        // before the rows are appended.
        RxMemoryDataPI->CreateTable();
        const std::pair<const char*, const char*> rodzaje[] = {
            {"s", "o stałej stopie procentowej"}, {"z", "o zmiennej stopie procentowej"}, {"i", "indeksowane"}};
        for (const auto& [skrot, nazwa] : rodzaje) {
            RxMemoryDataPI->Append();
            RxMemoryDataPI->FieldByName(QStringLiteral("skrot")).SetAsString(QString::fromUtf8(skrot));
            // The names contain Polish letters in plain UTF-8 literals, so they are decoded as
            // UTF-8 explicitly.
            RxMemoryDataPI->FieldByName(QStringLiteral("nazwa")).SetAsString(QString::fromUtf8(nazwa));
            RxMemoryDataPI->Post();
        }
    }
}

void TFrmInpZ21QV::showEvent(QShowEvent* event)
{
    // A window gets a show event each time it appears again. The flag limits the setup below to
    // the first one, so hiding and showing does not ask about the group or reset the page a second
    // time.
    const bool pierwsze = !m_pokazany;
    m_pokazany = true;
    TFrmInpQV::showEvent(event);
    if (!pierwsze)
        return;
    frmInpZ21QV = this;
    WykonajAkcjeOkna([this] {
        // The rights are read now: an open non-annual version keeps no unit list.
        if (ModulZN() && CzyEdytowalny() && OkresBiezacy() != QLatin1String("4"))
            ModulZN()->MemZ2Jednostki->EmptyTable();
        PrzygotujCzescKP();
        PCtrl->setCurrentWidget(TabSheet1);
        // Called directly, because setting a page that is already current sends no signal and its
        // preparation would be skipped.
        PCtrlChange(PCtrl->currentIndex());
        // Raised only after the first page has been prepared, but before the question about the
        // group, whose answer may already recalculate the amounts.
        ZdarzeniaAktywne = true;
        UstawFokus();
        PytanieOGrupe();
        const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
        btnXlsx->setVisible(konfiguracja && konfiguracja->EksportXlsx);
        // Setting a switch that is already on sends no toggled signal, so the state of the sum
        // cells is refreshed by its own call on the next line.
        RxSwAutoSum->setChecked(true);
        UstawStanSum();
    });
}

// Asked only for a group report that can be edited and was not opened from the buffer. Any answer
// but yes leaves the stored amounts as they are.
void TFrmInpZ21QV::PytanieOGrupe()
{
    if (!Grupa || TrybBufora || !CzyMoznaEdytowac())
        return;
    if (PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        WstawSumyZGrupy(false);
}

// Acts only on page A and only if its starting cell accepts typing; in a closed version the cell
// is disabled and the focus is not moved.
void TFrmInpZ21QV::UstawFokus()
{
    if (PCtrl->currentWidget() != TabSheet1)
        return;
    ui::FieldLineEdit* e = Edycja(rbz::PanelA, QStringLiteral("E11KR"));
    if (e && e->isEnabled() && !e->isReadOnly())
        e->setFocus(Qt::OtherFocusReason);
}

// SetInpProp: the formats, the editability of every edit and grid, the buttons and the sum cells.
void TFrmInpZ21QV::OdswiezWidok()
{
    TFrmInpQV::OdswiezWidok();
    oknosprawozdania::UstawEPodpis(nullptr, BtnViewEPodpis);
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    for (db::MemTable* t : {m->MemZ2, m->MemZ2PW, m->MemZ2KZ})
        UstawFormatyPol(t, true, 0, true);
    // The same switch that shows the pages C and D: before 2005 their tables are left without
    // formats.
    if (Od2005) {
        UstawFormatyPol(m->MemZ2KP, true, 0, true);
        UstawFormatyPol(m->MemZ2ZB, true, 0, true);
    }
    // Comes after the loop above, which formats the whole MemZ2KZ table, so that this field's own
    // two-decimal format stays in force. Clearing OnValidate also takes the field out of any check
    // made on typing. A table without the field is passed over.
    if (db::Field* kzo = m->MemZ2KZ->FindField(QStringLiteral("KZO"))) {
        kzo->SetDisplayFormat(QStringLiteral("0.00"));
        kzo->SetEditFormat(QString());
        kzo->OnValidate = nullptr;
    }
    const bool edytowalny = CzyEdytowalny();
    // The amount checks follow the editability, so a version that is only viewed does not run
    // them.
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = edytowalny;
    UstawEdytowalnosc(edytowalny);
    // Has to stay last. UstawEdytowalnosc treats all the edits alike and resets their palettes, so
    // any state given to the sum cells before it would be lost.
    UstawStanSum();
}

void TFrmInpZ21QV::UstawEdytowalnosc(bool edytowalny)
{
    EdDataS->setEnabled(edytowalny);
    for (int panel = 1; panel <= 6; ++panel)
        for (ui::FieldLineEdit* e : std::as_const(m_edycje[panel])) {
            e->setEnabled(edytowalny);
            // An empty palette drops the colours set on the edit earlier, and it takes those of
            // its parent again.
            e->setPalette(QPalette());
        }
    const ui::GridOptions wspolne = ui::GridOptions(ui::GridOption::Titles) | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                    ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
    // Both grids share the common options and differ in one: an open version adds editing, a
    // closed one keeps the selected row visible even without focus.
    for (ui::DataGrid* g : {GridZB, ExRxDBGrid1})
        g->setOptions(edytowalny ? wspolne | ui::GridOption::Editing : wspolne | ui::GridOption::AlwaysShowSelection);
}
