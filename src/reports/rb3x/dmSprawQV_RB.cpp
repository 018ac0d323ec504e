// The Rb-3x, Rb-50 and Rb-27ZZ data module: its memory tables with their handlers, the acquisition
// pair and loading. Saving is in dmSprawQV_RBZapis.cpp, the sums of summaries and groups in
// dmSprawQV_RBSumy.cpp.

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"

// Refreshed from ModulRB().Instancja() by UtworzModulRB and ZwolnijModulRB and by nothing else
// here; null until the first of those calls.
TdtmSprawQV_RB* dtmSprawQV_RB = nullptr;

namespace {

// The holder is a function-local static, so it is constructed at the first call and does not
// depend on the initialization order of other globals.
TModulRodziny<TdtmSprawQV_RB>& ModulRB()
{
    static TModulRodziny<TdtmSprawQV_RB> modul;
    return modul;
}

const QString kIndeksGlowny = QStringLiteral("PrimIndex");
const QString kIndeksUnikalny = QStringLiteral("UniqueIndex");

// Makes one memory table with its source and hands the source back through `zrodlo`. `tabela`
// gives the database table whose columns are taken over; JESTU is added as an extra one-character
// column. Indexes are left to the constructor, which must add them before CreateTable.
db::MemTable* TabelaRB(TdtmSprawQV_RB* modul, const char* nazwa, const char* tabela, db::DataSource** zrodlo,
                       const char* nazwaZrodla)
{
    auto* t = new db::MemTable(modul);
    t->SetName(QString::fromLatin1(nazwa));
    UtworzTabelePamieci(*t, QString::fromLatin1(tabela), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
    *zrodlo = new db::DataSource(t, modul);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    return t;
}

struct TypTabeli {
    const char* typ;
    const char* tabela;
};

const TypTabeli kTypy[] = {{"RB30", "QVRB30"}, {"RB31", "QVRB31"}, {"RB32", "QVRB32"}, {"RB33", "QVRB33"},
                           {"RB34", "QVRB34"}, {"RB50", "QVRB50"}, {"RBZZ", "QVRBZZ"}};

} // namespace

// A linear search of kTypy with an exact, case-sensitive match: "RB33" gives "QVRB33", while
// "rb33" or "RBZZDU" gives an empty string. Callers test for the empty string before they build
// SQL with the name.
QString TabelaRaportuRb(const QString& typ)
{
    for (const TypTabeli& t : kTypy)
        if (typ == QLatin1String(t.typ))
            return QString::fromLatin1(t.tabela);
    return {};
}

TdtmSprawQV_RB::TdtmSprawQV_RB(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_RB"));

    // Each call also sets the matching Src member, so neither the tables nor the sources may be
    // used before these lines have run.
    MemRB30 = TabelaRB(this, "MemRB30", "QVRB30", &SrcRB30, "SrcRB30");
    MemRB31 = TabelaRB(this, "MemRB31", "QVRB31", &SrcRB31, "SrcRB31");
    MemRB32 = TabelaRB(this, "MemRB32", "QVRB32", &SrcRB32, "SrcRB32");
    MemRB33 = TabelaRB(this, "MemRB33", "QVRB33", &SrcRB33, "SrcRB33");
    MemRB34 = TabelaRB(this, "MemRB34", "QVRB34", &SrcRB34, "SrcRB34");
    MemRB50 = TabelaRB(this, "MemRB50", "QVRB50", &SrcRB50, "SrcRB50");
    MemRBZZ = TabelaRB(this, "MemRBZZ", "QVRBZZ", &SrcRBZZ, "SrcRBZZ");
    MemRBZZdu = TabelaRB(this, "MemRBZZdu", "QVRBZZDU", &SrcRBZZdu, "SrcRBZZdu");
    // Rb-34 prints through an unbound source: its form binds its own.
    SrcRB34->setDataSet(nullptr);

    for (db::MemTable* t : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34})
        t->AddIndex(kIndeksGlowny, QStringLiteral("KOD;PAR;PAR4"));
    // The same seven columns are indexed twice: this index gives an order by classification, the
    // unique one below makes a repeated classification fail at Post, which ends in
    // MemRB50PostError.
    MemRB50->AddIndex(kIndeksGlowny, QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4;STATUS;SYMBOL;KODN"));
    MemRB50->AddIndex(kIndeksUnikalny, QStringLiteral("PAR;PAR4;DZIAL;ROZDZIAL;STATUS;SYMBOL;KODN"), db::UniqueIndex);
    MemRBZZ->AddIndex(kIndeksGlowny, QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4;STATUS"));
    // MemRBZZ holds every stored row, a repeated classification too: the window shows one row of it
    // and writes the others back unchanged.
    MemRBZZdu->AddIndex(kIndeksGlowny, QStringLiteral("DU;DZIAL;ROZDZIAL;STATUS"));

    // This table has no database table behind it, so its fields are listed by hand. WypelnijZbior
    // fills them by name; a field renamed here must be renamed there and in the column names of
    // its queries.
    memRB3xZbior = new db::MemTable(this);
    memRB3xZbior->SetName(QStringLiteral("memRB3xZbior"));
    memRB3xZbior->AddField(QStringLiteral("ID_VEK"), db::FieldType::Integer);
    memRB3xZbior->AddField(QStringLiteral("ROK"), db::FieldType::String, 2);
    memRB3xZbior->AddField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
    memRB3xZbior->AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    memRB3xZbior->AddField(QStringLiteral("KOD"), db::FieldType::String, 1);
    memRB3xZbior->AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
    memRB3xZbior->AddField(QStringLiteral("R1"), db::FieldType::Float);
    memRB3xZbior->AddField(QStringLiteral("R4"), db::FieldType::Float);
    memRB3xZbior->AddField(QStringLiteral("R5"), db::FieldType::Float);
    memRB3xZbior->AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    memRB3xZbior->AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    memRB3xZbior->AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    memRB3xZbior->AddIndex(kIndeksGlowny, QStringLiteral("KOD;PAR;PAR4"));

    // Fields and indexes are all defined above this point, and the tables are created from those
    // definitions; SetIndexName below then picks an index that already exists.
    for (db::MemTable* t : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34, MemRB50, MemRBZZ, MemRBZZdu, memRB3xZbior})
        t->CreateTable();
    // Rb-30 to Rb-33 and the sums are kept in the order of their key; the others as appended.
    for (db::MemTable* t : {MemRB30, MemRB31, MemRB32, MemRB33, memRB3xZbior})
        t->SetIndexName(kIndeksGlowny);

    // Both tables share one handler. Its answer depends on TrybPowtorzen at the moment of the
    // Post, not on the table.
    MemRB50->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return MemRB50PostError(ds, e); };
    MemRB34->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return MemRB50PostError(ds, e); };
}

