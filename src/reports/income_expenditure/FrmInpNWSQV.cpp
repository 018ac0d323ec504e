// The Rb-28NWS window: creation, layout, showing, closing and the opener.

#include "FrmInpNWSQV.h"

#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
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

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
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
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TfrmInpNWSQV> frmInpNWSQV;

using namespace inpd2;

namespace {

struct KolumnaNWS {
    const char* pole;
    const char* tytul;
    int szerokosc;
};
const KolumnaNWS kKolumnyNWS[] = {{"DZIAL", "DZIAŁ", 44},      {"ROZDZIAL", "ROZDZIAŁ", 64}, {"PAR", "PAR", 34},  {"PAR4", "PAR4", 34},
                                  {"R1", "PLAN", 130},        {"R4", "WYKONANIE", 130},   {"JESTU", "U", 18}};

// A control's action: its failure is shown, never thrown out of the event loop.
template <typename F>
void WykonajAkcjeNWS(F&& akcja)
{
    try {
        akcja();
    } catch (...) {
        ui::reportFailure();
    }
}

// The unit chosen on the main window is a group of units in the period's unit list.
bool CzyGrupaNWS(TdtmSprawQV_NWS* modul)
{
    db::SqlQuery q(modul->BazaSlownikow());
    sprawqv::Otworz(q, QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2"),
                    {{"ID_QV", LiczbaMemMain("ID_QV")}, {"ROK", PoleMemMain("ROK")}, {"OKRES", PoleMemMain("OKRES")},
                     {"OKRES2", LiczbaMemMain("Okres2")}});
    return !q.IsEmpty() && q.Fields(0).AsString().trimmed() == QLatin1String("G");
}

} // namespace

TfrmInpNWSQV::TfrmInpNWSQV(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInpNWSQV"));
    setWindowTitle(QStringLiteral("Sprawozdanie NWS"));
    setModal(true);
    Modul = dtmSprawQV_NWS;

    CzwartaCyfra = CzyRokOd2004();
    Tytul = PodajNazweSprawozdania(QStringLiteral("NWS"), true);
    ZapiszPrzyZamknieciu = true;
    Zmieniony = dtmInpQV && dtmInpQV->NoweSprawozdanie;
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    m_podglad = std::make_unique<TFastReportPodglad_D>(this);
    OdswiezTytul();
    resize(760, 600);
}

