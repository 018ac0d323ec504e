// The Rb-28S window: creation, layout (the 2006 and 2010 layouts), the columns of the period, showing
// and the opener.

#include "FrmInpW2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"
#include "OtwieraczOknaDW.h"

#include "FrmWyborSprCzast.h"
#include "SiatkaKlasyfikacjiW.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/W_FastReportPodgladQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/FrmBledyQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/data/FQutilsSprawozdania.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/FQutilsKontrolki.h"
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

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

// Sets up the expenditure window on top of TfrmInpDW2QV, which receives the report's codes,
// templates and columns through the constructor. The period flags are read before the controls are
// built, because they decide which columns and title panels appear. On the first showing FormShow
// creates the grid's handler and lays out the columns; that ends in UlozNaglowek2010, which places
// the title panels over the columns by their current widths and positions. Later showings reuse
// the handler and only load the report again. This pointer is set on showing and turns null by
// itself when the window is destroyed.
QPointer<TfrmInpW2QV> frmInpW2QV;

using namespace inpd2;

namespace {

// The amount fields in their fixed order, and the grid's columns with their titles.
const QStringList& KwotyW()
{
    // Built on the first call and shared afterwards. It holds R12 as well as its split into R12U
    // and R12B, whichever layout is in use; the columns decide what is seen. The grid's handler
    // takes this list as its amounts, and FormShow uses it to find the cells to grey.
    static const QStringList k{QStringLiteral("R1"),   QStringLiteral("R10"),  QStringLiteral("R4"),
                               QStringLiteral("R11"),  QStringLiteral("R12"),  QStringLiteral("R12U"),
                               QStringLiteral("R12B"), QStringLiteral("R9"),   QStringLiteral("R14")};
    return k;
}

const QList<KolumnaOknaDW>& KolumnyW()
{
    // The position in this list is also the column's index in the grid: UlozKolumny uses one index
    // for both, so the order here must match the grid's. R12 and R12U both carry the number 9
    // because the layouts show one or the other.
    static const QList<KolumnaOknaDW> k{{"DZIAL", "1", 30},      {"ROZDZIAL", "2", 45},    {"KOD_GRPAR", "3", 42},   {"PAR", "4", 32},
                                        {"PAR4", " ", 14},       {"R1", "5 (R1)", 80},     {"R10", "6 (R10)", 80},   {"R4", "7 (R4)", 80},
                                        {"R11", "8 (R11)", 80},  {"R12", "9 (R12)", 76},   {"R12U", "9 (R12U)", 76}, {"R12B", "10 (R12B)", 76},
                                        {"R14", "11 (R14)", 80}, {"R9", "12 (R9)", 80},    {"JESTU", "U", 16}};
    return k;
}

} // namespace

// The settings are filled by position alone, so a string or number put in the wrong place still
// compiles but reaches another setting.
TfrmInpW2QV::TfrmInpW2QV(QWidget* parent)
    : TfrmInpDW2QV({QStringLiteral("W"), QStringLiteral("Rb-28S"), QStringLiteral("qv_frSprW.frf"), QStringLiteral("qv_frSprW_csv.frf"),
                   QStringLiteral("qv_frSprW_epodpis.frf"), QStringLiteral("qv_frSprW_par.frf"), QStringLiteral("qv_frSprW_R.frf"),
                   QStringLiteral("qv_czastwy.frf"), QStringLiteral("qv_W2.xlsx"), QStringLiteral("Wydatki"), 5,
                   {QStringLiteral("R1"), QStringLiteral("R10"), QStringLiteral("R4"), QStringLiteral("R11"), QStringLiteral("R12U"),
                    QStringLiteral("R12B"), QStringLiteral("R14"), QStringLiteral("R9")},
                   KolumnyW(), 5}, parent)
{
    setObjectName(QStringLiteral("frmInpW2QV"));
    setWindowTitle(QStringLiteral("Sprawozdanie o wydatkach budżetowych jednostek organizacyjnych"));
    // These flags are set before ZbudujOkno because the layout code reads them, for instance when
    // UtworzNaglowek2010 decides whether the title band is visible.
    Uklad2006 = CzyOkresOd20060601();
    Uklad2010 = NowyWzor2010(QString());
    // With this switch on, the column R10 and typing into it are limited to quarterly periods
    // (UstawKolumnyOkresu and R10Dozwolone).
    BlokZ = CzytajPrzelacznikIni(QStringLiteral("Par W"), QStringLiteral("BlokZ"));
    ZbudujOkno();
    m_podglad = std::make_unique<TFastReportPodglad_W>(this);
}

