// The Rb-WS window: creation, layout, showing, closing and the opener.

#include "reports/liabilities_receivables/structural/InpWS.h"

#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"
#include "reports/income_expenditure/ElementyOknaSprawozdania.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/services/Konfiguracja.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the dialog in code, binds its controls to the shared module dtmSprawQV_WS and routes the
// buttons to the window's actions. OtworzInpWS supplies the steps of an opening; the constructor
// lays out and binds, the first show event runs FormShow, and done() saves before the window may
// close. Window and module are tied both ways: the module holds a callback into the window, which
// the destructor must clear, and the window raises SumyWstrzymane while the version band is open
// and when it closes. Gotowy holds back reactions to header changes until FormShow has finished.
QPointer<TfrmInpWS> frmInpWS;

namespace {

// The name column takes what the other two leave of the grid, less 50.
class PanelGridaWS : public QWidget {
public:
    explicit PanelGridaWS(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pnlGridWS")); }
    ui::DataGrid* grid = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        // With a grid 860 wide and outer columns of 30 and 123, the name column gets 860 - 30 -
        // 123 - 50 = 657. A grid of 250 would leave 47, so the minimum of 100 applies. The count
        // of three keeps this off until the constructor has set the columns.
        if (grid && grid->columnCount() == 3)
            grid->setColumnWidthPx(1, std::max(100, grid->width() - grid->columnWidth(0) - grid->columnWidth(2) - 50));
    }
};

} // namespace

TfrmInpWS::TfrmInpWS(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("frmInpWS"));
    setModal(true);
    Modul = dtmSprawQV_WS;
    m_od2008 = CzyPostac2008(QString());
    // Creates the controls, Przyciski among them, so it has to come before everything below that
    // uses them.
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    m_podglad = std::make_unique<TFastReportPodglad_D>(this);
    setWindowTitle(PodajNazweSprawozdania(QStringLiteral("WS"), false));
    resize(860, 620);
    // Without a module the window is still built, only with nothing bound to its controls.
    if (Modul) {
        GridWS->setDataSource(Modul->SrcWS);
        // PanelGridaWS stretches column 1 and acts only while there are exactly three columns, so
        // a column added or moved here needs a change there too.
        GridWS->setColumns({ui::GridColumn::of(QStringLiteral("LP"), QStringLiteral("L.p."), 30, true),
                            ui::GridColumn::of(QStringLiteral("NAZWA"), QStringLiteral("Klasyfikacja wydatków strukturalnych"), 590, true),
                            ui::GridColumn::of(QStringLiteral("CURR"), QStringLiteral("Kwota wydatków"), 123)});
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
        BandWybS->PodlaczWersje(Modul->MemSprawozd);
        Przyciski->DBNavigator1->setDataSource(Modul->SrcWS);
        OPIS->bind(Modul->SrcSprawozdparams, QStringLiteral("OPIS"));
        edWartosc->bind(Modul->SrcSprawozdparams, QStringLiteral("WARTOSC"));
        // The module keeps this callback with the window's address in it; the destructor takes it
        // back.
        Modul->PrzeliczPoZapisie = [this] { PrzeliczPoZapisie(); };
        UstalPoziomySum();
        Modul->MemWS->First();
    }
}

