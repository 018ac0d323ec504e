// The shared Rb-3x body's sums (a paragraph section's control number and totals, in whole grosze)
// and its workbook: the sheet's sections read from the module's memory table and the export of
// every unit's report of the same classification.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/export/uXlsx.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QLineEdit>

namespace {

// Sets the amounts (and the control number) of the current row, the table made writable meanwhile.
void Zapisz(db::MemTable* t, const rb3x::Sumy& s, const QString* par = nullptr)
{
    // The flag is remembered the wrong way round on purpose: CanModify gives "writable",
    // SetReadOnly takes "read-only". It has to be lifted before Edit, and after the post the table
    // goes back to the state it was found in.
    const bool tylkoDoOdczytu = !t->CanModify();
    t->SetReadOnly(false);
    t->Edit();
    rb3x::UstawKwoty(*t, s);
    // Without par the paragraph stays as it is; the control row passes its number here, because
    // that row keeps the number in PAR.
    if (par)
        t->FieldByName(QStringLiteral("PAR")).SetAsString(*par);
    t->Post();
    t->SetReadOnly(tylkoDoOdczytu);
}

} // namespace

// The gate of the recalculations here: the four flags must allow it, and rows still in edit are
// posted first, so that the sums read finished rows. A post that throws turns into a plain false,
// and the caller then leaves the old sums standing.
bool TfrmInpRb3xCialo::MoznaPrzeliczac(std::initializer_list<db::MemTable*> tabele)
{
    if (!MozeModyfikowac || !MozePrzeliczac || !AutoSum || !ObslugaZdarzen)
        return false;
    try {
        for (db::MemTable* t : tabele)
            if (t->State() != db::DataSetState::Browse)
                t->Post();
    } catch (...) {
        return false;
    }
    // A post can also be abandoned without an exception, leaving its row in edit, so the state is
    // checked again after the loop above.
    for (db::MemTable* t : tabele)
        if (t->State() != db::DataSetState::Browse)
            return false;
    return true;
}

// One running sum goes through the whole section. With free rows of 100.00, a przed row bringing
// 20.00 and a po row bringing 5.00, the control row gets 120.00 and the total row 125.00. Moving a
// row between przed and po therefore changes the control row but not the total.
void TfrmInpRb3xCialo::PrzeliczSekcje(db::MemTable* wolne, db::MemTable* stale, QLineEdit* edycja, const rb3x::RegulySekcji& reguly)
{
    if (!MoznaPrzeliczac({wolne, stale}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    rb3x::PozycjeTabel pozycje{wolne, stale};
    // Taken from the free rows alone; the fixed rows added below change the amounts, not this
    // number.
    const qint64 n = LiczbaKontrolna(wolne);
    rb3x::Sumy s = rb3x::SumujWiersze(*wolne);
    for (const rb3x::Dodatek& d : reguly.przed)
        rb3x::DodajWiersz(*stale, d, s);
    const QString kontrolna = QString::number(n);
    // A table without the control row is no error: the edit still shows the number and the total
    // is still worked out.
    if (rb3x::ZnajdzWiersz(*stale, reguly.kodKontrolny, QString()))
        Zapisz(stale, s, &kontrolna);
    edycja->setText(kontrolna);
    // An empty kodSumy means a section without a total row, so its po rows are not read either.
    if (reguly.kodSumy.isEmpty())
        return;
    for (const rb3x::Dodatek& d : reguly.po)
        rb3x::DodajWiersz(*stale, d, s);
    if (rb3x::ZnajdzWiersz(*stale, reguly.kodSumy, reguly.parSumy))
        Zapisz(stale, s);
}

void TfrmInpRb3xCialo::PrzeliczStanNetto(db::MemTable* t, const char* odjemna)
{
    if (!MoznaPrzeliczac({t}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    rb3x::PozycjeTabel pozycje{t};
    // The net amounts are worked out before WpiszKwoty looks for its row; if W/070 is not there,
    // nothing is written.
    WpiszKwoty(t, QStringLiteral("W"), QStringLiteral("070"), rb3x::StanNetto(*t, odjemna));
}

// False means that the row was not found and nothing was written. On success the table stands on
// that row.
bool TfrmInpRb3xCialo::WpiszKwoty(db::MemTable* t, const QString& kod, const QString& par, const rb3x::Sumy& s)
{
    if (!rb3x::ZnajdzWiersz(*t, kod, par))
        return false;
    Zapisz(t, s);
    return true;
}

// For a caller already standing on the right row: no lookup is made, the current row is
// overwritten.
void TfrmInpRb3xCialo::WpiszKwotyBiezacego(db::MemTable* t, const rb3x::Sumy& s)
{
    Zapisz(t, s);
}

// Raises three of the flags for one recalculation, whatever the report's own mode. MozePrzeliczac
// and ObslugaZdarzen are not touched, so MoznaPrzeliczac can still refuse.
void TfrmInpRb3xCialo::PrzeliczJakEdytowalne(const std::function<void()>& przelicz)
{
    struct Przywroc {
        TfrmInpRb3xCialo& f;
        bool e, a, m;
        // A destructor, so the flags come back even when przelicz throws.
        ~Przywroc()
        {
            f.Edytowalne = e;
            f.AutoSum = a;
            f.MozeModyfikowac = m;
        }
    } przywroc{*this, Edytowalne, AutoSum, MozeModyfikowac};
    Edytowalne = true;
    AutoSum = true;
    MozeModyfikowac = true;
    przelicz();
}

// ---- the workbook sheet --------------------------------------------------------------------------

void TfrmInpRb3xCialo::WierszArkusza(TEksportXlsx& zeszyt, const QString& trzecia)
{
    // The values alternate with skipped cells, so the order of these calls is the column layout of
    // the sheet. The pointer is not checked: ZapiszSekcje has done that before the sections run.
    db::MemTable* pamiec = TabelaSprawozdania();
    const int styl = zeszyt.StylKsiegowy();
    zeszyt.NowyWiersz();
    zeszyt.DodajTekst(pamiec->FieldByName(QStringLiteral("KOD")).AsString());
    zeszyt.PominKomorke();
    zeszyt.DodajTekst(pamiec->FieldByName(QStringLiteral("PAR")).AsString().trimmed());
    zeszyt.PominKomorke();
    zeszyt.DodajTekst(trzecia);
    zeszyt.PominKomorke();
    zeszyt.DodajLiczbeStyl(styl, pamiec->FieldByName(QStringLiteral("R1")).AsFloat());
    zeszyt.PominKomorke();
    zeszyt.DodajLiczbeStyl(styl, pamiec->FieldByName(QStringLiteral("R4")).AsFloat());
    zeszyt.ZakonczWiersz();
}

void TfrmInpRb3xCialo::TytulSekcji(TEksportXlsx& zeszyt, const QString& tytul, ui::DataGrid* siatka)
{
    zeszyt.NowyWiersz();
    zeszyt.DodajTekst(tytul);
    zeszyt.ZakonczWiersz();
    zeszyt.ZapiszNaglowkiGrida(siatka);
}

void TfrmInpRb3xCialo::WierszeWolne(TEksportXlsx& zeszyt, const QString& kod)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
        if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == kod)
            WierszArkusza(zeszyt, pamiec->FieldByName(QStringLiteral("PAR4")).AsString());
}

// The sheet follows the order of the given pairs, not that of the table, and a pair without a row
// is left out instead of giving an empty line.
void TfrmInpRb3xCialo::WierszeStale(TEksportXlsx& zeszyt, std::initializer_list<std::pair<const char*, const char*>> wiersze)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    for (const auto& [kod, par] : wiersze)
        if (rb3x::ZnajdzWiersz(*pamiec, QString::fromLatin1(kod), QString::fromLatin1(par)))
            WierszArkusza(zeszyt, QString());
}

void TfrmInpRb3xCialo::WierszeZTekstem(TEksportXlsx& zeszyt, const QString& kod)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
        if (pamiec->FieldByName(QStringLiteral("KOD")).AsString() == kod) {
            // Declared inside the loop, so that a row the callback gives no text for does not take
            // over the previous row's.
            QString tekst;
            if (m_wyszczegolnienie)
                m_wyszczegolnienie(kod, pamiec->FieldByName(QStringLiteral("PAR")).AsString(), tekst);
            WierszArkusza(zeszyt, tekst);
        }
}

