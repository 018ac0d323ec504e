// The Rb-N and Rb-ZN entry windows: their layout, the column headings, binding, the view of an
// editable or read-only report, and the openers. The keys and the cursor are in
// FrmInpN21QVSiatki.cpp, the buttons, printing and the workbooks in FrmInpN21QVAkcje.cpp.

#include "reports/liabilities_receivables/receivables/FrmInpN21QV.h"

#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/PrzyciskiXlsx.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/PrzyciskEPodpisu.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/users/Uprawnienia.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridAmounts.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// UtworzNaglowki and UstawKolumny both take the position column's width from here. The headings
// are separate labels over the grid, so different values would shift every heading against its
// column.
constexpr int kSzerokoscPozycji = 56;
// The least width of an amount column, and the width UstawKolumny starts it with.
constexpr int kSzerokoscKwotyN21 = 80;

// An amount column as wide as the grid makes it, for the headings drawn over the grid.
int SzerokoscKwoty(const QWidget* okno)
{
    // The widest amount text plus a margin on both sides, but not under 80. With a measured text
    // of 90 and a margin of 4 the column is 98; with a text of 60 it stays at 80.
    return std::max(kSzerokoscKwotyN21, ui::amountTextWidth(okno->fontMetrics(), nullptr) + 2 * ui::DataGrid::CellTextMargin);
}
// Used for the grid's row height and again in UstawWysokosci for the height of the whole grid. The
// two must agree, as the grid has no scroll bar of its own to reach a row that is cut off.
constexpr int kWysokoscWiersza = 18;
const QColor kZolty(255, 255, 128);

// The place in this list is the column index. kTytulyA, the 17 headings of UtworzNaglowki and the
// read-only indexes in UstawKolumny all rely on this order, so a field added or moved here must be
// moved there too.
const QStringList kPolaA{"JESTU", "K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
// The eight-column layout of part B in Rb-N. It runs parallel to kTytulyB in the same way as the
// sector list does to its titles.
const QStringList kPolaB{"JESTU", "K_0", "F", "R", "P", "S", "U", "Z"};
// Short titles of the columns (the headings above the grid carry the form's full texts).
const QStringList kTytulyA{"Poz.", "Ogółem", "Krajowi ogółem", "Sektor fin. publ.", "Grupa I", "Grupa II", "Grupa III", "Grupa IV",
                           "Bank centralny", "Banki", "Inne inst. finansowe", "Przedsiębiorstwa", "Gosp. domowe",
                           "Inst. niekomercyjne", "Zagraniczni ogółem", "Strefa euro", "Inni zagraniczni"};
const QStringList kTytulyB{"Poz.", "Ogółem", "Sektor fin. publ.", "Grupa I", "Grupa II", "Grupa III", "Grupa IV", "Bank centralny"};

// Fields not set here keep the defaults of the struct: dated templates, the eight-column part B,
// and starting rows 3 and 1.
UstawieniaOknaN21 UstawieniaRbN()
{
    UstawieniaOknaN21 u;
    u.Typ = QStringLiteral("N");
    u.Tytul = QStringLiteral("Sprawozdanie o stanie należności wg tytułów");
    u.TytulA = QStringLiteral("A. Należności oraz wybrane aktywa finansowe");
    u.TytulB = QStringLiteral("B. Należności z tytułu udzielonych poręczeń i gwarancji ");
    u.SzablonWydruku = QStringLiteral("qv_frSprN21.frf");
    u.SzablonUproszczony = QStringLiteral("qv_frSprN21A.frf");
    u.SzablonEPodpis = QStringLiteral("qv_frSprN21_epodpis.frf");
    u.PrzedrostekFolderu = QStringLiteral("N");
    return u;
}

// SzablonUproszczony stays empty, which makes Utworz leave out the simplified print and the menu
// on the view button. CzescBSektorowa gives part B the same 17 columns as part A.
UstawieniaOknaN21 UstawieniaRbZN()
{
    UstawieniaOknaN21 u;
    u.Typ = QStringLiteral("ZN");
    u.Tytul = QStringLiteral("Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa");
    u.TytulA = QStringLiteral("A. Zobowiązania według tytułów dłużnych");
    u.TytulB = QStringLiteral("B. Należności oraz wybrane aktywa finansowe");
    u.SzablonWydruku = QStringLiteral("qv_frSprZN2.frf");
    u.SzablonEPodpis = QStringLiteral("qv_frSprZN2_epodpis.frf");
    u.SzablonyDatowane = false;
    u.CzescBSektorowa = true;
    u.KomunikatOstatniegoWiersza = true;
    u.NazwaWArkuszu = false;
    u.WierszStartowyA = 2;
    u.WierszStartowyB = 2;
    u.PrzedrostekFolderu = QStringLiteral("RBZN");
    return u;
}

// The texts hold Polish letters, so they are read as UTF-8, and each \r\n becomes one \n for the
// label.
QString Linie(const char* tekst)
{
    return QString::fromUtf8(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Cells are placed by absolute geometry, with no layout, so the caller has to work out the
// positions. The label belongs to rodzic and is deleted with it.
QLabel* Komorka(QWidget* rodzic, const QString& tekst, int x, int y, int w, int h)
{
    auto* l = new QLabel(tekst, rodzic);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::Box);
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.72);
    l->setFont(f);
    return l;
}

} // namespace

