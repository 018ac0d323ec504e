// The Rb-50 window's chapter figures and classification checks: the control number and sums of
// every chapter or of the current one, automatic and manual sums, the order shown, the checks of a
// column left, of a row posted and of the grid left, and the remark of a row.

#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "reports/rb3x/ZakladkiRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/SekcjeRB50.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QCheckBox>

#include <map>

namespace {

// Scans the dictionary record by record without moving its cursor. Stored codes are trimmed but
// the searched one is not, so callers pass it already trimmed. A null or closed dictionary, or an
// unknown column, gives false, the same answer as a missing code.
bool SlownikMa(const db::DataSet* slownik, const QString& kolumna, const QString& kod)
{
    if (!slownik || !slownik->Active())
        return false;
    const int p = slownik->fieldIndex(kolumna);
    for (int w = 0; p >= 0 && w < slownik->RecordCount(); ++w)
        if (slownik->valueAt(w, p).toString().trimmed() == kod)
            return true;
    return false;
}

// The columns of a position row, read by record without moving the cursor.
struct KolumnyWiersza {
    const db::DataSet& t;
    int d, r, sy, k, p, p4, k1, k2;
    // Column numbers are looked up once here, so the loops over the records read by number instead
    // of searching by name for every row.
    explicit KolumnyWiersza(const db::DataSet& ds)
        : t(ds),
          d(ds.fieldIndex(QStringLiteral("DZIAL"))),
          r(ds.fieldIndex(QStringLiteral("ROZDZIAL"))),
          sy(ds.fieldIndex(QStringLiteral("SYMBOL"))),
          k(ds.fieldIndex(QStringLiteral("KODN"))),
          p(ds.fieldIndex(QStringLiteral("PAR"))),
          p4(ds.fieldIndex(QStringLiteral("PAR4"))),
          k1(ds.fieldIndex(QStringLiteral("KW1"))),
          k2(ds.fieldIndex(QStringLiteral("KW2")))
    {
    }
    // DZIAL, ROZDZIAL, SYMBOL, KODN of a record.
    QStringList Rozdzial(int i) const
    {
        // The order matters: LiczSumy uses this list as its map key and hands the four parts to
        // ZapiszRozdzial by position.
        return {t.valueAt(i, d).toString().trimmed(), t.valueAt(i, r).toString().trimmed(), t.valueAt(i, sy).toString(),
                t.valueAt(i, k).toString()};
    }
    void Dodaj(int i, rb50::SumaRozdzialu& s, bool zCzwarta) const
    {
        s.Dodaj(t.valueAt(i, p).toString(), t.valueAt(i, p4).toString(), zCzwarta, t.valueAt(i, k1).toDouble(), t.valueAt(i, k2).toDouble());
    }
};

// The MemTable cursor and display of the positions held while the figures are written.
struct Chwyt {
    db::MemTable& t;
    db::Bookmark miejsce;
    // The place is remembered before anything changes the filter or the cursor, and the display
    // stays frozen until the destructor runs.
    explicit Chwyt(db::MemTable& tabela) : t(tabela), miejsce(tabela.GetBookmark()) { t.DisableControls(); }
    ~Chwyt()
    {
        // The row may no longer be reachable, hence the validity test. An exception must not leave
        // a destructor, so a failed return is swallowed and the display is still switched back on
        // below.
        try {
            if (t.BookmarkValid(miejsce))
                t.GotoBookmark(miejsce);
        } catch (...) {
        }
        t.EnableControls();
    }
};

} // namespace

// Only an explicit "N" in the header means manual sums. With no header, a closed or empty one, or
// an empty AUTOSUM, the sums are automatic.
bool TfrmInpRB50QV::AutoSumaNaglowka() const
{
    const db::DataSet* n = Wersje;
    if (!n || !n->Active() || n->IsEmpty())
        return true;
    return n->FieldByName(QStringLiteral("AUTOSUM")).AsString().trimmed() != QLatin1String("N");
}