TfrmInpWS::~TfrmInpWS()
{
    silenceChildren();
    // Dropped here because Qt's own disconnection comes in the QObject destructor, when the
    // members of this class are already gone. After done() has run it is a harmless repeat.
    disconnect(m_zmianaNaglowka);
    if (Modul) {
        // The module can outlive the window, and a callback left behind would then call into a
        // destroyed object.
        Modul->PrzeliczPoZapisie = nullptr;
        Modul->SumyWstrzymane = true;
    }
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpWS::UtworzUklad()
{
    QLabel* lblData = nullptr;
    // Hands back the band, the label and the date field through its reference arguments; nothing
    // else in this method creates them, yet the top row below needs all three.
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    EdDataS->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    BtnInfo = new QToolButton(this);
    BtnInfo->setObjectName(QStringLiteral("BtnInfo"));
    BtnInfo->setText(QStringLiteral("Informacje o j.s.t."));

    auto* panel = new PanelGridaWS(this);
    GridWS = new ui::DataGrid(panel);
    GridWS->setObjectName(QStringLiteral("GridWS"));
    GridWS->setOptions(ui::GridOption::Editing | ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                       ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit);
    panel->grid = GridWS;
    auto* ukladGrida = new QVBoxLayout(panel);
    ukladGrida->setContentsMargins(0, 0, 0, 0);
    ukladGrida->addWidget(GridWS);

    // The parameter of the version, the error line and the view.
    OPIS = new ui::FieldLabel(this);
    OPIS->setObjectName(QStringLiteral("OPIS"));
    OPIS->setWordWrap(true);
    edWartosc = new ui::FieldLineEdit(this);
    edWartosc->setObjectName(QStringLiteral("edWartosc"));
    edWartosc->setFixedWidth(90);
    EdBl = new QPlainTextEdit(this);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    EdBl->setFixedHeight(38);
    RoundCombo = new QComboBox(this);
    RoundCombo->setObjectName(QStringLiteral("RoundCombo"));
    // The index of the chosen entry is what RoundComboChange receives (0 editing, 1 złoty, 2
    // thousands), so the order of these texts matters.
    RoundCombo->addItems({QStringLiteral("(EDYCJA DANYCH) w groszach"), QStringLiteral("(TYLKO PODGLĄD) zaokrąglone do złotych"),
                          QStringLiteral("(TYLKO PODGLĄD) jako tysiące zł. (zaokrąglone)")});

    BtnGrupSum = new QPushButton(QStringLiteral("Sumy z QV grupy"), this);
    BtnGrupSum->setObjectName(QStringLiteral("BtnGrupSum"));
    BtnGrupSum->setToolTip(QStringLiteral("Oblicz i wstaw w odpowiednie pola sumy kwot z jednostek budżetowych wchodzących w skład grupy"));
    oknosprawozdania::UtworzPrzyciskiEksportu(
        this, EPodpisDrukButton, btnXlsx, XlsxMenu, [this] { Eksportdoxlsx1Click(); }, [this] { EksportujWszystkie(); });
    EPodpisDrukButton->setObjectName(QStringLiteral("EPodpisDrukButton"));
    EPodpisDrukButton->setToolTip(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));

    Przyciski = new TPasekPrzyciskow(this);
    // Position rows follow the dictionary: the navigator neither adds nor removes one.
    using ui::NavButton;
    Przyciski->DBNavigator1->setVisibleButtons(NavButton::Edit | NavButton::Post | NavButton::Cancel | NavButton::Refresh);

    auto* gora = new QHBoxLayout;
    gora->addWidget(BandWybS, 1);
    gora->addWidget(lblData, 0, Qt::AlignTop);
    gora->addWidget(EdDataS, 0, Qt::AlignTop);
    gora->addWidget(BtnInfo, 0, Qt::AlignTop);

    auto* parametr = new QHBoxLayout;
    parametr->addWidget(OPIS, 1);
    parametr->addWidget(edWartosc);
    parametr->addWidget(RoundCombo);

    auto* dol = new QHBoxLayout;
    dol->addWidget(BtnGrupSum);
    dol->addWidget(Przyciski, 1);
    dol->addWidget(EPodpisDrukButton);
    dol->addWidget(btnXlsx);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(3);
    uklad->addLayout(gora);
    // The stretch of 1 gives the grid the spare height; the other rows keep their own.
    uklad->addWidget(panel, 1);
    uklad->addLayout(parametr);
    uklad->addWidget(EdBl);
    uklad->addLayout(dol);

    // Comes last because it dereferences the controls created above.
    PodlaczPrzyciski();
}

