// The operations of "Wykaz sprawozdań": a new position, the mark for removal, the confirmation with
// its questions and its one transaction, cancelling, the Rb-34 summary and the group plan.

#include "framework/plan/PlanPomocnicze.h"
#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/frmSprawPlanQV.h"

#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/SymbolPlanu.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataNavigator.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kDzialRozdzial = QStringLiteral("Wprowadź wartości w pola \"Dział\" i \"Rozdział\"...");
const QString kCzyDodac = QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję do wykazu sprawozdań?");

// Trims the value, so a field holding only blanks counts as empty in all the checks below.
QString Tekst(db::DataSet& ds, const char* pole)
{
    return ds.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
}

// Joins the question from its opening words and the page caption; for page 0 the middle part reads
// "Rb 30".
QString NieWypelniane(const QString& poczatek, const QString& strona)
{
    return poczatek + QStringLiteral(" \"") + strona + QStringLiteral("\" nie będzie wypełniane w VEK!. Czy potwierdzasz taki wpis?");
}

} // namespace

// The mark is the letter T in TYMCZ of the current row only. A row being inserted never counts as
// marked, so the two operations cannot be taken for each other.
bool TfrmSprawPlanQV::CzyOznaczona(db::SqlQuery* widok) const
{
    return widok && widok->Active() && !widok->IsEmpty() && widok->State() != db::DataSetState::Insert &&
           Tekst(*widok, "TYMCZ") == QLatin1String("T");
}

bool TfrmSprawPlanQV::CzyWstawia(db::SqlQuery* widok) const
{
    return widok && widok->Active() && widok->State() == db::DataSetState::Insert;
}

// Only an explicit yes counts; closing the message in any other way is taken as no.
bool TfrmSprawPlanQV::Pytaj(const QString& tekst)
{
    return PokazKomunikat(tekst, 0x8 | 0x20) == mrTak;
}

void TfrmSprawPlanQV::WlaczPolaNowej(bool wlacz)
{
    const int n = NumerStrony();
    // Pages 0 to 4 are Rb 30 to Rb 34. The symbol is chosen from a list on Rb 33 alone.
    cbSymbolRb33->setEnabled(wlacz && n == 3);
    // On Rb 33 the section and chapter wait for a symbol.
    cbDzial->setEnabled(wlacz && n <= 4 && n != 3);
    cbRozdzial->setEnabled(wlacz && n <= 4 && n != 3);
    cbCzesc->setEnabled(wlacz);
    cbGrupa->setEnabled(wlacz);
    // Only Rb 30 to Rb 32 tell a summary from its components, so the kind can be chosen on pages 0
    // to 2.
    cbRodzaj->setEnabled(wlacz && n <= 2);
}

// Locks whatever could move the view or change the unit in the middle of an operation: the
// chooser, the navigator and the grids.
void TfrmSprawPlanQV::WlaczWybor(bool wlacz)
{
    cbJednostka->setEnabled(wlacz);
    navJednostki->setEnabled(wlacz);
    // The page buttons stay enabled whatever the argument; it is UstawStrone that refuses to
    // change the page during an operation.
    for (QPushButton* b : BtnStrony)
        b->setEnabled(true);
    for (QTableView* s : {gridRb30, gridRb50, gridRbBP})
        s->setEnabled(wlacz);
}

// The state with no operation under way: all four toggles released, the new-position fields
// locked, the unit and grids free again.
void TfrmSprawPlanQV::UstawSpoczynek()
{
    for (QPushButton* b : {BtnUtworz, BtnPotwierdz, BtnUsun, BtnAnuluj})
        b->setChecked(false);
    WlaczPolaNowej(false);
    BtnUsun->setEnabled(true);
    // Rb-34 delivered only as the summary has no positions of its own.
    BtnUtworz->setEnabled(!(NumerStrony() == 4 && CzyRB34TylkoSumaryczne()));
    WlaczWybor(true);
}