TFrmInpN21QV::TFrmInpN21QV(QWidget* parent) : TFrmInpN21QV(UstawieniaRbN(), parent) {}

// m_ust.Typ decides the layout and the object names, while TypSpr follows the open report and
// falls back to m_ust.Typ when there is no open header row.
TFrmInpN21QV::TFrmInpN21QV(const UstawieniaOknaN21& ustawienia, QWidget* parent) : TFrmInpQV(parent), m_ust(ustawienia)
{
    setObjectName(m_ust.Typ == QLatin1String("ZN") ? QStringLiteral("FrmInpZN2QV") : QStringLiteral("FrmInpN21QV"));
    TypSpr = m_ust.Typ;
    Modul = dtmSprawAkt;
    // The report type comes from the open report's header.
    if (Modul && Modul->MemSprawozd && Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty())
        TypSpr = Modul->MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    // A header row whose TYPSPR is blank would otherwise leave the type empty.
    if (TypSpr.isEmpty())
        TypSpr = m_ust.Typ;
    Utworz();
}

// BlokadaSum is a flag of the data module, not of the window, so it is set here to stay on after
// the window is gone.
TFrmInpN21QV::~TFrmInpN21QV()
{
    silenceChildren();
    if (TdtmSprawQV_N21* m = ModulN21())
        m->BlokadaSum = true;
}

TFrmInpZN2QV::TFrmInpZN2QV(QWidget* parent) : TFrmInpN21QV(UstawieniaRbZN(), parent) {}

// Gives null when Modul is not set or is a module of another class. Callers check for that before
// using the result.
TdtmSprawQV_N21* TFrmInpN21QV::ModulN21() const
{
    return qobject_cast<TdtmSprawQV_N21*>(Modul);
}

db::MemTable* TFrmInpN21QV::CzescA() const
{
    return ModulN21() ? ModulN21()->MemN21 : nullptr;
}

db::MemTable* TFrmInpN21QV::CzescB() const
{
    return ModulN21() ? ModulN21()->MemN21B : nullptr;
}

// ---- layout ------------------------------------------------------------------------------------

