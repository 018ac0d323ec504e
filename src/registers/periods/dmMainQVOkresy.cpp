/*
 * Opens reporting periods and fills them with units, report placeholders and data carried over
 * from earlier periods. OtworzOkres copies the group memberships first, then writes the period's
 * rows, supervising unit, units and placeholders in one transaction, and only then runs the
 * carry-over, which may fail without closing the period again. PrzepiszJednostkiDoOkresu repeats
 * the unit and placeholder part for one period, and PrzepiszJednostkiDoWszystkichOkresow does so
 * for many. They share the report module dtmSprawQV: each successful UtworzModulSprawozdan has to
 * be matched by ZwolnijModulSprawozdan on every way out, exceptions included. The remaining
 * functions switch the current period and open unit queries for a given day.
 */
#include "dmMainQVOkresy.h"

#include "ListaSprawozdan.h"
#include "registers/OkresyWpisu.h"
#include "registers/PostepRejestrow.h"
#include "registers/StanRejestrow.h"
#include "registers/ZapytaniaRejestrow.h"
#include "registers/groups/dmZarzGrpQV.h"

#include "core/data/JednostkiOkresu.h"
#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "framework/store/dmSprawQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDateTime>
#include <QHash>

namespace {

// For statements on OKRES and OKRESD, which keep the code and the sub-period apart. The statements
// on QVOBS and VEKOBS take :kod instead, the joined code, with OKRES2 fixed at 0; the two forms
// must not be mixed.
const QVariantMap Klucz(const QString& rok, const QString& okres, int okres2)
{
    return {{QStringLiteral("rok"), rok}, {QStringLiteral("okres"), okres}, {QStringLiteral("okres2"), okres2}};
}

// A period row of OKRES or OKRESD (table from the two names only): an existing one gets "B" in
// OpOtw when it lacks it; a new period's row gets its kind, opening time and dates.
void ZapiszWierszOkresu(db::Connection* baza, const char* tabela, const QString& rok, const QString& okres, int okres2,
                        bool nowy, const QString& typOkresu, const QDate& pocz, const QDate& kon)
{
    const QString t = QString::fromLatin1(tabela);
    const QVariantMap k = Klucz(rok, okres, okres2);
    // COALESCE turns a null OpOtw into an empty text, so that an invalid result can stand for a
    // missing row alone.
    const QVariant opOtw = WartoscSql(
        baza, QStringLiteral("SELECT COALESCE(OpOtw, '') FROM %1 WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2").arg(t), k);
    QString otw = opOtw.toString().trimmed();
    // An empty text becomes "B", "A" becomes "AB", and "AB" stays as it is, so opening a period
    // again does not pile up letters.
    if (!otw.contains(u'B'))
        otw += u'B';
    // Decided by the row itself and not by nowy: that flag comes from OKRESD, and the OKRES row
    // may be missing even when the OKRESD one exists.
    if (!opOtw.isValid()) {
        WykonajSql(baza,
                   QStringLiteral("INSERT INTO %1 (Rok, Okres, Okres2, TypOkresu, Otwarcie, OpZam, OpOtw, DPOCZ, DKON) "
                                  "VALUES (:rok, :okres, :okres2, :typ, :teraz, :opzam, :opotw, :pocz, :kon)")
                       .arg(t),
                   {{QStringLiteral("rok"), rok}, {QStringLiteral("okres"), okres}, {QStringLiteral("okres2"), okres2},
                    {QStringLiteral("typ"), typOkresu}, {QStringLiteral("teraz"), QDateTime::currentDateTime()},
                    {QStringLiteral("opzam"), OpZamOkresu(okres, okres2)}, {QStringLiteral("opotw"), otw},
                    {QStringLiteral("pocz"), pocz}, {QStringLiteral("kon"), kon}});
        return;
    }
    QVariantMap w = k;
    w.insert(QStringLiteral("opotw"), otw);
    // A period opened before keeps its kind, opening time and dates; only the letter is added.
    if (!nowy) {
        WykonajSql(baza, QStringLiteral("UPDATE %1 SET OpOtw = :opotw WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2").arg(t),
                   w);
        return;
    }
    // Reached when the period is new by OKRESD but this table already has its row, which can
    // happen for OKRES. The old row is then brought to the same values an insert would give.
    w.insert(QStringLiteral("typ"), typOkresu);
    w.insert(QStringLiteral("teraz"), QDateTime::currentDateTime());
    w.insert(QStringLiteral("opzam"), OpZamOkresu(okres, okres2));
    w.insert(QStringLiteral("pocz"), pocz);
    w.insert(QStringLiteral("kon"), kon);
    WykonajSql(baza,
               QStringLiteral("UPDATE %1 SET OpOtw = :opotw, TypOkresu = :typ, Otwarcie = :teraz, OpZam = :opzam, DPOCZ = :pocz, "
                              "DKON = :kon WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2")
                   .arg(t),
               w);
}

// Takes the year from the main memory table, so the caller has to post the new ROK there first.
// The queries are closed and opened again to read the rows of that year.
void OtworzListyOkresow()
{
    if (!dtmMainQV)
        return;
    const QString rok = PoleMemMain("ROK").toString();
    dtmMainQV->rxqrROK()->Close();
    dtmMainQV->rxqrROK()->Open();
    for (db::SqlQuery* q : {dtmMainQV->rxqrOkres(), dtmMainQV->rxqrOkresD()}) {
        q->Close();
        q->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        q->Open();
    }
    dtmMainQV->Listy()->OtworzRejestr();
}

} // namespace

