/*
 * Runs the window of an Rb-3x report: it moves the rows between the module's memory table and the
 * tabs, and builds saving, recomputing, approval, correction, printing and xlsx export on top of
 * that. The first show leads to FormShow, which loads the report, offers to recompute group and
 * summary reports, and only then lets the sums be recalculated. Loading ends in WypelnijZakladki;
 * saving goes the other way, from PrzepiszZakladki to the module's write. Zmieniony decides
 * whether a save writes, MozePrzeliczac whether sums may change, and m_sumyNaEkranie remembers
 * sums shown but not stored. Actions that store or replace the report save first and refresh the
 * view last.
 */
#include "reports/rb3x/FrmInpRb3xQV.h"

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

const QString kOstrzezenieZapisu = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");

// Trimmed because the result is put straight into folder names, where a padded field would leave
// spaces.
QString TekstMemMain(const char* pole)
{
    return sprawqv::PoleMemMain(pole).toString().trimmed();
}

// The doubled-classification warning after a fill, the text as the clerks know it.
const QString kOstrzezeniePodwojenia = QStringLiteral(
    "Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez przyrostek  \"_numer\" po "
    "numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy poprawić błędy ");

} // namespace

TfrmInpRb3xQV::TfrmInpRb3xQV(const QString& typ, const QString& szablon, const QString& szablonEPodpisu, QWidget* parent)
    : TFrmInpQV(parent), Szablon(szablon), SzablonEPodpisu(szablonEPodpisu)
{
    TypSpr = typ;
    Modul = dtmSprawAkt;
    UkladMetrykiArkusza = UkladMetryki::DwieKomorki;
    ZapiszPrzyZamknieciu = true;
    UtworzPrzyciski();
    // Has to be set before UstawZmiany, which builds the window title from it.
    TekstTytulu = PodajNazweSprawozdania(typ, true);
    setWindowTitle(TekstTytulu);
    // A new report just filled with copied data starts modified.
    UstawZmiany(dtmInpQV && dtmInpQV->NoweSprawozdanie);
    UstawAutoSum(false);
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty())
        Ival4 = Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("IVAL4")).AsInteger();
    // IVAL4 of the plan row tells the kind of report: -1 is a summary, a value above zero a
    // component, and that value is later handed to OtworzSumaryczne. Zero is neither.
    Sumaryczne = Ival4 == -1;
    Skladnik = Ival4 > 0;
}

TfrmInpRb3xQV::~TfrmInpRb3xQV()
{
    // The child widgets are deleted only in the QWidget destructor, when this class's members are
    // already gone; a signal from one of them at that point would run a lambda on a half-destroyed
    // form.
    silenceChildren();
}