// Sets the buttons from the state the view is really in, not from the result of the operation. An
// insert that was refused, or a mark that survived a failure, therefore keeps its button pressed
// and its locks in place.
void TfrmSprawPlanQV::UstawPoOperacji()
{
    db::SqlQuery* w = Widok();
    BtnPotwierdz->setChecked(false);
    BtnAnuluj->setChecked(false);
    // The user can correct the input and confirm again, so the fields are left open and the values
    // untouched.
    if (CzyWstawia(w)) {
        BtnUtworz->setChecked(true);
        return;
    }
    if (CzyOznaczona(w)) {
        BtnUsun->setChecked(true);
        return;
    }
    UstawSpoczynek();
    Siatka()->viewport()->update();
    // The list of kinds still shows the choice made for the new position; this sets it to the row
    // that is now current.
    if (NumerStrony() <= 2 && dtmSprawPlanQV)
        dtmSprawPlanQV->srcSprawplanRb30DataChange();
}

void TfrmSprawPlanQV::BtnUtworzClick()
{
    db::SqlQuery* w = Widok();
    // A click on a pressed toggle would release it, so it is pressed again; a second click during
    // an insert changes nothing.
    BtnUtworz->setChecked(true);
    if (!w || CzyWstawia(w))
        return;
    try {
        WlaczPolaNowej(true);
        BtnUsun->setEnabled(false);
        WlaczWybor(false);
        const int n = NumerStrony();
        {
            // The lists are reset before the insert begins. With the signals blocked, none of this
            // reaches the record.
            const QSignalBlocker b1(cbRodzaj), b2(cbDzial), b3(cbRozdzial), b4(cbSymbolRb33), b5(cbCzesc), b6(cbGrupa);
            cbRodzaj->setCurrentIndex(1);
            for (QComboBox* c : {cbDzial, cbRozdzial, cbCzesc, cbGrupa})
                c->setCurrentIndex(0);
            // If the default symbol is not in the list, findData gives -1, and qMax turns that
            // into 0, the empty item.
            cbSymbolRb33->setCurrentIndex(qMax(0, cbSymbolRb33->findData(DomyslnySymbol())));
        }
        w->Append();
        // The identifying fields of the unit are copied from the current state, so the position
        // belongs to the unit the window shows.
        for (const char* pole : {"ID_VEK", "WK", "PK", "GK", "GT", "PT", "REGON"})
            w->FieldByName(QString::fromLatin1(pole)).SetValue(plan::PoleStanu(pole));
        w->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        w->FieldByName(QStringLiteral("IVAL4")).SetAsInteger(0);
        // These fields start as kPusty; VAL1 gets its default symbol further down, so this loop
        // has to run before that.
        for (const char* pole : {"VAL1", "DZIAL", "ROZDZIAL", "VAL2"})
            w->FieldByName(QString::fromLatin1(pole)).SetValue(plan::kPusty);
        w->FieldByName(QStringLiteral("TYPSPR")).SetAsString(TypStrony());
        if (n <= 3)
            w->FieldByName(QStringLiteral("VAL1")).SetAsString(DomyslnySymbol());
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnUtworzClick"));
        // The failure may have come before or after Append, so the insert is cancelled only if it
        // had begun.
        if (CzyWstawia(w))
            w->Cancel();
        UstawSpoczynek();
    }
}