// The code followed by three digits of the sub-period, which is expected to be zero or negative:
// for code "4", okres2 0 gives "4000", -3 gives "4003" and -11 gives "4011". A positive value
// would bring a minus sign into the text.
QString OpZamOkresu(const QString& kwartal, int okres2)
{
    if (okres2 == 0)
        return kwartal + QStringLiteral("000");
    return kwartal + QString::number(-okres2).rightJustified(3, u'0');
}

void UstawOkresBiezacyRejestrow(db::Connection* baza, const QString& rok, const QString& okres, int okres2)
{
    db::MemTable* mem = MemMainRejestrow();
    if (!mem)
        return;
    db::SqlQuery wiersz(baza);
    wiersz.SetSQL(QStringLiteral("SELECT * FROM OKRESD WHERE Rok = :ROK AND Okres = :OKRES AND Okres2 = :OKRES2"));
    wiersz.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
    wiersz.ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
    wiersz.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(okres2);
    wiersz.Open();
    // Without a row in OKRESD the current period stays as it was, as nothing has been changed up
    // to here.
    if (wiersz.IsEmpty())
        return;
    // An edit already under way is continued; only a table at rest is switched to editing.
    if (mem->State() == db::DataSetState::Browse)
        mem->Edit();
    // The year is posted before the lists are reopened, because OtworzListyOkresow reads it from
    // the memory table. The query must stay open until UstawOkresZWiersza has taken the period
    // from its row.
    mem->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    mem->Post();
    UstawOkresZWiersza(*mem, wiersz);
    OtworzListyOkresow();
}