void TFrmInpN21QV::Utworz()
{
    setWindowTitle(m_ust.Tytul);
    resize(1100, 640);
    PageControl1 = new QTabWidget(PanelDanych);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // UtworzStrone also sets the scroll area, grid and name label through its reference
    // parameters, so GridA and GridB exist from here on.
    TabA = UtworzStrone(true, ScrollBoxGridA, GridA, NazwaA);
    TabB = UtworzStrone(false, ScrollBoxGridB, GridB, NazwaB);
    TabA->setObjectName(QStringLiteral("TabA"));
    TabB->setObjectName(QStringLiteral("TabB"));
    PageControl1->addTab(TabA, m_ust.TytulA);
    PageControl1->addTab(TabB, m_ust.TytulB);
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(PageControl1);
    // Connected after both pages are added, because QTabWidget emits currentChanged when it gets
    // its first page and PageControl1Change would run on a half-built window.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { WykonajAkcjeOkna([this] { PageControl1Change(); }); });

    // The print menu, the signed print and the workbooks.
    TPasekPrzyciskow& p = *Przyciski;
    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    QAction* podglad = PrintMenu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"));
    podglad->setObjectName(QStringLiteral("PreviewRpt"));
    podglad->setToolTip(QStringLiteral("Podgląd wydruku, opcjonalnie wydruk sprawozdania..."));
    connect(podglad, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Drukuj(m_ust.SzablonWydruku); }); });
    // One action serves both the menu and the E-Podpis button. The lambda reads the template from
    // m_ust at the time of printing.
    ActionPodpis = UtworzAkcjePodpisu(this, [this] { Drukuj(m_ust.SzablonEPodpis); });
    PrintMenu->addAction(ActionPodpis);
    // The menu is attached to the view button only when there is a simplified template to offer.
    // Without one the button just prints the main template, and the signed print is reached by
    // BtnViewEPodpis.
    if (!m_ust.SzablonUproszczony.isEmpty()) {
        QAction* uproszczony = PrintMenu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z uproszczonym nagłówkiem"));
        uproszczony->setObjectName(QStringLiteral("Podgldwydrukuwydruksprawozdaniazsumwgpar1"));
        connect(uproszczony, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Drukuj(m_ust.SzablonUproszczony); }); });
        p.BtnView->setMenu(PrintMenu);
    }
    BtnViewEPodpis = new QPushButton(QStringLiteral("E-Podpis"), this);
    BtnViewEPodpis->setObjectName(QStringLiteral("BtnViewEPodpis"));
    // The button triggers the action instead of printing by itself, so both ways run the same code
    // and a disabled action stops both.
    connect(BtnViewEPodpis, &QPushButton::clicked, ActionPodpis, &QAction::trigger);
    XlsxMenu = UtworzMenuXlsx(this, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    btnXlsx = UtworzPrzyciskXlsx(this, XlsxMenu, [this] { Eksportdoxlsx1Click(); });
    if (auto* pasek = qobject_cast<QBoxLayout*>(p.layout())) {
        pasek->addWidget(BtnViewEPodpis);
        pasek->addWidget(btnXlsx);
    }

    // The window's own handlers of the base's buttons: the base's action, then the rows the parts
    // start on.
    disconnect(p.BtnView, &QToolButton::clicked, this, nullptr);
    // The disconnect above removes every link from this signal to the window, so it has to come
    // before the connect. In the reverse order it would drop the new handler too, and without it
    // one click would run two handlers. The same pairing is repeated for the buttons below.
    connect(p.BtnView, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Drukuj(m_ust.SzablonWydruku); }); });
    disconnect(p.BtnWeryfikuj, &QPushButton::clicked, this, nullptr);
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnWeryfikujN21Click(); }); });
    disconnect(p.BtnUwagi, &QToolButton::clicked, this, nullptr);
    connect(p.BtnUwagi, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { ButtonUwagiClick(); }); });
    disconnect(p.BtnZakoncz, &QPushButton::clicked, this, nullptr);
    connect(p.BtnZakoncz, &QPushButton::clicked, this, [this] { PrzyciskPo(&TFrmInpQV::BtnZakonczClick); });
    disconnect(p.btnUsunSpr, &QPushButton::clicked, this, nullptr);
    connect(p.btnUsunSpr, &QPushButton::clicked, this, [this] { PrzyciskPo(&TFrmInpQV::BtnUsunSprClick); });
    disconnect(p.BtnMetka, &QToolButton::clicked, this, nullptr);
    connect(p.BtnMetka, &QToolButton::clicked, this, [this] { PrzyciskPo(&TFrmInpQV::BtnMetkaClick); });

    // The version band: no sums while another version is chosen.
    PasekWersji->OtoczZmianeWersji(
        [this] {
            // Set before the version changes, so that the loading of another version's rows does
            // not start the sums.
            if (TdtmSprawQV_N21* m = ModulN21())
                m->BlokadaSum = true;
        },
        [this] {
            // Row 2 is chosen here whatever WierszStartowyA says, and a part with fewer than two
            // rows is left where it stands.
            if (CzescA() && CzescA()->Active() && CzescA()->RecordCount() >= 2)
                CzescA()->SetRecNo(2);
            // Comes last, because Edytowalne depends on the version now chosen: the sums stay
            // blocked for a closed version and are released for an open one.
            WlaczSumy();
        });
}