// Missing codes are tested first, so 4 wins over 1 and 2. The paragraph is only tested for being
// filled, not looked up. Without the module there are no dictionaries to ask and the row passes as
// valid.
int TfrmInpRB50QV::SprawdzKlasyfikacje(const QString& dzial, const QString& rozdzial, const QString& par, const QString& par4) const
{
    if (dzial.isEmpty() || rozdzial.isEmpty() || par.isEmpty() || (par4.isEmpty() && WymaganaCzwarta()))
        return 4;
    TdtmSprawQV* m = Modul;
    if (!m)
        return 0;
    if (!SlownikMa(m->rxqrS_Dzial, QStringLiteral("DZIAL"), dzial))
        return 1;
    // The chapter list has to be opened for this division before the search below, which reads
    // whatever rxqrS_Rozdz holds at that moment.
    m->OtworzRozdzialyDzialu(dzial);
    if (!SlownikMa(m->rxqrS_Rozdz, QStringLiteral("ROZDZIAL"), rozdzial))
        return 2;
    return 0;
}

bool TfrmInpRB50QV::WymaganaCzwarta() const
{
    return Symbol == QLatin1String("W") || CzwartaDochodow;
}

void TfrmInpRB50QV::BtnZakonczClick()
{
    // The rows are saved before the date is checked: an approval refused keeps them stored.
    ZapiszSprawozdanie(true);
    if (!SprawdzDateSprawozdania(true))
        return;
    // The result is kept because the view is refreshed and event handling switched on whether or
    // not the approval succeeded; only an approved report leads to the question about printing.
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    OdswiezWidok();
    UstawObslugeZdarzen(true);
    if (zatwierdzone && CzyDrukowac())
        BtnViewClick();
}

// ---- figures ------------------------------------------------------------------------------------

void TfrmInpRB50QV::ZapiszRozdzial(const QString& dzial, const QString& rozdzial, const QString& symbol, const QString& kodn,
                                   qint64 kontrolna, qint64 plan, qint64 wykonanie, bool wymus)
{
    // The callers must detach InpRB50SUM from its master first. While linked it shows the current
    // chapter only, so Locate would miss another chapter's control row and a second one would be
    // appended.
    db::MemTable& s = *InpRB50SUM;
    if (s.Locate(rb50::kPolaRozdzialu, QVariantList{dzial, rozdzial, symbol, kodn})) {
        s.Edit();
    } else {
        s.Append();
        s.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        s.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
        s.FieldByName(QStringLiteral("SYMBOL")).SetAsString(symbol);
        s.FieldByName(QStringLiteral("KODN")).SetAsString(kodn);
        s.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("1"));
        // The typed figures of a new row start at zero, so in manual mode the chapter shows 0
        // until the clerk enters its figures.
        s.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("0"));
        s.FieldByName(QStringLiteral("KW1")).SetAsFloat(0);
        s.FieldByName(QStringLiteral("KW2")).SetAsFloat(0);
    }
    // The computed figures are refreshed in both modes. They arrive as whole numbers and become
    // amounts only when written here.
    s.FieldByName(QStringLiteral("APAR")).SetAsString(QString::number(kontrolna));
    s.FieldByName(QStringLiteral("AKW1")).SetAsFloat(rb3x::ZGroszy(plan));
    s.FieldByName(QStringLiteral("AKW2")).SetAsFloat(rb3x::ZGroszy(wykonanie));
    // In manual mode the typed figures are left alone unless forced. With 4210 computed and 4000
    // typed, APAR becomes 4210 and PAR stays 4000; in automatic mode, or with wymus, both become
    // 4210.
    if (wymus || AutoSumaNaglowka()) {
        s.FieldByName(QStringLiteral("PAR")).SetAsString(QString::number(kontrolna));
        s.FieldByName(QStringLiteral("KW1")).SetAsFloat(rb3x::ZGroszy(plan));
        s.FieldByName(QStringLiteral("KW2")).SetAsFloat(rb3x::ZGroszy(wykonanie));
        s.FieldByName(QStringLiteral("PAR4")).Clear();
    }
    s.Post();
}

