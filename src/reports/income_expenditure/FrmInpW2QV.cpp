// The Rb-28S window: creation, layout (the 2006 and 2010 layouts), showing, closing and the opener.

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

QPointer<TfrmInpW2QV> frmInpW2QV;

using namespace inpd2;

namespace {

// The amount fields in their fixed order, and the grid's columns with their titles.
const QStringList& KwotyW()
{
    static const QStringList k{QStringLiteral("R1"),   QStringLiteral("R10"),  QStringLiteral("R4"),
                               QStringLiteral("R11"),  QStringLiteral("R12"),  QStringLiteral("R12U"),
                               QStringLiteral("R12B"), QStringLiteral("R9"),   QStringLiteral("R14")};
    return k;
}

struct KolumnaW {
    const char* pole;
    const char* tytul;
    int szerokosc;
};
const KolumnaW kKolumnyW[] = {{"DZIAL", "1", 30},       {"ROZDZIAL", "2", 45},    {"KOD_GRPAR", "3", 42},   {"PAR", "4", 32},
                             {"PAR4", " ", 14},        {"R1", "5 (R1)", 80},     {"R10", "6 (R10)", 80},   {"R4", "7 (R4)", 80},
                             {"R11", "8 (R11)", 80},   {"R12", "9 (R12)", 76},   {"R12U", "9 (R12U)", 76}, {"R12B", "10 (R12B)", 76},
                             {"R14", "11 (R14)", 80},  {"R9", "12 (R9)", 80},    {"JESTU", "U", 16}};
constexpr int kLiczbaKolumnW = int(std::size(kKolumnyW));

} // namespace

TfrmInpW2QV::TfrmInpW2QV(QWidget* parent)
    : TfrmInpDW2QV({QStringLiteral("W"), QStringLiteral("Rb-28S"), QStringLiteral("qv_frSprW.frf"), QStringLiteral("qv_frSprW_csv.frf"),
                   QStringLiteral("qv_frSprW_epodpis.frf"), QStringLiteral("qv_frSprW_par.frf"), QStringLiteral("qv_frSprW_R.frf"),
                   QStringLiteral("qv_czastwy.frf"), QStringLiteral("qv_W2.xlsx"), QStringLiteral("Wydatki"), 5,
                   {QStringLiteral("R1"), QStringLiteral("R10"), QStringLiteral("R4"), QStringLiteral("R11"), QStringLiteral("R12U"),
                    QStringLiteral("R12B"), QStringLiteral("R14"), QStringLiteral("R9")}}, parent)
{
    setObjectName(QStringLiteral("frmInpW2QV"));
    setWindowTitle(QStringLiteral("Sprawozdanie o wydatkach budżetowych jednostek organizacyjnych"));
    setModal(true);
    Modul = dtmSprawQV_DW;

    // Creation.
    Uklad2006 = CzyOkresOd20060601();
    Uklad2010 = NowyWzor2010(QString());
    ZapiszPrzyZamknieciu = true;
    Tytul = QStringLiteral("Rb-28S");
    Zmieniony = dtmInpQV && dtmInpQV->NoweSprawozdanie;
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    UlozKolumny();
    BlokMies = CzytajPrzelacznikIni(QStringLiteral("Par W"), QStringLiteral("BlokMies"));
    BlokZ = CzytajPrzelacznikIni(QStringLiteral("Par W"), QStringLiteral("BlokZ"));
    m_podglad = std::make_unique<TFastReportPodglad_W>(this);
    OdswiezTytul();
    resize(1100, 640);
}

