// The Rb-27S window: creation, layout, showing, closing and the opener.

#include "FrmInpD2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"
#include "OtwieraczOknaDW.h"

#include "FrmWyborSprCzast.h"
#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/FrmBledyQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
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

#include <QApplication>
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

QPointer<TfrmInpD2QV> frmInpD2QV;

using namespace inpd2;

namespace {

// The amount fields in their fixed order, and the grid's columns with their titles.
const QStringList& KwotyD()
{
    static const QStringList k{QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R3"),   QStringLiteral("R4"),
                               QStringLiteral("R5"),  QStringLiteral("R6"),  QStringLiteral("R7"),   QStringLiteral("R8"),
                               QStringLiteral("R9"),  QStringLiteral("R10"), QStringLiteral("R11"),  QStringLiteral("R11Z"),
                               QStringLiteral("R11R")};
    return k;
}

struct KolumnaD {
    const char* pole;
    const char* tytul;
    int szerokosc;
};
const KolumnaD kKolumny[] = {{"DZIAL", "1", 30},        {"ROZDZIAL", "2", 45},     {"PAR", "3", 32},        {"PAR4", " ", 14},
                             {"R1", "4 (R1)", 80},      {"R2", "5 (R2)", 80},      {"R3", "6 (R3)", 80},    {"R4", "7 (R4)", 80},
                             {"R9", "8 (R9)", 80},      {"R10", "9 (R10)", 80},    {"R5", "10 (R5)", 80},   {"R6", "11 (R6)", 80},
                             {"R7", "12 (R7)", 80},     {"R8", "13 (R8)", 80},     {"R11", "14 (R11)", 66}, {"R11Z", "14 (R11Z)", 66},
                             {"R11R", "15 (R11R)", 66}, {"JESTU", "U", 16}};
constexpr int kLiczbaKolumn = int(std::size(kKolumny));

} // namespace

TfrmInpD2QV::TfrmInpD2QV(QWidget* parent)
    : TfrmInpDW2QV({QStringLiteral("D"), QStringLiteral("Rb-27S"), QStringLiteral("qv_frSprD.frf"), QStringLiteral("qv_frSprD_csv.frf"),
                   QStringLiteral("qv_frSprD_epodpis.frf"), QStringLiteral("qv_frSprD_par.frf"), QStringLiteral("qv_frSprD_R.frf"),
                   QStringLiteral("qv_czastdoch.frf"), QStringLiteral("qv_D2.xlsx"), QStringLiteral("Dochody"), 18,
                   {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R9"),
                    QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6"), QStringLiteral("R7"), QStringLiteral("R8"),
                    QStringLiteral("R11Z"), QStringLiteral("R11R")}}, parent)
{
    setObjectName(QStringLiteral("frmInpD2QV"));
    setWindowTitle(QStringLiteral("Sprawozdanie o dochodach budżetowych jednostek organizacyjnych"));
    setModal(true);
    Modul = dtmSprawQV_DW;

    // Creation.
    CzwartaCyfra = CzyRokOd2004();
    Uklad2006 = CzyOkresOd20060601();
    Postac2005 = CzyPostac2005(QString());
    ZapiszPrzyZamknieciu = true;
    Tytul = QStringLiteral("Rb-27S");
    Zmieniony = dtmInpQV && dtmInpQV->NoweSprawozdanie;
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    UlozKolumny();
    BlokMies = CzytajPrzelacznikIni(QStringLiteral("Par D"), QStringLiteral("BlokMies"));
    m_podglad = std::make_unique<TFastReportPodglad_D>(this);
    OdswiezTytul();
    resize(1100, 640);
}

TfrmInpD2QV::~TfrmInpD2QV()
{
    silenceChildren();
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpD2QV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    oknosprawozdania::UtworzPrzyciskiJednostki(this, QStringLiteral("Metka sprawozdania"), BtnInfo, ButtonMetka);
    oknosprawozdania::UtworzPrzyciskiPorzadku(this, BtnSortD, BtnSortP);
    oknosprawozdania::UtworzPrzyciskiWiersza(this, SpeedButton1, SpeedButton2, btnIsU, BtnShowE);

    GridD = oknosprawozdania::UtworzSiatke(this, QStringLiteral("GridD"), 420, RXLook1, RXLook2);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setAutoFillBackground(true);
    UtworzPrzyciskiSum(Panel4);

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
    uklad->addWidget(GridD, 1);
    uklad->addWidget(Panel4);
    uklad->addWidget(Panel6);
    uklad->addWidget(Uwagi);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);

    PodlaczPrzyciski();
}

