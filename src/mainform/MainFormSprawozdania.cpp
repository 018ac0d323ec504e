// The feature buttons and their openers, opening the selected current report by its type, and
// keeping the chosen unit across a feature.

#include "MainForm.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FrmParam.h"
#include "core/ui/fmAbout.h"
#include "core/ui/uPomoc.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/win/DesktopOpen.h"

#include <QAction>
#include <QTableView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Czesc, Typ and Podtyp each fill one field of the opener's arguments and leave the others at
// their defaults, so the tables below can name just the field that matters.
ArgumentyOtwieracza Czesc(int czesc)
{
    ArgumentyOtwieracza a;
    a.Czesc = czesc;
    return a;
}

ArgumentyOtwieracza Typ(const char* typ)
{
    ArgumentyOtwieracza a;
    a.Typ = QString::fromLatin1(typ);
    return a;
}

ArgumentyOtwieracza Podtyp(int podtyp)
{
    ArgumentyOtwieracza a;
    a.Podtyp = podtyp;
    return a;
}

} // namespace

bool CzyPostac2008Main(const QString& typ)
{
    return CzyPostac2008(typ);
}

// The common path for starting a feature: remember the unit, run the opener by its name, refresh
// the lists, return to the unit. The name in funkcja serves only to label a reported exception.
// Without zachowajJednostke the position is left to the refresh.
void TMainForm::Otworz(const QString& otwieracz, const ArgumentyOtwieracza& argumenty, bool zachowajJednostke, bool odswiez,
                       const QString& funkcja)
{
    // Has to come before the opener, because the feature or the refresh may re-read the list and
    // lose the current row.
    if (zachowajJednostke)
        ZapamietajJednostke();
    try {
        UruchomOtwieracz(otwieracz, argumenty);
    } catch (...) {
        ZglosWyjatek(funkcja);
    }
    // Also after a failed feature: the lists may have changed before it failed.
    try {
        // The refresh comes first, since the unit must be looked up in the newly read rows. If the
        // refresh throws, the return to the unit is skipped and the exception is reported.
        if (odswiez)
            OdswiezListy();
        if (zachowajJednostke)
            PrzywrocJednostke();
    } catch (...) {
        ZglosWyjatek(funkcja);
    }
}

// Re-reads the data first and fills the header from it afterwards: years, periods, units, then the
// state and the notes. Filling the boxes earlier would show the old rows.
void TMainForm::OdswiezListy()
{
    if (!m_dane.Listy)
        return;
    // The lists are told which tab is in front before they are read again. The tab is passed by
    // its caption, so changing a caption also changes the text passed here.
    m_dane.Listy->UstawZakladke(pgMain->tabText(pgMain->currentIndex()));
    m_dane.Listy->OdswiezListyJednostek();
    // Opened only if the refresh has not left it open already, which avoids a second read.
    if (!m_dane.Listy->tblQVSprawAkt()->Active())
        m_dane.Listy->OtworzListeSprawozdan();
    WypelnijLata();
    WypelnijOkresy();
    WypelnijJednostki();
    PokazStan();
    PokazUwagi();
}

// The unit is kept by its identifier: a refresh re-reads the list, so its rows are new ones.
void TMainForm::ZapamietajJednostke()
{
    db::SqlQuery* qv = rxqrQVObs();
    // The flag records that there was a current row at all. With no row the identifier is cleared,
    // so one from an earlier call cannot come back.
    m_zakladkaJest = qv && qv->Active() && !qv->IsEmpty();
    m_jednostkaZapamietana = m_zakladkaJest ? qv->FieldByName(QStringLiteral("ID_QV")).Value() : QVariant();
}

// Returns to the remembered unit. If there was none, or it is no longer in the list, it goes to
// the first row that is not a group; when all rows are groups the loop simply runs to the end.
void TMainForm::PrzywrocJednostke()
{
    db::SqlQuery* qv = rxqrQVObs();
    const bool byla = m_zakladkaJest;
    // Cleared before any early return, so one remembered unit is used for one restore at most.
    m_zakladkaJest = false;
    if (!qv || !qv->Active())
        return;
    if (byla && qv->Locate(QStringLiteral("ID_QV"), m_jednostkaZapamietana))
        return;
    for (qv->First(); !qv->Eof(); qv->Next())
        if (qv->FieldByName(QStringLiteral("TYP_QV")).AsString() != QLatin1String("G"))
            break;
}

