// The plan's summaries and components, the PRZEKAZ flags of their reports, the group plan built
// from the members' plans, and the removal of a position with its reports.

#include "framework/plan/dtmSprawPlanQV.h"
#include "framework/plan/PlanPomocnicze.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

using plan::kPusty;
using plan::kZbiorcze;
using plan::Otworz;
using plan::PoleStanu;
using plan::Wykonaj;

namespace {

// Parameters for the conditions in kPozycjeTypu. IdVek is left out because those conditions do not
// use it; callers add their own values, such as ZBIORCZE or NUMER, to the returned map.
QVariantMap Wartosci(const KluczPlanu& k)
{
    return {{QStringLiteral("ROK"), k.Rok}, {QStringLiteral("KWARTAL"), k.Kwartal}, {QStringLiteral("TYPSPR"), k.Typ},
            {QStringLiteral("ID_QV"), k.IdQv}};
}

// The positions of a type, unit, year and period (ID_VEK takes no part), as the summary links read them.
const QString kPozycjeTypu = QStringLiteral("ROK = :ROK AND KWARTAL = :KWARTAL AND TYPSPR = :TYPSPR AND ID_QV = :ID_QV");
// Not the summary: VAL2 other than "Zbiorcze", or empty.
const QString kNieZbiorcze = QStringLiteral("(VAL2 IS NULL OR VAL2 <> :ZBIORCZE)");

// A position's text of type, section, chapter and first value, empty and missing alike.
QString Tozsamosc(const QString& alias)
{
    // In standard SQL joining text with NULL gives NULL, which equals nothing, hence the COALESCE
    // on each part. Type RB33, section 750, no chapter and first value A give "RB33750A" whether
    // the chapter is NULL or empty. VAL2 and VAL3 take no part.
    return QStringLiteral("COALESCE(%1.TYPSPR, '') || COALESCE(%1.DZIAL, '') || COALESCE(%1.ROZDZIAL, '') || COALESCE(%1.VAL1, '')")
        .arg(alias);
}

} // namespace

// Should several rows carry the marker, the one with the lowest PODTYP is returned. Callers test
// the result with > 0, so 0 is reserved for no summary.
int TdtmSprawPlanQV::PodtypZbiorczego(const KluczPlanu& k)
{
    db::SqlQuery q(BazaPlanu());
    QVariantMap p = Wartosci(k);
    p.insert(QStringLiteral("ZBIORCZE"), kZbiorcze);
    Otworz(q, QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE ") + kPozycjeTypu + QStringLiteral(" AND VAL2 = :ZBIORCZE ORDER BY PODTYP"),
           p);
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("PODTYP")).AsInteger();
}

// Unit, year and period come from the current row, but the type is replaced by typ, so a type
// other than the row's own can be asked about.
int TdtmSprawPlanQV::PodtypZbiorczego(const QString& typ)
{
    KluczPlanu k = KluczWiersza(tblQVSprawPlanRb30);
    k.Typ = typ;
    return PodtypZbiorczego(k);
}

// The message appears only when a summary was found and the caller asked for it; the result is the
// same either way.
bool TdtmSprawPlanQV::CzyJestZbiorcze(const QString& typ, bool komunikat)
{
    const bool jest = PodtypZbiorczego(typ) > 0;
    if (jest && komunikat)
        PokazKomunikat(QStringLiteral("UWAGA! Może być tylko jedno sprawozdanie sumaryczne"), 1);
    return jest;
}

// One UPDATE over the whole set, not just the current row. The test for NULL in kNieZbiorcze
// matters: a bare VAL2 <> 'Zbiorcze' is not true for NULL and would pass over components that have
// no VAL2. The summary's own row stays as it is.
void TdtmSprawPlanQV::UstawSkladnikiZbiorczego(const KluczPlanu& k, int numer)
{
    db::SqlQuery q(BazaPlanu());
    QVariantMap p = Wartosci(k);
    p.insert(QStringLiteral("ZBIORCZE"), kZbiorcze);
    p.insert(QStringLiteral("PUSTY"), kPusty);
    p.insert(QStringLiteral("NUMER"), numer);
    Wykonaj(q, QStringLiteral("UPDATE QVSPRAWPLAN SET VAL2 = :PUSTY, IVAL4 = :NUMER WHERE ") + kPozycjeTypu + QStringLiteral(" AND ") +
                   kNieZbiorcze,
            p);
}

