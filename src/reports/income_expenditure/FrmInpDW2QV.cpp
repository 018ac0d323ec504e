// The shared part of the Rb-27S and Rb-28S windows: the changed mark and the caption, the version
// gates, the sum recomputation, saving and reloading the rows, sorting and the row remark.

#include "FrmInpDW2QV.h"

#include "FrmInpD2QVPomocnicze.h"
#include "ElementyOknaSprawozdania.h"
#include "OtwieraczOknaDW.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace inpd2;

// Takes over only the settings and the state known before any control exists. The layout is
// virtual and cannot be reached from a base constructor, so each window's own constructor finishes
// the work through ZbudujOkno. The body reads m_ustawienia because the parameter has already been
// moved from.
TfrmInpDW2QV::TfrmInpDW2QV(TUstawieniaOknaDW ustawienia, QWidget* parent)
    : ui::Dialog(parent), m_ustawienia(std::move(ustawienia))
{
    setModal(true);
    Modul = dtmSprawQV_DW;
    Tytul = m_ustawienia.NazwaSprawozdania;
    // A new report starts as changed, otherwise ZapiszSprawozdanie would return before writing it
    // when nothing was typed.
    Zmieniony = dtmInpQV && dtmInpQV->NoweSprawozdanie;
    BlokMies = CzytajPrzelacznikIni(QStringLiteral("Par ") + m_ustawienia.Typ, QStringLiteral("BlokMies"));
}

void TfrmInpDW2QV::ZbudujOkno()
{
    // The layout comes first: it creates the bottom bar and the controls that the following steps
    // use without testing them.
    UtworzUklad();
    Przyciski->DopiszOstrzezeniaZapisu();
    UlozKolumny();
    OdswiezTytul();
    resize(1100, 640);
}

TfrmInpDW2QV::~TfrmInpDW2QV() = default;

// ---- the changed mark and the caption -------------------------------------------------------

void TfrmInpDW2QV::OznaczZmiane()
{
    // Every edit goes through here: besides setting the mark it takes down the error marks, which
    // describe the rows as they were before the edit.
    UstawZmieniony(true);
    UkryjBledy();
}

void TfrmInpDW2QV::UstawZmieniony(bool zmieniony)
{
    Zmieniony = zmieniony;
    OdswiezTytul();
}

void TfrmInpDW2QV::OdswiezTytul()
{
    QString t = Tytul;
    // The parts are added in a fixed order: "Rb-27S" with an open partial report named "A" and
    // unsaved changes gives "Rb-27S - A *".
    if (NrCzastkowego > 0 && Modul) {
        QString nazwa;
        Modul->PodajNazweCzastkowego(NrCzastkowego, nazwa);
        t += QStringLiteral(" - ") + nazwa;
    }
    if (Zmieniony)
        t += QStringLiteral(" *");
    setWindowTitle(t);
}

void TfrmInpDW2QV::UkryjBledy()
{
    // The button is released instead of clearing BledyWidoczne here, because BtnShowEClick changes
    // the flag together with the grid's marks and the error line.
    if (BledyWidoczne && BtnShowE)
        BtnShowE->setChecked(false);
}

// ---- the version and its gates ------------------------------------------------------------

bool TfrmInpDW2QV::WersjaOtwarta() const
{
    return oknosprawozdania::WersjaOtwarta(Modul);
}

bool TfrmInpDW2QV::WersjaZatwierdzona() const
{
    return oknosprawozdania::WersjaZatwierdzona(Modul);
}

bool TfrmInpDW2QV::BezCzastkowych() const
{
    // A partial report has no partial reports of its own, so the answer is true without asking the
    // module. Its rows therefore stay editable where those of a merged main report are locked.
    if (NrCzastkowego > 0 || !Modul)
        return true;
    const QString rok = PoleMemMain("ROK"), okres = PoleMemMain("OKRES");
    return Modul->BezCzastkowych(NrCzastkowego, LiczbaMemMain("ID_QV"), PoczatekOkresu(rok, okres), KoniecOkresu(rok, okres));
}

