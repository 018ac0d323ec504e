/*
 * Checks budget classification codes at three moments: in a grid cell, before a row is posted, and
 * over a whole report. Codes are compared with the look-ups of the current report module,
 * dtmSprawAkt, without moving the look-ups' cursors. The return values differ in sense:
 * SprawdzSprawozdanie returns true when the report may go on, the row checks it calls return true
 * when they found an error, and SprawdzKlasyfikacjeKolumny returns true when it opened the combo.
 * The cell and row checks refuse by RaiseAbort. The report checks move the cursor, so
 * SprawdzSprawozdanie puts it back.
 */
#include "framework/entry/uKontrolaKlasyfikacji.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVBiezacy.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/dmSprawQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QLineEdit>
#include <QWidget>

namespace {

const QString kBrakPodzialki = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");

void PokazBladKlasyfikacji(const QString& tekst)
{
    PokazKomunikat(tekst, 0x2);
}

bool WierszWEdycji(const db::DataSet& ds)
{
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

// The trimmed text of a field of the current record; empty when the data set has no such field.
QString TekstPolaWiersza(const db::DataSet& ds, const QString& pole)
{
    const db::Field* f = ds.FindField(pole);
    return f ? f->AsString().trimmed() : QString();
}

// A PAR of blanks is given: it marks a total row (Rb-33's receivables and liabilities); only a PAR
// with no text at all is missing.
bool BrakParagrafu(const db::DataSet& ds)
{
    const db::Field* f = ds.FindField(QStringLiteral("PAR"));
    return !f || f->AsString().isEmpty();
}

bool WymagaCzwartejCyfry(const QString& kod)
{
    // "M" rows need the fourth digit in any year, "G" rows only when CzyRokOd2004() holds, and
    // other codes never.
    return kod == QLatin1String("M") || (kod == QLatin1String("G") && CzyRokOd2004());
}

// Whether a look-up holds the code in its column of that name, read without moving its cursor (the
// combo may stand on it).
bool SlownikKlasyfikacjiMaKod(const db::DataSet* slownik, const QString& kolumna, const QString& kod)
{
    // A missing or closed look-up holds no code, so a check that depends on it fails rather than
    // passes.
    if (!slownik || !slownik->Active())
        return false;
    const int pole = slownik->fieldIndex(kolumna);
    if (pole < 0)
        return false;
    for (int w = 0; w < slownik->RecordCount(); ++w)
        if (slownik->valueAt(w, pole).toString().trimmed() == kod)
            return true;
    return false;
}

// The module's data source over a look-up, for the combo's list.
db::DataSource* ZrodloSlownika(TdtmSprawQV& modul, db::DataSet* slownik)
{
    // Only direct children of the module are searched; nullptr leaves the combo without a list.
    for (db::DataSource* z : modul.findChildren<db::DataSource*>(QString(), Qt::FindDirectChildrenOnly))
        if (z->dataSet() == slownik)
            return z;
    return nullptr;
}

// The report module's post-error mode is silent for the length of a column check, whatever ends it.
class CichyTrybPowtorzen {
public:
    explicit CichyTrybPowtorzen(TdtmSprawQV& modul) : m_modul(modul), m_poprzedni(modul.TrybPowtorzen)
    {
        // The old mode was saved in the initialiser list, before this assignment, so a nested
        // guard gives back the outer guard's value.
        m_modul.TrybPowtorzen = 0;
    }
    ~CichyTrybPowtorzen() { m_modul.TrybPowtorzen = m_poprzedni; }
    CichyTrybPowtorzen(const CichyTrybPowtorzen&) = delete;
    CichyTrybPowtorzen& operator=(const CichyTrybPowtorzen&) = delete;

private:
    TdtmSprawQV& m_modul;
    short m_poprzedni;
};

// Display updates stopped while a check walks the rows.
class WstrzymaneKontrolkiTabeli {
public:
    // Each guard pairs one DisableControls with one EnableControls, also on an early return;
    // CzyParagrafPowtorzony makes its own inside the one held by SprawdzSprawozdanie.
    explicit WstrzymaneKontrolkiTabeli(db::DataSet& ds) : m_ds(ds) { m_ds.DisableControls(); }
    ~WstrzymaneKontrolkiTabeli() { m_ds.EnableControls(); }
    WstrzymaneKontrolkiTabeli(const WstrzymaneKontrolkiTabeli&) = delete;
    WstrzymaneKontrolkiTabeli& operator=(const WstrzymaneKontrolkiTabeli&) = delete;

private:
    db::DataSet& m_ds;
};

// The wait cursor and the calculations window of the whole-report check.
class CzekanieNaSprawdzenie {
public:
    CzekanieNaSprawdzenie()
    {
        m_kursor.UstawKlepsydre();
        m_okno = PokazCzekajObliczenia(QStringLiteral("Proszę czekać - sprawdzanie sprawozdania"));
    }
    ~CzekanieNaSprawdzenie()
    {
        // The window is hidden only if this object's own call reported it as shown.
        if (m_okno)
            UkryjCzekajObliczenia();
    }
    CzekanieNaSprawdzenie(const CzekanieNaSprawdzenie&) = delete;
    CzekanieNaSprawdzenie& operator=(const CzekanieNaSprawdzenie&) = delete;

private:
    TZapiszKursor m_kursor;
    bool m_okno = false;
};

// A look-up and the full length of its codes; shorter codes are padded with zeros to that length.
struct KolumnaKlasyfikacji {
    db::DataSet* slownik = nullptr;
    int szerokosc = 0;
};

} // namespace

// Works on the selected cell: commits the editor, picks the look-up by field name, pads the code,
// replaces a wrong one and, if needed, lays the combo over the column. Wymus opens the combo even
// over a correct code. Strona "W" selects the ParW look-ups, anything else the ParD ones. False
// means that no combo was opened, not that the code was right.
bool SprawdzKlasyfikacjeKolumny(ui::DataGrid* grid, ui::LookupList* combo, bool Wymus, const QString& Strona)
{
    db::DataSet* ds = grid ? grid->dataSet() : nullptr;
    TdtmSprawQV* modul = dtmSprawAkt;
    if (!ds || !modul)
        return false;
    CichyTrybPowtorzen tryb(*modul);

    // A typed code reaches its field first; a refusal keeps the cursor in the cell.
    if (grid->isEditing() && !grid->commitEdit())
        RaiseAbort(QString());

    const int kolumna = grid->selectedIndex();
    // The combo's field names are emptied first, so an early return below does not leave it tied
    // to the column it served before.
    if (combo && (kolumna == 0 || kolumna == 1)) {
        combo->setDataField(QString());
        combo->setDisplayFields(QString());
        combo->setKeyField(QString());
    }

    db::Field* pole = grid->selectedField();
    if (!pole)
        return false;
    const QString nazwa = pole->FieldName().toUpper();
    const bool wydatki = Strona.trimmed().toUpper() == QLatin1String("W");
    KolumnaKlasyfikacji k;
    if (nazwa == QLatin1String("PAR")) {
        k = {wydatki ? modul->rxqrS_ParW : modul->rxqrS_ParD, 3};
    } else if (nazwa == QLatin1String("DZIAL")) {
        modul->OtworzDzialy();
        k = {modul->rxqrS_Dzial, 3};
    } else if (nazwa == QLatin1String("ROZDZIAL")) {
        // The chapters are opened for the row's own DZIAL, so that field has to be filled in
        // before the chapter is checked.
        modul->OtworzRozdzialyDzialu(TekstPolaWiersza(*ds, QStringLiteral("DZIAL")));
        k = {modul->rxqrS_Rozdz, 5};
    } else if (nazwa == QLatin1String("PAR4")) {
        k = {wydatki ? modul->rxqrS_ParW4 : modul->rxqrS_ParD4, 1};
    } else {
        return false;
    }

    QString kod = pole->AsString().trimmed();
    // Padding writes to the field, so it is done only in a row already being edited. In DZIAL "10"
    // becomes "010", in ROZDZIAL "1095" becomes "01095"; an empty code stays empty.
    if (WierszWEdycji(*ds) && !kod.isEmpty() && kod.size() < k.szerokosc) {
        kod = kod.rightJustified(k.szerokosc, u'0');
        pole->SetAsString(kod);
    }

    const bool wSlowniku = SlownikKlasyfikacjiMaKod(k.slownik, pole->FieldName(), kod);
    const bool miesciSie = kod.size() <= k.szerokosc;
    // A correct code ends the check here unless the combo is forced. For PAR4 the length is not
    // tested, only its presence in the look-up.
    if (!kod.isEmpty() && !Wymus && (miesciSie || nazwa == QLatin1String("PAR4")) && wSlowniku)
        return false;
    // An empty code is replaced without a message, a wrong one after it. The replacement is the
    // look-up's first code, or empty text if the look-up has no rows; with a closed look-up the
    // field stays as it is. A forced check of a correct code skips this block and only opens the
    // combo.
    if (!(miesciSie && wSlowniku && !kod.isEmpty())) {
        if (!kod.isEmpty())
            PokazBladKlasyfikacji(kBrakPodzialki);
        if (k.slownik && k.slownik->Active()) {
            k.slownik->First();
            if (!WierszWEdycji(*ds))
                ds->Edit();
            pole->SetAsString(k.slownik->IsEmpty() ? QString() : k.slownik->FieldByName(pole->FieldName()).AsString().trimmed());
        }
    }

    // Without a combo the field may still have been padded or replaced above.
    if (!combo)
        return false;
    combo->setDataField(pole->FieldName());
    combo->setDisplayFields(pole->FieldName() + QStringLiteral(";NAZWA"));
    combo->setKeyField(pole->FieldName());
    combo->setListSource(ZrodloSlownika(*modul, k.slownik));
    combo->setDataSource(grid->dataSource());
    // Uses the column number read before the combo was rebound, so the list opens over the cell
    // that was checked.
    combo->placeOverHeader(grid, kolumna);
    combo->setVisible(true);
    combo->dropDown();
    combo->setFocus();
    return true;
}

// Returning normally lets the post go on; RaiseAbort stops it. The trimmed PAR is tested here, so
// a PAR of blanks counts as missing, unlike in BrakParagrafu.
void SprawdzPozycjePrzedZapisem(db::DataSet* ds, bool Wydatki, ui::DataGrid* grid)
{
    if (!ds)
        return;
    const QString par = TekstPolaWiersza(*ds, QStringLiteral("PAR"));
    const QString par4 = TekstPolaWiersza(*ds, QStringLiteral("PAR4"));
    // The fourth digit is required for expenditure in any year and for the other side only when
    // CzyRokOd2004() holds.
    const bool zCzwartaCyfra = Wydatki || CzyRokOd2004();
    if (par.isEmpty() || (zCzwartaCyfra && par4.isEmpty())) {
        // A new row without a paragraph is dropped altogether; a row that lacks only its fourth
        // digit stays in edit so it can be completed.
        if (ds->State() == db::DataSetState::Insert && par.isEmpty())
            ds->Cancel();
        RaiseAbort(QString());
    }

    TdtmSprawQV* modul = dtmSprawAkt;
    const db::DataSet* paragrafy = modul ? (Wydatki ? modul->rxqrS_ParW : modul->rxqrS_ParD) : nullptr;
    const db::DataSet* czwarte = modul ? (Wydatki ? modul->rxqrS_ParW4 : modul->rxqrS_ParD4) : nullptr;
    // Without a report module both look-ups are null and the row counts as incorrect.
    const bool poprawny = par.size() <= 3 && SlownikKlasyfikacjiMaKod(paragrafy, QStringLiteral("PAR"), par) &&
                          (!zCzwartaCyfra || SlownikKlasyfikacjiMaKod(czwarte, QStringLiteral("PAR4"), par4));
    // The refusal needs a grid whose selected column is past the first. From column 2 onwards the
    // selection returns to column 0, while in column 1 it stays there.
    if (!poprawny && WierszWEdycji(*ds) && grid && grid->selectedIndex() > 0) {
        PokazBladKlasyfikacji(QStringLiteral("Niepełne dane\r\n- błędna podziałka klasyfikacyjna -\r\npopraw"));
        if (grid->selectedIndex() > 1)
            grid->setSelectedIndex(0);
        RaiseAbort(QString());
    }
    ZerujPustePola(ds);
}

// Answers true also when there is nothing to check: no open report, no data table, no amounts, or
// a type not starting with "RB".
bool SprawdzSprawozdanie(QWidget* okno)
{
    Q_UNUSED(okno);
    CzekanieNaSprawdzenie czekanie;
    if (!dtmSprawAkt || !dtmSprawAkt->MemSprawozd->Active() || dtmSprawAkt->MemSprawozd->IsEmpty())
        return true;
    const QString typ = inpqv::TypNaglowka().toUpper();
    db::DataSet* ds = ZnajdzTabeleDanych(typ);
    if (!ds)
        return true;
    // Asked before the empty-report test, which would post the pending edit itself.
    if (WierszWEdycji(*ds)) {
        PokazBladKlasyfikacji(QStringLiteral("Zakończ edycję sprawozdania."));
        return false;
    }
    if (CzyBrakKwot(typ))
        return true;
    if (!typ.startsWith(QLatin1String("RB")))
        return true;

    // Declared before `powrot`, so destroyed after it: the cursor is back in place before the
    // display updates resume.
    WstrzymaneKontrolkiTabeli wstrzymane(*ds);
    const db::Bookmark pozycja = ds->GetBookmark();
    struct Powrot {
        db::DataSet& ds;
        const db::Bookmark& pozycja;
        ~Powrot()
        {
            // Runs on every way out, including an exception; a bookmark whose row no longer exists
            // is ignored.
            if (ds.BookmarkValid(pozycja))
                ds.GotoBookmark(pozycja);
        }
    } powrot{*ds, pozycja};
    // The order matters, because the first check that finds an error shows its message and the
    // rest are skipped: missing codes, then wrong ones, then repeats.
    return !(SprawdzKompletnoscParagrafow(typ, ds) || SprawdzParagrafy(typ, ds) || SprawdzPowtorzoneParagrafy(typ, ds));
}

// Rows with no KOD are passed over. A row with KOD "M", PAR "401" and an empty PAR4 stops the walk
// with a message, and the cursor stays on it.
bool SprawdzKompletnoscParagrafow(const QString& TYPSPR, db::DataSet* ds)
{
    Q_UNUSED(TYPSPR);
    if (!ds)
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString kod = TekstPolaWiersza(*ds, QStringLiteral("KOD"));
        if (kod.isEmpty())
            continue;
        if (BrakParagrafu(*ds) ||
            (WymagaCzwartejCyfry(kod) && TekstPolaWiersza(*ds, QStringLiteral("PAR4")).isEmpty())) {
            PokazBladKlasyfikacji(QStringLiteral("Uzupełnij paragraf dla kodu %1.").arg(kod));
            return true;
        }
    }
    return false;
}