// The menu is attached only when NowyWzor2010 agrees; otherwise the button simply prints. With
// MenuButtonPopup a click on the button still prints and the arrow opens the menu. PrintMenu must
// exist by now, and nothing here takes the menu off again.
void TfrmInpRb3xQV::UstawMenuDrukowania()
{
    TPasekPrzyciskow& p = *Przyciski;
    p.BtnView->setText(QStringLiteral("&Drukuj"));
    if (NowyWzor2010(QString(), QString(), QString())) {
        p.BtnView->setMenu(PrintMenu);
        p.BtnView->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void TfrmInpRb3xQV::UtworzPrzyciski()
{
    TPasekPrzyciskow& p = *Przyciski;
    p.BtnView->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania") + kOstrzezenieZapisu);

    PrintMenu = new QMenu(this);
    PodgladWydrukuEPodpis = PrintMenu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"));
    PodgladWydrukuEPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    Podgldwydruku_konga = PrintMenu->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania - wersja 2009r."));
    Podgldwydruku_konga->setObjectName(QStringLiteral("Podgldwydruku_konga"));
    connect(PodgladWydrukuEPodpis, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { ActionPodpisExecute(); }); });
    connect(Podgldwydruku_konga, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Podgldwydruku_kongaClick(); }); });
    UstawMenuDrukowania();
    // A negative state hides the signed print, zero shows it ready for use, and a positive one
    // shows it greyed. Without a main form the state counts as zero.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    PodgladWydrukuEPodpis->setVisible(podpis >= 0);
    PodgladWydrukuEPodpis->setEnabled(podpis == 0);

    mnuPrzelZ = new QMenu(this);
    mnuPrzel = mnuPrzelZ->addAction(QStringLiteral("&Przelicz (bez zapisu)"));
    mnuPrzel->setObjectName(QStringLiteral("mnuPrzel"));
    mnuPrzel_Z = mnuPrzelZ->addAction(QStringLiteral("Przelicz i &zapisz"));
    mnuPrzel_Z->setObjectName(QStringLiteral("mnuPrzel_Z"));
    connect(mnuPrzel, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { PrzeliczSumaryczne(false); }); });
    connect(mnuPrzel_Z, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { PrzeliczSumaryczne(true); }); });
    BtnPrzelZ = new ui::DropDownToolButton(QStringLiteral("Przelicz ..."), &p);
    BtnPrzelZ->setObjectName(QStringLiteral("BtnPrzelZ"));
    BtnPrzelZ->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // InstantPopup: the button has no action of its own, a click opens the choice between
    // recomputing with and without a save. The Xlsx button below differs, its click exports this
    // one report.
    BtnPrzelZ->setPopupMode(QToolButton::InstantPopup);
    BtnPrzelZ->setMenu(mnuPrzelZ);
    // Both added buttons start hidden; FormShow decides on them once the kind of report is known.
    BtnPrzelZ->hide();

    XlsxMenu = new QMenu(this);
    QAction* jedno = XlsxMenu->addAction(QStringLiteral("Eksport do xlsx"));
    jedno->setObjectName(QStringLiteral("Eksportdoxlsx1"));
    QAction* wszystkie = XlsxMenu->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    wszystkie->setObjectName(QStringLiteral("Eksportwszystkichsprawozda1"));
    connect(jedno, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    connect(wszystkie, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportwszystkichsprawozda1Click(); }); });
    btnXlsx = new ui::DropDownToolButton(QStringLiteral("Xlsx"), &p);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    btnXlsx->setMenu(XlsxMenu);
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    btnXlsx->hide();

    connect(EdDataS, &QDateEdit::editingFinished, this, [this] { WykonajAkcjeOkna([this] { EdDataSExit(); }); });

    if (auto* uklad = qobject_cast<QHBoxLayout*>(p.layout())) {
        const int miejsce = uklad->indexOf(p.BtnView);
        // The position is read once, before anything is inserted. With BtnView at 3, BtnPrzelZ
        // takes 3 and pushes BtnView to 4, so miejsce + 2 puts btnXlsx at 5, just behind it.
        uklad->insertWidget(miejsce, BtnPrzelZ);
        uklad->insertWidget(miejsce + 2, btnXlsx);
    }
}

// The date is checked only while the header row is being edited; leaving the field without a
// change passes through.
void TfrmInpRb3xQV::EdDataSExit()
{
    if (!Wersje || Wersje->State() == db::DataSetState::Browse)
        return;
    const QString odmowa = SprawdzDateSkw(QStringLiteral("QVSPRAWOZD"), Wersje->FieldByName(QStringLiteral("DAT_SKW")).AsDateTime());
    if (odmowa.isEmpty())
        return;
    // Cancelled before the message is shown: the box takes the focus, which can raise
    // editingFinished again, and the Browse state then ends that second call at once.
    Wersje->Cancel();
    PokazKomunikat(odmowa + QStringLiteral(". Zmiana w dacie anulowana."), 0x2);
    RaiseAbort(QString());
}

// Null both for no module and for a module of another class, so callers check the result before
// using it.
TdtmSprawQV_RB* TfrmInpRb3xQV::ModulRB() const
{
    return qobject_cast<TdtmSprawQV_RB*>(Modul);
}

db::MemTable* TfrmInpRb3xQV::TabelaSprawozdania() const
{
    TdtmSprawQV_RB* m = ModulRB();
    return m ? m->TabelaTypu(TypSpr) : nullptr;
}

// ---- the skeleton's operations ------------------------------------------------------------------

void TfrmInpRb3xQV::UstawObslugeZdarzen(bool wlacz)
{
    // The module's SprawdzajKwoty follows the form's flag, so amounts put in by a fill are not
    // checked as if the clerk had typed them.
    ObslugaZdarzen = wlacz;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = wlacz;
}

void TfrmInpRb3xQV::UstawZmiany(bool wlacz)
{
    Zmieniony = wlacz;
    setWindowTitle(wlacz ? TekstTytulu + QStringLiteral(" *") : TekstTytulu);
}