// Knows the seven report types only. MemRBZZdu and memRB3xZbior have no type of their own, so
// nullptr comes back for "RBZZDU" as for any unknown text.
db::MemTable* TdtmSprawQV_RB::TabelaTypu(const QString& typ) const
{
    const std::pair<const char*, db::MemTable*> tabele[] = {{"RB30", MemRB30}, {"RB31", MemRB31}, {"RB32", MemRB32},
                                                            {"RB33", MemRB33}, {"RB34", MemRB34}, {"RB50", MemRB50},
                                                            {"RBZZ", MemRBZZ}};
    for (const auto& [t, pamiec] : tabele)
        if (typ == QLatin1String(t))
            return pamiec;
    return nullptr;
}

// RB34 is missing from the list on purpose of the unbound SrcRB34: that type, like an unknown one,
// goes on to the base class.
db::DataSource* TdtmSprawQV_RB::PodajZrodlo(const QString& typ)
{
    const std::pair<const char*, db::DataSource*> zrodla[] = {{"RB30", SrcRB30}, {"RB31", SrcRB31}, {"RB32", SrcRB32},
                                                              {"RB33", SrcRB33}, {"RB50", SrcRB50}, {"RBZZ", SrcRBZZ}};
    for (const auto& [t, zrodlo] : zrodla)
        if (typ == QLatin1String(t))
            return zrodlo;
    return TdtmSprawQV::PodajZrodlo(typ);
}