// Builds one tab page: the scroll area with the headings above the grid, and the name of the
// current position below it. The page is returned without a parent; addTab in Utworz takes it
// over.
QWidget* TFrmInpN21QV::UtworzStrone(bool czescA, QScrollArea*& przewijanie, ui::DataGrid*& siatka, QLabel*& nazwa)
{
    auto* strona = new QWidget;
    const bool zn = m_ust.Typ == QLatin1String("ZN");
    const QString przyrostek = zn ? (czescA ? QStringLiteral("ZN2") : QStringLiteral("ZN2N"))
                                  : (czescA ? QStringLiteral("N21") : QStringLiteral("N21B"));
    przewijanie = new QScrollArea(strona);
    przewijanie->setObjectName(QStringLiteral("ScrollBoxGrid") + przyrostek);
    // The inner widget keeps its own size, so a small window scrolls the grid and does not squeeze
    // it.
    przewijanie->setWidgetResizable(false);
    auto* wnetrze = new QWidget;
    auto* pion = new QVBoxLayout(wnetrze);
    pion->setContentsMargins(0, 0, 0, 0);
    pion->setSpacing(0);
    // Makes the inner widget follow the size its contents ask for. When the grid gets a new fixed
    // width or height, the scroll range follows without further code.
    pion->setSizeConstraint(QLayout::SetFixedSize);
    pion->addWidget(UtworzNaglowki(czescA));
    siatka = new ui::DataGrid(wnetrze);
    siatka->setObjectName(QStringLiteral("Grid") + przyrostek);
    // The built-in header is hidden because its place is taken by the labels of UtworzNaglowki,
    // but its section sizes still hold the column widths and are read through length().
    siatka->horizontalHeader()->hide();
    siatka->verticalHeader()->hide();
    siatka->verticalHeader()->setDefaultSectionSize(kWysokoscWiersza);
    // The outer scroll area does all the scrolling, headings and grid together. This works because
    // UstawWysokosci makes the grid tall enough for all its rows.
    siatka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    siatka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid is as wide as its columns, and every column stays in sight as the amounts take the
    // width they need.
    siatka->setAmountsTakeSpareWidth(false);
    QHeaderView* kolumny = siatka->horizontalHeader();
    // Keeps the grid's width equal to the sum of its columns. With 17 columns at their starting
    // widths that is 56 + 16 * 80 + 2 = 1338. The grid is the context object, so the connection
    // ends with it.
    connect(kolumny, &QHeaderView::sectionResized, siatka, [siatka, kolumny] { siatka->setFixedWidth(kolumny->length() + 2); });
    pion->addWidget(siatka);
    przewijanie->setWidget(wnetrze);
    nazwa = new QLabel(strona);
    nazwa->setObjectName(QStringLiteral("Nazwa") + przyrostek);
    nazwa->setWordWrap(true);
    nazwa->setMinimumHeight(32);
    auto* uklad = new QVBoxLayout(strona);
    uklad->setContentsMargins(2, 2, 2, 2);
    uklad->addWidget(przewijanie, 1);
    uklad->addWidget(nazwa);
    return strona;
}