void TfrmInpRb3xQV::UstawAutoSum(bool wlacz)
{
    AutoSum = wlacz;
}

// With przeladuj the module reads the report again; without it the tabs are filled from the rows
// already in memory, as after a deletion.
void TfrmInpRb3xQV::WczytajDaneDoZakladek(bool przeladuj)
{
    TdtmSprawQV_RB* m = ModulRB();
    db::MemTable* t = TabelaSprawozdania();
    if (!m || !t)
        return;
    {
        BezObslugiZdarzen wylaczone(*this);
        // The table must be writable for the load. It is not locked again here.
        t->SetReadOnly(false);
        if (przeladuj)
            m->WczytajSprawozdanie(TypSpr);
        // Anything other than T, an empty field included, means sums kept by hand. Without a
        // header row the mode stays as it was.
        if (Wersje && Wersje->Active() && !Wersje->IsEmpty())
            UstawAutoSum(Wersje->FieldByName(QStringLiteral("AUTOSUM")).AsString().trimmed() == QLatin1String("T"));
        WypelnijJakWczytanie(*t);
        PoWypelnieniu();
    }
    // Switched on whatever the state on entry was; FormShow comes here with it off.
    UstawObslugeZdarzen(true);
    // Set during the fill when a paragraph had to be numbered. The report is marked as changed
    // because the tabs now differ from the stored rows.
    if (m->PodwojnaKlasyfikacja) {
        PokazKomunikat(kOstrzezeniePodwojenia, 0x1);
        UstawZmiany(true);
    }
}

// The module is not checked here: callers must have made sure that ModulRB gives one.
void TfrmInpRb3xQV::WypelnijJakWczytanie(db::DataSet& zrodlo)
{
    // Filling is loading: a doubled paragraph gets a numbered code instead of a refusal.
    TdtmSprawQV_RB* m = ModulRB();
    const short stan = m->TrybPowtorzen;
    m->TrybPowtorzen = 2;
    // Cleared before the fill and not after it, so that the caller can read what this fill found.
    // TrybPowtorzen, in contrast, is put back by the destructor, also when the fill throws.
    m->PodwojnaKlasyfikacja = false;
    struct Przywroc {
        TdtmSprawQV_RB* m;
        short stan;
        ~Przywroc() { m->TrybPowtorzen = stan; }
    } przywroc{m, stan};
    WypelnijZakladki(zrodlo);
}

// ---- saving -------------------------------------------------------------------------------------

void TfrmInpRb3xQV::ZapiszSprawozdanie(bool Sumuj)
{
    // A normal return does not prove a write: the method also leaves quietly when the form may not
    // modify, nothing has changed or the rows did not load whole. A refused check or a failed
    // write leaves through RaiseAbort instead.
    ZapiszRekordTabeli(Wersje, false);
    if (!MozeModyfikowac || !Modul)
        return;
    ZapiszTabeleDanych(true);
    // The approval's save always writes: the control code is made of the amounts it adds up.
    if (!Zmieniony && !Sumuj)
        return;
    TdtmSprawQV_RB* m = ModulRB();
    const int idSpraw = Wersje && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
    // Rows that did not load whole are never written over the stored ones.
    if (m && m->WczytanieNieudane(idSpraw))
        return;
    PokazCzekajObliczenia(QStringLiteral("Proszę czekać - zapisywanie sprawozdania do bazy"));
    // Hides the waiting window on every way out, the aborts included.
    struct Ukryj {
        ~Ukryj() { UkryjCzekajObliczenia(); }
    } ukryj;
    bool zapisane = false;
    {
        BezObslugiZdarzen wylaczone(*this);
        // The tabs are copied into the module's table before the check and the write, which would
        // otherwise work on the amounts from before the edits.
        PrzepiszZakladki();
        if (CzyMoznaEdytowac() && ZapiszPrzyZamknieciu && !SprawdzPrzedZapisem())
            RaiseAbort(QString());
        zapisane = Modul->ZapiszSprawozdanie(TypSpr, Sumuj);
    }
    if (!zapisane) {
        // Approved in memory: nothing is due. Otherwise the edits stay on screen, unsaved.
        if (Wersje && CzyDataZatwierdzona(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value()))
            return;
        // Does not come back: the abort skips the line that clears the change mark, so the next
        // save tries again.
        ZapisNieudany();
    }
    UstawZmiany(false);
}