// Opens the report under the cursor by looking its type up in a table of buttons and openers. No
// selected report, or a type not in the table, does nothing.
void TMainForm::BtnOpenSprawClick()
{
    db::SqlQuery* akt = tblQVSprawAkt();
    if (!akt || !akt->Active() || akt->IsEmpty())
        return;
    const QString typ = akt->FieldByName(QStringLiteral("TYPSPR")).AsString();
    const int podtyp = akt->FieldByName(QStringLiteral("PODTYP")).AsInteger();
    // The button in each row stands for the permission, the opener and its arguments for what to
    // start.
    struct Wiersz {
        const char* typ;
        QPushButton* przycisk;
        QString otwieracz;
        ArgumentyOtwieracza argumenty;
    };
    // The form depends on the layout in force, so the name is worked out on every call before the
    // table is built.
    const QString z = CzyPostac2008Main(QStringLiteral("Z")) ? QStringLiteral("OtworzInpZ21") : QStringLiteral("OtworzInpZ2");
    const QString n = CzyPostac2008Main(QStringLiteral("N")) ? QStringLiteral("OtworzInpN21") : QStringLiteral("OtworzInpN2");
    // Unlike a click on the type's own button, opening from the list passes the report's subtype
    // for the RB and PRB types. BILJ and BILL share one opener and are told apart by the Typ
    // argument.
    const Wiersz tabela[] = {
        {"D", BtnInpD, QStringLiteral("OtworzInpD2"), Czesc(-1)},
        {"W", BtnInpW, QStringLiteral("OtworzInpW2"), Czesc(-1)},
        {"ST", BtnInpRbST, QStringLiteral("OtworzInpRbST"), {}},
        {"N", BtnInpN, n, {}},
        {"Z", BtnInpZ, z, {}},
        {"P", BtnInpP, QStringLiteral("OtworzInpP2"), {}},
        {"U", BtnInpU, QStringLiteral("OtworzInpU2"), {}},
        {"RB30", BtnInpRb30, QStringLiteral("OtworzInpRB30"), Podtyp(podtyp)},
        {"RB31", BtnInpRb31, QStringLiteral("OtworzInpRB31"), Podtyp(podtyp)},
        {"RB32", BtnInpRb32, QStringLiteral("OtworzInpRB32"), Podtyp(podtyp)},
        {"RB33", BtnInpRb33, QStringLiteral("OtworzInpRB33"), Podtyp(podtyp)},
        {"RB34", BtnInpRb34, QStringLiteral("OtworzInpRB34"), Podtyp(podtyp)},
        {"RB50", BtnInpRb50, QStringLiteral("OtworzInpRB50"), Podtyp(podtyp)},
        {"RBZZ", BtnInpRb27ZZ, QStringLiteral("OtworzInpRBZZ"), Podtyp(podtyp)},
        {"PRBN", BtnInpPRBN, QStringLiteral("OtworzInpPRBN"), Podtyp(podtyp)},
        {"PRBZ", BtnInpPRBZ, QStringLiteral("OtworzInpPRBZ"), Podtyp(podtyp)},
        {"BILJ", bttnInpBilJ, QStringLiteral("OtworzInpBilJ"), Typ("BILJ")},
        {"BILL", bttnInpBilL, QStringLiteral("OtworzInpBilJ"), Typ("BILL")},
        {"ZS", BtnInpZS, QStringLiteral("OtworzInpZS"), {}},
        {"FJ", BtnInpFJ, QStringLiteral("OtworzInpFJ"), {}},
        {"WS", btnInpWS, QStringLiteral("OtworzInpWS"), {}},
        {"NWS", btnInpnws, QStringLiteral("OtworzInpNWS"), {}},
        {"UN", klawiszRbUN, QStringLiteral("OtworzUN"), {}},
        {"UZ", klawiszRbUZ, QStringLiteral("OtworzUZ"), {}},
        {"ZN", BtnInpZN, QStringLiteral("OtworzInpZN2"), {}},
    };
    for (const Wiersz& w : tabela) {
        if (typ != QLatin1String(w.typ))
            continue;
        // The enabled state already combines rights, period and kind of unit, so the list cannot
        // open what the button would refuse. A report of type RB30 with subtype 2 starts
        // OtworzInpRB30 with Podtyp 2 if BtnInpRb30 is enabled, and otherwise nothing happens.
        if (w.przycisk->isEnabled())
            Otworz(w.otwieracz, w.argumenty, false, true, QStringLiteral("TMainForm.BtnOpenSprawClick"));
        return;
    }
}