// Replaces the period's VEKOBS row of the supervising unit with its S_VEKWYK entry valid on dzien,
// adding the names of the units above it. It opens no transaction of its own, so the caller's has
// to hold the DELETE and the INSERT together.
void PrzepiszVekDoOkresu(db::Connection* baza, const QString& rok, const QString& kod, const QDate& dzien)
{
    const QVariant idVek = IdVekParams(baza);
    // Both ends of the validity range are inclusive. The same condition is used for the parents,
    // so their names are those valid on that day too.
    const QString wazny = QStringLiteral("DATA_ROZ <= :dzien AND DATA_ZAK >= :dzien");
    const QList<QVariantMap> wlasny = WierszeSql(
        baza, QStringLiteral("SELECT * FROM S_VEKWYK WHERE ID_VEK = :id AND %1").arg(wazny),
        {{QStringLiteral("id"), idVek}, {QStringLiteral("dzien"), dzien}});
    // Leaves before the DELETE: without a valid, named entry the row already in VEKOBS is kept.
    if (wlasny.isEmpty() || wlasny.first().value(QStringLiteral("NAZWA")).toString().trimmed().isEmpty())
        return;
    const QVariantMap v = wlasny.first();
    // Gives an empty map both for a missing id and for a parent with no entry on that day. The
    // calls can therefore be chained: a break at the first level gives an empty id for the second,
    // and the names simply stay empty.
    auto nazwaRodzica = [&](const QVariant& id) -> QVariantMap {
        if (id.isNull() || !id.isValid())
            return {};
        const QList<QVariantMap> r = WierszeSql(baza, QStringLiteral("SELECT NAZWA, PARENT FROM S_VEKWYK WHERE ID_VEK = :id AND %1").arg(wazny),
                                               {{QStringLiteral("id"), id}, {QStringLiteral("dzien"), dzien}});
        return r.isEmpty() ? QVariantMap() : r.first();
    };
    const QString typ = v.value(QStringLiteral("TYPVEK")).toString().trimmed();
    const QString nazwa = v.value(QStringLiteral("NAZWA")).toString();
    QString gmina, powiat, wojewodztwo;
    // The unit's own name goes to the level its type stands for and the names above it come from
    // PARENT. For "G" that is gmina itself, powiat from the parent and wojewodztwo from the
    // parent's parent; "M" and "P" start at powiat and leave gmina empty. Another type than those
    // tested leaves all three empty.
    if (typ == QLatin1String("G")) {
        const QVariantMap rodzic = nazwaRodzica(v.value(QStringLiteral("PARENT")));
        gmina = nazwa;
        powiat = rodzic.value(QStringLiteral("NAZWA")).toString();
        wojewodztwo = nazwaRodzica(rodzic.value(QStringLiteral("PARENT"))).value(QStringLiteral("NAZWA")).toString();
    } else if (typ == QLatin1String("M") || typ == QLatin1String("P")) {
        powiat = nazwa;
        wojewodztwo = nazwaRodzica(v.value(QStringLiteral("PARENT"))).value(QStringLiteral("NAZWA")).toString();
    } else if (typ == QLatin1String("W")) {
        wojewodztwo = nazwa;
    }
    QVariantMap w{{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}, {QStringLiteral("idvek"), idVek}};
    // Deleting first lets the copy be repeated for the same period without leaving a second row
    // for the unit.
    WykonajSql(baza, QStringLiteral("DELETE FROM VEKOBS WHERE ROK = :rok AND OKRES = :kod AND OKRES2 = 0 AND ID_VEK = :idvek"), w);
    // The map used for the DELETE is extended for the INSERT. The keys are the column names in
    // capitals, exactly as the placeholders are written there, so a new column has to be added in
    // the list, the column names and the VALUES.
    for (const char* pole : {"NAZWA", "REGON", "WK", "PK", "GK", "GT", "PT", "ZWK", "TYPVEK", "GMINAG"})
        w.insert(QString::fromLatin1(pole), v.value(QString::fromLatin1(pole)));
    w.insert(QStringLiteral("GMINA"), gmina);
    w.insert(QStringLiteral("POWIAT"), powiat);
    w.insert(QStringLiteral("WOJEWODZTWO"), wojewodztwo);
    WykonajSql(baza,
               QStringLiteral("INSERT INTO VEKOBS (ROK, OKRES, OKRES2, ID_VEK, NAZWA, REGON, WK, PK, GK, GT, PT, ZWK, TYPVEK, GMINAG, "
                              "GMINA, POWIAT, WOJEWODZTWO) VALUES (:rok, :kod, 0, :idvek, :NAZWA, :REGON, :WK, :PK, :GK, :GT, :PT, "
                              ":ZWK, :TYPVEK, :GMINAG, :GMINA, :POWIAT, :WOJEWODZTWO)"),
               w);
}