void TfrmInpRb3xQV::ZapisNieudany()
{
    PokazKomunikat(QStringLiteral("Sprawozdanie nie zostało zapisane."), 0x2);
    RaiseAbort(QString());
}

bool TfrmInpRb3xQV::SprawdzPrzedZapisem()
{
    return SprawdzSprawozdanie(this);
}

// ---- the view -----------------------------------------------------------------------------------

void TfrmInpRb3xQV::OdswiezWidok()
{
    BezObslugiZdarzen wylaczone(*this);
    const int idSpraw = Wersje && Wersje->Active() && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
    // Rows that did not load whole lock the form for editing, in step with ZapiszSprawozdanie,
    // which refuses to write them.
    const bool wczytane = !(ModulRB() && ModulRB()->WczytanieNieudane(idSpraw));
    // Must be worked out before the tabs are set below, as they take their editing state from it.
    Edytowalne = Modul && CzyMoznaEdytowac() && MozeModyfikowac && !SumarycznyZablokowany() && wczytane;
    TFrmInpQV::OdswiezWidok();
    UstawEdycjeZakladek(Edytowalne);
    EdDataS->setEnabled(Edytowalne);
}

void TfrmInpRb3xQV::UstawPrzyciski()
{
    TFrmInpQV::UstawPrzyciski();
    TPasekPrzyciskow& p = *Przyciski;
    const bool e = Modul && CzyMoznaEdytowac();
    p.DBNavigator1->setEnabled(e && MozeModyfikowac && !SumarycznyZablokowany());
    // Comes after the base class has set the buttons, and overrides it: a locked summary can be
    // neither deleted nor corrected, but the approval button stays as the base left it.
    if (SumarycznyZablokowany()) {
        p.btnUsunSpr->setEnabled(false);
        p.BtnKor->setEnabled(false);
    }
    if (BtnPrzelZ)
        BtnPrzelZ->setEnabled(p.BtnZakoncz->isEnabled());
}

void TfrmInpRb3xQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazanyRb)
        return;
    // Show events come again when the window is hidden and shown; a second FormShow would reload
    // the report over unsaved edits. The flag is set before the call because FormShow opens
    // message boxes, during which another show event may arrive.
    m_pokazanyRb = true;
    WykonajAkcjeOkna([this] { FormShow(); });
}