bool TfrmInpDW2QV::CzastkoweZatwierdzone() const
{
    // True for a partial report as well, so it can be approved without waiting for the others.
    if (NrCzastkowego > 0 || !Modul)
        return true;
    const QString rok = PoleMemMain("ROK"), okres = PoleMemMain("OKRES");
    return Modul->CzastkoweZatwierdzone(m_ustawienia.Typ, NrCzastkowego, LiczbaMemMain("ID_QV"), rok, okres, PoczatekOkresu(rok, okres),
                                        KoniecOkresu(rok, okres));
}

// ---- the buttons, the header and the sum mode ---------------------------------------------

void TfrmInpDW2QV::UstawPrzyciski()
{
    if (!Modul)
        return;
    StanPrzyciskow s =
        oknosprawozdania::StanPrzyciskowWersji(*Modul->MemSprawozd, ZBufora, MozeUsuwac, MozeZamykac, MozeModyfikowac, EdycjaJednostki);
    // A report made of partial reports, or one of them, is not reopened: the merge would no longer
    // match what was approved.
    s.CzastkoweWlaczone = NrCzastkowego > 0 || !BezCzastkowych();
    ZastosujUklad(RegulyPrzyciskow(s), *Przyciski, BandWybS);
    // Set after the layout rules have been applied, so these lines have the last word on the
    // controls they touch.
    btnCzast->setEnabled(WersjaOtwarta());
    Przyciski->DBNavigator1->setDataSource(ZrodloWierszy());
    // Follows the right to modify and the open version only; whether the rows themselves accept
    // changes is decided by the read-only state set in OdswiezWidok.
    const bool edycja = MozeModyfikowac && WersjaOtwarta();
    Przyciski->DBNavigator1->setEnabled(edycja);
    RxSwitch1->setEnabled(edycja);
    oknosprawozdania::UstawEPodpis(PrintMenu, BtnEPodpis);
}

void TfrmInpDW2QV::ZmianaNaglowka()
{
    if (!Modul || !Modul->MemSprawozd->Active() || Modul->MemSprawozd->IsEmpty())
        return;
    // The switch's handling is off while the band and buttons are adjusted, then returns to its
    // earlier value.
    const bool poprzednia = ObslugaPrzelacznika;
    ObslugaPrzelacznika = false;
    const int wersja = Modul->MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    // Version 0 is the original report and every higher number a correction: WERSJA 2 shows
    // "Korekta 2".
    BandWybS->UstawKorekte(wersja > 0, QStringLiteral("Korekta ") + QString::number(wersja));
    // For a report from the import buffer the closing buttons keep the state UstawPrzyciski gave
    // them.
    if (!ZBufora) {
        Przyciski->btnUsunSpr->setEnabled(MozeUsuwac);
        // A report date that fails the check blocks approval and renames the verification button;
        // once the date is accepted, approval again depends on the rights and on the version being
        // open.
        if (SprawdzDateSprawozdania(false)) {
            Przyciski->BtnZakoncz->setEnabled(MozeZamykac && MozeModyfikowac && WersjaOtwarta());
            Przyciski->BtnWeryfikuj->setText(QStringLiteral("Weryfikacja"));
        } else {
            Przyciski->BtnZakoncz->setEnabled(false);
            Przyciski->BtnWeryfikuj->setText(QStringLiteral("Błędy"));
        }
    }
    ObslugaPrzelacznika = poprzednia;
}

// ---- the sum mode ---------------------------------------------------------------------------