void TfrmSprawPlanQV::BtnUsunClick()
{
    db::SqlQuery* w = Widok();
    // Nothing can be marked in an empty view or during an insert, so the toggle the click has just
    // pressed is released again.
    if (!w || !w->Active() || w->IsEmpty() || CzyWstawia(w)) {
        BtnUsun->setChecked(false);
        return;
    }
    BtnUsun->setChecked(true);
    // A second click on a marked position leaves the mark; only confirming or cancelling ends it.
    if (CzyOznaczona(w))
        return;
    try {
        // Marking only writes T into TYMCZ. The position and its reports are removed in
        // PotwierdzUsuniecie, after the question.
        w->Edit();
        w->FieldByName(QStringLiteral("TYMCZ")).SetAsString(QStringLiteral("T"));
        w->Post();
        // A refused post does not have to throw; it shows in the state, which is then not back to
        // browsing. The edit is dropped and no mark remains.
        if (w->State() != db::DataSetState::Browse) {
            w->Cancel();
            BtnUsun->setChecked(false);
            return;
        }
        // The mark sits on the current row, so until it is confirmed or cancelled neither another
        // row nor another unit may be chosen.
        BtnUtworz->setEnabled(false);
        WlaczWybor(false);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnUsunClick"));
        if (w->State() == db::DataSetState::Edit)
            w->Cancel();
        UstawSpoczynek();
    }
}

void TfrmSprawPlanQV::BtnAnulujClick()
{
    db::SqlQuery* w = Widok();
    try {
        if (CzyWstawia(w)) {
            w->Cancel();
        } else if (CzyOznaczona(w)) {
            // Cancelling a mark is itself an edit of the row: TYMCZ is emptied and posted, and the
            // position stays in the plan.
            w->Edit();
            w->FieldByName(QStringLiteral("TYMCZ")).Clear();
            w->Post();
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnAnulujClick"));
    }
    // Reached after a failure too, so the window is not left locked.
    UstawSpoczynek();
    // The choice shows the current position's kind again.
    if (NumerStrony() <= 2 && dtmSprawPlanQV)
        dtmSprawPlanQV->srcSprawplanRb30DataChange();
}

void TfrmSprawPlanQV::BtnPotwierdzClick()
{
    db::SqlQuery* w = Widok();
    BtnPotwierdz->setChecked(true);
    TZapiszKursor kursor;
    try {
        if (CzyOznaczona(w)) {
            PotwierdzUsuniecie(w);
        } else if (CzyWstawia(w)) {
            // Brings the view's record up to date with the input before the duplicate check and
            // the confirmation read its fields.
            w->UpdateRecord();
            if (CzyPozycjaIstnieje()) {
                PokazKomunikat(QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Powtórzenie wartości "
                                              "\"Symbol\", \"Dział\", \"Rozdział\" lub konflikt pracy w sieci! Zmień wartości w "
                                              "odpowiednich polach lub kliknij przycisk \"Anuluj zmianę\"."),
                               2);
            } else {
                const int n = NumerStrony();
                // Pages 0 to 4 are confirmed by section and chapter. The rest go by budget part,
                // or by group of units on pages 7 and 8.
                if (n <= 4)
                    PotwierdzRb3x(w);
                else
                    PotwierdzCzesc(w, n == 7 || n == 8);
            }
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnPotwierdzClick"));
    }
    // The confirmations' results are not needed here, because the view's state tells whether the
    // operation is finished.
    UstawPoOperacji();
}

// Answering no takes the mark off and counts as a finished operation, so it returns true; false
// means that the removal failed.
bool TfrmSprawPlanQV::PotwierdzUsuniecie(db::SqlQuery* w)
{
    if (!Pytaj(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu oznacza automatyczne i bezpowrotne usunięcie wszystkich sprawozdań "
                              "(wraz z korektami), jakie są przypisane do tej pozycji! Czy jesteś pewien, że chcesz usunąć pozycję z "
                              "wykazu sprawozdań?"))) {
        w->Edit();
        w->FieldByName(QStringLiteral("TYMCZ")).Clear();
        w->Post();
        return true;
    }
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // The number, the kind and the key are read before the transaction, because the row they come
    // from is about to be deleted.
    const int podtyp = w->FieldByName(QStringLiteral("PODTYP")).AsInteger();
    const bool zbiorcze = Tekst(*w, "VAL2") == plan::kZbiorcze;
    const KluczPlanu klucz = dtmSprawPlanQV->KluczWiersza(w);
    try {
        db::Transaction transakcja(dtmSprawPlanQV->BazaPlanu());
        dtmSprawPlanQV->UsunPozycjeZeSprawozdaniami(podtyp);
        // Removing a summary also frees its components: their link is set to 0 and their PRZEKAZ
        // flag withdrawn. It shares the transaction, so no component is left pointing to a deleted
        // summary.
        if (zbiorcze) {
            dtmSprawPlanQV->UstawSkladnikiZbiorczego(klucz, 0);
            dtmSprawPlanQV->UstawPrzekazSkladnikow(klucz, false);
        }
        transakcja.commit();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.PotwierdzUsuniecie"));
        // The failed transaction has undone the removal, so the view is read again with the number
        // of the position that is still there.
        dtmSprawPlanQV->OdswiezWidok(w, podtyp);
        return false;
    }
    dtmSprawPlanQV->OdswiezWidok(w);
    return true;
}