void TfrmInpRb3xQV::FormShow()
{
    if (Modul)
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
    // The order matters: nothing may react to amounts during the load, and the questions below
    // come after it because a recomputation replaces the loaded rows.
    UstawObslugeZdarzen(false);
    WczytajDaneDoZakladek(true);
    const bool edycja = Modul && CzyMoznaEdytowac();
    if (SumyGrupy && !TrybBufora && edycja && Modul && CzyGrupaJednostek(Modul->BazaSlownikow()) &&
        PokazKomunikat(QStringLiteral("Sprawozdanie zbiorcze - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        PrzeliczGrupowe(false);
    if (SumarycznyZablokowany() && edycja &&
        PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        PrzeliczSumaryczne(false);
    PasekWersji->collapse();
    OdswiezWidok();
    PokazZakladki();
    UstawObslugeZdarzen(true);
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    // A form without a workbook has no button; one with a workbook shows it when it is meant to be
    // there always or when the configuration allows the export.
    btnXlsx->setVisible(MaZeszyt && (ZeszytZawsze || (konfiguracja && konfiguracja->EksportXlsx)));
    // Set only now, since a recomputation above leaves its own value in this flag.
    // PrzeliczWszystko has to follow it: with the flag down the section sums refuse to run.
    MozePrzeliczac = edycja && !SumarycznyZablokowany();
    if (MozePrzeliczac)
        PrzeliczWszystko();
    Przyciski->BtnKor->setVisible(!Sumaryczne && !TrybBufora);
    BtnPrzelZ->setVisible(Sumaryczne);
}

// ---- summaries and groups -----------------------------------------------------------------------

void TfrmInpRb3xQV::PrzeliczSumaryczne(bool zapisz)
{
    TdtmSprawQV_RB* m = ModulRB();
    if (!m || !m->rxqrQVSprawPlan->Active() || m->rxqrQVSprawPlan->IsEmpty())
        return;
    // A false result leaves the screen untouched; after a true one WstawSumy takes the amounts
    // from memRB3xZbior.
    if (!m->SumujSkladniki(TypSpr, m->rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger()))
        return;
    WstawSumy(true, zapisz);
}

// The same path as for a summary, but over the units of a group. The false passed on tells
// WstawSumy to leave the summary flag alone and recalculation allowed.
void TfrmInpRb3xQV::PrzeliczGrupowe(bool zapisz)
{
    TdtmSprawQV_RB* m = ModulRB();
    if (!m || !m->SumujGrupe(TypSpr))
        return;
    WstawSumy(false, zapisz);
}

void TfrmInpRb3xQV::WstawSumy(bool sumaryczne, bool zapisz)
{
    TdtmSprawQV_RB* m = ModulRB();
    const bool bylySumaryczne = Sumaryczne;
    {
        BezObslugiZdarzen wylaczone(*this);
        // The summary flag is down only for the fill and the recalculation; przywroc raises it at
        // the end of the block, also after an exception.
        if (sumaryczne)
            Sumaryczne = false;
        struct Przywroc {
            TfrmInpRb3xQV& f;
            bool s;
            ~Przywroc() { f.Sumaryczne = s; }
        } przywroc{*this, bylySumaryczne};
        WypelnijJakWczytanie(*m->memRB3xZbior);
        // Both this flag and event handling must be on before PrzeliczPoSumach, although the guard
        // above has just switched events off for the fill: the section sums test both and would
        // otherwise do nothing.
        MozePrzeliczac = true;
        UstawObslugeZdarzen(true);
        PrzeliczPoSumach();
    }
    // Needed by the save below, which skips a report not marked as changed.
    UstawZmiany(true);
    if (zapisz) {
        // The summary's own save is not held back by the summary flag.
        const bool s = Sumaryczne;
        const bool zp = ZapiszPrzyZamknieciu;
        Sumaryczne = false;
        try {
            ZapiszSprawozdanie(false);
            ZapiszNaglowek();
        } catch (...) {
            Sumaryczne = s;
            ZapiszPrzyZamknieciu = zp;
            throw;
        }
        Sumaryczne = s;
    }
    // A summary is open for recalculation only while its sums are being put in; afterwards they
    // are closed again.
    if (sumaryczne)
        MozePrzeliczac = false;
    m_sumyNaEkranie = false;
    // Here freshly computed sums do not count as an edit, so closing the window does not see them
    // as changes. The second flag keeps them from being forgotten: printing and verification store
    // them through ZapiszSumyZEkranu.
    if (SumarycznyJakInne && !zapisz) {
        UstawZmiany(false);
        m_sumyNaEkranie = true;
    }
}

void TfrmInpRb3xQV::ZapiszSumyZEkranu()
{
    if (!m_sumyNaEkranie)
        return;
    // The mark was taken off when the sums were shown, and without it the save would return at
    // once.
    UstawZmiany(true);
    ZapiszSprawozdanie(false);
    // Follows the outcome of the save: a write clears Zmieniony and with it this flag, while a
    // save that left quietly keeps both up, so the next print or verification tries again.
    m_sumyNaEkranie = Zmieniony;
}

// ---- buttons ------------------------------------------------------------------------------------

void TfrmInpRb3xQV::BtnTakClick()
{
    OdswiezWidok();
    WczytajDaneDoZakladek(true);
    // Refreshed a second time because Edytowalne depends on whether the load succeeded.
    OdswiezWidok();
    PasekWersji->collapse();
}

void TfrmInpRb3xQV::BtnWeryfikujClick()
{
    // An open report is marked as changed even without edits, so that the save below really writes
    // it before it is verified. A locked summary is left out; its sums on screen are stored by
    // ZapiszSumyZEkranu.
    if (Wersje && !Wersje->IsEmpty() && CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value()) && MozeModyfikowac &&
        !SumarycznyZablokowany())
        UstawZmiany(true);
    ZapiszSumyZEkranu();
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(TrybBufora);
    PokazWynikWeryfikacji(false);
    OdswiezWidok();
    UstawObslugeZdarzen(true);
}

void TfrmInpRb3xQV::BtnZakonczClick()
{
    // A refused date ends the approval before anything is saved.
    if (!SprawdzDateSprawozdania(true))
        return;
    TdtmSprawQV_RB* m = ModulRB();
    if (SumarycznyZablokowany() && m) {
        const int podtyp = m->rxqrQVSprawPlan->Active() && !m->rxqrQVSprawPlan->IsEmpty()
                               ? m->rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger()
                               : 0;
        // A summary can be approved only when its components are closed; otherwise their amounts
        // could still change under it. Without a plan row the question is asked with PODTYP 0.
        if (!m->CzySkladnikiZamkniete(podtyp)) {
            PokazKomunikat(QStringLiteral("Nie można zamknąć sprawozdania sumarycznego jeżeli są otwate \r\nsprawozdania będące jego "
                                          "składnikami"),
                           0x1);
            return;
        }
        // Recomputed with a save, so an abort in that save also ends the approval.
        if (CzyMoznaEdytowac() && PokazKomunikat(QStringLiteral("Sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
            PrzeliczSumaryczne(true);
    }
    // The approval's save writes what the screen shows, a recomputation not yet saved included.
    ZapiszSprawozdanie(true);
    // The view is refreshed before printing is offered, so that it already shows the approved
    // state, and printing is offered only when the approval went through.
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    OdswiezWidok();
    UstawObslugeZdarzen(true);
    if (zatwierdzone && CzyDrukowac())
        BtnViewClick();
}

void TfrmInpRb3xQV::BtnKorClick()
{
    {
        BezObslugiZdarzen wylaczone(*this);
        // The edits go to the current version first; the correction and the reload after it would
        // otherwise lose them.
        ZapiszSprawozdanie(false);
        GenerujKorekte();
        // Worked out again, since the correction may be open where the version before it was
        // closed.
        MozePrzeliczac = CzyMoznaEdytowac() && !Sumaryczne;
        if (Skladnik && ModulRB())
            ModulRB()->OtworzSumaryczne(Ival4);
        WczytajDaneDoZakladek(true);
        OdswiezWidok();
    }
    // Events come back on only after the guard's block has ended.
    UstawObslugeZdarzen(true);
}

void TfrmInpRb3xQV::BtnUsunSprClick()
{
    // Counted before the deletion, which changes the count. When the only version goes, there is
    // nothing left to fill the tabs with and both the load and the refresh are skipped.
    const bool jedyna = Wersje && Wersje->RecordCount() == 1;
    if (!UsunSprawozdanie())
        return;
    if (Skladnik && ModulRB())
        ModulRB()->OtworzSumaryczne(Ival4);
    if (!jedyna) {
        WczytajDaneDoZakladek(false);
        OdswiezWidok();
    }
}

void TfrmInpRb3xQV::BtnOtworzSprClick()
{
    TFrmInpQV::BtnOtworzSprClick();
    WczytajDaneDoZakladek(true);
    OdswiezWidok();
}

// ---- print --------------------------------------------------------------------------------------

bool TfrmInpRb3xQV::DrukujSzablon(const QString& nazwa, bool wzor2009)
{
    db::Connection* slowniki = Modul ? Modul->BazaSlownikow() : nullptr;
    // SzablonBezWersji goes before wzor2009: the name is then used as it stands, even for the 2009
    // print. Otherwise the template's version is looked up in the dictionary database.
    const QString plik = SzablonBezWersji ? nazwa
                         : wzor2009       ? WersjaObiektuNaDzien(slowniki, nazwa, QStringLiteral("09"), QStringLiteral("4"))
                                          : WersjaObiektuNaDzien(slowniki, nazwa);
    report::Report& r = frReport1();
    if (!WczytajSzablonWydruku(r, plik))
        return false;
    if (UstalAdresata() != 1)
        return false;
    // Comes after the template and the addressee, so a print given up at either of them stores
    // nothing.
    ZapiszSumyZEkranu();
    // Made just before the preview: PoWydruku then runs even if the preview throws, but not after
    // the early returns above.
    struct Zamknij {
        TfrmInpRb3xQV& f;
        ~Zamknij() { f.PoWydruku(); }
    } zamknij{*this};
    DrukPodgladAkcja();
    return true;
}

void TfrmInpRb3xQV::BtnViewClick()
{
    DrukujSzablon(Szablon, false);
}

void TfrmInpRb3xQV::Podgldwydruku_kongaClick()
{
    DrukujSzablon(Szablon, true);
}

void TfrmInpRb3xQV::ActionPodpisExecute()
{
    DrukujSzablon(SzablonEPodpisu, false);
}

// ---- workbook -----------------------------------------------------------------------------------

void TfrmInpRb3xQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt)
        return;
    // Without a name the sheet is numbered by its place: a workbook that already has two sheets
    // gets "sheet3".
    const QString nazwa = nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza;
    zeszyt->NowyArkusz(nazwa, 19, 5);
    // The widths must come before ZacznijDane, because in an xlsx sheet the column definitions
    // stand ahead of the cell data.
    if (!ArkuszBezSzerokosci)
        zeszyt->UstawSzerokosciKolumn(SzerokosciArkusza);
    zeszyt->ZacznijDane();
    zeszyt->StylKsiegowy();
    ZapiszMetryke(zeszyt);
    ZapiszSekcjeArkusza(*zeszyt);
    zeszyt->ZakonczArkusz();
}

QString TfrmInpRb3xQV::Eksportdoxlsx1Click()
{
    // Saved first, so that the workbook agrees with the stored report; a refused save ends the
    // export.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    const QString idQv = Wersje && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("ID_QV")).AsString() : TekstMemMain("ID_QV");
    // A working folder beside the program, named from type, year and unit: type "RbX", year 2012
    // and unit 15 give "RbX201215".
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(TypSpr + TekstMemMain("ROK") + idQv);
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), folder))
        return {};
    // Stays empty without a module, and DodajArkusz then uses a numbered name.
    QString nazwa;
    if (Modul)
        Modul->NazwaJednostki(idQv.toInt(), nazwa);
    DodajArkusz(&zeszyt, nazwa);
    // The working folder is what the caller gets back, not the place chosen for the finished file.
    // An empty result means that the template could not be unpacked.
    const QString wynik = zeszyt.FolderRoboczy();
    ZapiszZPotwierdzeniem(zeszyt, this);
    return wynik;
}

QString TfrmInpRb3xQV::Eksportwszystkichsprawozda1Click()
{
    // Pending edits are saved first: other units' reports then pass through the module's tables.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    return EksportujWszystkie();
}

// The callback may open other units' reports in the shared module, so the form's own report is
// read again at the end. That reload drops edits not yet saved, therefore callers save before
// coming here.
QString TfrmInpRb3xQV::EksportujZeszyt(const std::function<void(TEksportXlsx&)>& arkusze)
{
    struct Przywroc {
        TfrmInpRb3xQV& f;
        ~Przywroc()
        {
            // The reload runs in a destructor, and an exception leaving it would end the program;
            // it is reported here instead. It runs on the early return too.
            try {
                if (f.Modul) {
                    f.Modul->WczytajWersje(f.TypSpr, 0);
                    f.WczytajDaneDoZakladek(true);
                }
                f.OdswiezWidok();
            } catch (...) {
                ZglosBlad(QStringLiteral("TfrmInpRb3xQV.EksportujZeszyt"), QStringLiteral("Nie wczytano ponownie sprawozdania."), true,
                          QString(), true);
            }
        }
    } przywroc{*this};
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(TypSpr + TekstMemMain("ROK"));
    TEksportXlsx zeszyt;
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), folder))
        return {};
    arkusze(zeszyt);
    const QString nazwa = zeszyt.FolderRoboczy();
    ZapiszZPotwierdzeniem(zeszyt, this);
    return nazwa;
}