// Draws the headings as framed labels: a tall cell for the position and the total, group bands
// over the remaining columns, the column texts under the bands, and a row of column numbers at the
// bottom.
QWidget* TFrmInpN21QV::UtworzNaglowki(bool czescA) const
{
    const bool sektory = czescA || m_ust.CzescBSektorowa;
    const bool zn = m_ust.Typ == QLatin1String("ZN");
    // Must equal the length of kPolaA or kPolaB, whichever UstawKolumny picks for this part.
    const int kolumn = sektory ? 17 : 8;
    const int kwota = SzerokoscKwoty(this);
    // The left edge of a column counted from 0. At an amount width of 80, x(0) is 0, x(1) is 56
    // and x(2) is 136. Asked for the column after the last, it gives the right edge, which is how
    // the panel gets its width: x(17) = 1336.
    auto x = [kwota](int kolumna) { return kolumna == 0 ? 0 : kSzerokoscPozycji + (kolumna - 1) * kwota; };
    const int wysokosc = 130, grupa = 18, numery = 16;
    auto* panel = new QWidget;
    panel->setObjectName(czescA ? QStringLiteral("NaglowkiA") : QStringLiteral("NaglowkiB"));
    panel->setFixedSize(x(kolumn), wysokosc + numery);
    Komorka(panel, QStringLiteral("Wyszczegól-\nnienie"), 0, 0, kSzerokoscPozycji, wysokosc);
    if (sektory) {
        // The column numbers in the texts are the printed ones, one higher than the index: columns
        // 3 and 15 are KO and ZO, at indexes 2 and 14 of kPolaA.
        QString ogolem = Linie("kwota \r\nnależności\r\nogółem\r\n(kol. 3+15)");
        QString krajowi = QStringLiteral("dłużnicy krajowi"), zagraniczni = QStringLiteral("dłużnicy zagraniczni");
        // Part A of Rb-ZN lists liabilities, so it speaks of debt and creditors. Its part B lists
        // receivables and keeps the wording of Rb-N.
        if (zn && czescA) {
            ogolem = Linie("kwota \r\nzadłużenia\r\nogółem\r\n(kol. 3+15)");
            krajowi = QStringLiteral("wierzyciele krajowi");
            zagraniczni = QStringLiteral("wierzyciele zagraniczni");
        }
        Komorka(panel, ogolem, x(1), 0, kwota, wysokosc);
        // The domestic band covers indexes 2 to 13, and the foreign band after it indexes 14 to
        // 16. Together they span the 15 columns whose texts follow.
        Komorka(panel, krajowi, x(2), 0, 12 * kwota, grupa);
        Komorka(panel, zagraniczni, x(14), 0, 3 * kwota, grupa);
        const char* const opisy[] = {"ogółem \r\n(kol 4+9+10+11\r\n+12+13+14)",
                                     "sektor \r\nfinansów \r\npublicznych \r\nogółem \r\n(kol 5+6+7+8)",
                                     "grupa I", "grupa II", "grupa III", "grupa IV", "bank\r\ncentralny", "banki",
                                     "pozostałe \r\nkrajowe \r\ninstytucje \r\nfinansowe", "przedsiębiorstwa \r\nniefinansowe",
                                     "gospodarstwa \r\ndomowe",
                                     "instytucje \r\nniekomercyjne \r\ndziałające\r\n na rzecz\r\ngospodarstw\r\ndomowych",
                                     "ogółem\r\n(kol. 16+17)", "podmioty \r\nnależące \r\ndo strefy \r\neuro",
                                     "pozostałe \r\npodmioty \r\nzagraniczne"};
        // The loop count must match opisy. The texts start below the band, at 18, and are 130 - 18
        // = 112 high, so they end level with the tall cells.
        for (int i = 0; i < 15; ++i)
            Komorka(panel, Linie(opisy[i]), x(2 + i), grupa, kwota, wysokosc - grupa);
    } else {
        // Printed columns 3 and 8 are F and Z, at indexes 2 and 7 of kPolaB.
        Komorka(panel, Linie("kwota \r\nnależności\r\nogółem\r\n(kol. 3+8)"), x(1), 0, kwota, wysokosc);
        // One band over the six columns from index 2 to 7; this layout has no foreign columns.
        Komorka(panel, QStringLiteral("dłużnicy"), x(2), 0, 6 * kwota, grupa);
        const char* const opisy[] = {"podmioty \r\nsektora\r\nfinansów \r\npublicznych \r\n(kol.4+5+6+7)", "grupa I", "grupa II",
                                     "grupa III", "grupa IV", "bank\r\ncentralny"};
        for (int i = 0; i < 6; ++i)
            Komorka(panel, Linie(opisy[i]), x(2 + i), grupa, kwota, wysokosc - grupa);
    }
    // The numbers are index plus one, the numbering that the formulas in the headings refer to.
    for (int k = 0; k < kolumn; ++k)
        Komorka(panel, QString::number(k + 1), x(k), wysokosc, k == 0 ? kSzerokoscPozycji : kwota, numery);
    return panel;
}

// Picks the field and title lists by the same condition as UtworzNaglowki, so that the columns and
// the headings above them describe the same layout.
void TFrmInpN21QV::UstawKolumny(ui::DataGrid* g, bool czescA)
{
    const QStringList& pola = (czescA || m_ust.CzescBSektorowa) ? kPolaA : kPolaB;
    const QStringList& tytuly = (czescA || m_ust.CzescBSektorowa) ? kTytulyA : kTytulyB;
    QList<ui::GridColumn> kolumny;
    for (int i = 0; i < pola.size(); ++i) {
        // The sums and the position number are computed, never typed.
        const bool tylkoOdczyt = (czescA || m_ust.CzescBSektorowa) ? (i <= 3 || i == 14) : i <= 2;
        // Read-only in the sector layout are indexes 0 to 3 and 14: JESTU, K_0, KO, KF and ZO. In
        // the eight-column layout they are JESTU, K_0 and F. The flag also gives these columns
        // their yellow background in PodlaczSiatke.
        kolumny << ui::GridColumn::of(pola[i], tytuly[i], i == 0 ? kSzerokoscPozycji : kSzerokoscKwotyN21, tylkoOdczyt);
    }
    g->setColumns(kolumny);
}