// Covers the same seven tables as EnableTabele, so that each disable has its counterpart. A table
// added to one list must be added to the other. MemRBZZdu and memRB3xZbior are in neither.
void TdtmSprawQV_RB::DisableTabele()
{
    for (db::MemTable* t : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34, MemRB50, MemRBZZ})
        t->DisableControls();
}

void TdtmSprawQV_RB::EnableTabele()
{
    for (db::MemTable* t : {MemRB30, MemRB31, MemRB32, MemRB33, MemRB34, MemRB50, MemRBZZ})
        t->EnableControls();
}

bool TdtmSprawQV_RB::OtworzRozdzialy(const QString& typ)
{
    db::MemTable* t = TabelaTypu(typ);
    if (!t)
        return false;
    try {
        // A closed or empty table has no current row to read, so DZIAL is then passed on as an
        // empty string.
        const QString dzial = t->Active() && !t->IsEmpty() ? t->FieldByName(QStringLiteral("DZIAL")).AsString() : QString();
        return OtworzRozdzialyDzialu(dzial);
    } catch (...) {
        // An error is turned into false without a message; the caller learns only that the
        // chapters were not opened.
        return false;
    }
}

db::PostErrorAction TdtmSprawQV_RB::MemRB50PostError(db::DataSet&, const db::Error& blad)
{
    // The kind of error is recognized by comparing its message with that of a fresh KeyViolation.
    // Any other error is passed on whatever the mode.
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    // TrybPowtorzen selects the answer to a repeated key: 0 drops the row silently, 1 drops it
    // with a message, any other value lets the error through. WczytajPozycje sets 2 while it loads
    // and 1 afterwards.
    switch (TrybPowtorzen) {
    case 0:
        return db::PostErrorAction::Abort;
    case 1:
        PokazKomunikat(QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!"), 0x2);
        return db::PostErrorAction::Abort;
    default:
        // While loading a repeated classification ends the load: the version is shown read-only.
        return db::PostErrorAction::Fail;
    }
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_RB::WczytajPozycje(const QString& typ, int idSpraw)
{
    PodwojnaKlasyfikacja = false;
    // Must be set before the first row is posted: with 0 or 1 a repeated classification would be
    // skipped and the load would still count as successful.
    TrybPowtorzen = 2;
    bool wynik = false;
    try {
        wynik = Wczytaj(typ, idSpraw);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        wynik = false;
    }
    // Reached after success and after failure alike, because the catch above does not rethrow;
    // editing therefore starts in the mode that shows the message.
    TrybPowtorzen = 1;
    // Remembers the version whose load failed, which WczytanieNieudane reports. A type without a
    // table records nothing. A later successful load of the same version clears the mark: after 17
    // fails the member is 17, and it returns to 0 once 17 loads.
    if (!wynik && TabelaTypu(typ))
        m_nieudaneWczytanie = idSpraw;
    else if (m_nieudaneWczytanie == idSpraw)
        m_nieudaneWczytanie = 0;
    return wynik;
}

// The two types with a second part load it only when the first part succeeded, and the result is
// true only if both did. The remaining types load a single table; an unknown type gives false
// without touching the database.
bool TdtmSprawQV_RB::Wczytaj(const QString& typ, int idSpraw)
{
    if (typ == QLatin1String("RB34"))
        return WczytajTabele(idSpraw, MemRB34, typ) && WczytajParametry(idSpraw, typ);
    if (typ == QLatin1String("RBZZ"))
        return WczytajTabele(idSpraw, MemRBZZ, typ) && WczytajTabele(idSpraw, MemRBZZdu, QStringLiteral("RBZZDU"));
    db::MemTable* t = TabelaTypu(typ);
    return t && WczytajTabele(idSpraw, t, typ);
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulRB()
{
    const bool wynik = ModulRB().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // The global is refreshed on failure too, so it shows what the holder has now and not what was
    // asked for.
    dtmSprawQV_RB = ModulRB().Instancja();
    return wynik;
}

bool ZwolnijModulRB()
{
    const bool wynik = ModulRB().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Read again after the release, so that the global does not keep pointing at a module that has
    // been freed.
    dtmSprawQV_RB = ModulRB().Instancja();
    return wynik;
}