TfrmInpNWSQV::~TfrmInpNWSQV()
{
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpNWSQV::UtworzUklad()
{
    BandWybS = new TPasekWersji(this);
    BandWybS->setObjectName(QStringLiteral("BandWybS"));
    auto* lblData = new QLabel(QStringLiteral("Data sprawozdania"), this);
    EdDataS = new ui::FieldDateEdit(this);
    EdDataS->setObjectName(QStringLiteral("EdDataS"));
    EdDataS->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    const auto przycisk = [this](const char* nazwa, const QString& tekst, const QString& podpowiedz) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nazwa));
        b->setText(tekst);
        b->setToolTip(podpowiedz);
        return b;
    };
    BtnInfo = przycisk("BtnInfo", QStringLiteral("i"), QStringLiteral("Informacje o j.s.t."));
    BtnInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ButtonMetka = przycisk("ButtonMetka", QStringLiteral("Metka"), QStringLiteral("Metka sprawozdania ..."));
    SpeedButton1 = przycisk("SpeedButton1", QStringLiteral("?"), QStringLiteral("Pomoc"));
    SpeedButton2 = przycisk("SpeedButton2", QStringLiteral("Uwaga"), QStringLiteral("Uwaga do bieżącego wiersza"));
    btnIsU = przycisk("btnIsU", QStringLiteral("U"), QStringLiteral("Uwaga do bieżącego wiersza"));
    BtnShowE = przycisk("BtnShowE", QStringLiteral("Błędy"), QStringLiteral("Pokaż błędy"));
    BtnShowE->setCheckable(true);

    // The current row's codes; a click on them or on their label names the classification.
    Label4 = new QLabel(QStringLiteral("Bieżący wiersz"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->installEventFilter(this);
    for (const char* pole : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"}) {
        auto* e = new ui::FieldLineEdit(this);
        e->setObjectName(QStringLiteral("EdBiezacy") + QLatin1String(pole));
        e->setProperty("pole", QLatin1String(pole));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setFixedWidth(QLatin1String(pole) == QLatin1String("PAR4") ? 28 : 64);
        e->installEventFilter(this);
        EdBiezacy << e;
    }

    GridD = new ui::DataGrid(this);
    GridD->setObjectName(QStringLiteral("GridD"));
    RXLook1 = new ui::LookupList(this);
    RXLook1->setObjectName(QStringLiteral("RXLook1"));
    RXLook1->setMinimumWidth(420);
    RXLook2 = new ui::LookupList(this);
    RXLook2->setObjectName(QStringLiteral("RXLook2"));
    RXLook2->setMinimumWidth(420);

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
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        e->setPalette(pal);
        EdSumy << e;
    }

    Uwagi = new ui::FieldMemo(this);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    Uwagi->setFixedHeight(40);
    EdBl = new QPlainTextEdit(this);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    EdBl->setFocusPolicy(Qt::NoFocus);
    EdBl->setFixedHeight(36);

    Przyciski = new TPasekPrzyciskow(this);
    using ui::NavButton;
    Przyciski->DBNavigator1->setVisibleButtons(NavButton::Insert | NavButton::Delete | NavButton::Edit | NavButton::Post |
                                               NavButton::Cancel | NavButton::Refresh);
    BtnEPodpis = new QPushButton(QStringLiteral("E-Podpis"), this);
    BtnEPodpis->setObjectName(QStringLiteral("BtnEPodpis"));
    btnXlsx = new ui::DropDownToolButton(QStringLiteral("Xlsx"), this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    btnXlsx->hide();
    UtworzMenu();

    auto* gora = new QHBoxLayout;
    gora->addWidget(BandWybS, 1);
    auto* prawa = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblData, EdDataS, BtnInfo, ButtonMetka, SpeedButton2, btnIsU, BtnShowE, SpeedButton1})
        prawa->addWidget(w);
    gora->addLayout(prawa);
    gora->setAlignment(prawa, Qt::AlignTop);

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
    uklad->addWidget(GridD, 1);
    uklad->addWidget(PanelSumy);
    uklad->addWidget(Uwagi);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);

    PodlaczPrzyciski();
}