// ---- binding and view --------------------------------------------------------------------------

void TFrmInpN21QV::PodlaczModulDanych()
{
    // The base binds first. When the module is not of the N21 kind the method ends after that, and
    // the grids stay without a data source.
    TFrmInpQV::PodlaczModulDanych();
    TdtmSprawQV_N21* m = ModulN21();
    if (!m)
        return;
    GridA->setDataSource(m->SrcN21);
    GridB->setDataSource(m->SrcN21B);
    UstawKolumny(GridA, true);
    UstawKolumny(GridB, false);
    PodlaczSiatke(GridA, true);
    PodlaczSiatke(GridB, false);
    EdDataS->bind(m->SrcSpraw, QStringLiteral("DAT_SKW"));
    auto nazwa = [](db::DataSet* t, QLabel* l) {
        l->setText(t && t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("NAZWA")).AsString() : QString());
    };
    // The label is filled again on each dataChange of its part, so it follows the cursor. The
    // direct calls below fill it for the row that is current already; a closed or empty table
    // clears it.
    connect(m->SrcN21, &db::DataSource::dataChange, this, [this, m, nazwa](db::Field*) { nazwa(m->MemN21, NazwaA); });
    connect(m->SrcN21B, &db::DataSource::dataChange, this, [this, m, nazwa](db::Field*) { nazwa(m->MemN21B, NazwaB); });
    nazwa(m->MemN21, NazwaA);
    nazwa(m->MemN21B, NazwaB);
}

// Sets the colours and the key, focus and click handlers of one grid. The handlers outlive this
// call, so kolory is captured by value.
void TFrmInpN21QV::PodlaczSiatke(ui::DataGrid* g, bool czescA)
{
    const bool kolory = czescA || m_ust.CzescBSektorowa;
    g->OnGetCellParams = [kolory](ui::DataGrid& s, db::Field* pole, int wiersz, ui::CellParams& p, bool) {
        if (!pole || !s.dataSet() || !s.dataModel())
            return;
        const int kolumna = s.columnOfField(pole->FieldName());
        // Marks the computed columns in either layout, before the row rules that apply to sector
        // layouts alone.
        if (kolumna >= 0 && s.column(kolumna).readOnly)
            p.background = kZolty;
        if (!kolory)
            return;
        db::DataSet* t = s.dataSet();
        // The grid passes a model row, which is turned into the table's view row before PARENT is
        // read. The value is taken by row and field index, so painting does not move the cursor.
        const int parent = t->valueAt(s.dataModel()->viewRowOfModel(wiersz), t->fieldIndex(QStringLiteral("PARENT"))).toInt();
        // Rows with PARENT 0 are yellow and underlined across all columns, those with PARENT 182
        // are yellow without the underline, and the others keep the colour of their column.
        if (parent == 0) {
            p.background = kZolty;
            p.font.setUnderline(true);
        } else if (parent == 182) {
            p.background = kZolty;
        }
    };
    g->OnKeyDown = [this](ui::DataGrid& s, int& key, Qt::KeyboardModifiers m) { GridKeyDown(s, key, m); };
    g->OnKeyPress = [](ui::DataGrid& s, QChar& znak) { FiltrujKlawiszGrida(&s, znak, true); };
    g->OnEnter = [this](ui::DataGrid& s) { GridEnter(s); };
    g->OnCellClick = [this](ui::DataGrid& s) { GridCellClick(s); };
}

bool TFrmInpN21QV::Edytowalne() const
{
    // Wersje is checked for being set, open and not empty before DATAZAK is read; the order of the
    // terms matters. Either import flag is enough to make the report read-only, whatever the
    // user's right.
    return MozeModyfikowac && !TrybBufora && !ZKreatora && Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
           CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
}

