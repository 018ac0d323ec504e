// The Rb-WS window's input state and buttons, saving, the version band, and the life cycle of a
// version: verification, approval, correction, deleting and reopening, with the remarks and the
// label.

#include "reports/liabilities_receivables/structural/InpWS.h"

#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"
#include "reports/income_expenditure/ElementyOknaSprawozdania.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

// ---- the input state and the buttons -------------------------------------------------------------

bool TfrmInpWS::WersjaOtwarta() const
{
    return oknosprawozdania::WersjaOtwarta(Modul);
}

// Typing needs all four at once: a data module, the modify right, a window outside Kreator mode
// and a version still open. SetInpProp, the group sums and the remark window all take their answer
// from here.
bool TfrmInpWS::Edytowalny() const
{
    return Modul && MozeModyfikowac && !Kreator && WersjaOtwarta();
}

// Run after every load and after approval, because the version's state may have changed. It
// carries one answer of Edytowalny to the table, the grid and the unit field, so they cannot
// disagree.
void TfrmInpWS::SetInpProp()
{
    if (!Modul)
        return;
    EdBl->clear();
    UstawPrzyciski();
    const bool edycja = Edytowalny();
    Modul->MemWS->SetReadOnly(!edycja);
    oknosprawozdania::UstawEdycje(EdDataS, GridWS, edycja);
    edWartosc->setReadOnly(!edycja);
    // While this is set PrzeliczPoZapisie returns at once, so a version that may not be edited
    // keeps the sums it was loaded with.
    Modul->SumyWstrzymane = !edycja;
    GridWS->viewport()->update();
}

void TfrmInpWS::UstawPrzyciski()
{
    if (!Modul)
        return;
    const StanPrzyciskow s = oknosprawozdania::StanPrzyciskowWersji(*Modul->MemSprawozd, Kreator, MozeUsuwac, MozeZamykac,
                                                                     MozeModyfikowac, EdycjaJednostki);
    // A copy that may still be changed: the approve button is corrected below before the layout is
    // applied to the bar.
    UkladPrzyciskow u = RegulyPrzyciskow(s);
    // Approving takes the approve right alone: a clerk who may approve but not type approves the
    // version as stored (nothing of the rows is written for them).
    if (u.ZatwierdzWidoczny)
        u.ZatwierdzAktywny = MozeZamykac && WersjaOtwarta();
    ZastosujUklad(u, *Przyciski, BandWybS);
    // The navigator only posts and cancels: rows are never added or removed.
    Przyciski->DBNavigator1->setEnabled(u.NawigatorAktywny && !Kreator);
    BtnGrupSum->setVisible(!Kreator);
    // The members' sums are typed into the rows: only where the rows may be typed in.
    BtnGrupSum->setEnabled(!Kreator && u.ZatwierdzAktywny && Edytowalny() && CzyGrupaJednostek(Modul->BazaSlownikow()));
    oknosprawozdania::UstawEPodpis(nullptr, EPodpisDrukButton);
}

// ---- saving ----------------------------------------------------------------------------------------

bool TfrmInpWS::ZapiszRekordy()
{
    // Gathers whatever is still being typed, from the innermost editor outwards. The first refusal
    // returns false and leaves the later steps undone, so callers must stop on false.
    if (!Modul)
        return false;
    if (GridWS->isEditing() && !GridWS->post())
        return false;
    // The field outside the grid is committed only while it has the focus.
    if (edWartosc->hasFocus() && !edWartosc->commit())
        return false;
    // A table in Browse state has nothing pending and is passed over.
    for (db::MemTable* t : {Modul->MemWS, Modul->MemSprawozdparams})
        if (t->Active() && t->State() != db::DataSetState::Browse)
            t->Post();
    return true;
}

void TfrmInpWS::ZapiszNaglowek()
{
    if (Modul)
        oknosprawozdania::ZapiszNaglowek(*Modul, MozeModyfikowac, Gotowy);
}

// Has two ways of not saving. A refused value or a failed write throws EAbort and stops the caller
// too; a missing right or an approved version returns quietly, and the caller goes on with the
// version as stored.
void TfrmInpWS::ZapiszSprawozdanie(bool sumaKontrolna)
{
    if (!Modul)
        return;
    db::MemTable* w = Modul->MemWS;
    if (!ZapiszRekordy())
        throw EAbort(QString());
    // Nothing is written without the right, nor over an approved version.
    if (!MozeModyfikowac || !WersjaOtwarta())
        return;
    // Returns the cursor to the same IDD and switches the controls back on at every exit, the
    // EAbort below included.
    TZachowanyWiersz zachowany(w);
    if (!Modul->ZapiszSprawozdanie(QStringLiteral("WS"), sumaKontrolna))
        throw EAbort(QString());
}

// Rows go first: if their save throws, the header is not written either.
void TfrmInpWS::OdswiezSprawozdanie()
{
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
}