void TfrmInpRb3xQV::UporzadkujWiersze(db::MemTable* wiersze, bool wgParagrafu)
{
    // A row still in edit is posted before the index changes, so that it is sorted by its final
    // values.
    ZapiszRekordTabeli(wiersze, true);
    wiersze->SetIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
}

// Leaves the last opened unit in the module, so it belongs inside EksportujZeszyt, which brings
// the form's own report back.
void TfrmInpRb3xQV::DodajArkuszeJednostek(TEksportXlsx& zeszyt, const QList<QPair<int, int>>& jednostki, bool doZakladek)
{
    for (const auto& [idQv, podtyp] : jednostki) {
        // A unit whose report does not open gets no sheet and does not stop the others.
        if (!Modul->OtworzBilans(idQv, TypSpr, podtyp))
            continue;
        // Needed by forms whose sheets are written from the tabs and not from the memory table.
        if (doZakladek)
            WypelnijZakladki(*TabelaSprawozdania());
        QString nazwa;
        Modul->NazwaJednostki(idQv, nazwa);
        DodajArkusz(&zeszyt, nazwa);
    }
}

// Picks the units whose plan row has the same VAL1 as the current one, in ID_QV order. Without an
// open plan row the list is empty, and an export over it adds no unit sheets.
QList<QPair<int, int>> TfrmInpRb3xQV::JednostkiTejCzesci() const
{
    QList<QPair<int, int>> jednostki;
    if (!Modul || !Modul->rxqrQVSprawPlan->Active() || Modul->rxqrQVSprawPlan->IsEmpty())
        return jednostki;
    db::SqlQuery q(Modul->BazaSlownikow());
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT P.ID_QV, P.PODTYP FROM QVSPRAWPLAN P JOIN QVOBS O ON O.ID_QV = P.ID_QV AND O.ROK = P.ROK "
                                   "AND O.OKRES = P.KWARTAL WHERE P.TYPSPR = :TYPSPR AND P.ROK = :ROK AND P.KWARTAL = :OKRES "
                                   "AND P.VAL1 = :VAL1 ORDER BY P.ID_QV"),
                    {{"TYPSPR", TypSpr},
                     {"ROK", sprawqv::PoleMemMain("ROK")},
                     {"OKRES", sprawqv::PoleMemMain("OKRES")},
                     {"VAL1", Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString()}});
    for (q.First(); !q.Eof(); q.Next())
        jednostki.append({q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), q.FieldByName(QStringLiteral("PODTYP")).AsInteger()});
    return jednostki;
}

