// The Rb-27S/Rb-28S data module: its memory tables and sources, the acquisition pair, the chapter
// accumulators and the posting of a doubled classification.

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/PozycjeWieluWersji.h"
#include "framework/store/TabelePamieci.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Kwota.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <cmath>

// Null until UtworzModulDW succeeds. It owns nothing and only mirrors the instance held by
// ModulDW.
TdtmSprawQV_DW* dtmSprawQV_DW = nullptr;

namespace {

// A function-local static is built at first use, so it does not depend on the order in which
// global objects are initialised.
TModulRodziny<TdtmSprawQV_DW>& ModulDW()
{
    static TModulRodziny<TdtmSprawQV_DW> modul;
    return modul;
}

db::MemTable* Tabela(QObject* wlasciciel, const char* nazwa)
{
    auto* t = new db::MemTable(wlasciciel);
    t->SetName(QString::fromLatin1(nazwa));
    return t;
}

db::DataSource* Zrodlo(QObject* wlasciciel, db::DataSet* ds, const char* nazwa)
{
    auto* z = new db::DataSource(ds, wlasciciel);
    z->setObjectName(QString::fromLatin1(nazwa));
    return z;
}

db::SqlQuery* Zapytanie(QObject* wlasciciel, db::Connection* baza, const char* nazwa)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    return q;
}

