// The balance-sheet data module: its memory tables, the acquisition pair, loading and saving a
// version's rows and its remarks row.

#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Mirrors the module held by the use counter. The acquisition pair below assigns it, so it stays
// null until the module is first taken.
TdtmSprawQV_Bil* dtmSprawQV_Bil = nullptr;

namespace {

// A function-local static is built at the first call, so the counter is ready even if another
// file's static initialisation takes the module.
TLicznikModulu& LicznikBil()
{
    static TLicznikModulu licznik;
    return licznik;
}

// An empty function stands for the plain module; UtworzModulBil tests for that before calling it.
std::function<TdtmSprawQV_Bil*()>& FabrykaBil()
{
    static std::function<TdtmSprawQV_Bil*()> fabryka;
    return fabryka;
}

// Both sheet types get the same QVBILJ columns plus a one-character JESTU, so the same load and
// save routines serve either. The table and its source are children of the module and go with it.
db::MemTable* TabelaBilansu(TdtmSprawQV_Bil* modul, const char* nazwa, db::DataSource** zrodlo, const char* nazwaZrodla)
{
    auto* t = new db::MemTable(modul);
    t->SetName(QString::fromLatin1(nazwa));
    UtworzTabelePamieci(*t, QStringLiteral("QVBILJ"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
    t->CreateTable();
    *zrodlo = new db::DataSource(t, modul);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    return t;
}

// Finds the share valid on one day: the row's period must contain DKON, bounds included. With DKON
// 31 December, a row for 1 January to 31 December matches and one that ended on 30 November does
// not.
db::SqlQuery* ZapytanieUdzialu(TdtmSprawQV_Bil* modul, const char* nazwa, db::DataSource** zrodlo, const char* nazwaZrodla)
{
    auto* q = new db::SqlQuery(modul->BazaSlownikow(), modul);
    q->SetName(QString::fromLatin1(nazwa));
    q->SetSQL(QStringLiteral("SELECT PROCENTUDZIALU FROM QVDOP WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK "
                             "AND DPOCZ <= :DKON AND DKON >= :DKON"));
    *zrodlo = new db::DataSource(q, modul);
    (*zrodlo)->setObjectName(QString::fromLatin1(nazwaZrodla));
    return q;
}

// A writer that failed has reported its failure; the save only unwinds.
struct ZapisBilansuPrzerwany {};

} // namespace

TdtmSprawQV_Bil::TdtmSprawQV_Bil(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_Bil"));
    MemBILJ = TabelaBilansu(this, "MemBILJ", &dsBILJ, "dsBILJ");
    MemBILL = TabelaBilansu(this, "MemBILL", &dsBILL, "dsBILL");
    ProcentUdzialuQry = ZapytanieUdzialu(this, "ProcentUdzialuQry", &ProcentUdzialuSrc, "ProcentUdzialuSrc");
    ProcentUdzialuJednostekQry =
        ZapytanieUdzialu(this, "ProcentUdzialuJednostekQry", &ProcentUdzialuJednostekSrc, "ProcentUdzialuJednostekSrc");
    QVSPRAWOZD = new db::SqlQuery(BazaSprawozdan(), this);
    QVSPRAWOZD->SetName(QStringLiteral("QVSPRAWOZD"));
    // The constructor prepares this query without opening it.
    QVSPRAWOZD->SetSQL(QStringLiteral("SELECT IDSPRAW, DATAZAK FROM QVSPRAWOZD ORDER BY IDSPRAW"));
}

// Loading and saving take nullptr as a refusal and return false for it without a message.
db::MemTable* TdtmSprawQV_Bil::TabelaTypu(const QString& typ) const
{
    if (typ == QLatin1String("BILJ"))
        return MemBILJ;
    if (typ == QLatin1String("BILL"))
        return MemBILL;
    return nullptr;
}

void TdtmSprawQV_Bil::OtworzProcentUdzialu()
{
    // Both queries are closed before their parameters change, because an open one would go on
    // showing the rows of the former unit or period.
    for (db::SqlQuery* q : {ProcentUdzialuQry, ProcentUdzialuJednostekQry}) {
        q->Close();
        q->ParamByName(QStringLiteral("ID_QV")).SetValue(sprawqv::PoleMemMain("ID_QV"));
        q->ParamByName(QStringLiteral("ID_VEK")).SetValue(sprawqv::PoleMemMain("ID_VEK"));
        q->ParamByName(QStringLiteral("DKON")).SetValue(sprawqv::PoleMemMain("DKON"));
    }
    // Only the unit's own share is opened. The members' query stays closed, with the unit's values
    // in its parameters.
    ProcentUdzialuQry->Open();
    if (db::Field* f = ProcentUdzialuQry->FindField(QStringLiteral("PROCENTUDZIALU")))
        f->SetDisplayFormat(QStringLiteral("##0.00"));
}

// ---- base hooks --------------------------------------------------------------------------------

void TdtmSprawQV_Bil::DisableTabele()
{
    MemBILJ->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

// The counterpart of DisableTabele; the two have to be called in pairs, or the bound controls stay
// frozen.
void TdtmSprawQV_Bil::EnableTabele()
{
    MemBILJ->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

db::DataSource* TdtmSprawQV_Bil::PodajZrodlo(const QString& typ)
{
    if (typ == QLatin1String("BILL"))
        return dsBILL;
    if (typ == QLatin1String("BILJ"))
        return dsBILJ;
    return TdtmSprawQV::PodajZrodlo(typ);
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_Bil::WczytajPozycje(const QString& typ, int idSpraw)
{
    db::MemTable* tabela = TabelaTypu(typ);
    if (!tabela)
        return false;
    try {
        // When the rows cannot be read the remarks are not tried, so true means that both parts
        // were loaded.
        if (!WczytajTabele(idSpraw, tabela, typ))
            return false;
        return WczytajUwagi(idSpraw);
    } catch (...) {
        // The exception ends here as a report and a false result; a caller must test the result
        // and cannot rely on a throw.
        ZglosBlad(QStringLiteral("TdtmSprawQV_Bil.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        return false;
    }
}

bool TdtmSprawQV_Bil::WczytajUwagi(int idSpraw)
{
    // The base's loader reads the slice's BUF_QVUWAGI while the module is bound to one.
    return TdtmSprawQV::WczytajUwagi(idSpraw);
}

// ---- saving ------------------------------------------------------------------------------------

bool TdtmSprawQV_Bil::ZapiszUwagi(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                  const QString& okres, int okres2)
{
    return TdtmSprawQV::ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2);
}

void TdtmSprawQV_Bil::PoZapisieWierszy(const QString&, int) {}

// Clears the records of the whole group for the period first, then writes those of the members
// summed. If a group has members 1, 2 and 3 and the rebuild summed 1 and 3, the first statement
// empties three records and the loop fills two, leaving member 2 with NULL. Reversing the steps
// would wipe what was just recorded.
void TdtmSprawQV_Bil::ZapiszCzlonkow(int idGrupy, const QString& rok, const QString& okres, int okres2, int idVek)
{
    db::SqlQuery q(BazaSprawozdan());
    // A member absent from the rebuild had nothing current to sum: its record is cleared.
    sprawqv::Wykonaj(q,
                     QStringLiteral("UPDATE QVGRUPS SET IDSPRAW = NULL, FLAG = NULL WHERE ID_GRUPY = :ID_GRUPY AND ROK = :ROK "
                                    "AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND ID_VEK = :ID_VEK"),
                     {{"ID_GRUPY", idGrupy}, {"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}, {"ID_VEK", idVek}});
    for (const CzlonekBilansuLacznego& c : CzlonkowiePrzeliczenia)
        sprawqv::Wykonaj(q,
                         QStringLiteral("UPDATE QVGRUPS SET IDSPRAW = :IDSPRAW, FLAG = :FLAG WHERE ID_GRUPY = :ID_GRUPY "
                                        "AND ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 "
                                        "AND ID_VEK = :ID_VEK"),
                         {{"IDSPRAW", c.IdSpraw},
                          {"FLAG", c.Otwarte ? QStringLiteral("E") : QString()},
                          {"ID_GRUPY", idGrupy},
                          {"ID_QV", c.IdQv},
                          {"ROK", rok},
                          {"OKRES", okres},
                          {"OKRES2", okres2},
                          {"ID_VEK", idVek}});
}

// Writes rows, hook, remarks and members in that order inside one transaction. Every exit before
// the commit, by return or by throw, leaves the transaction uncommitted.
bool TdtmSprawQV_Bil::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                    const QString& okres, int okres2, bool sumaKontrolna)
{
    db::MemTable* tabela = TabelaTypu(typ);
    if (!tabela)
        return false;
    try {
        // JoinRunning lets the save take part in a transaction that the caller has already started
        // on this connection.
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        // The writers signal failure by returning false. The throw turns that into the same
        // unwinding as an exception, but its empty handler below adds no second message.
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, tabela, InstrukcjaUsunieciaWierszy(QStringLiteral("QVBILJ")),
                          InstrukcjaWstawieniaWiersza(QStringLiteral("QVBILJ")), sumaKontrolna))
            throw ZapisBilansuPrzerwany{};
        PoZapisieWierszy(typ, idSpraw);
        if (!ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2))
            throw ZapisBilansuPrzerwany{};
        // The list is used for BILL alone, where idQv carries the group's id. Saving a unit's
        // sheet leaves it waiting for the combined one.
        const bool zapiszCzlonkow = typ == QLatin1String("BILL") && !CzlonkowiePrzeliczenia.isEmpty();
        if (zapiszCzlonkow)
            ZapiszCzlonkow(idQv, rok, okres, okres2, idVek);
        transakcja.commit();
        // Cleared only after the commit, so a failed save keeps the members for the next attempt.
        if (zapiszCzlonkow)
            CzlonkowiePrzeliczenia.clear();
        return true;
    } catch (const ZapisBilansuPrzerwany&) {
    } catch (...) {
        // Reached by exceptions other than the module's own signal, which nobody has reported yet.
        ZglosBlad(QStringLiteral("TdtmSprawQV_Bil.ZapiszPozycje"), QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true,
                  QString(), true);
    }
    return false;
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulBil()
{
    // The factory is consulted when the counter asks for a new module, so replacing it does not
    // change a module already made.
    const bool wynik = LicznikBil().Utworz(
        [] { return FabrykaBil() ? FabrykaBil()() : new TdtmSprawQV_Bil(); },
        QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Read back from the counter whatever the result, so the global pointer agrees with it after a
    // failure too.
    dtmSprawQV_Bil = static_cast<TdtmSprawQV_Bil*>(LicznikBil().Modul());
    return wynik;
}

// The pointer is refreshed after the release as well. Code that keeps its own copy of it must not
// use that copy once the last user has gone.
bool ZwolnijModulBil()
{
    const bool wynik = LicznikBil().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    dtmSprawQV_Bil = static_cast<TdtmSprawQV_Bil*>(LicznikBil().Modul());
    return wynik;
}

// Has to be set before the module is first taken; an empty function brings back the plain module.
void UstawFabrykeModuluBil(std::function<TdtmSprawQV_Bil*()> fabryka)
{
    FabrykaBil() = std::move(fabryka);
}