// Recomputes all sections in two passes: position rows are first gathered into a map, then each
// map entry is written to its control row. The flag m_liczenie turns away calls that arrive while
// this one is running.
void TfrmInpRB50QV::LiczSumy(bool Wymus)
{
    if (m_liczenie || !InpRB50->Active() || !InpRB50SUM->Active())
        return;
    ZapiszRekordTabeli(InpRB50, true);
    // A row still in edit after the save attempt means it was not posted, so nothing is computed
    // from half-entered data.
    if (WEdycji())
        return;
    m_liczenie = true;
    const bool sprawdzaj = ObslugaZdarzen;
    struct Koniec {
        TfrmInpRB50QV& f;
        bool sprawdzaj;
        // Runs on normal exit and on an exception alike. The flag is cleared last, so events
        // raised by relinking the tables cannot start another calculation.
        ~Koniec()
        {
            f.InpRB50SUM->SetMasterSource(f.InpRB50, rb50::kPolaRozdzialu, rb50::kPolaRozdzialu);
            f.InpRB50SUM->EnableControls();
            f.UstawObslugeZdarzen(sprawdzaj);
            f.m_liczenie = false;
        }
    } koniec{*this, sprawdzaj};
    UstawObslugeZdarzen(false);
    InpRB50SUM->DisableControls();
    // Every section's chapters, added in chapter order whatever order is shown.
    std::map<QStringList, rb50::SumaRozdzialu> rozdzialy;   // DZIAL, ROZDZIAL, SYMBOL, KODN
    {
        Chwyt chwyt(*InpRB50);
        // The filter lets only the shown section through, so it is lifted for the scan. It is set
        // again before Chwyt goes out of scope, which puts the cursor back among the rows shown.
        InpRB50->SetFiltered(false);
        const KolumnyWiersza k(*InpRB50);
        for (int i = 0; i < InpRB50->RecordCount(); ++i) {
            const QStringList klucz = k.Rozdzial(i);
            // A sum is started only when its key first appears. Two W rows and one D row of
            // division 750, chapter 75011, with the same KODN in the W rows, give two entries, the
            // first holding both W rows.
            auto [it, nowy] = rozdzialy.try_emplace(klucz);
            if (nowy)
                it->second.Zacznij(klucz[0], klucz[1]);
            // Whether the fourth digit counts is decided from the row's own symbol, not from the
            // tab shown, because this loop crosses sections.
            k.Dodaj(i, it->second, rb50::ZCzwartaCyfra(klucz[2], CzwartaDochodow));
        }
        InpRB50->SetFiltered(true);
    }
    InpRB50SUM->SetMasterSource(nullptr, QString(), QString());
    for (const auto& [k, s] : rozdzialy)
        ZapiszRozdzial(k[0], k[1], k[2], k[3], s.Kontrolna, s.Plan, s.Wykonanie, Wymus);
}

// The quick variant for one chapter of the shown section, used while the clerk moves through the
// grid. It does nothing while the list is open or a required code is missing, so an unfinished row
// creates no control row.
void TfrmInpRB50QV::LiczSumeRozdzialu()
{
    if (!Gotowy || !Edytowalne || m_liczenie || !InpRB50->Active() || InpRB50->IsEmpty() || RXLook1->isDroppedDown())
        return;
    const QString dzial = rb50::TekstPola(*InpRB50, QStringLiteral("DZIAL"));
    const QString rozdzial = rb50::TekstPola(*InpRB50, QStringLiteral("ROZDZIAL"));
    if (dzial.isEmpty() || rozdzial.isEmpty() || rb50::TekstPola(*InpRB50, QStringLiteral("PAR")).isEmpty() ||
        (WymaganaCzwarta() && rb50::TekstPola(*InpRB50, QStringLiteral("PAR4")).isEmpty()))
        return;
    ZapiszRekordTabeli(InpRB50, true);
    if (WEdycji())
        return;
    m_liczenie = true;
    const bool sprawdzaj = ObslugaZdarzen;
    struct Koniec {
        TfrmInpRB50QV& f;
        bool sprawdzaj;
        ~Koniec()
        {
            f.UstawObslugeZdarzen(sprawdzaj);
            f.m_liczenie = false;
        }
    } koniec{*this, sprawdzaj};
    UstawObslugeZdarzen(false);
    rb50::SumaRozdzialu s;
    s.Zacznij(dzial, rozdzial);
    const KolumnyWiersza k(*InpRB50);
    // The section filter stays on here, so comparing division and chapter is enough, and
    // ZCzwarta() for the shown section fits every row. Reading by record leaves the cursor where
    // the clerk has it.
    for (int i = 0; i < InpRB50->RecordCount(); ++i) {
        const QStringList klucz = k.Rozdzial(i);
        if (klucz[0] == dzial && klucz[1] == rozdzial)
            k.Dodaj(i, s, ZCzwarta());
    }
    // The detail shows the chapter's control row, or none yet.
    InpRB50SUM->DisableControls();
    InpRB50SUM->SetMasterSource(nullptr, QString(), QString());
    // Declared after koniec and therefore destroyed before it: the tables are linked again while
    // event handling is still off and m_liczenie still set.
    struct Polacz {
        TfrmInpRB50QV& f;
        ~Polacz()
        {
            f.InpRB50SUM->SetMasterSource(f.InpRB50, rb50::kPolaRozdzialu, rb50::kPolaRozdzialu);
            f.InpRB50SUM->EnableControls();
        }
    } polacz{*this};
    ZapiszRozdzial(dzial, rozdzial, Symbol, Kodn, s.Kontrolna, s.Plan, s.Wykonanie, false);
}