TfrmInpW2QV::~TfrmInpW2QV()
{
    silenceChildren();
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpW2QV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    oknosprawozdania::UtworzPrzyciskiJednostki(this, QStringLiteral("Metka sprawozdania"), BtnInfo, ButtonMetka);
    oknosprawozdania::UtworzPrzyciskiPorzadku(this, BtnSortD, BtnSortP);
    oknosprawozdania::UtworzPrzyciskiWiersza(this, SpeedButton1, SpeedButton2, btnIsU, BtnShowE);

    GridW = oknosprawozdania::UtworzSiatke(this, QStringLiteral("GridW"), 492, RXLook1, RXLook2);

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
    UtworzNaglowek2010();

    UtworzDolnaCzesc();

    // The window's own layout.
    QHBoxLayout* gora = oknosprawozdania::UlozGore(
        BandWybS, {lblData, EdDataS, BtnInfo, ButtonMetka, BtnSortD, BtnSortP, SpeedButton2, btnIsU, BtnShowE, SpeedButton1});

    auto* dol = new QHBoxLayout;
    dol->addWidget(Przyciski, 1);
    dol->addWidget(BtnEPodpis);
    dol->addWidget(btnXlsx);
    dol->addWidget(btnCzast);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(3);
    uklad->addLayout(gora);
    uklad->addWidget(PanelNaglowkiKolumn);
    uklad->addWidget(GridW, 1);
    uklad->addWidget(Panel3);
    uklad->addWidget(Panel4);
    uklad->addWidget(Panel6);
    uklad->addWidget(Uwagi);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);

    PodlaczPrzyciski();
}

void TfrmInpW2QV::UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu)
{
    // Under the paragraph the control number, under each amount column its sum.
    QStringList pola{przedrostek + QStringLiteral("PAR")};
    for (int i = 5; i < kLiczbaKolumnW - 1; ++i)
        pola << przedrostek + QLatin1String(kKolumnyW[i].pole);
    for (const QString& pole : pola) {
        auto* e = new ui::FieldLineEdit(panel);
        e->setObjectName(QStringLiteral("Ed") + pole + (tylkoDoOdczytu ? QStringLiteral("_A") : QString()));
        e->setProperty("pole", pole);
        e->setReadOnly(tylkoDoOdczytu);
        e->setAlignment(Qt::AlignRight);
        e->setToolTip(pole.endsWith(QLatin1String("PAR")) ? QStringLiteral("Liczba kontrolna rozdziału") : QStringLiteral("Suma rozdziału"));
        if (tylkoDoOdczytu) {
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            e->setPalette(pal);
        }
        edycje << e;
    }
    panel->setFixedHeight(24);
}

void TfrmInpW2QV::UlozKolumny()
{
    if (!GridW)
        return;
    // The 2006 layout splits the commitments due in two; the 2010 layout adds the village fund.
    for (int i = 0; i < kLiczbaKolumnW && i < GridW->columnCount(); ++i) {
        const QString pole = QLatin1String(kKolumnyW[i].pole);
        if (pole == QLatin1String("R12"))
            GridW->setColumnVisible(i, !Uklad2006);
        else if (pole == QLatin1String("R12U") || pole == QLatin1String("R12B"))
            GridW->setColumnVisible(i, Uklad2006);
        else if (pole == QLatin1String("R14"))
            GridW->setColumnVisible(i, Uklad2010);
        else if (pole == QLatin1String("R9"))
            GridW->setColumnTitle(i, Uklad2010 ? QStringLiteral("12 (R9)") : QStringLiteral("10 (R9)"));
    }
    GridW->horizontalHeader()->setVisible(!Uklad2010);
    // The sum edits stand under their columns (edit width = column width + 1).
    const int lewo = GridW->verticalHeader()->isVisible() ? GridW->verticalHeader()->width() : 0;
    const auto uloz = [&](QList<ui::FieldLineEdit*>& edycje, QToolButton* b1, QToolButton* b2) {
        if (b1)
            b1->setGeometry(0, 0, 22, 22);
        if (b2)
            b2->setGeometry(24, 0, 22, 22);
        for (ui::FieldLineEdit* e : edycje) {
            QString pole = e->property("pole").toString();
            if (pole.startsWith(u'A') && pole != QLatin1String("APAR"))
                pole = pole.mid(1);
            else if (pole == QLatin1String("APAR"))
                pole = QStringLiteral("PAR");
            const int k = GridW->columnOfField(pole);
            const bool widoczna = k >= 0 && !GridW->isColumnHidden(k) && GridW->column(k).visible;
            if (!widoczna) {
                e->setGeometry(0, 0, 0, 0);
                e->hide();
                continue;
            }
            const int x = lewo + GridW->columnViewportPosition(k) + GridW->frameWidth();
            int w = GridW->columnWidth(k) + 1;
            if (pole == QLatin1String("PAR")) {
                const int k4 = GridW->columnOfField(QStringLiteral("PAR4"));
                if (k4 >= 0)
                    w += GridW->columnWidth(k4);
            }
            e->setGeometry(x, 0, w, 22);
            e->setVisible(e->property("widoczna").isValid() ? e->property("widoczna").toBool() : true);
        }
    };
    uloz(EdWyliczone, RxSpeedButton1, RxSwitch1);
    uloz(EdWpisane, RxSpeedButton2, nullptr);
    UlozNaglowek2010();
}