QString TfrmInpRb3xQV::NazwaCzesci() const
{
    if (!Modul || !Modul->rxqrQVSprawPlan->Active() || Modul->rxqrQVSprawPlan->IsEmpty())
        return {};
    return Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("CZBNazwa")).AsString().trimmed();
}

QString TfrmInpRb3xQV::TytulCzesci() const
{
    const QString tytul = PodajNazweSprawozdania(TypSpr, true);
    // Tested here as well as in NazwaCzesci, so that a missing plan row gives the bare title
    // without a trailing dash.
    if (!Modul || !Modul->rxqrQVSprawPlan->Active() || Modul->rxqrQVSprawPlan->IsEmpty())
        return tytul;
    return tytul + QStringLiteral(" - ") + NazwaCzesci();
}

void TfrmInpRb3xQV::DodajNazweCzesci(QBoxLayout* wiersz, QWidget* rodzic)
{
    wiersz->addWidget(new QLabel(QStringLiteral("Nazwa części budżetowej:"), rodzic));
    EdNazwaCzB = new QLineEdit(rodzic);
    EdNazwaCzB->setObjectName(QStringLiteral("EdNazwaCzB"));
    EdNazwaCzB->setReadOnly(true);
    // The field can be clicked, to copy the name, but the Tab key passes it by on the way to the
    // fields that take input.
    EdNazwaCzB->setFocusPolicy(Qt::ClickFocus);
    wiersz->addWidget(EdNazwaCzB, 1);
}