// Connects the window's controls to their handlers. The widgets and actions must exist already, so
// ZbudujOkno has to run first. It must run only once: a second call would connect everything again
// and each click would act twice.
void TMainForm::PodlaczPrzyciski()
{
    // One row per button: the opener's name and arguments, then whether the chosen unit is kept
    // and whether the lists are re-read afterwards. The last field only names the place in an
    // error report.
    struct Funkcja {
        QAbstractButton* przycisk;
        const char* otwieracz;
        ArgumentyOtwieracza argumenty;
        bool zachowaj;
        bool odswiez;
        const char* procedura;
    };
    // A feature belongs here if its opener is fixed and nothing has to follow Otworz. Buttons that
    // choose a form at the click, or must set the rights again afterwards, are connected one by
    // one below. Two buttons may share an opener, as BtnPlanSpraw and BtnPlanSprawDl do.
    const Funkcja funkcje[] = {
        {BtnInpD, "OtworzInpD2", Czesc(-1), false, true, "BtnInpDClick"},
        {BtnInpW, "OtworzInpW2", Czesc(-1), false, true, "BtnInpWClick"},
        {BtnInpP, "OtworzInpP2", {}, false, true, "BtnInpPClick"},
        {BtnInpU, "OtworzInpU2", {}, false, true, "BtnInpUClick"},
        {btnInpWS, "OtworzInpWS", {}, false, true, "btnInpWSClick"},
        {BtnInpRbST, "OtworzInpRbST", {}, false, true, "BtnInpRbSTClick"},
        {klawiszRbUN, "OtworzUN", {}, false, true, "klawiszRbUNClick"},
        {klawiszRbUZ, "OtworzUZ", {}, false, true, "klawiszRbUZClick"},
        {btnInpnws, "OtworzInpNWS", {}, false, true, "btnInpnwsClick"},
        {BtnInpRb30, "OtworzInpRB30", {}, false, true, "BtnInpRb30Click"},
        {BtnInpRb31, "OtworzInpRB31", {}, false, true, "BtnInpRb31Click"},
        {BtnInpRb32, "OtworzInpRB32", {}, false, true, "BtnInpRb32Click"},
        {BtnInpRb33, "OtworzInpRB33", {}, false, true, "BtnInpRb33Click"},
        {BtnInpRb34, "OtworzInpRB34", {}, false, true, "BtnInpRb34Click"},
        {BtnInpRb50, "OtworzInpRB50", {}, false, true, "BtnInpRb50Click"},
        {BtnInpRb27ZZ, "OtworzInpRBZZ", {}, false, true, "BtnInpRb27ZZClick"},
        {BtnInpZN, "OtworzInpZN2", {}, false, true, "BtnInpZNClick"},
        {BtnInpPRBZ, "OtworzInpPRBZ", {}, false, true, "BtnInpPRBZClick"},
        {BtnInpPRBN, "OtworzInpPRBN", {}, false, true, "BtnInpPRBNClick"},
        {BtnPlanSpraw, "PokazWykazSprawozdan", {}, true, true, "BtnPlanSprawClick"},
        {BtnPlanSprawDl, "PokazWykazSprawozdan", {}, true, true, "BtnPlanSprawClick"},
        {btnDrukZbiorowek, "OtworzRBZestaw", {}, false, false, "btnDrukZbiorowekClick"},
        {btnZestPor, "OtworzPorownajOkresy", {}, false, false, "btnZestPorClick"},
        {bttnInpBilJ, "OtworzInpBilJ", Typ("BILJ"), false, true, "bttnInpBilJClick"},
        {bttnInpBilL, "OtworzInpBilJ", Typ("BILL"), true, true, "bttnInpBilLClick"},
        {btnPozBil, "OtworzBilPoz", Typ("BILJ"), true, false, "btnPozBilClick"},
        {btnBilMap, "OtworzBilMap", {}, true, false, "btnBilMapClick"},
        {btnZarzGrp, "OtworzZarzGrp", {}, true, true, "btnZarzGrpClick"},
        {BtnGrpQV, "OtworzZarzGrp", {}, true, true, "btnZarzGrpClick"},
        {BtnInpZS, "OtworzInpZS", {}, false, true, "BtnInpZSClick"},
        {BtnInpFJ, "OtworzInpFJ", {}, false, true, "BtnInpFJClick"},
        {btnBilWeryf, "OtworzWeryfikacjaBilansowZestaw", {}, false, false, "btnBilWeryfClick"},
        {btnKontrolaZip, "OtworzKontrZip", {}, true, false, "btnKontrolaZipClick"},
        {BtnExportWyp, "OtworzWizEksport", {}, true, true, "BtnExportWypClick"},
        {BtnDyskiet, "OtworzDyskWiz", {}, true, true, "BtnDyskietClick"},
        {DrukSpraw, "PokazWykazAktualnych", {}, true, true, "DrukSprawClick"},
        {BtnExpO, "OtworzExpObce", {}, false, true, "BtnExpOClick"},
        {BtnKlasyfB, "OtworzKlasyfB", {}, false, false, "BtnKlasyfBClick"},
        {btnGrPar, "OtworzGrupyP", {}, false, false, "btnGrParClick"},
        {btnGrPZest, "OtworzGrPZestaw", {}, false, false, "btnGrPZestClick"},
        {ButtonKolumnyParagrafow, "MorvikWE", {}, false, false, "ButtonKolumnyParagrafowClick"},
        {btnSlownikBledow, "OtworzEdycjaSlowBledow", {}, false, false, "btnSlownikBledowClick"},
        {btnSlownikSC, "OtworzSlownikSprCzast", {}, false, false, "btnSlownikSCClick"},
        {btnFunSpec, "PokazFunkcjeDodatkowe", {}, false, true, "btnFunSpecClick"},
    };
    // The table is local and gone by the time of a click, so the lambda takes copies of the values
    // and not a reference to the row.
    for (const Funkcja& f : funkcje) {
        const QString otwieracz = QString::fromLatin1(f.otwieracz);
        const QString procedura = QStringLiteral("TMainForm.") + QString::fromLatin1(f.procedura);
        connect(f.przycisk, &QAbstractButton::clicked, this,
                [this, otwieracz, a = f.argumenty, z = f.zachowaj, o = f.odswiez, procedura] { Otworz(otwieracz, a, z, o, procedura); });
    }
    // The Rb-Z and Rb-N forms follow the layout of the current period.
    connect(BtnInpZ, &QPushButton::clicked, this, [this] {
        // The choice is made at the click and not when connecting, so after a change of period the
        // same button opens the form that fits.
        Otworz(CzyPostac2008Main(QStringLiteral("Z")) ? QStringLiteral("OtworzInpZ21") : QStringLiteral("OtworzInpZ2"), {}, false,
               true, QStringLiteral("TMainForm.BtnInpZClick"));
    });
    connect(BtnInpN, &QPushButton::clicked, this, [this] {
        Otworz(CzyPostac2008Main(QStringLiteral("N")) ? QStringLiteral("OtworzInpN21") : QStringLiteral("OtworzInpN2"), {}, false,
               true, QStringLiteral("TMainForm.BtnInpNClick"));
    });
    for (QPushButton* b : {BtnAddKwart, BtnAddKwart1, BtnAddKwart2})
        connect(b, &QPushButton::clicked, this, [this] {
            // A new period can change which types are due, so after the feature all buttons are
            // locked and enabled afresh. Locking first matters because the enabling does not touch
            // every button.
            Otworz(QStringLiteral("OtworzNowyOkres"), {}, true, true, QStringLiteral("TMainForm.BtnAddKwartClick"));
            ZablokujPrzyciski();
            UstawPrzyciskiWgUprawnien();
        });
    connect(BtnWymDan, &QPushButton::clicked, this, [this] {
        Otworz(QStringLiteral("OtworzZarzadz"), {}, false, true, QStringLiteral("TMainForm.BtnWymDanClick"));
        // The units may have changed here, so the rights and types are worked out again in the
        // same two steps as after a new period.
        ZablokujPrzyciski();
        UstawPrzyciskiWgUprawnien();
    });
    connect(btnParam, &QPushButton::clicked, this, [this] {
        // This does not go through Otworz, so it needs its own try block: an exception must not
        // leave a slot into Qt's event loop.
        try {
            OtworzParam();
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TMainForm.btnParamClick"));
        }
        // Runs after a failure too. The parameters feed the button state: idvek selects the types
        // due, and wk with pk can switch on the xlsx export.
        UstawPrzyciskiWgUprawnien();
    });
    connect(BtnOpenSpraw, &QPushButton::clicked, this, [this] { BtnOpenSprawClick(); });
    connect(btnPrzeliczBledy, &QPushButton::clicked, this, [this] { btnPrzeliczBledyClick(); });
    connect(btnZaznaczAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* cb : cbPrzeliczanie)
            cb->setChecked(true);
    });
    connect(btnOdznaczAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox* cb : cbPrzeliczanie)
            cb->setChecked(false);
    });
    connect(ChangePassBtn, &QPushButton::clicked, this, [this] { ChangePassBtnClick(); });
    connect(UserButton, &QPushButton::clicked, this, [this] { UserButtonClick(); });
    connect(btnHTTP, &QPushButton::clicked, this, [this] {
        if (Konfiguracja)
            win::openWithDesktop(Konfiguracja->PathActuHTTP);
    });
    connect(BtmHelp, &QPushButton::clicked, this, [] { ShowHelp(); });
    connect(btnOProgramie, &QToolButton::clicked, this, [this] { PokazOProgramie(WersjaBazy, DataWersjiProgramu, this); });
    connect(ExitButton, &QPushButton::clicked, this, [this] { close(); });

    connect(ActionSumyGrupowychQV, &QAction::triggered, this, [this] {
        // Connected to the action and not to a button, so Button2 on the reports tab and
        // btnGrupowe among the tools both end up here.
        Otworz(QStringLiteral("OtworzGrupySpr"), Typ(""), false, false, QStringLiteral("TMainForm.ActionSumyGrupowychQVExecute"));
    });
    connect(ActionWieloPodpis, &QAction::triggered, this, [this] {
        Otworz(QStringLiteral("OtworzPodpisWieluSpr"), {}, false, false, QStringLiteral("TMainForm.ActionWieloPodpisExecute"));
    });
    connect(ActionPodpis, &QAction::triggered, this, [this] { ActionPodpisExecute(); });
    connect(ActionVuvavadIduvuv, &QAction::triggered, this, [this] { ActionVuvavadIduvuvExecute(); });

    // Operator, period, unit list.
    connect(SetUser, &QToolButton::clicked, this, [this] { SetUserClick(); });
    // textChanged also fires when code sets the text, so a user name filled in by the program is
    // handled like a typed one.
    connect(ActiveUser, &QLineEdit::textChanged, this, [this] { ActiveUserChange(); });
    // activated fires only for the operator's own choice, so refilling the boxes in OdswiezListy
    // does not start a change of period. The argument tells a change of year (true) from a change
    // of period (false).
    connect(lcRok, &QComboBox::activated, this, [this] { lcRokClick(true); });
    connect(lcOkres, &QComboBox::activated, this, [this] { lcRokClick(false); });
    // Each entry carries the unit's ID_QV as its data. Choosing one moves the unit list to that
    // row, and with it everything that reads the current unit.
    connect(lcNazwajedn, &QComboBox::activated, this, [this](int indeks) {
        if (db::SqlQuery* qv = rxqrQVObs(); qv && qv->Active())
            qv->Locate(QStringLiteral("ID_QV"), lcNazwajedn->itemData(indeks));
    });
    // textEdited reports typing only, so clearing or filling a search box from code does not start
    // a search. Each box passes itself on, which tells SzukajJednostki what to search by.
    for (QLineEdit* e : {edLocQV, edLocReg, edLocQVid})
        connect(e, &QLineEdit::textEdited, this, [this, e] { SzukajJednostki(e); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(GridQV, &QAbstractItemView::doubleClicked, this, [this] { pgMain->setCurrentWidget(tabSpraw); });
    connect(pgMain, &QTabWidget::currentChanged, this, [this] { pgMainChange(); });
    // Connected after the tabs exist, so their creation caused no call of pgMainChange; the page
    // in front now is taken as the one the first change leaves.
    m_zakladkaPoprzednia = pgMain->currentWidget();
}