void TfrmInpW2QV::UtworzNaglowek2010()
{
    PanelNaglowkiKolumn = new QWidget(this);
    PanelNaglowkiKolumn->setObjectName(QStringLiteral("PanelNaglowkiKolumn"));
    // The band's height follows its titles (UlozNaglowek2010).
    PanelNaglowkiKolumn->setFixedHeight(84);
    const auto panel = [](QWidget* rodzic, const char* nazwa, const QString& tytul) {
        auto* p = new QFrame(rodzic);
        p->setObjectName(QLatin1String(nazwa));
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        if (!tytul.isNull()) {
            auto* l = new QLabel(tytul, p);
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
    BtnSortD2010 = new QToolButton(PanelDzial);
    BtnSortD2010->setObjectName(QStringLiteral("BtnSortD2010"));
    BtnSortD2010->setText(QStringLiteral("↓"));
    BtnSortD2010->setToolTip(BtnSortD->toolTip());
    BtnSortP2010 = new QToolButton(PanelParPar4);
    BtnSortP2010->setObjectName(QStringLiteral("BtnSortP2010"));
    BtnSortP2010->setText(QStringLiteral("↓"));
    BtnSortP2010->setToolTip(BtnSortP->toolTip());
    connect(BtnSortD2010, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(false); }); });
    connect(BtnSortP2010, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(true); }); });
    PanelNaglowkiKolumn->setVisible(Uklad2010);
}

namespace {

// The title of a header panel (its own label; none for the panels of a group).
QLabel* TytulPanelu(const QFrame* panel)
{
    return panel ? panel->findChild<QLabel*>(panel->objectName() + QStringLiteral("Tytul"), Qt::FindDirectChildrenOnly) : nullptr;
}

// The width the longest line of a title needs, with the panel's frame and margins.
int SzerokoscTytulu(const QLabel* l)
{
    if (!l)
        return 0;
    int w = 0;
    for (const QString& linia : l->text().split(u'\n'))
        w = std::max(w, l->fontMetrics().horizontalAdvance(linia.trimmed()));
    return w + 8;
}

int WysokoscTytulu(const QLabel* l, int szerokosc)
{
    return l ? l->heightForWidth(std::max(1, szerokosc - 4)) + 4 : 0;
}

} // namespace