void TfrmInpD2QV::UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu)
{
    // Under the paragraph the control number, under each amount column its sum.
    QStringList pola{przedrostek + QStringLiteral("PAR")};
    for (int i = 4; i < kLiczbaKolumn - 1; ++i)
        pola << przedrostek + QLatin1String(kKolumny[i].pole);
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

void TfrmInpD2QV::UlozKolumny()
{
    if (!GridD)
        return;
    // The 2006 layout splits the Ordynacja podatkowa column in two.
    for (int i = 0; i < kLiczbaKolumn && i < GridD->columnCount(); ++i) {
        const QString pole = QLatin1String(kKolumny[i].pole);
        if (pole == QLatin1String("R11"))
            GridD->setColumnVisible(i, !Uklad2006);
        else if (pole == QLatin1String("R11Z") || pole == QLatin1String("R11R"))
            GridD->setColumnVisible(i, Uklad2006);
        else if (pole == QLatin1String("PAR4"))
            GridD->setColumnVisible(i, CzwartaCyfra);
        if (pole == QLatin1String("PAR"))
            GridD->setColumnWidthPx(i, CzwartaCyfra ? 32 : 46);
    }
    // The sum edits stand under their columns (edit width = column width + 1).
    const int lewo = GridD->verticalHeader()->isVisible() ? GridD->verticalHeader()->width() : 0;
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
            const int k = GridD->columnOfField(pole);
            const bool widoczna = k >= 0 && !GridD->isColumnHidden(k) && GridD->column(k).visible;
            if (!widoczna) {
                e->setGeometry(0, 0, 0, 0);
                e->hide();
                continue;
            }
            int x = lewo + GridD->columnViewportPosition(k) + GridD->frameWidth();
            int w = GridD->columnWidth(k) + 1;
            if (pole == QLatin1String("PAR") && CzwartaCyfra) {
                const int k4 = GridD->columnOfField(QStringLiteral("PAR4"));
                if (k4 >= 0)
                    w += GridD->columnWidth(k4);
            }
            e->setGeometry(x, 0, w, 22);
            e->setVisible(e->property("widoczna").isValid() ? e->property("widoczna").toBool() : true);
        }
    };
    uloz(EdWyliczone, RxSpeedButton1, RxSwitch1);
    uloz(EdWpisane, RxSpeedButton2, nullptr);
}

void TfrmInpD2QV::UstawWidocznoscSum(int kolumna, bool widoczna)
{
    const QString pole = GridD->column(kolumna).fieldName;
    for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane) {
        const QString p = e->property("pole").toString();
        if (p == pole || p == u'A' + pole)
            e->setProperty("widoczna", widoczna);
    }
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmInpD2QV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    oknosprawozdania::PierwszePokazanie(m_pokazany, GridD, ZapiszPrzyZamknieciu, [this] {
        frmInpD2QV = this;
        FormShow();
    });
}

void TfrmInpD2QV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    oknosprawozdania::PoZmianieStanu(event, this, m_pokazany, GridD, ZapiszPrzyZamknieciu);
}