namespace {

// On SQLite the units of a carry-over share one commit, each unit's change kept whole by a
// savepoint of its own: a commit for each unit waited for the disk each time. What was carried
// over before a failure or a stop on the way is kept, as it was with a commit for each unit.
template <typename Praca>
void WJednymZapisie(db::Connection* baza, Praca&& praca)
{
    // On a server, or when the caller already holds a transaction, the work runs without one
    // opened here, and the caller's commit or rollback decides in the latter case.
    if (baza->isServer() || baza->inTransaction()) {
        praca();
        return;
    }
    db::Transaction t(baza);
    try {
        praca();
    } catch (...) {
        try {
            // Committing on failure is deliberate: it keeps the units finished before it. The
            // check is needed because the engine may already have ended the transaction, leaving
            // nothing to commit.
            if (baza->inTransaction())
                t.commit();
        } catch (...) {
            // The engine ended the transaction itself: the failure below is the one to report.
        }
        // Passes on the failure of the work itself, even if the commit above failed as well, since
        // the inner handler has finished by then.
        throw;
    }
    t.commit();
}

// The carry-over from earlier periods, by the report module: the lists of Rb-3x and other reports
// of every unit of the period with their placeholders, and the financial plans of every report
// of the period (a unit without reports once, with no type).
void PrzepiszZPoprzednichOkresow(db::Connection* baza, const QString& rok, const QString& kod, bool przepiszWykaz,
                                 bool przepiszPlany)
{
    // Read once for both carry-overs; its length also sets the number of steps of their progress
    // windows.
    const QList<QVariantMap> jednostki = WierszeSql(
        baza, QStringLiteral("SELECT ID_VEK, ID_QV FROM QVOBS WHERE ROK = :rok AND OKRES = :kod AND OKRES2 = 0 ORDER BY ID_QV"),
        {{QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}});
    // The same few statements serve every unit and report: prepared once for the whole run.
    TdtmSprawQV::SeriaPrzepisan seria(dtmSprawQV);
    if (przepiszWykaz) {
        {
            TPostepRejestrow postep(QStringLiteral("Przepisuję wykaz sprawozdań Rb3x do nowego okresu."), int(jednostki.size()));
            WJednymZapisie(baza, [&] {
                for (const QVariantMap& j : jednostki) {
                    dtmSprawQV->PrzepiszWykazSprawozdan(j.value(QStringLiteral("ID_VEK")).toInt(),
                                                        j.value(QStringLiteral("ID_QV")).toInt(), rok, kod, 0);
                    postep.Krok();
                }
            });
        }
        // Comes after the loop over all units, since the placeholders are worked out from the plan
        // rows the period has at this moment. The block above has ended, so its progress window is
        // gone before this step opens its own.
        WJednymZapisie(baza, [&] { UtworzListeSprawozdanRb3x(baza, rok, kod); });
    }
    if (!przepiszPlany)
        return;
    TPostepRejestrow postep(QStringLiteral("Przepisuję plany finansowe do nowego okresu."), int(jednostki.size()));
    // The reports of every unit of the period, read at once: a carry-over makes no new ones.
    QHash<QPair<int, int>, QList<QPair<QString, int>>> raportyJednostek;
    {
        // Read after the Rb3x placeholders were made, so that the plans are carried over for those
        // reports too.
        db::SqlQuery q(baza);
        q.SetSQL(ZapytanieRaportowJednostekOkresu());
        q.ParamByName(QStringLiteral("rok")).SetValue(rok);
        q.ParamByName(QStringLiteral("kod")).SetValue(kod);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            raportyJednostek[qMakePair(q.FieldByName(QStringLiteral("ID_VEK")).AsInteger(), q.FieldByName(QStringLiteral("ID_QV")).AsInteger())]
                << qMakePair(q.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(), q.FieldByName(QStringLiteral("PODTYP")).AsInteger());
    }
    WJednymZapisie(baza, [&] {
        for (const QVariantMap& j : jednostki) {
            const int idVek = j.value(QStringLiteral("ID_VEK")).toInt();
            const int idQv = j.value(QStringLiteral("ID_QV")).toInt();
            // A unit absent from the hash gives an empty list, and the entry added below then
            // makes one call for it with an empty type and subtype 0.
            QList<QPair<QString, int>> raporty = raportyJednostek.value(qMakePair(idVek, idQv));
            if (raporty.isEmpty())
                raporty << qMakePair(QString(), 0);
            for (const auto& [typ, podtyp] : raporty)
                dtmSprawQV->PrzepiszZPoprzedniego(idVek, idQv, rok, kod, 0, typ, podtyp, 0);
            postep.Krok();
        }
    });
}

} // namespace

namespace {

// The unit list of a period and the placeholders of its reports, inside the caller's transaction on
// the report store's connection.
void ZapiszJednostkiIZaslepki(db::Connection* baza, const QString& rok, const QString& kod, const QString& lista,
                              const QDate& dzien, int okres2)
{
    {
        // The unit list has to be written before the placeholders, which are found by reading
        // QVOBS. The block closes this progress window before the next one opens.
        TPostepRejestrow postep(QStringLiteral("Przepisuję jednostki do nowego okresu."));
        TJednostkiOkresu(baza).Zapisz(IdVekParams(baza), rok, kod, dzien);
    }
    // An empty list of ids puts no restriction on the units: placeholders are made for all units
    // of the period that owe a report.
    UtworzListeSprawozdan(baza, rok, kod, ListaIdentyfikatorow(lista), okres2);
}

} // namespace