// The common last step after rows have been loaded. The sum rows must be known before the cursor
// is moved, since OminWierszSumy asks which rows are sums.
void TfrmInpWS::PoWczytaniuWersji()
{
    // Another version may hold other rows: its own sum rows, never the stale ones.
    UstalPoziomySum();
    // QComboBox reports a change only when the index really changes, so with the exact view
    // already chosen the grid's source is set directly.
    if (RoundCombo->currentIndex() != 0)
        RoundCombo->setCurrentIndex(0);
    else
        UstawZrodloGrida(Modul->SrcWS);
    SetInpProp();
    if (Modul->MemWS->Active())
        Modul->MemWS->First();
    OminWierszSumy(true);
    GridWS->setFocus();
}

// ---- the version band ------------------------------------------------------------------------------

void TfrmInpWS::BtnTakClick()
{
    if (!Modul)
        return;
    Modul->SumyWstrzymane = true;
    Modul->WczytajSprawozdanie(QStringLiteral("WS"));
    PoWczytaniuWersji();
    Modul->SumyWstrzymane = true;
    BandWybS->collapse();
}

// ---- the life cycle ----------------------------------------------------------------------------------

void TfrmInpWS::BtnKorClick()
{
    // The save comes before the correction, so a refused value ends the action with no correction
    // generated.
    if (!Modul)
        return;
    {
        db::MemTable* w = Modul->MemWS;
        const auto poZapisie = w->AfterPost;
        w->AfterPost = nullptr;
        struct Przywroc {
            db::MemTable* w;
            db::DataSetEvent po;
            // Puts the handler back when the block is left, by an exception as well, so later
            // posts are handled again.
            ~Przywroc() { w->AfterPost = po; }
        } przywroc{w, poZapisie};
        ZapiszSprawozdanie(false);
        GenerujKorekte();
        PrzeladujDaneSprawozdania();
    }
    PoWczytaniuWersji();
}

void TfrmInpWS::BtnZakonczClick()
{
    if (!Modul)
        return;
    // Stays false through the date check, the save, the approval and the printout; the guard sets
    // it to true on every return and exception.
    Gotowy = false;
    struct Gotowosc {
        bool& g;
        ~Gotowosc() { g = true; }
    } gotowosc{Gotowy};
    // Wrong dates stop the action before anything is written.
    if (!SprawdzDateSprawozdania(true))
        return;
    // The control sum is asked for here; the other callers pass false.
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    // Runs whether or not approval succeeded: an approved version is locked, a refused one stays
    // open for typing.
    SetInpProp();
    if (zatwierdzone && CzyDrukowac())
        DrukPodgladAkcja(0);
    if (Modul->MemWS->Active())
        Modul->MemWS->First();
    OminWierszSumy(true);
    GridWS->setFocus();
}

void TfrmInpWS::BtnWeryfikujClick()
{
    if (!Modul)
        return;
    // An EAbort from this save skips the verification and its result window.
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(Kreator);
    PokazWynikWeryfikacji(true);
    GridWS->viewport()->update();
    GridWS->setFocus();
}

void TfrmInpWS::btnUsunSprClick()
{
    if (!Modul)
        return;
    // The helper gets two actions from the window: one saves rows and header, the other loads the
    // rows again and rebuilds the sums, buttons and cursor.
    oknosprawozdania::UsunWersje(
        *this, *Modul, QStringLiteral("WS"), 0, ZapiszPrzyZamknieciu, [this] { OdswiezSprawozdanie(); },
        [this] {
            Modul->WczytajSprawozdanie(QStringLiteral("WS"));
            PoWczytaniuWersji();
        });
}

void TfrmInpWS::btnOtworzSprClick()
{
    // False means that no approval was withdrawn, so the loaded rows stay as they are.
    if (!oknosprawozdania::CofnijZatwierdzenieWersji(Modul))
        return;
    PrzeladujDaneSprawozdania();
    PoWczytaniuWersji();
}

void TfrmInpWS::ButtonUwagiClick()
{
    if (!Modul || !Modul->MemWS->Active() || Modul->MemWS->IsEmpty())
        return;
    // The pending row is posted before the remark window opens on the same data source.
    if (!ZapiszRekordy())
        return;
    TFrmUwagiQV uwaga(this);
    uwaga.setWindowTitle(QStringLiteral("Uwaga do pozycji ") + Modul->MemWS->FieldByName(QStringLiteral("NAZWA")).AsString());
    uwaga.UstawZrodlo(Modul->SrcWS);
    // In a version closed to typing the remark can be read but not changed.
    uwaga.Edycja = Edytowalny();
    uwaga.move(mapToGlobal(QPoint(0, 0)));
    uwaga.exec();
    GridWS->viewport()->update();
}

void TfrmInpWS::ButtonMetkaClick()
{
    if (!ZapiszRekordy())
        return;
    PokazMetke(this, MozeModyfikowac);
}