void TfrmInpDW2QV::UstawTrybSumy(bool reczny)
{
    Panel6->setVisible(reczny);
    RxSwitch1->setToolTip(reczny ? QStringLiteral("Sumuj automatycznie") : QStringLiteral("Sumuj ręcznie"));
    db::MemTable& n = *Modul->MemSprawozd;
    if (!n.Active() || n.IsEmpty())
        return;
    // The field holds the opposite of the argument: manual sums are stored as "N", automatic ones
    // as "T".
    const QString wartosc = reczny ? QStringLiteral("N") : QStringLiteral("T");
    // This runs at every refresh of the view, so an unchanged value must not put the header into
    // editing.
    if (n.FieldByName(QStringLiteral("AutoSum")).AsString().trimmed() == wartosc)
        return;
    // The header's handling is off for this edit, which the program makes itself, and returns to
    // its earlier value after the post.
    const bool naglowek = ObslugaNaglowka;
    ObslugaNaglowka = false;
    // A header already being edited is not opened again; the post below then also takes in
    // whatever was pending in it.
    if (n.State() == db::DataSetState::Browse)
        n.Edit();
    n.FieldByName(QStringLiteral("AutoSum")).SetAsString(wartosc);
    n.Post();
    ObslugaNaglowka = naglowek;
}

void TfrmInpDW2QV::Przelacznik(bool reczny)
{
    if (!Modul || !SiatkaWierszy())
        return;
    // Going to manual loses nothing, so there is no question and no recomputation: the sums stay
    // as they are until the clerk changes them.
    if (reczny) {
        UstawTrybSumy(true);
        if (ObslugaPrzelacznika)
            OznaczZmiane();
        return;
    }
    // The question guards the typed sums, which the recomputation replaces. It is skipped when the
    // program sets the mode itself.
    if (ObslugaPrzelacznika &&
        PokazKomunikat(QStringLiteral("Przełączenie sumowania w tryb automatyczny\rspowoduje, że wszystkie sumy wprowadzone "
                                      "ręcznie,\rzostaną zastąpione wyliczonymi automatycznie.\rCzy chcesz kontynuować ?"),
                       0x8 | 0x20) != mrTak) {
        // The button has already moved when the answer is no. Moving it back with its signals
        // blocked keeps this method from being entered again.
        const QSignalBlocker blokada(RxSwitch1);
        RxSwitch1->setChecked(true);
        return;
    }
    // The mode is stored before the recomputation, so the sums are computed under the automatic
    // setting; RxSpeedButton1Click also sets the change mark.
    UstawTrybSumy(false);
    RxSpeedButton1Click();
}

// ---- the sums ------------------------------------------------------------------------------

void TfrmInpDW2QV::RxSpeedButton1Click()
{
    // The focus leaves the grid first and the current row is then posted, so the amounts just
    // typed take part in the recomputation.
    PanelPrzeliczenia()->setFocus();
    SiatkaWierszy()->ZapiszRekordy();
    SiatkaWierszy()->PrzeliczWszystko();
    if (ObslugaPrzelacznika)
        OznaczZmiane();
}

void TfrmInpDW2QV::RxSpeedButton2Click()
{
    Panel6->setFocus();
    SiatkaWierszy()->KopiujWyliczone();
}

// ---- saving ---------------------------------------------------------------------------------