// False means that the report module could not be had or that a failure was reported. After a
// failure in the carry-over the unit list and placeholders are still there, as they were committed
// before it.
bool PrzepiszJednostkiDoOkresu(const QString& rok, const QString& kod, const QString& lista, bool przepiszWykaz,
                               bool przepiszPlany, const QDate& dzien, int okres2)
{
    db::Connection* baza = BazaSprawozdan();
    if (!UtworzModulSprawozdan())
        return false;
    bool wynik = true;
    try {
        // The period's list and its placeholders are kept together or not at all.
        db::Transaction t(baza);
        ZapiszJednostkiIZaslepki(baza, rok, kod, lista, dzien, okres2);
        t.commit();
        if (przepiszWykaz || przepiszPlany)
            PrzepiszZPoprzednichOkresow(baza, rok, kod, przepiszWykaz, przepiszPlany);
    } catch (const EAbort&) {
        // A deliberate stop is passed on without a message, but the module has to be released
        // first, as the caller cannot know it was acquired.
        ZwolnijModulSprawozdan();
        throw;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("TdtmMainQV.PrzepiszJednostkiDoOkresu"), true);
        wynik = false;
    }
    ZwolnijModulSprawozdan();
    return wynik;
}

// Each period is written in its own transaction, so one that fails makes the result false and
// leaves the others in place. A stop by EAbort ends the run, and the periods done before it stay.
bool PrzepiszJednostkiDoWszystkichOkresow(const QString& lista, const QDate& odDnia)
{
    // One report module and one progress window for the whole run.
    if (!UtworzModulSprawozdan())
        return false;
    bool wszystkie = true;
    try {
        const QList<OkresWpisu> okresy = WszystkieOkresy(BazaRejestrow());
        TPostepRejestrow postep(QStringLiteral("Przepisuję jednostki do nowego okresu."), int(okresy.size()));
        for (const OkresWpisu& o : okresy) {
            // Goes by the first day of the period: with odDnia on 1 April, a period that began on
            // 1 January is skipped even if it lasts until June. An invalid date takes in all
            // periods. The units are those of the period's last day.
            if (!odDnia.isValid() || o.Poczatek >= odDnia)
                if (!PrzepiszJednostkiDoOkresu(o.Rok, o.Kod, lista, false, false, o.Koniec, 0))
                    wszystkie = false;
            postep.Krok();
        }
    } catch (...) {
        ZwolnijModulSprawozdan();
        throw;
    }
    ZwolnijModulSprawozdan();
    return wszystkie;
}