void TfrmInpRB50QV::PrzeliczWszystko()
{
    // Not forced, so figures typed in manual mode survive a full recalculation.
    LiczSumy(false);
}

void TfrmInpRB50QV::PrzeliczPoSumach()
{
    LiczSumy(false);
}

// ---- automatic and manual sums ------------------------------------------------------------------

void TfrmInpRB50QV::RxSwitch1On()
{
    PrzelaczTrybSum(true, Gotowy, RxSwitch1, Panel6, NaglowekZmieniony);
}

void TfrmInpRB50QV::RxSwitch1Off()
{
    // Going back to automatic needs a recalculation to replace the typed figures. Switching to
    // manual needs none: the figures already in the control rows stay as the starting point.
    if (PrzelaczTrybSum(false, Gotowy, RxSwitch1, Panel6, NaglowekZmieniony))
        LiczSumy(false);
}

void TfrmInpRB50QV::RxSpeedButton2Click()
{
    // The detail is empty when the current chapter has no control row yet; then there is nothing
    // to copy. The stored computed figures are taken as they are, without recalculating.
    if (!InpRB50SUM->Active() || InpRB50SUM->IsEmpty() || !InpRB50SUM->CanModify())
        return;
    InpRB50SUM->Edit();
    InpRB50SUM->FieldByName(QStringLiteral("PAR")).SetAsString(rb50::TekstPola(*InpRB50SUM, QStringLiteral("APAR")));
    InpRB50SUM->FieldByName(QStringLiteral("KW1")).SetValue(InpRB50SUM->FieldByName(QStringLiteral("AKW1")).Value());
    InpRB50SUM->FieldByName(QStringLiteral("KW2")).SetValue(InpRB50SUM->FieldByName(QStringLiteral("AKW2")).Value());
    InpRB50SUM->Post();
    UstawZmiany(true);
}

void TfrmInpRB50QV::BtnSortDClick()
{
    UporzadkujWiersze(InpRB50, false);
}

void TfrmInpRB50QV::BtnSortPClick()
{
    UporzadkujWiersze(InpRB50, true);
}

// ---- classification entry -----------------------------------------------------------------------

void TfrmInpRB50QV::GridPDColExit()
{
    if (!Gotowy || !Edytowalne || m_wstawianie)
        return;
    const QString pole = GridPD->selectedField() ? GridPD->selectedField()->FieldName() : QString();
    // With no rows at all, leaving the division column opens a new row, so that the column check
    // has a record to work on.
    if (pole == QLatin1String("DZIAL") && InpRB50->IsEmpty() && InpRB50->State() != db::DataSetState::Insert)
        InpRB50->Append();
    SprawdzKolumne(false);
    // While the list is open the sum waits for RXLook1CloseUp, and while the row is in edit it
    // waits for the row to be posted.
    if (!RXLook1->isDroppedDown() && !WEdycji())
        LiczSumeRozdzialu();
}

void TfrmInpRB50QV::SprawdzKolumne(bool wymus)
{
    // The cell's value before the check, for Escape in the list.
    db::Field* pole = GridPD->selectedField();
    // Value and column are saved before the check, which may open the list; RXLook1KeyDown uses
    // both to undo the choice.
    m_wartoscPrzedLista = pole ? pole->AsString() : QString();
    m_kolumnaListy = GridPD->selectedIndex();
    // Every section other than D is checked as W.
    SprawdzKlasyfikacjeKolumny(GridPD, RXLook1, wymus, Symbol == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("W"));
}