void TfrmInpDW2QV::ZapiszSprawozdanie(bool Zatwierdzanie)
{
    if (!Modul || !SiatkaWierszy())
        return;
    // Posting comes before the test of the mark, because a row still being typed can set it only
    // when it is posted.
    SiatkaWierszy()->ZapiszRekordy();
    if (!Zmieniony)
        return;
    // Lasts until the method is left, by return or by exception, so rows rewritten by the
    // recomputation do not count as the clerk's edits.
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
    try {
        SiatkaWierszy()->PrzeliczWszystko();
        // Without the right to modify, the sums on screen are refreshed but nothing is written and
        // the mark stays.
        if (!MozeModyfikowac)
            return;
        // A doubled row still carrying its suffix would be written as a position of its own.
        QString dzial, rozdzial, par;
        if (Modul->PodwojonyWiersz(m_ustawienia.Typ, &dzial, &rozdzial, &par)) {
            PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwojone rekordy (dz. %1, rozdz. %2, par. %3). Popraw je lub usuń "
                                          "przed zapisem.")
                               .arg(dzial, rozdzial, par),
                           0x1);
            // The grid is put on the doubled row the message named. The exception carries no text
            // because the clerk has already been told.
            WierszeSprawozdania()->Locate(QStringLiteral("DZIAL;ROZDZIAL;PAR"), QVariantList{dzial, rozdzial, par});
            throw EAbort(QString());
        }
        // The full check runs only while ZapiszPrzyZamknieciu is set; when it fails, nothing is
        // written.
        if (ZapiszPrzyZamknieciu && !SprawdzSprawozdanie(this))
            throw EAbort(QString());
        oknosprawozdania::OznaczCzasZmiany(*Modul->MemSprawozd, ObslugaNaglowka);
        if (!Modul->ZapiszSprawozdanie(m_ustawienia.Typ, Zatwierdzanie))
            throw EAbort(QString());
        // Reached only after a successful write, so an aborted save leaves the report marked as
        // changed.
        UstawZmieniony(false);
    } catch (...) {
        // Passed on after the focus returns to the grid, so callers such as printing and approval
        // stop instead of working on unsaved rows.
        SiatkaDanych()->setFocus();
        throw;
    }
}

void TfrmInpDW2QV::ZapiszNaglowek()
{
    if (Modul)
        oknosprawozdania::ZapiszNaglowek(*Modul, MozeModyfikowac, ObslugaNaglowka);
}

void TfrmInpDW2QV::PrzeladujWiersze(bool ZachowajZnaczniki)
{
    if (!Modul)
        return;
    if (!ZachowajZnaczniki)
        UkryjBledy();
    // Cleared before loading, so that its value afterwards speaks of this load alone.
    Modul->PodwojnaKlasyfikacja = false;
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
        // The rows of an approved version are read-only, yet loading has to fill them. The lock is
        // lifted and the guard below puts the earlier state back even if loading throws, while the
        // handling of changes is still off.
        const bool tylkoOdczyt = !WierszeSprawozdania()->CanModify();
        WierszeSprawozdania()->SetReadOnly(false);
        struct Przywroc {
            db::MemTable* t;
            bool r;
            ~Przywroc() { t->SetReadOnly(r); }
        } przywroc{WierszeSprawozdania(), tylkoOdczyt};
        Modul->WczytajSprawozdanie(m_ustawienia.Typ);
    }
    // Asked after both guards have ended. The suffixes added to doubled rows differ from what is
    // stored, so the report counts as changed; OznaczZmiane also hides the error marks, even when
    // the caller wanted them kept.
    if (Modul->PodwojnaKlasyfikacja) {
        PokazKomunikat(QStringLiteral("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone "
                                      "przez przyrostek  \"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie "
                                      "sprawozdania należy poprawić błędy "),
                       0x1);
        OznaczZmiane();
    }
}

// ---- small actions --------------------------------------------------------------------------

void TfrmInpDW2QV::BtnSortClick(bool wgParagrafu)
{
    // The row and the header are posted before the index changes, since a new order moves the rows
    // under the cursor.
    SiatkaWierszy()->ZapiszRekordy();
    ZapiszRekord(Modul->MemSprawozd, false, true);
    WierszeSprawozdania()->SetIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
}

void TfrmInpDW2QV::UwagiWierszaClick()
{
    if (!Modul || WierszeSprawozdania()->IsEmpty())
        return;
    // The row is posted first, so the codes read below are the ones just typed and not the earlier
    // ones.
    SiatkaWierszy()->ZapiszRekordy();
    const db::MemTable& w = *WierszeSprawozdania();
    QStringList kody;
    for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        kody << w.FieldByName(QLatin1String(p)).AsString().trimmed();
    oknosprawozdania::EdytujUwageWiersza(this, ZrodloWierszy(), kody, MozeModyfikowac);
}