bool SprawdzParagrafy(const QString& TYPSPR, db::DataSet* ds)
{
    if (!ds)
        return false;
    // SprawdzParagrafWiersza reads the current row without moving the cursor, which this loop
    // depends on.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (SprawdzParagrafWiersza(TYPSPR, ds))
            return true;
    return false;
}

// Judges the current row only. "G" is looked up in rxqrS_ParD by PAR alone, "M" in rxqrS_ParW and
// then by its fourth digit in rxqrS_ParW4; a row with another KOD only needs a PAR that is not
// entirely empty.
bool SprawdzParagrafWiersza(const QString& TYPSPR, db::DataSet* ds)
{
    Q_UNUSED(TYPSPR);
    if (!ds)
        return false;
    const QString par = TekstPolaWiersza(*ds, QStringLiteral("PAR"));
    if (BrakParagrafu(*ds)) {
        PokazBladKlasyfikacji(QStringLiteral("Pusty paragraf!"));
        return true;
    }
    const QString kod = TekstPolaWiersza(*ds, QStringLiteral("KOD"));
    TdtmSprawQV* modul = dtmSprawAkt;
    if (kod == QLatin1String("G")) {
        // A four-character PAR such as "4010" is refused by length before any look-up, since the
        // fourth digit belongs in PAR4.
        if (par.size() > 3 || !SlownikKlasyfikacjiMaKod(modul ? modul->rxqrS_ParD : nullptr, QStringLiteral("PAR"), par)) {
            PokazBladKlasyfikacji(kBrakPodzialki);
            return true;
        }
    } else if (kod == QLatin1String("M")) {
        if (par.size() > 3 || !SlownikKlasyfikacjiMaKod(modul ? modul->rxqrS_ParW : nullptr, QStringLiteral("PAR"), par)) {
            PokazBladKlasyfikacji(kBrakPodzialki);
            return true;
        }
        const QString par4 = TekstPolaWiersza(*ds, QStringLiteral("PAR4"));
        if (par4.isEmpty()) {
            PokazBladKlasyfikacji(QStringLiteral("Pusta 4 cyfra paragrafu!"));
            return true;
        }
        if (par4.size() > 1 || !SlownikKlasyfikacjiMaKod(modul ? modul->rxqrS_ParW4 : nullptr, QStringLiteral("PAR4"), par4)) {
            PokazBladKlasyfikacji(kBrakPodzialki);
            return true;
        }
    }
    return false;
}