void TfrmInpD2QV::FormShow()
{
    if (!Modul)
        return;
    WczytajSzablon(QStringLiteral("qv_frSprD.frf"));
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("D"));

    // The grid over the module's tables and dictionaries.
    if (!Siatka) {
        UstawieniaSiatki u;
        u.Typ = QStringLiteral("D");
        u.Wiersze = Modul->MemD2;
        u.ZrodloWierszy = Modul->SrcD2;
        u.Sumy = Modul->MemD2Sum;
        u.Naglowek = Modul->MemSprawozd;
        u.Dzialy = Modul->rxqrS_Dzial;
        u.Rozdzialy = Modul->rxqrS_Rozdz;
        u.Paragrafy = Modul->rxqrS_ParD;
        u.Czwarte = Modul->rxqrS_ParD4;
        TdtmSprawQV_DW* m = Modul;
        u.OtworzRozdzialy = [m](const QString& dzial) { m->OtworzRozdzialyDzialu(dzial); };
        u.Kwoty = KwotyD();
        u.PierwszaKwota = 4;
        u.CzwartaCyfra = CzwartaCyfra;
        u.IndeksGlowny = QStringLiteral("PrimIndex");
        u.TrybPowtorzen = &Modul->TrybPowtorzen;
        u.PozycjaPrzewiniecia = Uklad2006 ? 301 : 235;
        Siatka = new TSiatkaKlasyfikacji(u, GridD, RXLook1, RXLook2, this);
        Siatka->WersjaOtwarta = [this] { return WersjaOtwarta(); };
        Siatka->MoznaPrzekazacPuste = [moznaPuste] { return moznaPuste; };
        Siatka->OznaczZmiane = [this] { OznaczZmiane(); };
        QList<ui::GridColumn> kolumny;
        for (const KolumnaD& k : kKolumny)
            kolumny << ui::GridColumn::of(QLatin1String(k.pole), QLatin1String(k.tytul), k.szerokosc, QLatin1String(k.pole) == QLatin1String("JESTU"));
        GridD->setDataSource(Modul->SrcD2);
        GridD->setColumns(kolumny);
        GridD->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
        };
        for (ui::FieldLineEdit* e : EdWyliczone + EdWpisane)
            e->bind(Modul->srcD2Sum, e->property("pole").toString());
        Uwagi->bind(Modul->SrcD2, QStringLiteral("UWAGI"));
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
        BandWybS->PodlaczWersje(Modul->MemSprawozd);
        if (!CzwartaCyfra) {
            Modul->MemD2->DeleteIndex(QStringLiteral("PrimIndex"));
            Modul->MemD2->DeleteIndex(QStringLiteral("ParIndex"));
            Modul->MemD2->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL;PAR"), db::UniqueIndex);
            Modul->MemD2->AddIndex(QStringLiteral("ParIndex"), QStringLiteral("PAR;DZIAL;ROZDZIAL"), db::UniqueIndex);
            Modul->MemD2->SetIndexName(QStringLiteral("PrimIndex"));
        }
        UlozKolumny();
    }
    Siatka->ZBufora = ZBufora;
    Siatka->MozeModyfikowac = MozeModyfikowac;
    Siatka->StanPustego = moznaPuste ? 1 : 0;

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
            TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
            Modul->PrzeliczIZapisz(QStringLiteral("D"));
        }
    }
}

void TfrmInpD2QV::PodlaczZdarzenia()
{
    if (m_zdarzenia || !Modul)
        return;
    m_zdarzenia = true;
    Siatka->Podlacz();
    // The error list puts the grid on the column an error names, and the column rules run.
    ZarejestrujPrzejscieDoKolumny(QStringLiteral("D"), [this](const QString& pole) {
        const int k = GridD->columnOfField(pole);
        if (k < 0)
            return;
        GridD->setSelectedIndex(k);
        WykonajAkcjeOkna([this] { Siatka->GridColEnter(Siatka->PoprzedniaKolumna); });
    });
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && ObslugaNaglowka)
            ZmianaNaglowka();
    });
    // The remark button follows the current row; typing in a row marks the report changed.
    m_zmianaWiersza = connect(Modul->SrcD2, &db::DataSource::dataChange, this, [this](db::Field*) {
        if (!Modul || !Modul->MemD2->Active())
            return;
        oknosprawozdania::OznaczUwageWiersza(btnIsU, *Modul->MemD2, this);
        if (Siatka && Siatka->ObslugaZmian() && oknosprawozdania::WierszWEdycji(*Modul->MemD2))
            OznaczZmiane();
    });
}

void TfrmInpD2QV::OdlaczZdarzenia()
{
    if (!m_zdarzenia)
        return;
    m_zdarzenia = false;
    if (Siatka)
        Siatka->Odlacz();
    ZarejestrujPrzejscieDoKolumny(QStringLiteral("D"), {});
    disconnect(m_zmianaNaglowka);
    disconnect(m_zmianaWiersza);
}

void TfrmInpD2QV::reject()
{
    if (oknosprawozdania::ZamknacZmienione(Zmieniony || OknoMaWpisaneDane(this), ZapiszPrzyZamknieciu))
        ui::Dialog::reject();
}

void TfrmInpD2QV::closeEvent(QCloseEvent* event)
{
    ZamknijJakWlasnaDroga(*this, event);
}

void TfrmInpD2QV::done(int result)
{
    if (!oknosprawozdania::ZapiszPrzedZamknieciem(*this))
        return;
    OdlaczZdarzenia();
    ZwolnijMenuZamkniecia(Modul, this);
    QDialog::done(result);
}

// ---- the version band --------------------------------------------------------------------------

void TfrmInpD2QV::PrzedOtwarciemPaska()
{
    // The band opens only once the edits are saved; a failure keeps it closed.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
}

void TfrmInpD2QV::TakPaska()
{
    OdswiezWidok();
    PrzeladujWiersze(false);
    BandWybS->collapse();
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpD2(bool ZBufora, int IdBufora, int Czast)
{
    OtworzOknoDW<TfrmInpD2QV>(QStringLiteral("D"), frmInpD2QV, ZBufora, IdBufora, Czast);
}
