// The controls both entry windows build alike (the top bar and the grid, the sum buttons and edits,
// the bottom part with the print menu), the window's layout and the wiring of the buttons, the
// version band and the grid to their actions.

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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QToolButton>

// Only creates the controls of the top bar and the grid; UlozOkno places them afterwards. lblData
// goes back to the caller through the reference, because the label is not kept in a member here
// and UlozOkno needs it again.
ui::DataGrid* TfrmInpDW2QV::UtworzGornaCzesc(const QString& nazwaSiatki, int szerokoscList, QLabel*& lblData)
{
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    oknosprawozdania::UtworzPrzyciskiJednostki(this, QStringLiteral("Metka sprawozdania"), BtnInfo, ButtonMetka);
    oknosprawozdania::UtworzPrzyciskiPorzadku(this, BtnSortD, BtnSortP);
    oknosprawozdania::UtworzPrzyciskiWiersza(this, SpeedButton1, SpeedButton2, btnIsU, BtnShowE);
    return oknosprawozdania::UtworzSiatke(this, nazwaSiatki, szerokoscList, RXLook1, RXLook2);
}

// Needs every control to exist already: the top bar and grid from UtworzGornaCzesc, and Panel6,
// Uwagi, EdBl and the bottom buttons from UtworzDolnaCzesc. The two lists carry what differs
// between the windows, the widgets directly above and directly below the grid, placed in the order
// given.
void TfrmInpDW2QV::UlozOkno(QLabel* lblData, std::initializer_list<QWidget*> nadSiatka, ui::DataGrid* siatka,
                            std::initializer_list<QWidget*> podSiatka)
{
    QHBoxLayout* gora = oknosprawozdania::UlozGore(
        BandWybS, {lblData, EdDataS, BtnInfo, ButtonMetka, BtnSortD, BtnSortP, SpeedButton2, btnIsU, BtnShowE, SpeedButton1});

    auto* dol = new QHBoxLayout;
    // The stretch of 1 gives the button bar the spare width, so the three buttons after it keep to
    // the right edge.
    dol->addWidget(Przyciski, 1);
    dol->addWidget(BtnEPodpis);
    dol->addWidget(btnXlsx);
    dol->addWidget(btnCzast);

    // Built with the window as parent, the layout becomes the window's own. A widget takes one
    // layout, so this method is to run once per window.
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(3);
    uklad->addLayout(gora);
    for (QWidget* w : nadSiatka)
        uklad->addWidget(w);
    // The grid alone has a stretch here, so it takes the height gained when the window grows.
    uklad->addWidget(siatka, 1);
    for (QWidget* w : podSiatka)
        uklad->addWidget(w);
    uklad->addWidget(Panel6);
    uklad->addWidget(Uwagi);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);
}

QList<ui::GridColumn> TfrmInpDW2QV::KolumnySiatki() const
{
    QList<ui::GridColumn> kolumny;
    // The columns keep the order of the settings. Names and titles are read as Latin-1, which has
    // no room for a letter such as "ł". The last argument is true for JESTU alone.
    for (const KolumnaOknaDW& k : m_ustawienia.Kolumny)
        kolumny << ui::GridColumn::of(QLatin1String(k.pole), QLatin1String(k.tytul), k.szerokosc, QLatin1String(k.pole) == QLatin1String("JESTU"));
    return kolumny;
}

// Makes one edit for PAR and one for each amount column, appending them to edycje. The prefix
// tells the two rows apart: "A" gives APAR for the calculated row, an empty one gives PAR for the
// entered row.
void TfrmInpDW2QV::UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu)
{
    QStringList pola{przedrostek + QStringLiteral("PAR")};
    // The last column of the settings is left out. With 8 columns and PierwszaKwota 4, columns 4,
    // 5 and 6 get an edit, which makes four edits together with PAR.
    for (int i = m_ustawienia.PierwszaKwota; i < m_ustawienia.Kolumny.size() - 1; ++i)
        pola << przedrostek + QLatin1String(m_ustawienia.Kolumny[i].pole);
    for (const QString& pole : pola) {
        auto* e = new ui::FieldLineEdit(panel);
        e->setObjectName(QStringLiteral("Ed") + pole + (tylkoDoOdczytu ? QStringLiteral("_A") : QString()));
        // UlozSumyPodKolumnami reads this property back to find the column an edit belongs to.
        e->setProperty("pole", pole);
        e->setReadOnly(tylkoDoOdczytu);
        e->setAlignment(Qt::AlignRight);
        e->setToolTip(pole.endsWith(QLatin1String("PAR")) ? QStringLiteral("Liczba kontrolna rozdziału") : QStringLiteral("Suma rozdziału"));
        if (tylkoDoOdczytu) {
            // Read-only edits take the button colour as background, so the calculated row looks
            // different from the one that can be typed into.
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            e->setPalette(pal);
        }
        edycje << e;
    }
    // The edits are positioned by hand at a height of 22, so the panel's height is fixed to hold
    // them.
    panel->setFixedHeight(24);
}