// True means that the period itself was opened, even if the carry-over afterwards failed and was
// reported.
bool OtworzOkres(const QString& rok, const QString& okres, int okres2, bool przepiszWykaz, bool przepiszPlany)
{
    const QString kod = PolaczKodOkresu(okres, okres2);
    const QDate pocz = PoczatekOkresu(rok, kod);
    const QDate kon = KoniecOkresu(rok, kod);
    // A code that gives no valid dates is refused here, before anything is written.
    if (!pocz.isValid() || !kon.isValid())
        return false;
    // Step 1: the memberships stay even when the opening fails later.
    if (UtworzModulZarzGrp()) {
        try {
            dtmZarzGrpQV->PrzepiszGrupyDoOkresu(rok, okres, okres2);
        } catch (...) {
            ZwolnijModulZarzGrp();
            throw;
        }
        ZwolnijModulZarzGrp();
    }
    // The period's rows, its supervising unit, its unit list and its placeholders are one change:
    // a period is opened whole or not at all, however the program ends. They are written on the
    // report store's connection, which makes the placeholders.
    db::Connection* zapis = BazaSprawozdan();
    if (!UtworzModulSprawozdan())
        return false;
    try {
        db::Transaction t(zapis);
        // Has to be asked before the rows are written: afterwards OKRESD contains the period and
        // it would never look new.
        const bool nowy = !WartoscSql(zapis, QStringLiteral("SELECT 1 FROM OKRESD WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2"),
                                      Klucz(rok, okres, okres2))
                               .isValid();
        // OKRES receives only whole periods, with sub-period 0 and kind "K". OKRESD receives both
        // sorts, a sub-period with kind "M".
        if (okres2 == 0)
            ZapiszWierszOkresu(zapis, "OKRES", rok, okres, 0, nowy, QStringLiteral("K"), pocz, kon);
        ZapiszWierszOkresu(zapis, "OKRESD", rok, okres, okres2, nowy, okres2 == 0 ? QStringLiteral("K") : QStringLiteral("M"), pocz,
                           kon);
        // For a period that already existed, the stored data of the supervising unit are left
        // alone.
        if (nowy)
            PrzepiszVekDoOkresu(zapis, rok, kod, kon);
        // A period the sibling program made keeps its own last day.
        const QDate dkon = WartoscSql(zapis, QStringLiteral("SELECT DKON FROM OKRESD WHERE Rok = :rok AND Okres = :okres AND Okres2 = :okres2"),
                                      Klucz(rok, okres, okres2))
                               .toDate();
        // The empty list takes in all units, and the sub-period is 0 because kod already contains
        // it.
        ZapiszJednostkiIZaslepki(zapis, rok, kod, QString(), dkon.isValid() ? dkon : kon, 0);
        t.commit();
    } catch (const EAbort&) {
        ZwolnijModulSprawozdan();
        throw;
    } catch (...) {
        // The transaction object went out of scope before the handler began, so it no longer holds
        // the connection when the module is released.
        ZwolnijModulSprawozdan();
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie otwierania nowego okresu sprawozdawczego."),
                           QStringLiteral("TdtmMainQV.OtworzOkres"), true);
        return false;
    }
    // The carry-over from earlier periods adds to a period already opened.
    if (przepiszWykaz || przepiszPlany) {
        try {
            PrzepiszZPoprzednichOkresow(zapis, rok, kod, przepiszWykaz, przepiszPlany);
        } catch (const EAbort&) {
            ZwolnijModulSprawozdan();
            throw;
        } catch (...) {
            ZglosBladSzczegoly(QString(), QString(), QStringLiteral("TdtmMainQV.PrzepiszJednostkiDoOkresu"), true);
        }
    }
    ZwolnijModulSprawozdan();
    return true;
}

// With idVek of 0 or less the entries of all supervising units are opened. The parameter is set
// under the same condition that puts it into the text, so the two have to change together.
void OtworzVekWyk(db::SqlQuery& zapytanie, int idVek, const QDate& dzien)
{
    zapytanie.Close();
    zapytanie.SetSQL(QStringLiteral("SELECT * FROM S_VEKWYK WHERE DATA_ROZ <= :DZIEN AND DATA_ZAK >= :DZIEN%1 ORDER BY WK, PK, GK, GT")
                         .arg(idVek > 0 ? QStringLiteral(" AND ID_VEK = :ID_VEK") : QString()));
    zapytanie.ParamByName(QStringLiteral("DZIEN")).SetAsDate(dzien);
    if (idVek > 0)
        zapytanie.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek);
    zapytanie.Open();
}

// Returns the number of entries valid on the day, with -1 for a database failure, so that a caller
// can tell it from 0, no entry found. Other exceptions pass through. An id of 0 or less drops its
// condition, as in OtworzVekWyk.
int OtworzQVDopNaDzien(db::SqlQuery& zapytanie, int idVek, int idQv, const QDate& dzien)
{
    try {
        zapytanie.Close();
        zapytanie.SetSQL(QStringLiteral("SELECT * FROM QVDOP WHERE DPOCZ <= :DZIEN AND DKON >= :DZIEN%1%2 ORDER BY WK, PK, GK, GT")
                             .arg(idVek > 0 ? QStringLiteral(" AND ID_VEK = :ID_VEK") : QString(),
                                  idQv > 0 ? QStringLiteral(" AND ID_QV = :ID_QV") : QString()));
        zapytanie.ParamByName(QStringLiteral("DZIEN")).SetAsDate(dzien);
        if (idVek > 0)
            zapytanie.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek);
        if (idQv > 0)
            zapytanie.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        zapytanie.Open();
        return zapytanie.RecordCount();
    } catch (const db::Error&) {
        return -1;
    }
}
