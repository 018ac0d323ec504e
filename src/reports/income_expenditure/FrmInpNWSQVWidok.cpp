// The Rb-28NWS window: the changed mark and the caption, editability and the buttons, saving,
// reloading the rows, the row remark and the names of the row's classification.

#include "FrmInpNWSQV.h"

#include "ElementyOknaSprawozdania.h"
#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QPushButton>
#include <QToolButton>

// ---- the changed mark and the caption -------------------------------------------------------

void TfrmInpNWSQV::OznaczZmiane()
{
    // Once a row is edited the shown error marks no longer describe it, so they are switched off
    // together with setting the mark.
    UstawZmieniony(true);
    UkryjBledy();
}

void TfrmInpNWSQV::UstawZmieniony(bool zmieniony)
{
    Zmieniony = zmieniony;
    OdswiezTytul();
}

void TfrmInpNWSQV::OdswiezTytul()
{
    // The caption is built from Tytul, not from the current caption, so repeated calls do not pile
    // up asterisks.
    setWindowTitle(Zmieniony ? Tytul + QStringLiteral(" *") : Tytul);
}

void TfrmInpNWSQV::UkryjBledy()
{
    // The marks are switched off through the button, so that its checked state does not drift from
    // what the grid shows.
    if (BledyWidoczne && BtnShowE)
        BtnShowE->setChecked(false);
}

bool TfrmInpNWSQV::WersjaOtwarta() const
{
    return oknosprawozdania::WersjaOtwarta(Modul);
}

bool TfrmInpNWSQV::WersjaZatwierdzona() const
{
    return oknosprawozdania::WersjaZatwierdzona(Modul);
}

// ---- editability and the buttons ------------------------------------------------------------

void TfrmInpNWSQV::OdswiezWidok()
{
    if (!Modul || !Siatka)
        return;
    // Editing needs both the user's right and an open version. The rows, the date and the grid all
    // take their state from this one value.
    const bool edycja = MozeModyfikowac && WersjaOtwarta();
    Modul->MemNWS->SetReadOnly(!edycja);
    UstawFormatyPol(Modul->MemNWS, true, 0, true);
    UstawFormatyPol(Modul->MemNWS_S, true, 0, false);
    oknosprawozdania::UstawEdycje(EdDataS, GridD, edycja);
    UstawPrzyciski();
    OdswiezTytul();
    GridD->viewport()->update();
}

void TfrmInpNWSQV::UstawPrzyciski()
{
    if (!Modul)
        return;
    const StanPrzyciskow s =
        oknosprawozdania::StanPrzyciskowWersji(*Modul->MemSprawozd, ZBufora, MozeUsuwac, MozeZamykac, MozeModyfikowac, EdycjaJednostki);
    ZastosujUklad(RegulyPrzyciskow(s), *Przyciski, BandWybS);
    Przyciski->DBNavigator1->setDataSource(Modul->SrcNWS);
    oknosprawozdania::UstawEPodpis(PrintMenu, BtnEPodpis);
}

void TfrmInpNWSQV::ZmianaNaglowka()
{
    // Another version under the band's cursor: the buttons follow it before its rows are taken.
    const bool poprzednia = ObslugaNaglowka;
    // Header handling is off while the buttons are set. The earlier value is put back rather than
    // true, so a caller that had switched it off finds it still off.
    ObslugaNaglowka = false;
    UstawPrzyciski();
    ObslugaNaglowka = poprzednia;
}

// ---- saving ---------------------------------------------------------------------------------

void TfrmInpNWSQV::ZapiszSprawozdanie(bool Zatwierdzanie)
{
    if (!Modul || !Siatka)
        return;
    // The grid's pending record is committed before Zmieniony is tested, so that an edit still
    // held in the row can count as a change.
    Siatka->ZapiszRekordy();
    if (!Zmieniony || !MozeModyfikowac)
        return;
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    try {
        // The check runs only while ZapiszPrzyZamknieciu is set. A failed check leaves by EAbort,
        // which also stops the action that asked for the save.
        if (ZapiszPrzyZamknieciu && !SprawdzSprawozdanie(this))
            throw EAbort(QString());
        oknosprawozdania::OznaczCzasZmiany(*Modul->MemSprawozd, ObslugaNaglowka);
        // An approved version keeps its stored rows: there is nothing to write.
        if (WersjaOtwarta() && !Modul->ZapiszSprawozdanie(QStringLiteral("NWS"), Zatwierdzanie))
            throw EAbort(QString());
        // Reached only when nothing above threw, so a failed save keeps the asterisk and the next
        // call tries again.
        UstawZmieniony(false);
    } catch (...) {
        // The user is taken back to the rows, and the exception goes on so that callers such as
        // the approval do not continue.
        GridD->setFocus();
        throw;
    }
}

void TfrmInpNWSQV::ZapiszNaglowek()
{
    if (Modul)
        oknosprawozdania::ZapiszNaglowek(*Modul, MozeModyfikowac, ObslugaNaglowka);
}

void TfrmInpNWSQV::PrzeladujWiersze()
{
    if (!Modul || !Siatka)
        return;
    // The marks belong to the rows about to be replaced.
    UkryjBledy();
    {
        TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
        db::MemTable* w = Modul->MemNWS;
        // The guard restores the read-only state even if the load throws. It is destroyed before
        // bez, so change handling is still off at that moment.
        struct Przywroc {
            db::MemTable* w;
            bool tylkoOdczyt;
            ~Przywroc() { w->SetReadOnly(tylkoOdczyt); }
        } przywroc{w, !w->CanModify()};
        // The rows of an approved version are read-only, yet the load has to write into the table.
        w->SetReadOnly(false);
        PrzeladujDaneSprawozdania();
    }
    // The sums follow the version shown, approved or not.
    Siatka->PrzeliczSumy();
}

// ---- the row remark and the classification's names ------------------------------------------

void TfrmInpNWSQV::UwagiWierszaClick()
{
    if (!Modul || Modul->MemNWS->IsEmpty())
        return;
    // The row is committed first, so the remark is edited on a stored record and not on one half
    // typed.
    Siatka->ZapiszRekordy();
    oknosprawozdania::EdytujUwageWiersza(this, Modul->SrcNWS, KodyWiersza(), MozeModyfikowac);
}

void TfrmInpNWSQV::PokazOpisKlasyf()
{
    if (!Modul || !Modul->MemNWS->Active() || Modul->MemNWS->IsEmpty())
        return;
    // KodyWiersza returns exactly four entries, which makes the fixed indexes 0 to 3 valid.
    const QStringList k = KodyWiersza();
    PokazOpisKlasyfikacji(k[0], k[1], k[2], k[3]);
}

QStringList TfrmInpNWSQV::KodyWiersza() const
{
    QStringList kody;
    // The order is a contract with PokazOpisKlasyf, which reads the codes by position. An empty or
    // blank code still takes its place as an empty string, so the later codes do not shift. The
    // caller must make sure that Modul exists.
    for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        kody << Modul->MemNWS->FieldByName(QLatin1String(p)).AsString().trimmed();
    return kody;
}
