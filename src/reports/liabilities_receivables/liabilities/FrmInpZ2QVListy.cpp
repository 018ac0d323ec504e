// The older Rb-Z window's lists and keys: a new row's number and currency, the checks before a row
// is posted, numbering, the interest kinds and the currency menu, and the movement between cells,
// pages and grids.

#include "reports/liabilities_receivables/liabilities/FrmInpZ2QV.h"

#include "reports/liabilities_receivables/liabilities/TabelaKomorek.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/uPomocnikiWprowadzania.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QMenu>
#include <QTabWidget>

namespace {

// Spaces alone count as empty, so a required field can't be satisfied by blanks.
bool Pusta(const db::Field& f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

bool PustaKwota(const db::Field& f)
{
    // Null and 0 both mean that no amount was given; a negative amount passes.
    return f.IsNull() || f.AsFloat() == 0;
}

// Both dates present and the first after the second.
bool Pozniejsza(const db::Field& a, const db::Field& b)
{
    // Equal dates pass, and a missing date makes the comparison false, so an order rule never
    // fires on a half-filled pair.
    return !a.IsNull() && !b.IsNull() && a.AsDate() > b.AsDate();
}

const QString kKalmeno = QStringLiteral("Kalmeno");

} // namespace

// ---- a new row and the checks -------------------------------------------------------------------

void TFrmInpZ2QV::PoWstawieniu(db::DataSet& ds)
{
    // With the events off the row gets no defaults, so rows added while the lists are being filled
    // keep the values written to them.
    Lista* l = ListaTabeli(&ds);
    if (!ZdarzeniaAktywne || !l || !l->siatka)
        return;
    // A provisional number from the grid position: currentRow() 2 gives LP 3. A row inserted
    // between others can repeat the LP of the one below it, which the flag set further down lets
    // NumerujLPGdyTrzeba put right.
    ds.FieldByName(QStringLiteral("LP")).SetAsInteger(l->siatka->currentRow() + 1);
    if (&ds == Modul->MemZ2PW)
        ds.FieldByName(QStringLiteral("PWE")).SetAsString(QStringLiteral("PLN"));
    else if (&ds == Modul->MemZ2KZ)
        ds.FieldByName(QStringLiteral("KZW")).SetAsString(QStringLiteral("PLN"));
    l->doNumeracji = true;
    if (l->siatka == GridPW)
        GridPW->setSelectedIndex(1);
}

void TFrmInpZ2QV::Odrzuc(ui::DataGrid* siatka, const QString& kolumna, const QString& tekst)
{
    // The page comes first, since a grid on a hidden page can't take the focus. This relies on the
    // grid's direct parent being the page held by PCtrl.
    PCtrl->setCurrentWidget(siatka->parentWidget());
    siatka->setFocus();
    siatka->setSelectedIndex(siatka->columnOfField(kolumna));
    PokazKomunikat(tekst, 0x1, kKalmeno);
    // The text is empty because the message has already been shown; the exception only has to stop
    // the post.
    throw EAbort(QString());
}

void TFrmInpZ2QV::Wymagane(ui::DataGrid* siatka, db::DataSet& ds, const char* pole, const QString& tytul, bool kwota)
{
    const db::Field& f = ds.FieldByName(QLatin1String(pole));
    // Throws through Odrzuc, so a caller's list of required fields stops at the first missing one
    // and the user sees one message at a time.
    if (kwota ? PustaKwota(f) : Pusta(f))
        Odrzuc(siatka, QLatin1String(pole), QStringLiteral("Proszę wprowadzić wartość w pole \"%1\".").arg(tytul));
}

void TFrmInpZ2QV::SprawdzPapier(db::DataSet& ds)
{
    if (!ZdarzeniaAktywne)
        return;
    // The kind is checked before the other fields and is answered with the look-up instead of the
    // usual message about a missing value.
    if (!CzyRodzajOprocentowania(ds.FieldByName(QStringLiteral("PI")).AsString())) {
        PCtrl->setCurrentWidget(TabSheet3);
        GridPW->setFocus();
        // Must come before the call below, which returns at once unless column 1 is selected.
        GridPW->setSelectedIndex(1);
        WybierzRodzajOprocentowania(false);
        // Thrown even though the call may just have set a kind: the row stays unposted until the
        // user has seen the choice and posts again.
        throw EAbort(QString());
    }
    const auto wymagane = [&](const char* pole, const QString& tytul, bool kwota) { Wymagane(GridPW, ds, pole, tytul, kwota); };
    wymagane("PWN", QStringLiteral("Wartość nominalna"), true);
    wymagane("PWE", QStringLiteral("Waluta emisji"), false);
    wymagane("PDE", QStringLiteral("Data emisji"), false);
    wymagane("PDW", QStringLiteral("Data wykupu"), false);
    // Both dates are present by now, because a missing one has already thrown above. Redemption on
    // the day of issue is accepted.
    if (Pozniejsza(ds.FieldByName(QStringLiteral("PDE")), ds.FieldByName(QStringLiteral("PDW"))))
        Odrzuc(GridPW, QStringLiteral("PDW"), QStringLiteral("Data wykupu jest wcześniejsza od daty emisji."));
}

void TFrmInpZ2QV::SprawdzKredyt(db::DataSet& ds)
{
    if (!ZdarzeniaAktywne)
        return;
    const auto wymagane = [&](const char* pole, const QString& tytul, bool kwota) { Wymagane(GridKZ, ds, pole, tytul, kwota); };
    wymagane("KZN", QStringLiteral("Wartość nominalna"), true);
    wymagane("KZW", QStringLiteral("Waluta"), false);
    wymagane("KDZ", QStringLiteral("Data zaciągnięcia"), false);
    wymagane("KDS", QStringLiteral("Data spłaty"), false);
    // The focus goes to the repayment date, the later of the pair, as in the other date checks.
    if (Pozniejsza(ds.FieldByName(QStringLiteral("KDZ")), ds.FieldByName(QStringLiteral("KDS"))))
        Odrzuc(GridKZ, QStringLiteral("KDS"), QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia."));
}

void TFrmInpZ2QV::SprawdzUmowe(db::DataSet& ds)
{
    // Unlike the other two checks, this one requires no field: a contract may lack any of its
    // dates, and only the pairs that are present are compared.
    if (!ZdarzeniaAktywne)
        return;
    const QString koniec = QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty.");
    const QString poczatekZaciag = QStringLiteral("Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    const QString koniecZaciag = QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    struct Regula {
        const char* wczesniej;
        const char* pozniej;
        const QString& tekst;
    };
    // In each entry the first date must not fall after the second, and the order decides which
    // broken rule is reported. With ZBAP 10 May, ZBAS 1 May and ZBAZ 1 June, the first entry
    // passes, the ZBB pair is skipped if empty, and the third rejects the row at ZBAS.
    const Regula reguly[] = {{"ZBAS", "ZBAZ", koniec},         {"ZBBS", "ZBBZ", koniec},       {"ZBAP", "ZBAS", poczatekZaciag},
                             {"ZBAP", "ZBAZ", koniecZaciag},   {"ZBBP", "ZBBS", poczatekZaciag}, {"ZBBP", "ZBBZ", koniecZaciag}};
    for (const Regula& r : reguly)
        if (Pozniejsza(ds.FieldByName(QLatin1String(r.wczesniej)), ds.FieldByName(QLatin1String(r.pozniej))))
            Odrzuc(GridZB, QLatin1String(r.pozniej), r.tekst);
}

// ---- numbering ----------------------------------------------------------------------------------

void TFrmInpZ2QV::NumerujLP(db::MemTable* lista)
{
    // The m_numerowanie test stops a nested call, should a handler run by Post below ask for
    // numbering again.
    if (!lista || m_numerowanie || !lista->Active() || lista->FindField(QStringLiteral("LP")) == nullptr)
        return;
    m_numerowanie = true;
    const bool zdarzenia = ZdarzeniaAktywne;
    // Post would otherwise run the row checks, and an incomplete row elsewhere in the list could
    // abort the numbering halfway.
    ZdarzeniaAktywne = false;
    lista->DisableControls();
    const db::Bookmark miejsce = lista->GetBookmark();
    // Restores in a destructor so that an exception from Edit or Post can't leave the controls
    // disabled or the events off. The position is restored before the controls are enabled, so the
    // grid doesn't show the walk through the rows.
    struct Przywroc {
        TFrmInpZ2QV* f;
        db::MemTable* t;
        db::Bookmark miejsce;
        bool zdarzenia;
        ~Przywroc()
        {
            if (t->BookmarkValid(miejsce))
                t->GotoBookmark(miejsce);
            t->EnableControls();
            f->ZdarzeniaAktywne = zdarzenia;
            f->m_numerowanie = false;
        }
    } przywroc{this, lista, miejsce, zdarzenia};
    int lp = 1;
    for (lista->First(); !lista->Eof(); lista->Next(), ++lp) {
        db::Field& f = lista->FieldByName(QStringLiteral("LP"));
        // After the second of four rows is deleted the numbers read 1, 3, 4: the first row is
        // skipped and the others are edited to 2 and 3. A null LP is always filled.
        if (!f.IsNull() && f.AsInteger() == lp)
            continue;
        lista->Edit();
        f.SetAsInteger(lp);
        lista->Post();
    }
}

void TFrmInpZ2QV::NumerujLPGdyTrzeba(db::MemTable* lista)
{
    // The flag spares a full pass over a list whose numbers are still in order. It is cleared
    // after the numbering, so an exception leaves it set for the next attempt.
    Lista* l = ListaTabeli(lista);
    if (!l || !l->doNumeracji || m_numerowanie)
        return;
    NumerujLP(lista);
    l->doNumeracji = false;
}

// ---- interest kinds and currencies --------------------------------------------------------------

void TFrmInpZ2QV::WybierzRodzajOprocentowania(bool wymus)
{
    if (!Modul || !WersjaOtwarta() || GridPW->selectedIndex() != 1 || !Modul->MemZ2PW->Active())
        return;
    db::MemTable& t = *Modul->MemZ2PW;
    // The state matters as well as the count: an empty list may already hold a first row being
    // inserted, and that row does need a kind.
    if (t.IsEmpty() && t.State() == db::DataSetState::Browse)
        return;
    const QString pi = t.FieldByName(QStringLiteral("PI")).AsString().trimmed();
    const bool rodzaj = CzyRodzajOprocentowania(pi);
    // An empty PI opens the look-up without a message; a typed "x" is reported first. A valid kind
    // ends the call below unless `wymus` is set.
    if (!rodzaj && !wymus && !pi.isEmpty())
        PokazKomunikat(QStringLiteral("Podaj wartość ze słownika."), 0x2, kKalmeno);
    if (rodzaj && !wymus)
        return;
    // A row already in edit or insert is used as it is, keeping what was typed in it.
    if (t.State() == db::DataSetState::Browse)
        t.Edit();
    {
        // The first kind, set without running the row's checks.
        const bool zdarzenia = ZdarzeniaAktywne;
        ZdarzeniaAktywne = false;
        t.FieldByName(QStringLiteral("PI")).SetAsString(QStringLiteral("s"));
        ZdarzeniaAktywne = zdarzenia;
    }
    RXLookPI->placeOverHeader(GridPW, 1);
    RXLookPI->show();
    RXLookPI->setFocus();
    RXLookPI->dropDown();
}

bool TFrmInpZ2QV::CzyRodzajOprocentowania(const QString& pi)
{
    // The match is exact, so "S" and an empty text are not kinds.
    return pi == QLatin1String("s") || pi == QLatin1String("z") || pi == QLatin1String("i");
}

void TFrmInpZ2QV::RXLookPICloseUp()
{
    RXLookPI->hide();
    GridPW->setFocus();
}

void TFrmInpZ2QV::GridPWColExit()
{
    // Passing false leaves a valid kind alone; the look-up opens only for an empty or wrong one.
    WybierzRodzajOprocentowania(false);
}

void TFrmInpZ2QV::PLN1Click(const QString& pozycja)
{
    // Set by F5 in KlawiszSiatki before the menu opens. As a QPointer it turns null if the grid is
    // destroyed in the meantime.
    ui::DataGrid* g = m_siatkaWaluty;
    if (!g || !Modul)
        return;
    const QString pole = g == GridPW ? QStringLiteral("PWE") : QStringLiteral("KZW");
    db::DataSet* ds = g->dataSet();
    if (!ds || !ds->CanModify())
        return;
    // Choosing a currency in an empty list starts a new row. The value is only set here, not
    // posted, so the row's checks wait for its post.
    if (ds->State() == db::DataSetState::Browse) {
        if (ds->IsEmpty())
            ds->Append();
        else
            ds->Edit();
    }
    ds->FieldByName(pole).SetAsString(pozycja.left(3));
}

// ---- keys ---------------------------------------------------------------------------------------

void TFrmInpZ2QV::OtworzStrone(int kierunek, bool wkolo)
{
    const int n = PCtrl->count();
    int s = PCtrl->currentIndex();
    // At most one round of the pages, so the loop ends even when no other tab is visible.
    for (int krok = 0; krok < n; ++krok) {
        s += kierunek;
        if (s < 0 || s >= n) {
            if (!wkolo)
                return;
            // n is added because % keeps the sign in C++: with 6 pages, going back from 0 gives
            // (-1 + 6) % 6 = 5, and forward from 5 gives 12 % 6 = 0.
            s = (s + n) % n;
        }
        if (PCtrl->isTabVisible(s)) {
            PCtrl->setCurrentIndex(s);
            return;
        }
    }
}

void TFrmInpZ2QV::KlawiszPola(QWidget* pole, int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    int strona = 0;
    QWidget* rodzic = pole->parentWidget();
    if (rodzic == m_czescE->Strona())
        strona = 1;
    else if (rodzic == m_czescF->Strona())
        strona = 2;
    else if (rodzic == m_czesc4->Strona())
        strona = 3;
    // A field outside the three cell pages has no navigation table, so its key passes on
    // untouched.
    if (!strona)
        return;
    const int wynik = NawigujPola(this, klawisz, Nawigacja, false, true, modyfikatory, strona);
    // With 0 the key isn't cleared here. Otherwise 1 means going back past the first cell, and any
    // other result going forward.
    if (wynik == 0)
        return;
    klawisz = 0;
    if (wynik == 1 && strona == 1) {
        PokazKomunikat(QStringLiteral("To jest pierwsze pole sprawozdania."), 0x4);
        return;
    }
    OtworzStrone(wynik == 1 ? -1 : 1, false);
    // The first cell of the page opened forward, the last one going back.
    const TabelaKomorek* t = PCtrl->currentWidget() == TabSheet1 ? m_czescE.get()
                             : PCtrl->currentWidget() == TabSheet2 ? m_czescF.get()
                             : PCtrl->currentWidget() == tsCzesc4KP ? m_czesc4.get()
                                                                    : nullptr;
    // A page with a grid gives a null table, so no cell is focused there.
    if (t && !t->Pola().isEmpty())
        (wynik == 1 ? t->Pola().last() : t->Pola().first())->setFocus();
}

void TFrmInpZ2QV::KlawiszSiatki(ui::DataGrid& siatka, int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    // Arrows on the numeric keypad carry KeypadModifier, so it is masked out; Ctrl+Shift with an
    // arrow does not match.
    const bool ctrl = (modyfikatory & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (ctrl && (klawisz == Qt::Key_Right || klawisz == Qt::Key_Left)) {
        const int kierunek = klawisz == Qt::Key_Right ? 1 : -1;
        klawisz = 0;
        OtworzStrone(kierunek, true);
        return;
    }
    const QString pole = siatka.selectedField() ? siatka.selectedField()->FieldName().toUpper() : QString();
    if (klawisz == Qt::Key_F5 && &siatka != GridZB) {
        klawisz = 0;
        if (pole == QLatin1String("PWE") || pole == QLatin1String("KZW")) {
            // Must be stored before popup(), which returns at once; PLN1Click reads it later, when
            // an item is chosen.
            m_siatkaWaluty = &siatka;
            PopupMenu1->popup(mapToGlobal(QPoint(170, 80)));
        } else if (&siatka == GridPW && pole == QLatin1String("PI")) {
            WykonajAkcjeOkna([this] { WybierzRodzajOprocentowania(true); });
        }
        return;
    }
    if (&siatka == GridPW && klawisz == Qt::Key_Delete && (modyfikatory & Qt::ShiftModifier)) {
        klawisz = 0;
        db::MemTable* t = Modul->MemZ2PW;
        if (t->CanModify() && !(t->IsEmpty() && t->State() == db::DataSetState::Browse)) {
            // Cancel alone removes a row that was never posted; a Delete after it would hit
            // another row.
            if (t->State() == db::DataSetState::Insert) {
                t->Cancel();
                NumerujLP(t);
            } else {
                t->Cancel();
                t->Delete();
            }
        }
        return;
    }
    if (&siatka == GridZB && (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) &&
        (pole == QLatin1String("ZBAUX") || pole == QLatin1String("ZBBUX"))) {
        db::MemTable* t = Modul->MemZ2ZB;
        // Returns before the key is cleared, so Enter keeps its usual effect when the box can't be
        // changed.
        if (!t->CanModify() || !siatka.columnEditable(siatka.selectedIndex()))
            return;
        klawisz = 0;
        if (t->State() == db::DataSetState::Browse) {
            if (t->IsEmpty())
                return;
            t->Edit();
        }
        db::Field& f = t->FieldByName(pole);
        f.SetAsBoolean(!f.AsBoolean());
    }
}