TfrmInpW2QV::~TfrmInpW2QV()
{
    // Qt deletes the child widgets in the base destructor, when the members of this class are
    // already gone. Signals and events are therefore cut off here, while the window is still
    // whole.
    silenceChildren();
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpW2QV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    // The call also hands back the date label through lblData, which UlozOkno needs below.
    GridW = UtworzGornaCzesc(QStringLiteral("GridW"), 492, lblData);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFocusPolicy(Qt::StrongFocus);
    Label4 = new QLabel(QStringLiteral("Bieżący wiersz"), Panel4);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(4, 2, 120, 18);
    Panel4->setFixedHeight(20);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAutoFillBackground(true);
    UtworzPrzyciskiSum(Panel3);
    // The band copies the tooltips of BtnSortD and BtnSortP, so both buttons must exist by this
    // point.
    UtworzNaglowek2010();

    UtworzDolnaCzesc();
    UlozOkno(lblData, {PanelNaglowkiKolumn}, GridW, {Panel3, Panel4});
    // The buttons are connected last, when all the controls they act on have been made.
    PodlaczPrzyciski();
}

void TfrmInpW2QV::UlozKolumny()
{
    if (!GridW)
        return;
    // The 2006 layout splits the commitments due in two; the 2010 layout adds the village fund.
    const QList<KolumnaOknaDW>& kolumny = m_ustawienia.Kolumny;
    // The loop stops at the shorter of the two, the settings or the grid. The number in the title
    // of R9 depends on the layout: with R14 shown it is the twelfth, without it the tenth.
    for (int i = 0; i < kolumny.size() && i < GridW->columnCount(); ++i) {
        const QString pole = QLatin1String(kolumny[i].pole);
        if (pole == QLatin1String("R12"))
            GridW->setColumnVisible(i, !Uklad2006);
        else if (pole == QLatin1String("R12U") || pole == QLatin1String("R12B"))
            GridW->setColumnVisible(i, Uklad2006);
        else if (pole == QLatin1String("R14"))
            GridW->setColumnVisible(i, Uklad2010);
        else if (pole == QLatin1String("R9"))
            GridW->setColumnTitle(i, Uklad2010 ? QStringLiteral("12 (R9)") : QStringLiteral("10 (R9)"));
    }
    // In the 2010 layout the panels of PanelNaglowkiKolumn take the place of the grid's own
    // header.
    GridW->horizontalHeader()->setVisible(!Uklad2010);
    UlozSumyPodKolumnami(true);
    // Comes after the visibility is set, since a hidden column counts there as having no width.
    UlozNaglowek2010();
}

void TfrmInpW2QV::UstawKolumnyOkresu()
{
    // R9 is limited to the period with code 4 only while BlokMies is on. With it on, code 3 gives
    // false; with it off, every period gives true.
    const bool r9 = KodOkresu() == QLatin1String("4") || !BlokMies;
    UstawKolumne("R9", r9, r9);
    // R10 is there in quarterly periods, and in the others only when BlokZ is off. R10Dozwolone in
    // FormShow repeats this rule, so the two have to change together.
    const bool r10 = OkresKwartalny() || !BlokZ;
    UstawKolumne("R10", r10, r10);
    // The same choice as in UlozKolumny: either the single column R12 or the pair R12U and R12B,
    // never both.
    UstawKolumne("R12", !Uklad2006, !Uklad2006);
    UstawKolumne("R12U", Uklad2006, Uklad2006);
    UstawKolumne("R12B", Uklad2006, Uklad2006);
    // Asked anew on each call with the report's code, not taken from the flag stored by the
    // constructor.
    const bool r14 = NowyWzor2010(QStringLiteral("W"));
    UstawKolumne("R14", r14, r14);
    // Outside the paragraph-group form the group column is never typed into.
    Siatka->SetColumns();
}