void TdtmSprawPlanQV::UstawSkladnikiZbiorczego(int numer)
{
    UstawSkladnikiZbiorczego(KluczWiersza(tblQVSprawPlanRb30), numer);
}

// Works out one value and writes it to the QVSPRAWAKT rows of all components at once. With the
// check on and a summary present that value is "0" and QVS_TYPOKR is not read; otherwise the
// setting of the type and period decides. QVSPRAWOZD is not touched.
void TdtmSprawPlanQV::UstawPrzekazSkladnikow(const KluczPlanu& k, bool sprawdzZbiorcze)
{
    db::SqlQuery q(BazaPlanu());
    QString wartosc;
    if (sprawdzZbiorcze && PodtypZbiorczego(k) > 0) {
        wartosc = QStringLiteral("0");
    } else {
        // The plan's positions are of sub-period 0.
        Otworz(q, QStringLiteral("SELECT PRZEKAZ FROM QVS_TYPOKR WHERE OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR"),
               {{QStringLiteral("OKRES"), k.Kwartal}, {QStringLiteral("OKRES2"), 0}, {QStringLiteral("TYPSPR"), k.Typ}});
        if (!q.IsEmpty())
            wartosc = q.FieldByName(QStringLiteral("PRZEKAZ")).AsString().trimmed();
    }
    // Covers both a period without a row for the type and a row whose PRZEKAZ is blank.
    if (wartosc.isEmpty())
        wartosc = QStringLiteral("-1");
    QVariantMap p = Wartosci(k);
    p.insert(QStringLiteral("ZBIORCZE"), kZbiorcze);
    p.insert(QStringLiteral("PRZEKAZ"), wartosc);
    // QVSPRAWAKT is reached through the PODTYP of the plan rows, so the subquery needs the same
    // parameters as the summary look-up, and the type is tested on both tables.
    Wykonaj(q, QStringLiteral("UPDATE QVSPRAWAKT SET PRZEKAZ = :PRZEKAZ WHERE TYPSPR = :TYPSPR AND PODTYP IN "
                              "(SELECT PODTYP FROM QVSPRAWPLAN WHERE ") +
                   kPozycjeTypu + QStringLiteral(" AND ") + kNieZbiorcze + u')',
            p);
}

void TdtmSprawPlanQV::UstawPrzekazSkladnikow(bool sprawdzZbiorcze)
{
    UstawPrzekazSkladnikow(KluczWiersza(tblQVSprawPlanRb30), sprawdzZbiorcze);
}