void TfrmInpW2QV::UlozNaglowek2010()
{
    if (!PanelNaglowkiKolumn || !Uklad2010 || !GridW)
        return;
    const auto kolumna = [this](const char* pole) { return GridW->columnOfField(QLatin1String(pole)); };
    const auto szer = [this, &kolumna](const char* pole) {
        const int k = kolumna(pole);
        return k >= 0 && !GridW->isColumnHidden(k) ? GridW->columnWidth(k) : 0;
    };
    // A column is at least as wide as the longest line of its title, whatever the font.
    const auto poszerz = [&](const char* pole, int potrzebna) {
        const int k = kolumna(pole);
        if (k >= 0 && !GridW->isColumnHidden(k) && GridW->columnWidth(k) < potrzebna)
            GridW->setColumnWidthPx(k, potrzebna);
    };
    const int sortowanie = 18;   // the sort buttons under the titles of the dział and the paragraph
    poszerz("DZIAL", std::max(SzerokoscTytulu(TytulPanelu(PanelDzial)), sortowanie + 2));
    poszerz("ROZDZIAL", SzerokoscTytulu(TytulPanelu(PanelRozdzial)));
    poszerz("KOD_GRPAR", SzerokoscTytulu(TytulPanelu(PanelGRPAR)));
    poszerz("PAR", SzerokoscTytulu(TytulPanelu(PanelParPar4)) - szer("PAR4"));
    for (const auto& [panel, pole] : {std::pair{PanelR1, "R1"}, {PanelR10, "R10"}, {PanelR4, "R4"}, {PanelR11, "R11"}, {PanelR12U, "R12U"},
                                      {PanelR12B, "R12B"}, {PanelR14, "R14"}, {PanelR9, "R9"}})
        poszerz(pole, SzerokoscTytulu(TytulPanelu(panel)));

    // Each title panel spans its grid columns, so that the titles stand over their numbers; the
    // band is as high as its tallest stack of titles.
    const int lewo = (GridW->verticalHeader()->isVisible() ? GridW->verticalHeader()->width() : 0) + GridW->frameWidth();
    const auto x = [this, lewo, &kolumna](const char* pole) {
        const int k = kolumna(pole);
        return k >= 0 ? lewo + GridW->columnViewportPosition(k) : 0;
    };
    const int r12 = Uklad2006 ? szer("R12U") + szer("R12B") : szer("R12");
    const int grupa = szer("R11") + r12 + 3;
    auto* zobowiazania = PanelR11R12UR12B->findChild<QLabel*>(QStringLiteral("LabelZobowiazania"));
    auto* wymagalne = PanelR12UR12B->findChild<QLabel*>(QStringLiteral("LabelWymagalne"));
    const int gora = WysokoscTytulu(zobowiazania, grupa);
    const int srodek = WysokoscTytulu(wymagalne, r12 + 2);
    int dol = std::max(WysokoscTytulu(TytulPanelu(PanelR12U), szer("R12U")), WysokoscTytulu(TytulPanelu(PanelR12B), szer("R12B")));
    int h = gora + srodek + dol;
    for (const auto& [panel, szerokosc, dodatek] :
         {std::tuple{PanelDzial, szer("DZIAL"), sortowanie}, {PanelRozdzial, szer("ROZDZIAL"), 0}, {PanelGRPAR, szer("KOD_GRPAR"), 0},
          {PanelParPar4, szer("PAR") + szer("PAR4"), sortowanie}, {PanelR1, szer("R1"), 0}, {PanelR10, szer("R10"), 0},
          {PanelR4, szer("R4"), 0}, {PanelR14, szer("R14"), 0}, {PanelR9, szer("R9"), 0}})
        h = std::max(h, WysokoscTytulu(TytulPanelu(panel), szerokosc) + dodatek);
    h = std::max(h, 84);
    dol = h - gora - srodek;
    PanelNaglowkiKolumn->setFixedHeight(h);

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
    PanelR11->setGeometry(0, gora, szer("R11") - 1, h - gora);
    PanelR12UR12B->setGeometry(szer("R11"), gora, r12 + 2, h - gora);
    if (wymagalne)
        wymagalne->setGeometry(0, 0, PanelR12UR12B->width(), srodek);
    PanelR12U->setVisible(Uklad2006);
    PanelR12B->setVisible(Uklad2006);
    PanelR12U->setGeometry(0, srodek, szer("R12U"), dol);
    PanelR12B->setGeometry(szer("R12U"), srodek, szer("R12B") + 1, dol);
    PanelR14->setGeometry(x("R14"), 0, szer("R14") + 1, h);
    PanelR9->setGeometry(x("R9"), 0, szer("R9") + 1, h);
    BtnSortD2010->setGeometry(1, h - 17, 16, 16);
    BtnSortP2010->setGeometry(1, h - 17, 16, 16);
}

void TfrmInpW2QV::UstawWidocznoscSum(int kolumna, bool widoczna)
{
    const QString pole = GridW->column(kolumna).fieldName;
    for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane) {
        const QString p = e->property("pole").toString();
        if (p == pole || p == u'A' + pole)
            e->setProperty("widoczna", widoczna);
    }
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmInpW2QV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    oknosprawozdania::PierwszePokazanie(m_pokazany, GridW, ZapiszPrzyZamknieciu, [this] {
        frmInpW2QV = this;
        FormShow();
    });
}