// Applies the result of Edytowalne to the grids, the tables, the date and the sums. The sums also
// stay blocked until the window has been shown once; showEvent releases them through WlaczSumy.
void TFrmInpN21QV::OdswiezWidok()
{
    const bool edycja = Edytowalne();
    const ui::GridOptions wspolne = ui::GridOption::ColLines | ui::GridOption::RowLines | ui::GridOption::ConfirmDelete;
    for (ui::DataGrid* g : {GridA, GridB})
        g->setOptions(edycja ? wspolne | ui::GridOption::Editing : wspolne | ui::GridOption::AlwaysShowSelection);
    // The tables are locked as well as the grids, so that a write which does not come from a grid
    // is covered too. The lock stays on the module's tables until it is cleared, which
    // OtworzOknoPozycji does at the next opening.
    for (db::MemTable* t : {CzescA(), CzescB()})
        if (t)
            t->SetReadOnly(!edycja);
    EdDataS->setEnabled(edycja);
    // A read-only report is shown as it is stored: no sum runs over it.
    if (TdtmSprawQV_N21* m = ModulN21())
        m->BlokadaSum = !edycja || !m_pokazanyN21;
    TFrmInpQV::OdswiezWidok();
    // A negative state hides the signed print, 0 enables it, and a positive one shows it disabled.
    // Without a main window the state counts as 0.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    ActionPodpis->setVisible(podpis >= 0);
    ActionPodpis->setEnabled(podpis == 0);
    BtnViewEPodpis->setVisible(podpis >= 0);
    BtnViewEPodpis->setEnabled(podpis == 0);
}

// Opens on part A and points the navigator at the same part. A read-only report does not get the
// focus in its grid.
void TFrmInpN21QV::UstawFokus()
{
    PageControl1->setCurrentWidget(TabA);
    if (Edytowalne())
        GridA->setFocus();
    if (ModulN21())
        Przyciski->DBNavigator1->setDataSource(ModulN21()->SrcN21);
}

void TFrmInpN21QV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazanyN21)
        return;
    // Set before the action below, because OdswiezWidok reads it and would block the sums again if
    // it ran with the flag still false. Later shows return above and leave the user's row alone.
    m_pokazanyN21 = true;
    WykonajAkcjeOkna([this] {
        // The cursor is placed and the grids are sized first, and the sums are started last.
        UstawWierszeStartowe();
        UstawWysokosci();
        WlaczSumy();
        const TKonfiguracja* k = KonfiguracjaSzkieletu();
        btnXlsx->setVisible(k && k->EksportXlsx);
    });
}

// Sets the flag from the current state and then asks for one recalculation. The flag has to be
// right before PrzeliczSumy, since a read-only report must keep its stored sums.
void TFrmInpN21QV::WlaczSumy()
{
    TdtmSprawQV_N21* m = ModulN21();
    if (!m)
        return;
    m->BlokadaSum = !Edytowalne();
    m->PrzeliczSumy();
}

void TFrmInpN21QV::UstawWysokosci()
{
    // The grids show every row and every column; the scroll areas scroll them.
    auto ustaw = [](ui::DataGrid* g, db::DataSet* t) {
        // A closed or missing table counts as no rows, and the height is still that of one row: 0
        // rows give 18 + 2 = 20, and 30 rows give 30 * 18 + 2 = 542.
        const int wiersze = t && t->Active() ? t->RecordCount() : 0;
        g->setFixedSize(g->horizontalHeader()->length() + 2, qMax(1, wiersze) * kWysokoscWiersza + 2);
    };
    ustaw(GridA, CzescA());
    ustaw(GridB, CzescB());
}

void TFrmInpN21QV::UstawWierszeStartowe()
{
    // The row is limited to the number of records: a start row of 3 in a part with two records
    // goes to row 2. An empty or closed part is skipped.
    auto ustaw = [](db::MemTable* t, int wiersz) {
        if (t && t->Active() && !t->IsEmpty())
            t->SetRecNo(qMin(wiersz, t->RecordCount()));
    };
    ustaw(CzescA(), m_ust.WierszStartowyA);
    ustaw(CzescB(), m_ust.WierszStartowyB);
}

// The base's tables are disabled first, and EnableTabele goes the opposite way, parts first and
// base last. Calls of the two must be paired.
void TFrmInpN21QV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    for (db::MemTable* t : {CzescA(), CzescB()})
        if (t)
            t->DisableControls();
}

void TFrmInpN21QV::EnableTabele()
{
    for (db::MemTable* t : {CzescA(), CzescB()})
        if (t)
            t->EnableControls();
    TFrmInpQV::EnableTabele();
}

void TFrmInpN21QV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    // A value still in an open cell editor is not in the record yet. It is committed before the
    // records are saved below, or the last typed amount would be missed.
    for (ui::DataGrid* g : {GridA, GridB})
        if (g->isEditing())
            g->commitEdit();
    for (db::MemTable* t : {CzescA(), CzescB()})
        if (t)
            ZapiszRekordTabeli(t, ZachowajBeforePost);
}