void TfrmInpWS::PodlaczPrzyciski()
{
    // Turns a method pointer into a slot that runs the method through WykonajAkcjeOkna. The slot
    // takes no arguments, so the bool that clicked sends is dropped.
    const auto akcja = [this](auto f) { return [this, f] { WykonajAkcjeOkna([this, f] { (this->*f)(); }); }; };
    TPasekPrzyciskow& p = *Przyciski;
    const auto pomoc = [] { WykonajAkcjeOkna([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); };
    connect(p.BtnPomoc, &QToolButton::clicked, this, pomoc);
    connect(BtnInfo, &QToolButton::clicked, this, [] { WykonajAkcjeOkna([] { PokazDaneJednostki(); }); });
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, akcja(&TfrmInpWS::BtnWeryfikujClick));
    connect(p.BtnZakoncz, &QPushButton::clicked, this, akcja(&TfrmInpWS::BtnZakonczClick));
    connect(p.BtnKor, &QPushButton::clicked, this, akcja(&TfrmInpWS::BtnKorClick));
    connect(p.btnUsunSpr, &QPushButton::clicked, this, akcja(&TfrmInpWS::btnUsunSprClick));
    connect(p.btnOtworzSpr, &QPushButton::clicked, this, akcja(&TfrmInpWS::btnOtworzSprClick));
    connect(p.BtnUwagi, &QToolButton::clicked, this, akcja(&TfrmInpWS::ButtonUwagiClick));
    connect(p.BtnMetka, &QToolButton::clicked, this, akcja(&TfrmInpWS::ButtonMetkaClick));
    connect(p.BtnView, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { DrukPodgladAkcja(0); }); });
    connect(EPodpisDrukButton, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { DrukPodgladAkcja(1); }); });
    connect(BtnGrupSum, &QPushButton::clicked, this, akcja(&TfrmInpWS::BtnGrupSumClick));
    // accept() ends in the virtual done(), so this button saves like the other ways of closing.
    connect(p.BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    // The menu is given the address of ZapiszPrzyZamknieciu, the flag done() tests before saving,
    // so the flag has to live as long as the menu may use it.
    PodlaczMenuZamkniecia(*p.BtnZamknij, this, [this]() -> TdtmSprawQV* { return Modul; }, &ZapiszPrzyZamknieciu);
    // Connected only after the entries were added: the index change from -1 to 0 while filling the
    // list therefore does not reach RoundComboChange.
    connect(RoundCombo, &QComboBox::currentIndexChanged, this, [this](int i) { WykonajAkcjeOkna([this, i] { RoundComboChange(i); }); });

    GridWS->OnKeyDown = [this](ui::DataGrid&, int& key, Qt::KeyboardModifiers m) { FormKeyDown(key, m); };
    GridWS->OnKeyPress = [this](ui::DataGrid&, QChar& ch) { FormKeyPress(ch); };
    GridWS->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool) { GridWSGetCellParams(f, w, p); };
    // Sum rows are locked by the position found in the asked row, not in the current one. A grid
    // without a data set refuses nothing.
    GridWS->OnCellEditable = [this](const ui::DataGrid& g, int, int wiersz) {
        db::DataSet* ds = g.dataSet();
        return !ds || !JestSuma(PozycjaWiersza(*ds, wiersz));
    };

    // The band opens once the edits are saved; the sums wait while it is open.
    BandWybS->PrzedOtwarciem = [this] {
        // Saving goes first: if it throws, the sums are not put on hold.
        OdswiezSprawozdanie();
        if (Modul)
            Modul->SumyWstrzymane = true;
    };
    BandWybS->OnTak = [this] { WykonajAkcjeOkna([this] { BtnTakClick(); }); };
    BandWybS->PoZamknieciu = [this] {
        GridWS->setFocus();
        // The newly current row may be a sum row, which cannot be typed in, so the cursor moves on
        // to an entry row before the buttons are set.
        OminWierszSumy(true);
        SetInpProp();
    };
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmInpWS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown again, while the setup below must run
    // once. The flag is raised before FormShow so that a nested show event does not start it
    // again.
    if (m_pokazany)
        return;
    m_pokazany = true;
    frmInpWS = this;
    WykonajAkcjeOkna([this] { FormShow(); });
    GridWS->setFocus();
    // From here on closing saves, unless the flag is cleared before done() reads it.
    ZapiszPrzyZamknieciu = true;
}