// Deletes from the dependent rows up to the plan row, on one connection and in one transaction. An
// exception leaves before the commit, so the caller must let it end the surrounding work too.
void TdtmSprawPlanQV::UsunPozycjeZeSprawozdaniami(int podtyp)
{
    db::Connection* baza = BazaPlanu();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    db::SqlQuery q(baza);
    Otworz(q, QStringLiteral("SELECT * FROM QVSPRAWPLAN WHERE PODTYP = :PODTYP"), {{QStringLiteral("PODTYP"), podtyp}});
    // An unknown PODTYP is no error: nothing is deleted.
    if (q.IsEmpty())
        return;
    // Reads from whatever row q stands on, so the maps below must be complete before q is opened
    // again for the versions.
    auto tekst = [&q](const char* pole) { return q.FieldByName(QString::fromLatin1(pole)).AsString().trimmed(); };
    const QString typ = tekst("TYPSPR");
    const QVariantMap pozycja{{QStringLiteral("PODTYP"), podtyp}, {QStringLiteral("TYPSPR"), typ}};
    // The names change on the way to QVRB33: the plan's VAL1 is bound as RODZ and its KWARTAL as
    // OKRES.
    const QVariantMap rb33{{QStringLiteral("ID_QV"), q.FieldByName(QStringLiteral("ID_QV")).Value()},
                           {QStringLiteral("ID_VEK"), q.FieldByName(QStringLiteral("ID_VEK")).Value()},
                           {QStringLiteral("ROK"), tekst("ROK")},
                           {QStringLiteral("OKRES"), tekst("KWARTAL")},
                           {QStringLiteral("RODZ"), tekst("VAL1")},
                           {QStringLiteral("DZIAL"), tekst("DZIAL")},
                           {QStringLiteral("ROZDZIAL"), tekst("ROZDZIAL")}};

    // Every version, sent ones too: the position and all its reports go.
    Otworz(q, QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE PODTYP = :PODTYP AND TYPSPR = :TYPSPR ORDER BY IDSPRAW"), pozycja);
    // The identifiers are collected and the query closed before anything is deleted, so the loop
    // does not depend on a result whose rows are disappearing.
    QList<int> wersje;
    for (q.First(); !q.Eof(); q.Next())
        wersje << q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    q.Close();
    for (int idSpraw : wersje)
        TdtmSprawQV::UsunWierszeWersji(baza, typ, idSpraw);
    // Must follow the loop above: statement 1 removes the QVSPRAWOZD rows from which the versions
    // were listed.
    WykonajSqlSprawPlan(0, pozycja);
    WykonajSqlSprawPlan(1, pozycja);
    // QVRB33 rows are found by unit, period and position and not by PODTYP, so this runs for RB33
    // alone.
    if (typ == QLatin1String("RB33"))
        WykonajSqlSprawPlan(2, rb33);
    Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWPLAN WHERE PODTYP = :PODTYP"), {{QStringLiteral("PODTYP"), podtyp}});
    transakcja.commit();
}

// Works in three steps: select the members' positions the group does not have yet, copy them to
// memory, then insert them one by one after a second check. The rows added take part in the test
// of the next run, so repeating the call with unchanged members adds nothing.
int TdtmSprawPlanQV::GenerujZbiorcze(const QString& typ)
{
    db::Connection* baza = BazaPlanu();
    int dodane = 0;
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        db::SqlQuery sprawdz(baza);
        db::SqlQuery wstaw(baza);
        // GRUPA serves twice: as ID_GRUPY to find the members in QVGRUPS, and as ID_QV for the
        // group's own plan rows.
        const QVariantMap grupa{{QStringLiteral("GRUPA"), PoleStanu("ID_QV")},
                                {QStringLiteral("ID_VEK"), PoleStanu("ID_VEK")},
                                {QStringLiteral("ROK"), PoleStanu("ROK").toString().trimmed()},
                                {QStringLiteral("KWARTAL"), PoleStanu("OKRES").toString().trimmed()},
                                {QStringLiteral("TYPSPR"), typ}};
        // Summaries take no part, on either side, except for Rb-50.
        const bool bezZbiorczych = typ != QLatin1String("RB50");
        // A negative IVAL4 excludes a row and a missing one counts as 0, so -1 is left out while
        // NULL, 0 and 3 stay in. For RB50 the condition is dropped and the rows are taken whatever
        // their IVAL4.
        const QString skladnikP = bezZbiorczych ? QStringLiteral(" AND COALESCE(P.IVAL4, 0) >= 0") : QString();
        const QString skladnikZ = bezZbiorczych ? QStringLiteral(" AND COALESCE(Z.IVAL4, 0) >= 0") : QString();
        // Refers to the outer row P, so it can only be used inside a query that gives QVSPRAWPLAN
        // that alias. Z stands for the group's own rows.
        const QString wGrupie = QStringLiteral("EXISTS (SELECT 1 FROM QVSPRAWPLAN Z WHERE Z.ID_QV = :GRUPA AND Z.ID_VEK = :ID_VEK "
                                               "AND Z.ROK = :ROK AND Z.KWARTAL = :KWARTAL AND Z.TYPSPR = :TYPSPR") +
                                skladnikZ + QStringLiteral(" AND ") + Tozsamosc(QStringLiteral("Z")) + QStringLiteral(" = ") +
                                Tozsamosc(QStringLiteral("P")) + u')';
        // DISTINCT folds a position held alike by several members: three members with section 750
        // and chapter 75011 and the same values give one row. It still keeps NULL and an empty
        // text apart, which the check before each insert settles.
        Otworz(q,
               QStringLiteral("SELECT DISTINCT P.TYPSPR, P.DZIAL, P.ROZDZIAL, P.VAL1, P.VAL2, P.VAL3 FROM QVSPRAWPLAN P "
                              "WHERE P.TYPSPR = :TYPSPR AND P.ROK = :ROK AND P.KWARTAL = :KWARTAL AND P.ID_VEK = :ID_VEK "
                              "AND P.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :GRUPA AND G.ROK = :ROK "
                              "AND G.OKRES = :KWARTAL)") +
                   skladnikP + QStringLiteral(" AND NOT ") + wGrupie +
                   QStringLiteral(" ORDER BY P.VAL1, P.DZIAL, P.ROZDZIAL, P.VAL2, P.VAL3"),
               grupa);
        // Held in memory so that q is closed before the inserts change the table it reads.
        QList<QVariantMap> pozycje;
        for (q.First(); !q.Eof(); q.Next()) {
            QVariantMap w;
            for (const char* pole : {"TYPSPR", "DZIAL", "ROZDZIAL", "VAL1", "VAL2", "VAL3"})
                w.insert(QString::fromLatin1(pole), q.FieldByName(QString::fromLatin1(pole)).Value());
            pozycje << w;
        }
        q.Close();
        // Unlike the first test this one compares column by column and includes VAL2, and it sees
        // the rows this run has already inserted.
        const QString juzJest = QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWPLAN P WHERE P.ID_QV = :GRUPA AND P.ID_VEK = :ID_VEK "
                                               "AND P.ROK = :ROK AND P.KWARTAL = :KWARTAL AND P.TYPSPR = :TYPSPR "
                                               "AND COALESCE(P.DZIAL, '') = :DZIAL AND COALESCE(P.ROZDZIAL, '') = :ROZDZIAL "
                                               "AND COALESCE(P.VAL1, '') = :VAL1 AND COALESCE(P.VAL2, '') = :VAL2");
        for (const QVariantMap& w : pozycje) {
            // Two members may hold one position told apart only by an empty or a missing value.
            QVariantMap p = grupa;
            for (const char* pole : {"DZIAL", "ROZDZIAL", "VAL1", "VAL2"}) {
                const QString t = w.value(QString::fromLatin1(pole)).toString().trimmed();
                // A missing value is bound as empty text, to match what COALESCE makes of a NULL
                // column. If one member has chapter NULL and another an empty one, the first is
                // inserted and the second is then found here.
                p.insert(QString::fromLatin1(pole), t.isEmpty() ? kPusty : t);
            }
            Otworz(sprawdz, juzJest, p);
            // COUNT gives exactly one row, so no test for an empty result is needed.
            if (sprawdz.FieldByName(QStringLiteral("ILE")).AsInteger() > 0)
                continue;
            // Starts from the member's position and adds the identity of the group from MemMain,
            // so the new row belongs to the group and not to the member it was copied from.
            QVariantMap v = w;
            for (const char* pole : {"ID_VEK", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
                v.insert(QString::fromLatin1(pole), PoleStanu(pole));
            v.insert(QStringLiteral("ID_QV"), PoleStanu("ID_QV"));
            v.insert(QStringLiteral("ROK"), grupa.value(QStringLiteral("ROK")));
            v.insert(QStringLiteral("KWARTAL"), grupa.value(QStringLiteral("KWARTAL")));
            v.insert(QStringLiteral("OKRES2"), 0);
            // 0 passes the IVAL4 >= 0 conditions above, so the new row is recognised as already
            // present on the next run.
            v.insert(QStringLiteral("IVAL4"), 0);
            Wykonaj(wstaw,
                    QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, OKRES2, "
                                   "IVAL4, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, VAL3) VALUES (:ID_QV, :ID_VEK, :REGON, :REGON_2, "
                                   ":WK, :PK, :GK, :GT, :PT, :ROK, :KWARTAL, :OKRES2, :IVAL4, :TYPSPR, :DZIAL, :ROZDZIAL, :VAL1, "
                                   ":VAL2, :VAL3)"),
                    v);
            ++dodane;
        }
        transakcja.commit();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmSprawPlanQV.GenerujZbiorcze"));
        // Replaces whatever was counted before the failure: the commit was not reached, so those
        // inserts do not stand as this call's result.
        dodane = -1;
    }
    // Outside the try block, so both views are re-read after a failure as well; each returns to
    // its former row if it is still there.
    OdswiezWidok(tblQVSprawPlanRb30);
    OdswiezWidok(tblQVSprawPlanRb50);
    return dodane;
}