bool TfrmSprawPlanQV::PotwierdzRb3x(db::SqlQuery* w)
{
    const int n = NumerStrony();
    const QString dzial = Tekst(*w, "DZIAL");
    const QString rozdzial = Tekst(*w, "ROZDZIAL");
    // "300" without section and chapter is the negative position of Rb-33: it replaces the others.
    const bool negatywneRb33 = n == 3 && Tekst(*w, "VAL1") == QLatin1String("300") && dzial.isEmpty() && rozdzial.isEmpty();
    const int pozycji = w->RecordCount();
    // The symbol's length is checked before any question; the insert stays open so that the symbol
    // can be corrected.
    if (const QString zaDlugi = KomunikatZaDlugiegoSymbolu(TypStrony(), Tekst(*w, "VAL1")); !zaDlugi.isEmpty()) {
        PokazKomunikat(zaDlugi, 1);
        return false;
    }
    if (dzial.isEmpty() && rozdzial.isEmpty()) {
        // A position without section and chapter says that there is nothing to report, so it may
        // only be the first in the plan. The negative Rb-33 is the exception, as it replaces the
        // rest.
        if (pozycji > 0 && !negatywneRb33) {
            PokazKomunikat(kDzialRozdzial, 1);
            return false;
        }
        if (!Pytaj(NieWypelniane(QStringLiteral("Wprowadzenie do zestawu zapisu bez określonego działu i rozdziału oznacza, że sprawozdanie"),
                                 NazwaStrony(n))))
            return false;
    } else if (dzial.isEmpty() || rozdzial.isEmpty()) {
        PokazKomunikat(kDzialRozdzial, 1);
        return false;
    }
    // No at this point gives up the new position altogether, whereas the refusals above leave it
    // open for correction.
    if (!Pytaj(kCzyDodac)) {
        w->Cancel();
        return true;
    }
    // Every question before anything is written: No leaves the plan as it was.
    QList<int> usuwane;
    const int pole = w->fieldIndex(QStringLiteral("PODTYP"));
    // Reads other rows by number without moving the cursor, which has to stay on the row being
    // inserted.
    auto wartosc = [w](int wiersz, const char* nazwa) {
        return w->valueAt(wiersz, w->fieldIndex(QString::fromLatin1(nazwa))).toString().trimmed();
    };
    if (!negatywneRb33) {
        for (int i = 0; i < pozycji; ++i) {
            // A row with both section and chapter is an ordinary position and stays. One lacking
            // either is a negative report and has to give way to the new position, with a question
            // for each.
            if (!wartosc(i, "DZIAL").isEmpty() && !wartosc(i, "ROZDZIAL").isEmpty())
                continue;
            if (!Pytaj(QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdania negatywnego, "
                                      "Czy jesteś pewien, że chcesz wykonać tą operację?"))) {
                w->Cancel();
                return true;
            }
            usuwane << w->valueAt(i, pole).toInt();
        }
    } else {
        if (!Pytaj(QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdań  z wykazu. Czy jesteś "
                                  "pewien, że chcesz wykonać tą operację?"))) {
            w->Cancel();
            return true;
        }
        // Rows without section and chapter are passed over; the rest are collected by PODTYP, to
        // be removed together with the save.
        for (int i = 0; i < pozycji; ++i)
            if (!wartosc(i, "DZIAL").isEmpty() || !wartosc(i, "ROZDZIAL").isEmpty())
                usuwane << w->valueAt(i, pole).toInt();
    }
    return ZapiszNowa(w, usuwane, true);
}