void TfrmInpW2QV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    oknosprawozdania::PoZmianieStanu(event, this, m_pokazany, GridW, ZapiszPrzyZamknieciu);
}

void TfrmInpW2QV::FormShow()
{
    if (!Modul)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    PostacGrpw = CzyPostacGrpwRb28S(Modul->BazaSlownikow());
    WczytajSzablon(QStringLiteral("qv_frSprW.frf"));
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("W"));

    // The grid over the module's tables and dictionaries.
    if (!Siatka) {
        UstawieniaSiatki u;
        u.Typ = QStringLiteral("W");
        u.Wiersze = Modul->MemW2;
        u.ZrodloWierszy = Modul->SrcW2;
        u.Sumy = Modul->MemW2Sum;
        u.Naglowek = Modul->MemSprawozd;
        u.Dzialy = Modul->rxqrS_Dzial;
        u.Rozdzialy = Modul->rxqrS_Rozdz;
        u.Paragrafy = Modul->rxqrS_ParW;
        u.Czwarte = Modul->rxqrS_ParW4;
        TdtmSprawQV_DW* m = Modul;
        u.OtworzRozdzialy = [m](const QString& dzial) { m->OtworzRozdzialyDzialu(dzial); };
        u.Kwoty = KwotyW();
        u.PierwszaKwota = 5;
        u.KolumnaDzialu = TSiatkaKlasyfikacjiW::KolDzial;
        u.KolumnaRozdzialu = TSiatkaKlasyfikacjiW::KolRozdzial;
        u.KolumnaParagrafu = TSiatkaKlasyfikacjiW::KolPar;
        u.KolumnaCzwartej = TSiatkaKlasyfikacjiW::KolPar4;
        u.CzwartaCyfra = true;
        u.IndeksGlowny = QStringLiteral("PrimIndex");
        u.TrybPowtorzen = &Modul->TrybPowtorzen;
        u.PozycjaPrzewiniecia = 172;
        // The report's groups are the statutory paragraph groups; the dictionary keeps others too.
        Modul->rxqrS_GRPAR->SetOnFilterRecord([](db::DataSet& g) { return g.FieldByName(QStringLiteral("TYP_GRPAR")).AsInteger() == 1; });
        Modul->rxqrS_GRPAR->SetFiltered(true);
        Siatka = new TSiatkaKlasyfikacjiW(u, Modul->rxqrS_GRPAR, GridW, RXLook1, RXLook2, this);
        Siatka->R10Dozwolone = [this] { return OkresKwartalny() || !BlokZ; };
        Siatka->WersjaOtwarta = [this] { return WersjaOtwarta(); };
        Siatka->MoznaPrzekazacPuste = [moznaPuste] { return moznaPuste; };
        Siatka->OznaczZmiane = [this] { OznaczZmiane(); };
        QList<ui::GridColumn> kolumny;
        for (const KolumnaW& k : kKolumnyW)
            kolumny << ui::GridColumn::of(QLatin1String(k.pole), QLatin1String(k.tytul), k.szerokosc, QLatin1String(k.pole) == QLatin1String("JESTU"));
        GridW->setDataSource(Modul->SrcW2);
        GridW->setColumns(kolumny);
        GridW->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
            // Read-only codes and amounts are greyed, but their values stay readable: a group row
            // shows the paragraph rows' amounts it does not carry, and the reverse.
            static const QStringList kody{QStringLiteral("KOD_GRPAR"), QStringLiteral("PAR"), QStringLiteral("PAR4")};
            if (f && (kody.contains(f->FieldName(), Qt::CaseInsensitive) || KwotyW().contains(f->FieldName(), Qt::CaseInsensitive))) {
                const int k = GridW->columnOfField(f->FieldName());
                if (k >= 0 && GridW->column(k).readOnly) {
                    p.background = GridW->palette().color(QPalette::Button);
                    p.text = GridW->palette().color(QPalette::Text);
                }
            }
        };
        for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane)
            e->bind(Modul->SrcW2Sum, e->property("pole").toString());
        Uwagi->bind(Modul->SrcW2, QStringLiteral("UWAGI"));
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
        BandWybS->PodlaczWersje(Modul->MemSprawozd);
        UlozKolumny();
    }
    Siatka->ZBufora = ZBufora;
    Siatka->MozeModyfikowac = MozeModyfikowac;
    Siatka->StanPustego = moznaPuste ? 1 : 0;
    Siatka->PostacGrpw = PostacGrpw;

    Siatka->UstawObslugeZmian(false);
    ObslugaNaglowka = false;
    PodlaczZdarzenia();
    ObslugaPrzelacznika = false;
    oknosprawozdania::StanPoPokazaniu(*this);
    ObslugaPrzelacznika = true;

    if (MozeModyfikowac && WersjaOtwarta() && !BezCzastkowych()) {
        PokazKomunikat(QStringLiteral("Liczenie sumy cząstkowych"), 0x4);
        ScalCzastkowe();
    }
    OdswiezWidok();
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    Siatka->UstawObslugeZmian(true);
    ObslugaNaglowka = true;

    if (Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty()) {
        const db::Field* zrodlo = Modul->MemSprawozd->FindField(QStringLiteral("ZRODLODAN"));
        if (zrodlo && zrodlo->AsString().trimmed() == QLatin1String("X")) {
            TSiatkaKlasyfikacjiW::BezObslugiZmian bez(*Siatka);
            Modul->PrzeliczIZapisz(QStringLiteral("W"));
        }
    }
}