void TfrmInpRb3xCialo::ZapiszSekcje(const std::function<void()>& sekcje)
{
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!pamiec)
        return;
    // Lives until the sections are written, as they walk the table and move its current row.
    rb3x::PozycjeTabel pozycja{pamiec};
    sekcje();
}

QString TfrmInpRb3xCialo::EksportujWszystkie()
{
    // The units of the period with a report of the same classification, in ID_QV order.
    QList<QPair<int, int>> jednostki;
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty()) {
        db::SqlQuery q(Modul->BazaSprawozdan());
        sprawqv::Otworz(q,
                        QStringLiteral("SELECT P.ID_QV, P.PODTYP FROM QVSPRAWPLAN P JOIN QVOBS O ON O.ID_QV = P.ID_QV AND O.ROK = P.ROK "
                                       "AND O.OKRES = P.KWARTAL WHERE P.TYPSPR = :TYPSPR AND P.ROK = :ROK AND P.KWARTAL = :OKRES "
                                       "AND P.DZIAL = :DZIAL AND P.ROZDZIAL = :ROZDZIAL ORDER BY P.ID_QV, P.PODTYP"),
                        {{"TYPSPR", TypSpr},
                         {"ROK", sprawqv::PoleMemMain("ROK")},
                         {"OKRES", sprawqv::PoleMemMain("OKRES")},
                         {"DZIAL", Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString()},
                         {"ROZDZIAL", Modul->rxqrQVSprawPlan->FieldByName(QStringLiteral("ROZDZIAL")).AsString()}});
        // A unit with two PODTYP values gives two pairs, and so two sheets. The list is complete
        // before the export starts opening other reports in the module.
        for (q.First(); !q.Eof(); q.Next())
            jednostki.append({q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), q.FieldByName(QStringLiteral("PODTYP")).AsInteger()});
    }
    // The tabs are not filled for each unit (false), since the sections here read the memory table
    // directly.
    return EksportujZeszyt([this, jednostki](TEksportXlsx& zeszyt) { DodajArkuszeJednostek(zeszyt, jednostki, false); });
}