void TfrmInpDW2QV::UlozSumyPodKolumnami(bool zCzwarta)
{
    // The sum edits stand under their columns (edit width = column width + 1).
    ui::DataGrid* grid = SiatkaDanych();
    // Column positions count from the grid's viewport, which begins right of the row header, so a
    // visible header's width has to be added.
    const int lewo = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
    const auto uloz = [&](QList<ui::FieldLineEdit*>& edycje, QToolButton* b1, QToolButton* b2) {
        if (b1)
            b1->setGeometry(0, 0, 22, 22);
        if (b2)
            b2->setGeometry(24, 0, 22, 22);
        for (ui::FieldLineEdit* e : edycje) {
            QString pole = e->property("pole").toString();
            // The calculated row's names lose their "A" to match the grid's fields. Both rows pass
            // through here, so an amount field's own name must not begin with "A".
            if (pole.startsWith(u'A') && pole != QLatin1String("APAR"))
                pole = pole.mid(1);
            else if (pole == QLatin1String("APAR"))
                pole = QStringLiteral("PAR");
            const int k = grid->columnOfField(pole);
            const bool widoczna = k >= 0 && !grid->isColumnHidden(k) && grid->column(k).visible;
            if (!widoczna) {
                // An edit without a visible column is hidden, but its "widoczna" property stays,
                // so it returns correctly along with the column.
                e->setGeometry(0, 0, 0, 0);
                e->hide();
                continue;
            }
            // With a header of 30, a frame of 1 and a column at 200, the edit starts at 231; after
            // scrolling right by 50 it starts at 181. Positions therefore go stale with every
            // scroll or resize.
            const int x = lewo + grid->columnViewportPosition(k) + grid->frameWidth();
            int w = grid->columnWidth(k) + 1;
            // The PAR edit also spans the fourth digit's column: widths 40 and 20 give 41 + 20 =
            // 61. This fits only while PAR4 stands directly right of PAR.
            if (pole == QLatin1String("PAR") && zCzwarta) {
                const int k4 = grid->columnOfField(QStringLiteral("PAR4"));
                if (k4 >= 0)
                    w += grid->columnWidth(k4);
            }
            e->setGeometry(x, 0, w, 22);
            // An edit whose "widoczna" property was never set counts as visible.
            e->setVisible(e->property("widoczna").isValid() ? e->property("widoczna").toBool() : true);
        }
    };
    uloz(EdWyliczone, RxSpeedButton1, RxSwitch1);
    uloz(EdWpisane, RxSpeedButton2, nullptr);
}

// Fills the panel of the calculated sums: two buttons and the read-only edits. The buttons do
// nothing until PodlaczPrzyciski connects them.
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
    // The empty prefix makes these edits carry the grid's own field names, and they stay editable.
    UtworzSumy(Panel6, EdWpisane, QString(), false);

    oknosprawozdania::UtworzUwagiIBledy(this, Uwagi, EdBl);

    Przyciski = new TPasekPrzyciskow(this);
    oknosprawozdania::UtworzPrzyciskiEksportu(
        this, BtnEPodpis, btnXlsx, XlsxMenu, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    btnCzast = new QPushButton(QStringLiteral("Przelicz"), this);
    btnCzast->setObjectName(QStringLiteral("btnCzast"));
    // Hidden from the start; a hidden widget takes no room in the bottom row that UlozOkno builds.
    btnCzast->hide();

    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    const auto pozycja = [this](const QString& tekst, std::function<void()> akcja) {
        return oknosprawozdania::DodajPozycje(PrintMenu, this, tekst, std::move(akcja));
    };
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"), [this] { Drukuj(false); });
    QAction* podpis = pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), [this] { DrukujEPodpisane(); });
    podpis->setObjectName(QStringLiteral("ActionPodpis"));
    // The template name is read when the item is chosen, not when the menu is built.
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z sum. wg par."),
            [this] { DrukujSzablonem(m_ustawienia.SzablonWgParagrafow); });
    pozycja(QStringLiteral("Podgląd wydruku/wydruk sprawozdania z % wykonania planu"),
            [this] { DrukujSzablonem(m_ustawienia.SzablonWykonania); });
    pozycja(QStringLiteral("Eksportuj sprawozdanie do formatu CSV"), [this] { Drukuj(true); });
    // The two Excel items share one export: false writes the codes alone, true adds their names.
    pozycja(QStringLiteral("Eksportuj raport do Excela"), [this] { EksportDoExcela(false); });
    pozycja(QStringLiteral("Eksportuj raport opisowy do Excela"), [this] { EksportDoExcela(true); });
    pozycja(QStringLiteral("Raport sprawozdań cząstkowych"), [this] { DrukujCzastkowe(); });
    pozycja(QStringLiteral("Kopiuj sprawozdanie do windowsowego schowka"), [this] { SkopiujZGridaDoSchowkaClick(); });
    // The menu hangs on a button of the bar, so Przyciski has to be created before this.
    Przyciski->BtnView->setMenu(PrintMenu);
}

// Call it after the methods that create the controls and the grid, since connecting a null sender
// makes no connection.
void TfrmInpDW2QV::PodlaczPrzyciski()
{
    oknosprawozdania::PodlaczWspolnePrzyciski(this, SiatkaDanych());
    connect(BtnSortD, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(false); }); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortClick(true); }); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton1Click(); }); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton2Click(); }); });
    // Unlike clicked, toggled also fires when code changes the switch's state, so Przelacznik runs
    // then too.
    connect(RxSwitch1, &QToolButton::toggled, this, [this](bool on) { WykonajAkcjeOkna([this, on] { Przelacznik(on); }); });
    connect(BtnEPodpis, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { DrukujEPodpisane(); }); });
    BandWybS->PrzedOtwarciem = [this] { PrzedOtwarciemPaska(); };
    BandWybS->OnTak = [this] { WykonajAkcjeOkna([this] { TakPaska(); }); };
    // Focus returns to the grid once the band closes, so typing can go on there.
    BandWybS->PoZamknieciu = [this] { SiatkaDanych()->setFocus(); };
    // Scrolling sideways moves the columns but not the edits, which must be placed again.
    connect(SiatkaDanych()->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UlozKolumny(); });
    // The sums stand under their columns, which widen with the window.
    connect(SiatkaDanych()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UlozKolumny(); });
}