void TfrmInpW2QV::PodlaczZdarzenia()
{
    if (m_zdarzenia || !Modul)
        return;
    m_zdarzenia = true;
    Siatka->Podlacz();
    // The error list puts the grid on the column an error names.
    ZarejestrujPrzejscieDoKolumny(QStringLiteral("W"), [this](const QString& pole) {
        const int k = GridW->columnOfField(pole);
        if (k < 0)
            return;
        GridW->setSelectedIndex(k);
    });
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && ObslugaNaglowka)
            ZmianaNaglowka();
    });
    // The remark button follows the current row; typing in a row marks the report changed.
    m_zmianaWiersza = connect(Modul->SrcW2, &db::DataSource::dataChange, this, [this](db::Field*) {
        if (!Modul || !Modul->MemW2->Active())
            return;
        oknosprawozdania::OznaczUwageWiersza(btnIsU, *Modul->MemW2, this);
        if (Siatka && Siatka->ObslugaZmian() && oknosprawozdania::WierszWEdycji(*Modul->MemW2))
            OznaczZmiane();
    });
}

void TfrmInpW2QV::OdlaczZdarzenia()
{
    if (!m_zdarzenia)
        return;
    m_zdarzenia = false;
    if (Siatka)
        Siatka->Odlacz();
    ZarejestrujPrzejscieDoKolumny(QStringLiteral("W"), {});
    disconnect(m_zmianaNaglowka);
    disconnect(m_zmianaWiersza);
}

void TfrmInpW2QV::reject()
{
    if (oknosprawozdania::ZamknacZmienione(Zmieniony || OknoMaWpisaneDane(this), ZapiszPrzyZamknieciu))
        ui::Dialog::reject();
}

void TfrmInpW2QV::closeEvent(QCloseEvent* event)
{
    ZamknijJakWlasnaDroga(*this, event);
}

void TfrmInpW2QV::done(int result)
{
    if (!oknosprawozdania::ZapiszPrzedZamknieciem(*this))
        return;
    OdlaczZdarzenia();
    ZwolnijMenuZamkniecia(Modul, this);
    QDialog::done(result);
}

// ---- the version band --------------------------------------------------------------------------

void TfrmInpW2QV::PrzedOtwarciemPaska()
{
    // The band opens only once the edits are saved; a failure keeps it closed.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
}

void TfrmInpW2QV::TakPaska()
{
    OdswiezWidok();
    PrzeladujWiersze(false);
    BandWybS->collapse();
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpW2(bool ZBufora, int IdBufora, int Czast)
{
    OtworzOknoDW<TfrmInpW2QV>(QStringLiteral("W"), frmInpW2QV, ZBufora, IdBufora, Czast);
}