void TfrmInpRB50QV::RXLook1KeyDown(int& klawisz)
{
    if (klawisz != Qt::Key_Escape)
        return;
    const QString pole = RXLook1->dataField();
    // The old value is put back only while the row is still in edit, so Escape does not reopen a
    // posted row.
    if (!pole.isEmpty() && InpRB50->FindField(pole) && WEdycji()) {
        if (m_wartoscPrzedLista.isEmpty())
            InpRB50->FieldByName(pole).Clear();
        else
            InpRB50->FieldByName(pole).SetAsString(m_wartoscPrzedLista);
    }
    // When the cell was empty before, the list is also cut from its source and the key is
    // consumed. Otherwise the key code is left unchanged for the caller.
    if (m_wartoscPrzedLista.isEmpty()) {
        RXLook1->setListSource(nullptr);
        klawisz = 0;
    }
    RXLook1->hide();
    GridPD->setFocus();
    PrzejdzDoKolumny(m_kolumnaListy);
}

void TfrmInpRB50QV::GridPDKeyDown(int& klawisz, Qt::KeyboardModifiers mod)
{
    if (!Gotowy || !Edytowalne)
        return;
    if (klawisz == Qt::Key_F5) {
        // F5 runs the same check as leaving the column, but forced. Setting the key to zero marks
        // it as handled.
        SprawdzKolumne(true);
        klawisz = 0;
    } else if (klawisz == Qt::Key_Delete && (mod & Qt::ShiftModifier) && GridPD->selectedField()) {
        if (!WEdycji())
            InpRB50->Edit();
        db::Field* f = GridPD->selectedField();
        // Columns after index 3 are reset to 0, the earlier ones are emptied.
        if (GridPD->selectedIndex() > 3)
            f->SetAsFloat(0);
        else
            f->Clear();
        klawisz = 0;
    }
}

void TfrmInpRB50QV::RXLook1CloseUp()
{
    RXLook1->hide();
    GridPD->setFocus();
    if (!Edytowalne)
        return;
    try {
        LiczSumeRozdzialu();
    } catch (...) {
        // A refused row stays for the clerk to finish: the grid goes back to its paragraph.
        GridPD->setSelectedIndex(WymaganaCzwarta() ? 4 : 3);
    }
}

// Looks only at a row still being edited, and not while the list is visible, since focus then
// moves to the list as part of the entry. Division 750 with a chapter not listed under it gives 2
// and brings up the question.
void TfrmInpRB50QV::GridPDExit()
{
    if (!Gotowy || !WEdycji() || RXLook1->isVisible())
        return;
    const int wynik = SprawdzKlasyfikacje(rb50::TekstPola(*InpRB50, QStringLiteral("DZIAL")), rb50::TekstPola(*InpRB50, QStringLiteral("ROZDZIAL")),
                                          rb50::TekstPola(*InpRB50, QStringLiteral("PAR")), rb50::TekstPola(*InpRB50, QStringLiteral("PAR4")));
    if (wynik == 0)
        return;
    if (PokazKomunikat(QStringLiteral("Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji budżetowej.\rCzy chcesz "
                                      "usunąć tą pozycję?"),
                       0x2 | 0x40) != mrOK) {
        GridPD->setFocus();
        GridPD->setSelectedIndex(2);
        return;
    }
    // A row being inserted was never stored, so cancelling removes it. For an existing row the
    // pending changes are dropped first and then the stored row itself is deleted, including the
    // codes it had before the edit.
    if (InpRB50->State() == db::DataSetState::Insert)
        InpRB50->Cancel();
    else {
        InpRB50->Cancel();
        InpRB50->Delete();
    }
}

void TfrmInpRB50QV::BtnUwagiWierszaClick()
{
    if (!InpRB50->Active() || InpRB50->IsEmpty())
        return;
    TFrmUwagiQV okno(this);
    okno.setWindowTitle(QStringLiteral("Uwaga do dz. %1, rozdz. %2, par. %3%4")
                            .arg(rb50::TekstPola(*InpRB50, QStringLiteral("DZIAL")), rb50::TekstPola(*InpRB50, QStringLiteral("ROZDZIAL")),
                                 rb50::TekstPola(*InpRB50, QStringLiteral("PAR")), rb50::TekstPola(*InpRB50, QStringLiteral("PAR4"))));
    // The remark window works on the current row through the table's own data source; its edit
    // right follows that of the report and is set before the window opens.
    okno.Edycja = MozeModyfikowac;
    okno.UstawZrodlo(DSInpRB50);
    okno.move(mapToGlobal(QPoint(0, 0)));
    okno.exec();
}
