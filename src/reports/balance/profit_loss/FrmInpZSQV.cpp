// The profit-and-loss window: its controls, its creation and first showing, and the opener. The
// grid, the rounded views, the group sums and the import are in FrmInpZSQVWidok.cpp, the printouts
// and the workbook in FrmInpZSQVWydruk.cpp.

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"
#include "reports/balance/positions_report/OtwarcieSprawozdaniaPozycji.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/Konfiguracja.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TFrmInpZSQV::TFrmInpZSQV(QWidget* parent, bool noweSprawozdanie) : TFrmInpPozycjiQV(parent, noweSprawozdanie)
{
    setObjectName(QStringLiteral("FrmInpZSQV"));
    setWindowTitle(QStringLiteral("Rachunek zysków i strat jednostki (wariant porównawczy)"));
    ModulZS = dtmSprawQV_ZS;
    Modul = ModulZS;
    TypSpr = QStringLiteral("ZS");
    UtworzUklad();
    resize(900, 660);
}

TFrmInpZSQV::~TFrmInpZSQV()
{
    silenceChildren();
    // The module outlives the window as a rule; one already released is not touched.
    if (ModulZS && ModulZS == dtmSprawQV_ZS) {
        ModulZS->BlokadaPrzeliczania = true;
        ModulZS->SprawdzanieZnaku = false;
        ModulZS->SiatkaZS = nullptr;
    }
}

void TFrmInpZSQV::UtworzUklad()
{
    PageControl1 = new QTabWidget(PanelDanych);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsSpr = new QWidget(PageControl1);
    tsSpr->setObjectName(QStringLiteral("tsSpr"));
    tsU = new QWidget(PageControl1);
    tsU->setObjectName(QStringLiteral("tsU"));
    PageControl1->addTab(tsSpr, QStringLiteral("Pozycje"));
    PageControl1->addTab(tsU, QStringLiteral("Uwagi"));

    // ---- the positions ----
    UtworzNarzedzia(tsSpr);
    btnGrupSum = PrzyciskSumGrupy;
    btnGrupSum->setObjectName(QStringLiteral("btnGrupSum"));
    Panel5 = new QLabel(QStringLiteral("Stan na koniec roku"), tsSpr);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setAlignment(Qt::AlignCenter);
    Panel5->setFrameShape(QFrame::Panel);
    GridZS = new ui::DataGrid(tsSpr);
    GridZS->setObjectName(QStringLiteral("GridZS"));

    auto* narzedzia = new QHBoxLayout;
    narzedzia->addWidget(RoundCombo);
    narzedzia->addWidget(btnImpPopRok);
    narzedzia->addWidget(btnGrupSum);
    narzedzia->addStretch(1);
    OdstepPanelu5 = new QWidget(tsSpr);
    OdstepPanelu5->setObjectName(QStringLiteral("OdstepPanelu5"));
    auto* naglowek = new QHBoxLayout;
    naglowek->setSpacing(0);
    naglowek->addWidget(OdstepPanelu5);
    naglowek->addWidget(Panel5);
    naglowek->addStretch(1);
    auto* strona = new QVBoxLayout(tsSpr);
    strona->addLayout(narzedzia);
    strona->addLayout(naglowek);
    strona->addWidget(GridZS, 1);

    // ---- the remarks ----
    UtworzStroneUwag(tsU);

    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->addWidget(PageControl1);

    UtworzWydruki();

    connect(RoundCombo, &QComboBox::activated, this, [this] { WykonajAkcjeOkna([this] { RoundComboChange(); }); });
    connect(btnImpPopRok, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnImpPopRokClick(); }); });
    connect(btnGrupSum, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { btnGrupSumClick(); }); });

    // The version band: no formulas while another version is chosen.
    PasekWersji->OtoczZmianeWersji(
        [this] {
            if (ModulZS)
                ModulZS->BlokadaPrzeliczania = true;
        },
        [this] {
            DrugiWiersz();
            if (ModulZS)
                ModulZS->BlokadaPrzeliczania = !m_edytowalny;
        });
    UstawSiatke();
}

void TFrmInpZSQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazanoRaz)
        return;
    m_pokazanoRaz = true;
    // Each showing starts in grosze.
    RoundCombo->setCurrentIndex(0);
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    btnXlsx->setVisible(k && k->EksportXlsx);
    ActionPodpisUpdate();
    DrugiWiersz();
    if (ModulZS) {
        ModulZS->BlokadaPrzeliczania = !m_edytowalny;
        if (dtmInpQV && !ZKreatora)
            dtmInpQV->SprawdzajKwoty = true;
    }
}

void TFrmInpZSQV::DrugiWiersz()
{
    // The first row is a heading line of the account: the cursor starts on the second.
    if (ModulZS && ModulZS->MemZS->Active() && ModulZS->MemZS->RecordCount() > 1)
        ModulZS->MemZS->SetRecNo(2);
}

// ---- the opener --------------------------------------------------------------------------------

void TFrmInpZSQV::PrzygotujNowe()
{
    // A new report: the previous year's amounts offered, then a group's members' sums, both before
    // the window shows.
    if (btnImpPopRok->isVisibleTo(this))
        btnImpPopRokClick();
    if (btnGrupSum->isEnabled() && btnGrupSum->isVisibleTo(this))
        btnGrupSumClick();
}

void OtworzInpZS(bool ZKreatora, int IdBufora)
{
    OtworzSprawozdaniePozycji(
        QStringLiteral("ZS"), ZKreatora, IdBufora, []() -> TdtmSprawQV* { return dtmSprawQV_ZS; },
        [](bool nowe) { return std::make_unique<TFrmInpZSQV>(nullptr, nowe); },
        [] {
            if (dtmSprawQV_ZS)
                dtmSprawQV_ZS->MemZS->SetReadOnly(false);
        });
}
