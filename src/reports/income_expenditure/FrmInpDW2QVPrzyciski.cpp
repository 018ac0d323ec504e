// The controls both entry windows build alike (the sum buttons, the bottom part with the print menu)
// and the wiring of the buttons, the version band and the grid to their actions.

#include "FrmInpDW2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/ui/uPomoc.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/Prompt.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QToolButton>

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

    oknosprawozdania::UtworzUwagiIBledy(this, Uwagi, EdBl);

    Przyciski = new TPasekPrzyciskow(this);
    oknosprawozdania::UtworzPrzyciskiEksportu(
        this, BtnEPodpis, btnXlsx, XlsxMenu, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    btnCzast = new QPushButton(QStringLiteral("Przelicz"), this);
    btnCzast->setObjectName(QStringLiteral("btnCzast"));
    btnCzast->hide();

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    const auto pozycja = [this](const QString& tekst, std::function<void()> akcja) {
        return oknosprawozdania::DodajPozycje(PrintMenu, this, tekst, std::move(akcja));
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
    pozycja(QStringLiteral("Raport sprawozdań cząstkowych"), [this] { DrukujCzastkowe(); });
    pozycja(QStringLiteral("Kopiuj sprawozdanie do windowsowego schowka"), [this] { SkopiujZGridaDoSchowkaClick(); });
    Przyciski->BtnView->setMenu(PrintMenu);
}

void TfrmInpDW2QV::PodlaczPrzyciski()
{
    oknosprawozdania::PodlaczWspolnePrzyciski(this, SiatkaDanych());
    connect(BtnSortD, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(false); }); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(true); }); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton1Click(); }); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton2Click(); }); });
    connect(RxSwitch1, &QToolButton::toggled, this, [this](bool on) { WykonajAkcjeOkna([this, on] { Przelacznik(on); }); });
    connect(BtnEPodpis, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { DrukujEPodpisane(); }); });
    BandWybS->PrzedOtwarciem = [this] { PrzedOtwarciemPaska(); };
    BandWybS->OnTak = [this] { WykonajAkcjeOkna([this] { TakPaska(); }); };
    BandWybS->PoZamknieciu = [this] { SiatkaDanych()->setFocus(); };
    connect(SiatkaDanych()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UlozKolumny(); });
    // The sums stand under their columns, which widen with the window.
    connect(SiatkaDanych()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UlozKolumny(); });
}