// RB34 is exempt from this rule. For each row the whole table is walked again, so the time grows
// with the square of the number of rows.
bool SprawdzPowtorzoneParagrafy(const QString& TYPSPR, db::DataSet* ds)
{
    if (!ds || TYPSPR.trimmed().toUpper() == QLatin1String("RB34"))
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // The texts are copied out of the row first, because the call below moves the cursor.
        const QString kod = TekstPolaWiersza(*ds, QStringLiteral("KOD"));
        const QString par = TekstPolaWiersza(*ds, QStringLiteral("PAR"));
        const QString par4 = TekstPolaWiersza(*ds, QStringLiteral("PAR4"));
        // Without a repeat the position comes back, so the walk goes on from this row.
        if (CzyParagrafPowtorzony(ds, kod, par, par4)) {
            PokazBladKlasyfikacji(QStringLiteral("Paragraf %1%2 dla kodu %3 jest wprowadzony dwukrotnie.").arg(par, par4, kod));
            return true;
        }
    }
    return false;
}

// Counts the rows with the same KOD, PAR and, where the table has it, PAR4. The row the values
// came from is counted too, so one match is normal and the second proves a repeat. After a repeat
// the cursor stays on that second row; otherwise it returns to where it was.
bool CzyParagrafPowtorzony(db::DataSet* ds, const QString& KOD, const QString& PAR, const QString& PAR4)
{
    if (!ds || KOD.trimmed().isEmpty() || PAR.trimmed().isEmpty())
        return false;
    const bool jestPar4 = ds->FindField(QStringLiteral("PAR4")) != nullptr;
    // A row still lacking a required fourth digit is incomplete, not repeated;
    // SprawdzKompletnoscParagrafow reports it.
    if (jestPar4 && WymagaCzwartejCyfry(KOD.trimmed()) && PAR4.trimmed().isEmpty())
        return false;
    // The row being edited is posted before the walk, so its new values are among those compared.
    if (WierszWEdycji(*ds))
        ds->Post();

    WstrzymaneKontrolkiTabeli wstrzymane(*ds);
    const db::Bookmark pozycja = ds->GetBookmark();
    int ile = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (TekstPolaWiersza(*ds, QStringLiteral("KOD")) == KOD.trimmed() && TekstPolaWiersza(*ds, QStringLiteral("PAR")) == PAR.trimmed() &&
            (!jestPar4 || TekstPolaWiersza(*ds, QStringLiteral("PAR4")) == PAR4.trimmed()) && ++ile == 2)
            return true;
    }
    if (ds->BookmarkValid(pozycja))
        ds->GotoBookmark(pozycja);
    return false;
}