void TfrmInpW2QV::UtworzNaglowek2010()
{
    PanelNaglowkiKolumn = new QWidget(this);
    PanelNaglowkiKolumn->setObjectName(QStringLiteral("PanelNaglowkiKolumn"));
    // The band's height follows its titles (UlozNaglowek2010).
    PanelNaglowkiKolumn->setFixedHeight(84);
    // Makes a raised frame with a centred, wrapping title. A null title gives a bare frame without
    // label or layout, for the groups whose contents are placed by hand in UlozNaglowek2010.
    const auto panel = [](QWidget* rodzic, const char* nazwa, const QString& tytul) {
        auto* p = new QFrame(rodzic);
        p->setObjectName(QLatin1String(nazwa));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        if (!tytul.isNull()) {
            auto* l = new QLabel(tytul, p);
            // TytulPanelu finds the label by this name, so PanelR1 must have a label called
            // PanelR1Tytul. Changing the suffix here alone would make the measured titles count as
            // zero.
            l->setObjectName(QLatin1String(nazwa) + QStringLiteral("Tytul"));
            l->setAlignment(Qt::AlignCenter);
            l->setWordWrap(true);
            auto* u = new QVBoxLayout(p);
            u->setContentsMargins(1, 1, 1, 1);
            u->addWidget(l);
        }
        return p;
    };
    // The form's captions break their lines with CR LF.
    const auto t = [](const char* tekst) { return QString::fromUtf8(tekst).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    QWidget* n = PanelNaglowkiKolumn;
    PanelDzial = panel(n, "PanelDzial", t("Dział"));
    PanelRozdzial = panel(n, "PanelRozdzial", t("Rozdział"));
    PanelGRPAR = panel(n, "PanelGRPAR", t("Grupa"));
    PanelParPar4 = panel(n, "PanelParPar4", t("Paragraf"));
    PanelR1 = panel(n, "PanelR1", t("Plan\r\n(po zmianach)"));
    PanelR10 = panel(n, "PanelR10", t("Zaangażo-\r\nwanie"));
    PanelR4 = panel(n, "PanelR4", t("Wydatki\r\nwykonane"));
    // The commitments form a nested group: this panel holds PanelR11 and PanelR12UR12B, and the
    // latter holds PanelR12U and PanelR12B. Positions inside it are therefore relative to the
    // parent panel, not to the band.
    PanelR11R12UR12B = panel(n, "PanelR11R12UR12B", QString());
    auto* zobowiazania = new QLabel(t("Zobowiązania wg stanu na koniec okresu spraw."), PanelR11R12UR12B);
    zobowiazania->setObjectName(QStringLiteral("LabelZobowiazania"));
    zobowiazania->setAlignment(Qt::AlignCenter);
    zobowiazania->setWordWrap(true);
    PanelR11 = panel(PanelR11R12UR12B, "PanelR11", t("ogółem"));
    PanelR12UR12B = panel(PanelR11R12UR12B, "PanelR12UR12B", QString());
    auto* wymagalne = new QLabel(t(" w tym wymagalne:"), PanelR12UR12B);
    wymagalne->setObjectName(QStringLiteral("LabelWymagalne"));
    wymagalne->setAlignment(Qt::AlignCenter);
    PanelR12U = panel(PanelR12UR12B, "PanelR12U", t("powstałe w \r\nlatach ubiegł."));
    PanelR12B = panel(PanelR12UR12B, "PanelR12B", t("powstałe w \r\nroku bieżącym"));
    PanelR14 = panel(n, "PanelR14", t("Wydatki \r\nzrealizowane \r\nw ramach fund.\r\nsołeckiego"));
    PanelR9 = panel(n, "PanelR9", t("Wydatki, które\r\nnie wygasły"));
    // The button is a child of the title panel but not part of its layout, so it moves with the
    // panel while UlozNaglowek2010 has to place it and keep room for it.
    BtnSortD2010 = new QToolButton(PanelDzial);
    BtnSortD2010->setObjectName(QStringLiteral("BtnSortD2010"));
    BtnSortD2010->setText(QStringLiteral("↓"));
    BtnSortD2010->setToolTip(BtnSortD->toolTip());
    BtnSortP2010 = new QToolButton(PanelParPar4);
    BtnSortP2010->setObjectName(QStringLiteral("BtnSortP2010"));
    BtnSortP2010->setText(QStringLiteral("↓"));
    BtnSortP2010->setToolTip(BtnSortP->toolTip());
    // The argument selects the sort: false for this button on the dział, true for the one on the
    // paragraph.
    connect(BtnSortD2010, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(false); }); });
    connect(BtnSortP2010, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(true); }); });
    PanelNaglowkiKolumn->setVisible(Uklad2010);
}