void TfrmInpWS::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // If the flag was cleared for a close that did not happen, becoming active again restores it,
    // so the next close saves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pokazany)
        ZapiszPrzyZamknieciu = true;
}

void TfrmInpWS::FormShow()
{
    if (!Modul)
        return;
    // A null field stands for a change of the whole record rather than of one field; only then are
    // the buttons and input rights worked out again. Gotowy keeps this quiet while FormShow is
    // still setting things up.
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && Gotowy)
            WykonajAkcjeOkna([this] { SetInpProp(); });
    });
    Gotowy = false;
    // The opening's modify right already holds the period's edit gate; never from the wizard.
    MozeModyfikowac = MozeModyfikowac && !Kreator;
    MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
    MozeUsuwac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Usuwanie sprawozdań"));
    BandWybS->collapse();
    SetInpProp();
    Gotowy = true;
    GridWS->setFocus();
    OminWierszSumy(true);
    // A wizard buffer leaves the setting as it was.
    if (!Kreator && dtmInpQV)
        dtmInpQV->SprawdzajKwoty = true;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // No configuration hides the export button, just as a configuration without EksportXlsx does.
    btnXlsx->setVisible(k && k->EksportXlsx);
}

void TfrmInpWS::done(int result)
{
    // Accepting, rejecting and the window's close button all arrive here. With the flag cleared,
    // the window closes without this save.
    if (ZapiszPrzyZamknieciu) {
        try {
            OdswiezSprawozdanie();
        } catch (...) {
            // What could not be saved stays on screen rather than being lost.
            ui::reportFailure();
            // Leaving before QDialog::done keeps the dialog open with its connections and menu
            // intact, so the clerk can correct the entry and close again.
            return;
        }
    }
    // Cut before the final steps so that later header changes no longer call SetInpProp on a
    // closing window.
    disconnect(m_zmianaNaglowka);
    Gotowy = false;
    if (Modul)
        Modul->SumyWstrzymane = true;
    ZwolnijMenuZamkniecia(Modul, this);
    QDialog::done(result);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpWS(bool Kreator, int IdSpraw)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("WS");
    otwarcie.TrybBufora = Kreator;
    otwarcie.IdBufora = IdSpraw;
    // nowe is filled by the first step and read by the second. Both lambdas hold it by reference,
    // which works because they are used inside the OtworzFormularzSprawozdania call below.
    bool nowe = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [&nowe, Kreator](OtwarcieSprawozdania&) {
        // A result of -1 marks the report as new; a wizard buffer never counts as new. The answer
        // is taken in the preliminary step, before the window is created.
        nowe = !Kreator && PodajNrWerSpr(QStringLiteral("WS"), 0) == -1;
        if (dtmSprawQV_WS)
            dtmSprawQV_WS->MemWS->SetReadOnly(false);
        // This step never stops the opening.
        return true;
    };
    kroki.UtworzFormularz = [&nowe, Kreator](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<TfrmInpWS>();
        // These values must be in place before the show event, because FormShow narrows
        // MozeModyfikowac by Kreator.
        forma->Kreator = Kreator;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        forma->MozeModyfikowac = s.CzyModyfikacja;
        // A new report of a group is offered its members' sums before the window shows, over the
        // buttons the window will show.
        if (nowe && dtmSprawQV_WS && CzyGrupaJednostek(dtmSprawQV_WS->BazaSlownikow())) {
            // FormShow would set this right only once the window shows, too late for the
            // SetInpProp call that follows; it sets the same value again then.
            forma->MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
            forma->SetInpProp();
            forma->BtnGrupSumClick();
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    // Clears the global pointer whether the opening returns or throws.
    struct Wyczysc {
        ~Wyczysc() { frmInpWS = nullptr; }
    } wyczysc;
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
