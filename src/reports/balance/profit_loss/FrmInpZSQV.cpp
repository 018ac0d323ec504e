// The profit-and-loss window: its controls, its creation and first showing, and the opener. The
// grid, the rounded views, the group sums and the import are in FrmInpZSQVWidok.cpp, the printouts
// and the workbook in FrmInpZSQVWydruk.cpp.

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"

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
    auto przed = PasekWersji->PrzedOtwarciem;
    PasekWersji->PrzedOtwarciem = [this, przed] {
        if (ModulZS)
            ModulZS->BlokadaPrzeliczania = true;
        if (przed)
            przed();
    };
    auto po = PasekWersji->PoZamknieciu;
    PasekWersji->PoZamknieciu = [this, po] {
        if (po)
            po();
        DrugiWiersz();
        if (ModulZS)
            ModulZS->BlokadaPrzeliczania = !m_edytowalny;
    };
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

void OtworzInpZS(bool ZKreatora, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("ZS");
    otwarcie.TrybBufora = ZKreatora;
    otwarcie.IdBufora = IdBufora;
    bool nowe = false;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [&nowe, ZKreatora](OtwarcieSprawozdania&) {
        nowe = !ZKreatora && PodajNrWerSpr(QStringLiteral("ZS"), 0) == -1;
        if (dtmSprawQV_ZS)
            dtmSprawQV_ZS->MemZS->SetReadOnly(false);
        return true;
    };
    kroki.PoOtwarciu = [ZKreatora](const OtwarcieSprawozdania&, StanOtwartegoSprawozdania&) {
        if (ZKreatora || !dtmSprawQV_ZS)
            return;
        db::MemTable* naglowek = dtmSprawQV_ZS->MemSprawozd;
        if (!naglowek->Active() || naglowek->IsEmpty())
            return;
        const QDate zatwierdzony = naglowek->FieldByName(QStringLiteral("DATAZAK")).AsDate();
        if (zatwierdzony.isValid() && zatwierdzony >= QDate(1999, 1, 1))
            return;
        db::MemTable* m = BiezacyMemMain();
        const QString rok = m ? m->FieldByName(QStringLiteral("ROK")).AsString() : QString();
        const QString okres = m ? m->FieldByName(QStringLiteral("OKRES")).AsString() : QString();
        const int okres2 = m ? m->FieldByName(QStringLiteral("OKRES2")).AsInteger() : 0;
        if (dtmSprawQV_ZS->AktualizujPozycje(rok, okres, okres2) >= 1)
            PokazKomunikat(QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane"), 0x1,
                           QStringLiteral("Uwaga"));
    };
    kroki.UtworzFormularz = [&nowe, ZKreatora](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        auto forma = std::make_unique<TFrmInpZSQV>(nullptr, nowe);
        forma->ZKreatora = ZKreatora;
        forma->TrybBufora = ZKreatora;
        // A new report: the previous year's amounts offered, then a group's members' sums, both
        // before the window shows.
        if (nowe) {
            forma->PrzygotujPrzyciski();
            if (forma->btnImpPopRok->isVisibleTo(forma.get()))
                forma->btnImpPopRokClick();
            if (forma->btnGrupSum->isEnabled() && forma->btnGrupSum->isVisibleTo(forma.get()))
                forma->btnGrupSumClick();
        }
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