// Returns true when automatic summing is to be in force, which tells the caller to recalculate.
// AutoSum itself is not changed here. With gotowy false only the look of the controls is set: no
// question, no write and no change mark.
bool TfrmInpRb3xQV::PrzelaczTrybSum(bool reczne, bool gotowy, QCheckBox* przelacznik, QWidget* liniaReczna, bool& naglowekZmieniony)
{
    if (gotowy) {
        if (!reczne && PokazKomunikat(QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy "
                                                     "wprowadzone ręcznie,\rzostaną zastąpione wyliczonymi automatycznie.\rCzy chcesz "
                                                     "kontynuować ?"),
                                      0x8 | 0x20) != mrTak) {
            // The box is ticked back without its signal, which would otherwise start another
            // switch. Nothing else has changed by then, and false keeps the sums entered by hand.
            const QSignalBlocker blokada(przelacznik);
            przelacznik->setChecked(true);
            return false;
        }
        if (Wersje && !Wersje->IsEmpty()) {
            Wersje->Edit();
            // Read back by WczytajDaneDoZakladek at the next load: T is automatic, N by hand.
            Wersje->FieldByName(QStringLiteral("AUTOSUM")).SetAsString(reczne ? QStringLiteral("N") : QStringLiteral("T"));
            Wersje->Post();
        }
        UstawZmiany(true);
        // Only ever raised here; clearing it is up to the caller.
        naglowekZmieniony = true;
    }
    liniaReczna->setVisible(reczne);
    // The hint names the mode a click would lead to, not the present one.
    przelacznik->setToolTip(reczne ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    return !reczne;
}