// A chapter memory table: the lead of the control row, PAR and the R columns of the total row,
// then APAR and the A columns.
void UtworzRozdzialy(db::MemTable& t, const QString& pozycje, const QString& sumy, const QStringList& kwoty)
{
    // The key and control columns take their type and size from the sums table, the R columns
    // theirs from the positions table. For R1, the column R1 is defined as in pozycje and AR1 as
    // in sumy.
    for (const char* k : {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS"}) {
        const db::FieldDef d = PoleKolumny(sumy, QString::fromLatin1(k));
        t.AddField(d.name, d.type, d.size);
    }
    const db::FieldDef par = PoleKolumny(pozycje, QStringLiteral("PAR"));
    t.AddField(par.name, par.type, par.size);
    for (const QString& k : kwoty) {
        const db::FieldDef d = PoleKolumny(pozycje, k);
        t.AddField(d.name, d.type, d.size);
    }
    const db::FieldDef apar = PoleKolumny(sumy, QStringLiteral("APAR"));
    t.AddField(apar.name, apar.type, apar.size);
    for (const QString& k : kwoty) {
        const db::FieldDef d = PoleKolumny(sumy, QStringLiteral("A") + k);
        t.AddField(d.name, d.type, d.size);
    }
    t.AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL"));
}

// JESTU is added on top of the columns of the database table. Both indexes are unique over the
// same fields in a different order, so a repeated classification fails at Post and reaches
// PostError.
void UtworzPozycje(db::MemTable& t, const QString& tabela, const QString& prim, const QString& par)
{
    UtworzTabelePamieci(t, tabela, {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
    t.AddIndex(QStringLiteral("PrimIndex"), prim, db::UniqueIndex);
    t.AddIndex(QStringLiteral("ParIndex"), par, db::UniqueIndex);
}

} // namespace

// ---- chapter accumulators ---------------------------------------------------------------------

void TRozdzialSumy::Create(const QString& dzial, const QString& rozdzial)
{
    // The control number starts from the two chapter codes; the paragraphs are added later.
    Dzial = dzial;
    Rozdzial = rozdzial;
    Kontrolna = dw::LiczbaKodu(dzial) + dw::LiczbaKodu(rozdzial);
}

// Restarts the accumulator for another chapter, so one object can serve a whole run of them.
void TD2Sum::Zeruj(const QString& dzial, const QString& rozdzial)
{
    Create(dzial, rozdzial);
    std::fill(std::begin(R), std::end(R), 0);
}

namespace {
// The order is binding: the position of a name here is the index of its accumulator in R.
const char* const kKolumnyTD2Sum[13] = {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R11Z", "R11R"};
// R14 must stay last: Dodaj reads the first eight entries in a loop and takes R14 separately from
// position 8.
const char* const kKolumnyTW2Sum[9] = {"R1", "R10", "R4", "R11", "R12", "R12U", "R12B", "R9", "R14"};

// The size is deduced from the array, so the list has one index for each name. Finding the indexes
// once spares a search by name on each row.
template <size_t N>
QList<int> Pola(const db::DataSet& t, const char* const (&kolumny)[N])
{
    QList<int> pola;
    for (const char* k : kolumny)
        pola << t.fieldIndex(QString::fromLatin1(k));
    return pola;
}
} // namespace

QList<int> TD2Sum::PolaSumy(const db::DataSet& tabela)
{
    // Accumulator i holds Ri for i = 1 ... 11, then R11Z and R11R.
    return Pola(tabela, kKolumnyTD2Sum);
}

// The list must come from PolaSumy of the same table, as its 13 entries are used unchecked. R
// counts from zero: R[0] is R1 and R[10] is R11, followed by R11Z and R11R.
void TD2Sum::Dodaj(const db::DataSet& tabela, int wiersz, const QList<int>& pola)
{
    for (int i = 0; i < 13; ++i)
        R[i] += dw::Grosze(tabela.valueAt(wiersz, pola[i]));
}

void TW2Sum::Zeruj(const QString& dzial, const QString& rozdzial)
{
    Create(dzial, rozdzial);
    std::fill(std::begin(R), std::end(R), 0);
    R14 = 0;
}

QList<int> TW2Sum::PolaSumy(const db::DataSet& tabela)
{
    return Pola(tabela, kKolumnyTW2Sum);
}

// The eight amounts are added in whole grosze. R14 is converted through Kwota in another unit and
// kept in its own field, so it must not be added to the R array. A null R14 adds nothing.
void TW2Sum::Dodaj(const db::DataSet& tabela, int wiersz, const QList<int>& pola)
{
    for (int i = 0; i < 8; ++i)
        R[i] += dw::Grosze(tabela.valueAt(wiersz, pola[i]));
    const QVariant r14 = tabela.valueAt(wiersz, pola[8]);
    if (!r14.isNull())
        R14 += Kwota::ZLiczby(static_cast<long double>(r14.toDouble())).Dziesieciotysieczne();
}

// ---- the module --------------------------------------------------------------------------------

TdtmSprawQV_DW::TdtmSprawQV_DW(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_DW"));
    db::Connection* dbi = BazaSprawozdan();

    MemD2 = Tabela(this, "MemD2");
    // The second index has the paragraph first, giving the same rows in paragraph order.
    UtworzPozycje(*MemD2, QStringLiteral("QVD2"), QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4"), QStringLiteral("PAR;PAR4;DZIAL;ROZDZIAL"));
    MemD2Sum = Tabela(this, "MemD2Sum");
    UtworzRozdzialy(*MemD2Sum, QStringLiteral("QVD2"), QStringLiteral("QVD2SUM"), dw::KolumnyKwot(QStringLiteral("D")));
    MemW2 = Tabela(this, "MemW2");
    // The group code is part of the key, so one chapter can hold rows of several groups, and a
    // group row with no paragraph differs from the paragraph rows.
    UtworzPozycje(*MemW2, QStringLiteral("QVW2"), QStringLiteral("DZIAL;ROZDZIAL;KOD_GRPAR;PAR;PAR4"),
                  QStringLiteral("PAR;PAR4;KOD_GRPAR;DZIAL;ROZDZIAL"));
    MemW2Sum = Tabela(this, "MemW2Sum");
    UtworzRozdzialy(*MemW2Sum, QStringLiteral("QVW2"), QStringLiteral("QVW2SUM"), dw::KolumnyKwot(QStringLiteral("W")));
    // The tables are created only now, when all fields and indexes have been defined, and the
    // chapter order is then made current.
    for (db::MemTable* t : {MemD2, MemD2Sum, MemW2, MemW2Sum}) {
        t->CreateTable();
        t->SetIndexName(QStringLiteral("PrimIndex"));
    }

    SrcD2 = Zrodlo(this, MemD2, "SrcD2");
    srcD2Sum = Zrodlo(this, MemD2Sum, "srcD2Sum");
    SrcW2 = Zrodlo(this, MemW2, "SrcW2");
    SrcW2Sum = Zrodlo(this, MemW2Sum, "SrcW2Sum");
    // The link makes each sums table show only the chapter of the current position. Code that
    // needs all chapters at once has to take the link off first, as PrzeliczWszystko does.
    MemD2Sum->SetMasterSource(MemD2, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    MemW2Sum->SetMasterSource(MemW2, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));

    // The error handlers return what the table is to do next: give up, or try the same post again.
    MemD2->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return MemD2PostError(ds, e); };
    MemW2->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return MemW2PostError(ds, e); };
    MemD2Sum->AfterInsert = [this](db::DataSet& ds) { MemD2SumAfterInsert(ds); };
    MemW2Sum->AfterInsert = [this](db::DataSet& ds) { MemW2SumAfterInsert(ds); };

    rxqrWczytanieSum = Zapytanie(this, dbi, "rxqrWczytanieSum");
    rxqrLiczZbior = Zapytanie(this, dbi, "rxqrLiczZbior");
    // This query gets its text once, here; the other two are created without any.
    rxqrLiczZbior->SetSQL(dw::SzablonLiczZbiorcze());
    qrPrintPar = Zapytanie(this, dbi, "qrPrintPar");
    // No member keeps this source; it belongs to the module and can be found by its object name.
    Zrodlo(this, qrPrintPar, "SrcPrintPar");
}

TdtmSprawQV_DW::~TdtmSprawQV_DW()
{
    // The details must not follow a master that goes first.
    MemD2Sum->SetMasterSource(nullptr, QString(), QString());
    MemW2Sum->SetMasterSource(nullptr, QString(), QString());
}

// An unknown type gives null, which the callers have to check, whereas TabelaDW2 throws for it.
db::MemTable* TdtmSprawQV_DW::TabelaPozycji(const QString& typ) const
{
    if (typ == QLatin1String("D"))
        return MemD2;
    if (typ == QLatin1String("W"))
        return MemW2;
    return nullptr;
}

db::MemTable* TdtmSprawQV_DW::TabelaRozdzialow(const QString& typ) const
{
    if (typ == QLatin1String("D"))
        return MemD2Sum;
    if (typ == QLatin1String("W"))
        return MemW2Sum;
    return nullptr;
}

void TdtmSprawQV_DW::DisableTabele()
{
    for (db::MemTable* t : {MemD2, MemD2Sum, MemW2, MemW2Sum})
        t->DisableControls();
}

void TdtmSprawQV_DW::EnableTabele()
{
    for (db::MemTable* t : {MemD2, MemD2Sum, MemW2, MemW2Sum})
        t->EnableControls();
}

// Types other than D and W are left to the base module.
db::DataSource* TdtmSprawQV_DW::PodajZrodlo(const QString& typ)
{
    if (typ == QLatin1String("D"))
        return SrcD2;
    if (typ == QLatin1String("W"))
        return SrcW2;
    return TdtmSprawQV::PodajZrodlo(typ);
}

// Opens the chapters for the dział of the current position, or for an empty dział when the table
// is closed or has no rows. Any exception becomes false, so the caller learns that it failed but
// not why.
bool TdtmSprawQV_DW::OtworzRozdzialy(const QString& typ)
{
    db::MemTable* t = TabelaPozycji(typ);
    if (!t)
        return false;
    try {
        const QString dzial = t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("DZIAL")).AsString() : QString();
        return OtworzRozdzialyDzialu(dzial);
    } catch (...) {
        return false;
    }
}

// ---- posting a doubled classification ---------------------------------------------------------

db::PostErrorAction TdtmSprawQV_DW::MemD2PostError(db::DataSet& ds, const db::Error& blad)
{
    return PostError(ds, blad, false);
}

db::PostErrorAction TdtmSprawQV_DW::MemW2PostError(db::DataSet& ds, const db::Error& blad)
{
    return PostError(ds, blad, true);
}

// Decides what happens when a post fails. Only a doubled key is handled, and it is recognised by
// the exact text of the message, so a change of that text would turn each duplicate into an
// ordinary failure. grupyParagrafow must be true only for a table with KOD_GRPAR, as the field is
// read without a check.
db::PostErrorAction TdtmSprawQV_DW::PostError(db::DataSet& ds, const db::Error& blad, bool grupyParagrafow)
{
    if (blad.message() != QLatin1String("Duplicate index value. Operation aborted."))
        return db::PostErrorAction::Fail;
    // In mode 0 the post is aborted silently, in mode 1 after a message, and in mode 2 the row is
    // renamed and posted again. Modes 0 and 1 have no break and depend on RaiseAbort leaving by an
    // exception.
    switch (TrybPowtorzen) {
    case 0:
        RaiseAbort(QString());
    case 1:
        PokazKomunikat(QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!"), 0x2 | 0x10);
        RaiseAbort(QString());
    case 2: {
        // A grouped expenditure row is not renamed: its doubled key fails the load.
        if (grupyParagrafow && !ds.FieldByName(QStringLiteral("KOD_GRPAR")).AsString().trimmed().isEmpty())
            return db::PostErrorAction::Fail;
        // Retry can meet another duplicate and come back here, each time starting from the PAR set
        // in the previous round. The limit of 7 characters ends such a series with a failure.
        const QString nowy = dw::ParZPrzyrostkiem(ds.FieldByName(QStringLiteral("PAR")).AsString());
        if (nowy.size() > 7)
            return db::PostErrorAction::Fail;
        // Only raised here, never lowered, so it tells that at least one row was renamed since it
        // was last cleared.
        PodwojnaKlasyfikacja = true;
        ds.FieldByName(QStringLiteral("PAR")).SetAsString(nowy);
        return db::PostErrorAction::Retry;
    }
    default:
        return db::PostErrorAction::Fail;
    }
}

// A new sum row starts with zeros instead of nulls in its visible columns. The A columns are left
// for the code that computes the sums.
void TdtmSprawQV_DW::MemD2SumAfterInsert(db::DataSet& ds)
{
    for (const QString& k : dw::KolumnyKwot(QStringLiteral("D")))
        ds.FieldByName(k).SetAsFloat(0);
    ds.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("0"));
}

void TdtmSprawQV_DW::MemW2SumAfterInsert(db::DataSet& ds)
{
    for (const QString& k : dw::KolumnyKwot(QStringLiteral("W")))
        ds.FieldByName(k).SetAsFloat(0);
    ds.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("0"));
}