void TfrmInpNWSQV::UtworzMenu()
{
    XlsxMenu = new QMenu(this);
    XlsxMenu->setObjectName(QStringLiteral("XlsxMenu"));
    connect(XlsxMenu->addAction(QStringLiteral("Eksport do xlsx")), &QAction::triggered, this,
            [this] { WykonajAkcjeNWS([this] { Eksportdoxlsx1Click(); }); });
    connect(XlsxMenu->addAction(QStringLiteral("Eksport wszystkich sprawozdań")), &QAction::triggered, this,
            [this] { WykonajAkcjeNWS([this] { Eksportwszystkichsprawozda1Click(); }); });
    btnXlsx->setMenu(XlsxMenu);

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    const auto pozycja = [this](const QString& tekst, auto akcja) {
        QAction* a = PrintMenu->addAction(tekst);
        connect(a, &QAction::triggered, this, [akcja] { WykonajAkcjeNWS(akcja); });
        return a;
    };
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
    const auto pomoc = [] { WykonajAkcjeNWS([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); };
    const auto metka = [this] { WykonajAkcjeNWS([this] { PokazMetke(this, MozeModyfikowac); }); };
    const auto uwaga = [this] { WykonajAkcjeNWS([this] { UwagiWierszaClick(); }); };
    connect(BtnInfo, &QToolButton::clicked, this, [] { WykonajAkcjeNWS([] { PokazDaneJednostki(); }); });
    connect(ButtonMetka, &QToolButton::clicked, this, metka);
    connect(SpeedButton1, &QToolButton::clicked, this, pomoc);
    connect(SpeedButton2, &QToolButton::clicked, this, uwaga);
    connect(btnIsU, &QToolButton::clicked, this, uwaga);
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool on) { WykonajAkcjeNWS([this, on] { BtnShowEClick(on); }); });
    connect(BtnEPodpis, &QPushButton::clicked, this,
            [this] { WykonajAkcjeNWS([this] { DrukujSzablonem(NazwaZEpodpisem(QString::fromLatin1(SzablonWydruku::Rb28NWS))); }); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeNWS([this] { Eksportdoxlsx1Click(); }); });
    TPasekPrzyciskow& p = *Przyciski;
    connect(p.BtnPomoc, &QToolButton::clicked, this, pomoc);
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, [this] { WykonajAkcjeNWS([this] { BtnWeryfikujClick(); }); });
    connect(p.BtnZakoncz, &QPushButton::clicked, this, [this] { WykonajAkcjeNWS([this] { BtnZakonczClick(); }); });
    connect(p.BtnKor, &QPushButton::clicked, this, [this] { WykonajAkcjeNWS([this] { BtnKorClick(); }); });
    connect(p.btnUsunSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeNWS([this] { btnUsunSprClick(); }); });
    connect(p.btnOtworzSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeNWS([this] { btnOtworzSprClick(); }); });
    connect(p.BtnView, &QToolButton::clicked, this, [this] { WykonajAkcjeNWS([this] { Drukuj(false); }); });
    connect(p.BtnUwagi, &QToolButton::clicked, this, uwaga);
    connect(p.BtnMetka, &QToolButton::clicked, this, metka);
    connect(p.BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    p.BtnZamknij->OnBeforeDropDown = [this](ui::DropDownToolButton& b) {
        if (!Modul)
            return;
        Modul->OknoZamykane = this;
        Modul->FlagaZapisuOkna = &ZapiszPrzyZamknieciu;
        if (b.menu() != Modul->CloseMenu)
            b.setMenu(Modul->CloseMenu);
    };
    // The band opens only once the edits are saved; a failure keeps it closed.
    BandWybS->PrzedOtwarciem = [this] {
        ZapiszSprawozdanie(false);
        ZapiszNaglowek();
    };
    BandWybS->OnTak = [this] {
        WykonajAkcjeNWS([this] {
            OdswiezWidok();
            PrzeladujWiersze();
            BandWybS->collapse();
        });
    };
    BandWybS->PoZamknieciu = [this] { GridD->setFocus(); };
    // With the marks on, the error line tells the recorded error of the current cell.
    connect(GridD, &ui::DataGrid::columnEntered, this, [this](int) {
        if (BledyWidoczne && GridD->selectedField())
            EdBl->setPlainText(PodajOpisBledu(GridD->selectedField()->FieldName()));
    });
}

bool TfrmInpNWSQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonRelease &&
        (obiekt == Label4 || EdBiezacy.contains(qobject_cast<ui::FieldLineEdit*>(obiekt))))
        WykonajAkcjeNWS([this] { PokazOpisKlasyf(); });
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmInpNWSQV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_pokazany)
        return;
    m_pokazany = true;
    frmInpNWSQV = this;
    WykonajAkcjeNWS([this] { FormShow(); });
    GridD->setFocus();
    ZapiszPrzyZamknieciu = true;
}

void TfrmInpNWSQV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Activating the window gives the grid the focus and turns the save on close back on.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pokazany) {
        ZapiszPrzyZamknieciu = true;
        GridD->setFocus();
    }
}

void TfrmInpNWSQV::FormShow()
{
    if (!Modul)
        return;
    WczytajSzablon(QString::fromLatin1(SzablonWydruku::Rb28NWS));
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("NWS"));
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
        GridD->setColumnVisible(TSiatkaKlasyfikacjiNWS::KolPar4, CzwartaCyfra);
        GridD->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
        };
        for (ui::FieldLineEdit* e : EdBiezacy)
            e->bind(Modul->SrcNWS, e->property("pole").toString());
        for (ui::FieldLineEdit* e : EdSumy)
            e->bind(Modul->SrcNWS_S, e->property("pole").toString());
        Uwagi->bind(Modul->SrcNWS, QStringLiteral("UWAGI"));
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
        BandWybS->PodlaczWersje(Modul->MemSprawozd);
        // The chapter edits stand under their columns; the code edit of the paragraph spans both
        // paragraph columns.
        const int lewo = (GridD->verticalHeader()->isVisible() ? GridD->verticalHeader()->width() : 0) + GridD->frameWidth();
        for (ui::FieldLineEdit* e : EdSumy) {
            const QString pole = e->property("pole").toString();
            const int k = GridD->columnOfField(pole);
            int szerokosc = GridD->columnWidth(k) + 1;
            if (pole == QLatin1String("PAR") && CzwartaCyfra)
                szerokosc += GridD->columnWidth(TSiatkaKlasyfikacjiNWS::KolPar4);
            e->setGeometry(lewo + GridD->columnViewportPosition(k), 0, szerokosc, 22);
        }
    }
    Siatka->ZBufora = ZBufora;
    Siatka->MozeModyfikowac = MozeModyfikowac;
    Siatka->StanPustego = moznaPuste ? 1 : 0;

    Siatka->UstawObslugeZmian(false);
    ObslugaNaglowka = false;
    PodlaczZdarzenia();
    Siatka->PoprzedniaKolumna = 1;
    MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
    MozeUsuwac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Usuwanie sprawozdań"));
    BledyWidoczne = false;
    Siatka->ZaznaczBledy = false;
    BandWybS->collapse();
    OdswiezWidok();
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    Siatka->PrzeliczSumy();
    Siatka->UstawObslugeZmian(true);
    ObslugaNaglowka = true;
}