bool TfrmSprawPlanQV::PotwierdzCzesc(db::SqlQuery* w, bool grupa)
{
    const int n = NumerStrony();
    // The key field depends on the page: VAL1 holds the group of units, VAL3 the budget part.
    const char* kluczCzesci = grupa ? "VAL1" : "VAL3";
    const int pozycji = w->RecordCount();
    if (Tekst(*w, kluczCzesci).isEmpty()) {
        // An empty key is accepted only as the first position, where it stands for a report that
        // will not be filled in.
        if (pozycji > 0) {
            PokazKomunikat(grupa ? QStringLiteral("Wprowadź wartość w pole \"Nazwa grupy jednostek\"...")
                                 : QStringLiteral("Wprowadź wartość w pole \"Nazwa części budżetowej\"..."),
                           1);
            return false;
        }
        if (!Pytaj(NieWypelniane(grupa ? QStringLiteral("Wprowadzenie do zestawu zapisu bez określonej grupy jednostek oznacza, że sprawozdanie")
                                       : QStringLiteral("Wprowadzenie do zestawu zapisu bez określonej części budżetowej oznacza, że sprawozdanie"),
                                 NazwaStrony(n))))
            return false;
    }
    if (!Pytaj(kCzyDodac)) {
        w->Cancel();
        return true;
    }
    QList<int> usuwane;
    const int klucz = w->fieldIndex(QString::fromLatin1(kluczCzesci));
    const int pole = w->fieldIndex(QStringLiteral("PODTYP"));
    for (int i = 0; i < pozycji; ++i) {
        // Rows with a key stay. A row without one is the negative report, which cannot remain
        // beside a real position.
        if (!w->valueAt(i, klucz).toString().trimmed().isEmpty())
            continue;
        if (!Pytaj(QStringLiteral("UWAGA! Dodanie pozycji ze spisu oznacza automatyczne i bezpowrotne usunięcie sprawozdania negatywnego, "
                                  "Czy jesteś pewien, że chcesz wykonać tą operację?"))) {
            w->Cancel();
            return true;
        }
        usuwane << w->valueAt(i, pole).toInt();
    }
    // These pages have no summaries, so no links are to be set.
    return ZapiszNowa(w, usuwane, false);
}