// Finds the first row whose PAR is longer than three characters, which is how a row renamed by
// PostError is told from an ordinary one: "401" passes, a longer PAR is reported. Each output
// pointer may be null, and none is written when the result is false. PAR is returned trimmed, the
// other two codes as stored.
bool TdtmSprawQV_DW::PodwojonyWiersz(const QString& typ, QString* dzial, QString* rozdzial, QString* par) const
{
    db::MemTable* t = TabelaPozycji(typ);
    if (!t || !t->Active())
        return false;
    const int fPar = t->fieldIndex(QStringLiteral("PAR"));
    const int fDzial = t->fieldIndex(QStringLiteral("DZIAL"));
    const int fRozdzial = t->fieldIndex(QStringLiteral("ROZDZIAL"));
    // Read in place: the grid's position and state stay as they are.
    for (int i = 0; i < t->RecordCount(); ++i) {
        const QString p = t->valueAt(i, fPar).toString().trimmed();
        if (p.size() > 3) {
            if (dzial)
                *dzial = t->valueAt(i, fDzial).toString();
            if (rozdzial)
                *rozdzial = t->valueAt(i, fRozdzial).toString();
            if (par)
                *par = p;
            return true;
        }
    }
    return false;
}

// ---- acquisition ------------------------------------------------------------------------------

bool UtworzModulDW()
{
    // The global pointer is refreshed whatever the result, so after a failure it still agrees with
    // the holder.
    const bool wynik = ModulDW().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    dtmSprawQV_DW = ModulDW().Instancja();
    return wynik;
}

// The pointer is read again from the holder rather than set to null, so it stays usable if the
// holder still keeps the instance after this release.
bool ZwolnijModulDW()
{
    const bool wynik = ModulDW().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    dtmSprawQV_DW = ModulDW().Instancja();
    return wynik;
}

// Throws for an unknown type, so a wrong one cannot end up as an empty table name in a query.
QString TabelaDW2(const QString& typ)
{
    if (typ == QLatin1String("D"))
        return QStringLiteral("QVD2");
    if (typ == QLatin1String("W"))
        return QStringLiteral("QVW2");
    throw Exception(QStringLiteral("Nieznany typ sprawozdania: %1.").arg(typ));
}