// Saves the pending records of both parts before the base does its own saving. Unlike
// ZapiszTabeleDanych, it does not commit open cell editors.
void TFrmInpN21QV::ZapiszPrzedUsunieciem()
{
    for (db::MemTable* t : {CzescA(), CzescB()})
        if (t)
            ZapiszRekordTabeli(t, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

void TFrmInpN21QV::done(int result)
{
    TFrmInpQV::done(result);
    // If the window is still visible after the base's done, it stays in use and its sums must go
    // on, so they are blocked only once it is hidden.
    if (!isVisible())
        if (TdtmSprawQV_N21* m = ModulN21())
            m->BlokadaSum = true;
}

// ---- openers -----------------------------------------------------------------------------------

namespace {

// The kind of the current unit in the period's unit list (TYP_QV).
QString TypJednostki(db::Connection* slowniki)
{
    // Without a connection the kind is empty, as it is when the unit has no row for the period.
    // The opener compares the result with B, so either case means "not B".
    if (!slowniki)
        return {};
    db::SqlQuery q(slowniki);
    // The unit, year and period come from the current MemMain row, so the answer depends on where
    // that cursor stands at the time of the call.
    sprawqv::Otworz(q, QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES"),
                    {{"ID_QV", sprawqv::PoleMemMain("ID_QV").toInt()},
                     {"ROK", sprawqv::PoleMemMain("ROK").toString().trimmed()},
                     {"OKRES", sprawqv::PoleMemMain("OKRES").toString().trimmed()}});
    return q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed();
}

// Shared by both openers; Okno is the window class and Modul the data module class, which must
// have the MemN21 and MemN21B tables. The module comes as a reference to the caller's pointer, so
// each step sees the value the pointer has when the step runs, even if it was set after this
// function began.
template <class Okno, class Modul>
void OtworzOknoPozycji(const QString& typ, Modul* const& modul, bool ZKreatora, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    // One argument stands for the whole import case: it becomes TrybBufora here and is copied to
    // both TrybBufora and ZKreatora of the window below.
    otwarcie.TrybBufora = ZKreatora;
    otwarcie.IdBufora = IdBufora;
    KrokiOtwieracza kroki;
    // Clears the read-only lock that OdswiezWidok may have left on the tables from an earlier
    // window. It returns true in every case, so this step does not stop an opening.
    kroki.WarunkiWstepne = [&modul](OtwarcieSprawozdania&) {
        if (modul) {
            modul->MemN21->SetReadOnly(false);
            modul->MemN21B->SetReadOnly(false);
        }
        return true;
    };
    // A report from the import buffer loses the right to modify, which reaches the window as
    // MozeModyfikowac. The group sums are counted for a group of units whose report has an open
    // DATAZAK; a buffer report or a closed one keeps its stored figures.
    kroki.PoOtwarciu = [&modul](const OtwarcieSprawozdania& o, StanOtwartegoSprawozdania& s) {
        if (o.TrybBufora)
            s.CzyModyfikacja = false;
        if (!modul || o.TrybBufora || !CzyGrupaJednostek(modul->BazaSlownikow()))
            return;
        db::MemTable* n = modul->MemSprawozd;
        // The group sums are refreshed every time an open group report is opened.
        if (n && n->Active() && !n->IsEmpty() && CzyDataOtwarta(n->FieldByName(QStringLiteral("DATAZAK")).Value()))
            modul->LiczGrupowe();
    };
    // The rights and modes are set on the window before it is handed over, because Edytowalne
    // reads them. The unit kind is queried only when EdycjaJednostki is not already granted and a
    // module exists.
    kroki.UtworzFormularz = [&modul](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<Okno>();
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki =
            s.EdycjaJednostki || (modul && TypJednostki(modul->BazaSlownikow()) == QLatin1String("B"));
        forma->TrybBufora = o.TrybBufora;
        forma->ZKreatora = o.TrybBufora;
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}

} // namespace

void OtworzInpN21(bool ZKreatora, int IdBufora)
{
    OtworzOknoPozycji<TFrmInpN21QV>(QStringLiteral("N"), dtmSprawQV_N21, ZKreatora, IdBufora);
}

// Same path as for Rb-N; the type, the window class and the data module are what differ.
void OtworzInpZN2(bool ZKreatora, int IdBufora)
{
    OtworzOknoPozycji<TFrmInpZN2QV>(QStringLiteral("ZN"), dtmSprawQV_ZN2, ZKreatora, IdBufora);
}