namespace {

// The title of a header panel (its own label; none for the panels of a group).
QLabel* TytulPanelu(const QFrame* panel)
{
    // Group panels have no such label and give null, which the two measuring functions below turn
    // into zero.
    return panel ? panel->findChild<QLabel*>(panel->objectName() + QStringLiteral("Tytul"), Qt::FindDirectChildrenOnly) : nullptr;
}

// The width the longest line of a title needs, with the panel's frame and margins.
int SzerokoscTytulu(const QLabel* l)
{
    if (!l)
        return 0;
    // Each line is measured on its own, since the titles carry fixed line breaks: for the title of
    // R1 the longer "(po zmianach)" decides. Lines are trimmed because some of them end with a
    // space before the break.
    int w = 0;
    for (const QString& linia : l->text().split(u'\n'))
        w = std::max(w, l->fontMetrics().horizontalAdvance(linia.trimmed()));
    return w + 8;
}

int WysokoscTytulu(const QLabel* l, int szerokosc)
{
    // The text gets 4 pixels less than the panel, and the same 4 are added to the height: a width
    // of 80 is measured at 76. The floor of 1 keeps a hidden column, whose width is 0, from giving
    // a negative width.
    return l ? l->heightForWidth(std::max(1, szerokosc - 4)) + 4 : 0;
}

} // namespace