bool TfrmSprawPlanQV::ZapiszNowa(db::SqlQuery* w, const QList<int>& usuwane, bool powiazania)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // The values typed, to be inserting them again when the change cannot be kept.
    QVariantList wartosci;
    // Copied before the post, because a rollback followed by a new reading of the view would lose
    // the input.
    for (int i = 0; i < w->FieldCount(); ++i)
        wartosci << w->Fields(i).Value();
    int podtyp = 0;
    bool zapisano = false;
    try {
        db::Transaction transakcja(dtmSprawPlanQV->BazaPlanu());
        // The post comes first: the new position's PODTYP is read from the posted row and the
        // links below need it. If the post is refused, the block ends without a commit and nothing
        // is removed.
        w->Post();
        if (w->State() == db::DataSetState::Browse) {
            podtyp = w->FieldByName(QStringLiteral("PODTYP")).AsInteger();
            for (int p : usuwane)
                dtmSprawPlanQV->UsunPozycjeZeSprawozdaniami(p);
            if (powiazania) {
                const KluczPlanu klucz = dtmSprawPlanQV->KluczWiersza(w);
                // A new summary takes over the components of its key. A new component instead
                // looks for an existing summary; if there is one, its links are set again to
                // include the new row.
                if (Tekst(*w, "VAL2") == plan::kZbiorcze) {
                    dtmSprawPlanQV->UstawSkladnikiZbiorczego(klucz, podtyp);
                } else {
                    const int zbiorcze = dtmSprawPlanQV->PodtypZbiorczego(klucz);
                    if (zbiorcze > 0)
                        dtmSprawPlanQV->UstawSkladnikiZbiorczego(klucz, zbiorcze);
                }
                dtmSprawPlanQV->UstawPrzekazSkladnikow(klucz, true);
            }
            transakcja.commit();
            zapisano = true;
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnPotwierdzClick"));
    }
    if (zapisano) {
        dtmSprawPlanQV->OdswiezWidok(w, podtyp);
        return true;
    }
    // The post was refused and the insert is still open with its values, so there is nothing to
    // rebuild.
    if (w->State() == db::DataSetState::Insert)
        return false;
    // The post went in with the rolled-back transaction: the view is read again and inserting again.
    const bool wybor = cbJednostka->isEnabled();
    dtmSprawPlanQV->OdswiezWidok(w);
    w->Append();
    // PODTYP is left out because the number came from the failed post; read-only and calculated
    // fields cannot take a value.
    for (int i = 0; i < w->FieldCount() && i < wartosci.size(); ++i)
        if (!w->Fields(i).ReadOnly() && w->Fields(i).FieldName() != QLatin1String("PODTYP") && !w->Fields(i).Calculated())
            w->Fields(i).SetValue(wartosci[i]);
    WlaczWybor(wybor);
    return false;
}

void TfrmSprawPlanQV::BtnRb34SumClick()
{
    db::SqlQuery* w = dtmSprawPlanQV ? dtmSprawPlanQV->tblQVSprawPlanRb30 : nullptr;
    // The summary is posted at once, so it must not start while another insert or edit is open in
    // the same view.
    if (!w || NumerStrony() != 4 || CzyWstawia(w) || w->State() == db::DataSetState::Edit)
        return;
    try {
        // Section "0" identifies the summary. If it exists, the cursor simply stops on it and no
        // second one is made.
        if (w->Locate(QStringLiteral("DZIAL"), QStringLiteral("0")))
            return;
        w->Append();
        for (const char* pole : {"ID_QV", "ID_VEK", "WK", "PK", "GK", "GT", "PT", "REGON"})
            w->FieldByName(QString::fromLatin1(pole)).SetValue(plan::PoleStanu(pole));
        w->FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("RB34"));
        // "0" is not an empty text, so PotwierdzRb3x does not take this row for a negative report
        // when another position is added.
        for (const char* pole : {"VAL1", "DZIAL", "ROZDZIAL"})
            w->FieldByName(QString::fromLatin1(pole)).SetAsString(QStringLiteral("0"));
        w->FieldByName(QStringLiteral("VAL2")).SetValue(plan::kPusty);
        w->FieldByName(QStringLiteral("OKRES2")).SetAsInteger(0);
        w->FieldByName(QStringLiteral("IVAL4")).SetAsInteger(0);
        w->Post();
        // A refused post leaves the view inserting; without this cancel the window would behave as
        // if a new position were being typed.
        if (w->State() == db::DataSetState::Insert)
            w->Cancel();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSprawPlanQV.BtnRb34SumClick"));
        if (CzyWstawia(w))
            w->Cancel();
    }
}

void TfrmSprawPlanQV::BtnGenerujClick()
{
    if (!dtmSprawPlanQV)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // The whole work is done by the plan module; the window only passes the report type of the
    // active page.
    dtmSprawPlanQV->GenerujZbiorcze(TypStrony());
}