void TfrmInpNWSQV::PodlaczZdarzenia()
{
    if (m_zdarzenia || !Modul)
        return;
    m_zdarzenia = true;
    Siatka->Podlacz();
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && ObslugaNaglowka)
            ZmianaNaglowka();
    });
    // The remark button follows the current row; typing in a row marks the report changed.
    m_zmianaWiersza = connect(Modul->SrcNWS, &db::DataSource::dataChange, this, [this](db::Field*) {
        db::MemTable& w = *Modul->MemNWS;
        if (!w.Active())
            return;
        const db::Field* u = w.FindField(QStringLiteral("UWAGI"));
        const bool jest = u && !w.IsEmpty() && !u->AsString().trimmed().isEmpty();
        QPalette pal = btnIsU->palette();
        pal.setColor(QPalette::Button, jest ? QColor(128, 128, 0) : palette().color(QPalette::Button));
        btnIsU->setPalette(pal);
        btnIsU->setAutoFillBackground(jest);
        if (Siatka->ObslugaZmian() && (w.State() == db::DataSetState::Edit || w.State() == db::DataSetState::Insert))
            OznaczZmiane();
    });
}

void TfrmInpNWSQV::OdlaczZdarzenia()
{
    if (!m_zdarzenia)
        return;
    m_zdarzenia = false;
    if (Siatka)
        Siatka->Odlacz();
    disconnect(m_zmianaNaglowka);
    disconnect(m_zmianaWiersza);
}

void TfrmInpNWSQV::done(int result)
{
    if (ZapiszPrzyZamknieciu) {
        try {
            ZapiszSprawozdanie(false);
            ZapiszNaglowek();
        } catch (...) {
            // What could not be saved stays on screen rather than being lost.
            ui::reportFailure();
            return;
        }
    }
    OdlaczZdarzenia();
    if (Modul && Modul->OknoZamykane == this) {
        Modul->OknoZamykane = nullptr;
        Modul->FlagaZapisuOkna = nullptr;
    }
    QDialog::done(result);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpNWS(bool ZBufora, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("NWS");
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = IdBufora;
    bool zmieniony = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [](OtwarcieSprawozdania&) {
        if (dtmSprawQV_NWS)
            dtmSprawQV_NWS->MemNWS->SetReadOnly(false);
        return true;
    };
    kroki.PoOtwarciu = [&zmieniony](const OtwarcieSprawozdania& o, StanOtwartegoSprawozdania&) {
        if (!dtmSprawQV_NWS || o.TrybBufora || !CzyGrupaNWS(dtmSprawQV_NWS) || !CzyMoznaEdytowac())
            return;
        if (PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) != mrTak)
            return;
        // A failure is reported by the module, which loads the stored rows again.
        zmieniony = dtmSprawQV_NWS->LiczZbiorcze();
    };
    kroki.UtworzFormularz = [&zmieniony](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<TfrmInpNWSQV>();
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        forma->ZBufora = o.TrybBufora;
        if (zmieniony)
            forma->UstawZmieniony(true);
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    struct Wyczysc {
        ~Wyczysc() { frmInpNWSQV = nullptr; }
    } wyczysc;
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