void TfrmInpW2QV::UlozNaglowek2010()
{
    // In the older layouts the band is hidden and the grid's own header shows the titles, so there
    // is nothing to place.
    if (!PanelNaglowkiKolumn || !Uklad2010 || !GridW)
        return;
    const auto kolumna = [this](const char* pole) { return GridW->columnOfField(QLatin1String(pole)); };
    const auto szer = [this, &kolumna](const char* pole) {
        // A missing or hidden column counts as 0, so the sums of widths below need no separate
        // cases for the layouts.
        const int k = kolumna(pole);
        return k >= 0 && !GridW->isColumnHidden(k) ? GridW->columnWidth(k) : 0;
    };
    // A column is at least as wide as the longest line of its title, whatever the font.
    const auto poszerz = [&](const char* pole, int potrzebna) {
        // Columns are only widened, never narrowed: with 90 needed, a width of 76 becomes 90 and a
        // width of 100 stays. Hidden columns are left alone.
        const int k = kolumna(pole);
        if (k >= 0 && !GridW->isColumnHidden(k) && GridW->columnWidth(k) < potrzebna)
            GridW->setColumnWidthPx(k, potrzebna);
    };
    const int sortowanie = 18;   // the sort buttons under the titles of the dział and the paragraph
    // The column must also hold the sort button, so it gets at least 20 pixels even if the title
    // is narrower.
    poszerz("DZIAL", std::max(SzerokoscTytulu(TytulPanelu(PanelDzial)), sortowanie + 2));
    poszerz("ROZDZIAL", SzerokoscTytulu(TytulPanelu(PanelRozdzial)));
    poszerz("KOD_GRPAR", SzerokoscTytulu(TytulPanelu(PanelGRPAR)));
    // This title spans PAR and PAR4, so PAR has to supply only what PAR4 does not: for a title
    // needing 60 with PAR4 at 14, PAR needs 46.
    poszerz("PAR", SzerokoscTytulu(TytulPanelu(PanelParPar4)) - szer("PAR4"));
    // The first pair spells out its type, and the type of the whole braced list is deduced from
    // it; the other entries could not supply it.
    for (const auto& [panel, pole] : {std::pair{PanelR1, "R1"}, {PanelR10, "R10"}, {PanelR4, "R4"}, {PanelR11, "R11"}, {PanelR12U, "R12U"},
                                      {PanelR12B, "R12B"}, {PanelR14, "R14"}, {PanelR9, "R9"}})
        poszerz(pole, SzerokoscTytulu(TytulPanelu(panel)));

    // Each title panel spans its grid columns, so that the titles stand over their numbers; the
    // band is as high as its tallest stack of titles.
    const int lewo = (GridW->verticalHeader()->isVisible() ? GridW->verticalHeader()->width() : 0) + GridW->frameWidth();
    // Column positions count from the grid's viewport, while the panels lie in the band, so the
    // row header and the frame are added: with 20 and 1, a column at 50 gives 71. Positions are
    // read after the widening above, which pushes later columns to the right, and they hold for
    // the current scroll offset.
    const auto x = [this, lewo, &kolumna](const char* pole) {
        const int k = kolumna(pole);
        return k >= 0 ? lewo + GridW->columnViewportPosition(k) : 0;
    };
    // The width under the overdue commitments follows the layout. With R11 at 80 and R12U and R12B
    // at 76 each, r12 is 152 and grupa, with its 3 extra pixels, is 235.
    const int r12 = Uklad2006 ? szer("R12U") + szer("R12B") : szer("R12");
    const int grupa = szer("R11") + r12 + 3;
    auto* zobowiazania = PanelR11R12UR12B->findChild<QLabel*>(QStringLiteral("LabelZobowiazania"));
    auto* wymagalne = PanelR12UR12B->findChild<QLabel*>(QStringLiteral("LabelWymagalne"));
    // The commitments stack three levels: the group's title (gora), the title of the overdue part
    // (srodek) and the titles of its two columns (dol). Together they give the first candidate for
    // the band's height.
    const int gora = WysokoscTytulu(zobowiazania, grupa);
    const int srodek = WysokoscTytulu(wymagalne, r12 + 2);
    int dol = std::max(WysokoscTytulu(TytulPanelu(PanelR12U), szer("R12U")), WysokoscTytulu(TytulPanelu(PanelR12B), szer("R12B")));
    int h = gora + srodek + dol;
    // Every other title is compared with that stack. The third value adds the room for a sort
    // button under the titles of the dział and the paragraph.
    for (const auto& [panel, szerokosc, dodatek] :
         {std::tuple{PanelDzial, szer("DZIAL"), sortowanie}, {PanelRozdzial, szer("ROZDZIAL"), 0}, {PanelGRPAR, szer("KOD_GRPAR"), 0},
          {PanelParPar4, szer("PAR") + szer("PAR4"), sortowanie}, {PanelR1, szer("R1"), 0}, {PanelR10, szer("R10"), 0},
          {PanelR4, szer("R4"), 0}, {PanelR14, szer("R14"), 0}, {PanelR9, szer("R9"), 0}})
        h = std::max(h, WysokoscTytulu(TytulPanelu(panel), szerokosc) + dodatek);
    // The band does not go below the 84 pixels it was created with.
    h = std::max(h, 84);
    // The lowest level takes whatever is left, so its panels reach the bottom of the band: with h
    // at 84, gora at 34 and srodek at 17, dol becomes 33.
    dol = h - gora - srodek;
    PanelNaglowkiKolumn->setFixedHeight(h);

    // The extra pixel or two in these widths makes a panel reach over the edge of the next one, so
    // that no gap shows between the frames.
    PanelDzial->setGeometry(x("DZIAL"), 0, szer("DZIAL") + 2, h);
    PanelRozdzial->setGeometry(x("ROZDZIAL"), 0, szer("ROZDZIAL") + 1, h);
    PanelGRPAR->setGeometry(x("KOD_GRPAR"), 0, szer("KOD_GRPAR") + 1, h);
    PanelParPar4->setGeometry(x("PAR"), 0, szer("PAR") + szer("PAR4") + 2, h);
    PanelR1->setGeometry(x("R1"), 0, szer("R1") + 1, h);
    PanelR10->setGeometry(x("R10"), 0, szer("R10") + 1, h);
    PanelR4->setGeometry(x("R4"), 0, szer("R4") + 1, h);
    PanelR11R12UR12B->setGeometry(x("R11"), 0, grupa, h);
    if (zobowiazania)
        zobowiazania->setGeometry(0, 0, grupa, gora);
    // From here on the coordinates are inside the group: R11 starts at its left edge, the overdue
    // part right after the width of R11, and both below the group's title.
    PanelR11->setGeometry(0, gora, szer("R11") - 1, h - gora);
    PanelR12UR12B->setGeometry(szer("R11"), gora, r12 + 2, h - gora);
    if (wymagalne)
        wymagalne->setGeometry(0, 0, PanelR12UR12B->width(), srodek);
    // Without the 2006 split the two lower panels are hidden, and the title of the overdue part
    // alone stands over the single column R12.
    PanelR12U->setVisible(Uklad2006);
    PanelR12B->setVisible(Uklad2006);
    PanelR12U->setGeometry(0, srodek, szer("R12U"), dol);
    PanelR12B->setGeometry(szer("R12U"), srodek, szer("R12B") + 1, dol);
    PanelR14->setGeometry(x("R14"), 0, szer("R14") + 1, h);
    PanelR9->setGeometry(x("R9"), 0, szer("R9") + 1, h);
    // A button of 16 pixels placed 17 above the bottom leaves one pixel free: in a band of 84 it
    // covers 67 to 82. The 18 pixels kept in sortowanie make room for it under the title.
    BtnSortD2010->setGeometry(1, h - 17, 16, 16);
    BtnSortP2010->setGeometry(1, h - 17, 16, 16);
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmInpW2QV::FormShow()
{
    // Set before the test of Modul, so the pointer refers to this window even when the rest of the
    // showing is skipped.
    frmInpW2QV = this;
    if (!Modul)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // Read again on every showing and passed to the grid's handler below, also when that handler
    // already exists.
    PostacGrpw = CzyPostacGrpwRb28S(Modul->BazaSlownikow());
    WczytajSzablon(QStringLiteral("qv_frSprW.frf"));
    // Without a main form the answer is false.
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("W"));

    // The grid over the module's tables and dictionaries.
    if (!Siatka) {
        // This block runs on the first showing only; later ones keep the handler, its connections
        // and the dictionary filter.
        UstawieniaSiatki u = UstawieniaSiatkiOkna();
        u.Sumy = Modul->MemW2Sum;
        u.Paragrafy = Modul->rxqrS_ParW;
        u.Czwarte = Modul->rxqrS_ParW4;
        u.Kwoty = KwotyW();
        // The handler knows these columns by index, so its constants must agree with the order in
        // KolumnyW.
        u.KolumnaDzialu = TSiatkaKlasyfikacjiW::KolDzial;
        u.KolumnaRozdzialu = TSiatkaKlasyfikacjiW::KolRozdzial;
        u.KolumnaParagrafu = TSiatkaKlasyfikacjiW::KolPar;
        u.KolumnaCzwartej = TSiatkaKlasyfikacjiW::KolPar4;
        u.CzwartaCyfra = true;
        u.PozycjaPrzewiniecia = 172;
        // The report's groups are the statutory paragraph groups; the dictionary keeps others too.
        Modul->rxqrS_GRPAR->SetOnFilterRecord([](db::DataSet& g) { return g.FieldByName(QStringLiteral("TYP_GRPAR")).AsInteger() == 1; });
        Modul->rxqrS_GRPAR->SetFiltered(true);
        Siatka = new TSiatkaKlasyfikacjiW(u, Modul->rxqrS_GRPAR, GridW, RXLook1, RXLook2, this);
        // A function rather than a stored value, so the answer follows the period and the switch
        // at the moment it is asked for.
        Siatka->R10Dozwolone = [this] { return OkresKwartalny() || !BlokZ; };
        PolaczSiatke(moznaPuste, Modul->SrcW2Sum);
        // The handler's own colours are applied first; the greying of read-only cells then
        // replaces the background and text it chose.
        GridW->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
            // Read-only codes and amounts are greyed, but their values stay readable: a group row
            // shows the paragraph rows' amounts it does not carry, and the reverse.
            static const QStringList kody{QStringLiteral("KOD_GRPAR"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
            if (f && (kody.contains(f->FieldName(), Qt::CaseInsensitive) || KwotyW().contains(f->FieldName(), Qt::CaseInsensitive))) {
                // The column is looked up by field name and may be missing, hence the test for a
                // negative index before its read-only flag is read.
                const int k = GridW->columnOfField(f->FieldName());
                if (k >= 0 && GridW->column(k).readOnly) {
                    p.background = GridW->palette().color(QPalette::Button);
                    p.text = GridW->palette().color(QPalette::Text);
                }
            }
        };
        UlozKolumny();
    }
    // Handed over before PokazSprawozdanie, so that the report is shown under the form that
    // applies now and not the one from an earlier showing.
    Siatka->PostacGrpw = PostacGrpw;
    PokazSprawozdanie(moznaPuste);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpW2(bool ZBufora, int IdBufora, int Czast)
{
    // The window class is given as the template argument, and the shared pointer goes along with
    // it, so the common opener can work with this window without knowing the report.
    OtworzOknoDW<TfrmInpW2QV>(QStringLiteral("W"), frmInpW2QV, ZBufora, IdBufora, Czast);
}