// Writes the typed paragraph into the row Locate finds for KOD and leaves the cursor on it. Text
// that is no number, empty text included, changes nothing.
void UstawParDlaKodu(db::MemTable* tabela, QLineEdit* edycja, const QString& KOD)
{
    if (!tabela || !edycja || !tabela->CanModify())
        return;
    const QString tekst = edycja->text().trimmed();
    bool liczba = false;
    // The conversion only tests the text; the text itself is stored, so "075" keeps its leading
    // zero.
    tekst.toLongLong(&liczba);
    if (!liczba || !tabela->Locate(QStringLiteral("KOD"), KOD))
        return;
    tabela->Edit();
    tabela->FieldByName(QStringLiteral("PAR")).SetAsString(tekst);
    tabela->Post();
}

// Relies on a naming rule: "Tbl" in the data set's name becomes "Grid" in the grid's, so "TblPoz"
// leads to "GridPoz". A name without "Tbl" is searched for as it stands, and nullptr means that no
// grid has it.
ui::DataGrid* ZnajdzGridTabeli(QWidget* okno, db::DataSet* ds)
{
    if (!okno || !ds)
        return nullptr;
    QString nazwa = ds->Name();
    const int tbl = nazwa.indexOf(QLatin1String("Tbl"));
    if (tbl >= 0)
        nazwa.replace(tbl, 3, QStringLiteral("Grid"));
    return okno->findChild<ui::DataGrid*>(nazwa);
}

void UaktywnijGrid(ui::DataGrid* grid)
{
    if (!grid)
        return;
    grid->setFocus();
    // The reselection is queued, so it follows the focus change instead of running within it.
    grid->queueReselectRow();
}
