// The controls both entry windows build alike (the sum buttons, the bottom part with the print menu)
// and the wiring of the buttons, the version band and the grid to their actions.

#include "FrmInpDW2QV.h"

#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/ui/uPomoc.h"

#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace {

// An action of a button: its failure is shown, never thrown out of the event loop.
template <typename F>
void WykonajAkcjeDW(F&& akcja)
{
    try {
        akcja();
    } catch (...) {
        ui::reportFailure();
    }
}

} // namespace

void TfrmInpDW2QV::UtworzPrzyciskiSum(QWidget* panel)
{
    RxSpeedButton1 = new QToolButton(panel);
    RxSpeedButton1->setObjectName(QStringLiteral("RxSpeedButton1"));
    RxSpeedButton1->setText(QStringLiteral("Σ"));
    RxSpeedButton1->setToolTip(QStringLiteral("Przelicz liczby kontrolne\r\ni sumy dla całego sprawozdania"));
    RxSwitch1 = new QToolButton(panel);
    RxSwitch1->setObjectName(QStringLiteral("RxSwitch1"));
    RxSwitch1->setCheckable(true);
    RxSwitch1->setText(QStringLiteral("R"));
    RxSwitch1->setToolTip(QStringLiteral("Sumuj ręcznie"));
    UtworzSumy(panel, EdWyliczone, QStringLiteral("A"), true);
}

void TfrmInpDW2QV::UtworzDolnaCzesc()
{
    Panel6 = new QWidget(this);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    RxSpeedButton2 = new QToolButton(Panel6);
    RxSpeedButton2->setObjectName(QStringLiteral("RxSpeedButton2"));
    RxSpeedButton2->setText(QStringLiteral("⇩"));
    RxSpeedButton2->setToolTip(QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \r\ndla bieżącego rozdziału"));
    UtworzSumy(Panel6, EdWpisane, QString(), false);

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
    BtnEPodpis = new QPushButton(QStringLiteral("E-Podpis"), this);
    BtnEPodpis->setObjectName(QStringLiteral("BtnEPodpis"));
    btnXlsx = new ui::DropDownToolButton(QStringLiteral("Xlsx"), this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    btnXlsx->hide();
    XlsxMenu = new QMenu(this);
    XlsxMenu->setObjectName(QStringLiteral("XlsxMenu"));
    connect(XlsxMenu->addAction(QStringLiteral("Eksport do xlsx")), &QAction::triggered, this,
            [this] { WykonajAkcjeDW([this] { Eksportdoxlsx1Click(); }); });
    connect(XlsxMenu->addAction(QStringLiteral("Eksport wszystkich sprawozdań")), &QAction::triggered, this,
            [this] { WykonajAkcjeDW([this] { Eksportwszystkichsprawozda1Click(); }); });
    btnXlsx->setMenu(XlsxMenu);
    btnCzast = new QPushButton(QStringLiteral("Przelicz"), this);
    btnCzast->setObjectName(QStringLiteral("btnCzast"));
    btnCzast->hide();

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    const auto pozycja = [this](const QString& tekst, auto akcja) {
        QAction* a = PrintMenu->addAction(tekst);
        connect(a, &QAction::triggered, this, [akcja] { WykonajAkcjeDW(akcja); });
        return a;
    };
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"), [this] { Drukuj(false); });
    QAction* podpis = pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), [this] { DrukujEPodpisane(); });
    podpis->setObjectName(QStringLiteral("ActionPodpis"));
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z sum. wg par."),
            [this] { DrukujSzablonem(m_ustawienia.SzablonWgParagrafow); });
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z % wykonania planu"),
            [this] { DrukujSzablonem(m_ustawienia.SzablonWykonania); });
    pozycja(QStringLiteral("Eksportuj sprawozdanie do formatu CSV"), [this] { Drukuj(true); });
    pozycja(QStringLiteral("Eksportuj raport do Excela"), [this] { EksportDoExcela(false); });
    pozycja(QStringLiteral("Eksportuj raport opisowy do Excela"), [this] { EksportDoExcela(true); });
    pozycja(QStringLiteral("Raport sprawozdań czątkowych"), [this] { DrukujCzastkowe(); });
    pozycja(QStringLiteral("Kopiuj sprawozdanie do windowsowego schowka"), [this] { SkopiujZGridaDoSchowkaClick(); });
    Przyciski->BtnView->setMenu(PrintMenu);
}

void TfrmInpDW2QV::PodlaczPrzyciski()
{
    connect(BtnInfo, &QToolButton::clicked, this, [] { WykonajAkcjeDW([] { PokazDaneJednostki(); }); });
    connect(ButtonMetka, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { PokazMetke(this, MozeModyfikowac); }); });
    connect(BtnSortD, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { BtnSortClick(false); }); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { BtnSortClick(true); }); });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [] { WykonajAkcjeDW([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { UwagiWierszaClick(); }); });
    connect(btnIsU, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { UwagiWierszaClick(); }); });
    connect(BtnShowE, &QToolButton::toggled, this, [this](bool on) { WykonajAkcjeDW([this, on] { BtnShowEClick(on); }); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { RxSpeedButton1Click(); }); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { RxSpeedButton2Click(); }); });
    connect(RxSwitch1, &QToolButton::toggled, this, [this](bool on) { WykonajAkcjeDW([this, on] { Przelacznik(on); }); });
    connect(BtnEPodpis, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { DrukujEPodpisane(); }); });
    TPasekPrzyciskow& p = *Przyciski;
    connect(p.BtnPomoc, &QToolButton::clicked, this,
            [] { WykonajAkcjeDW([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); });
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { BtnWeryfikujClick(); }); });
    connect(p.BtnZakoncz, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { BtnZakonczClick(); }); });
    connect(p.BtnKor, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { BtnKorClick(); }); });
    connect(p.btnUsunSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { btnUsunSprClick(); }); });
    connect(p.btnOtworzSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeDW([this] { btnOtworzSprClick(); }); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { Eksportdoxlsx1Click(); }); });
    connect(p.BtnView, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { Drukuj(false); }); });
    connect(p.BtnUwagi, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { UwagiWierszaClick(); }); });
    connect(p.BtnMetka, &QToolButton::clicked, this, [this] { WykonajAkcjeDW([this] { PokazMetke(this, MozeModyfikowac); }); });
    connect(p.BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    p.BtnZamknij->OnBeforeDropDown = [this](ui::DropDownToolButton& b) {
        if (!Modul)
            return;
        Modul->OknoZamykane = this;
        Modul->FlagaZapisuOkna = &ZapiszPrzyZamknieciu;
        if (b.menu() != Modul->CloseMenu)
            b.setMenu(Modul->CloseMenu);
    };
    BandWybS->PrzedOtwarciem = [this] { PrzedOtwarciemPaska(); };
    BandWybS->OnTak = [this] { WykonajAkcjeDW([this] { TakPaska(); }); };
    BandWybS->PoZamknieciu = [this] { SiatkaDanych()->setFocus(); };
    connect(SiatkaDanych()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UlozKolumny(); });
    // With the marks on, the error line tells the recorded error of the current cell.
    connect(SiatkaDanych(), &ui::DataGrid::columnEntered, this, [this](int) {
        if (BledyWidoczne && SiatkaDanych()->selectedField())
            EdBl->setPlainText(PodajOpisBledu(SiatkaDanych()->selectedField()->FieldName()));
    });
}
