/*
 * Shifts the 2010 report positions to their fixed numbers on the server, and inserts missing
 * template and period rows in both modes. The renumbering reads the number of the N1 position to
 * learn whether a shift is due, removes the generator and trigger, moves the keys and parents, and
 * then aligns the report rows by name. That last part relies on the dictionary already having its
 * final numbers. Its statements go through TestWartosc and TestWykonaj, which share
 * PokazRozpoznany, while the completion of the dictionaries uses the naprawy helpers and ignores
 * failed inserts.
 */
#include "SlownikiRbN2010.h"

#include "PomocnikiKazdegoStartu.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"

#include <QDate>
#include <QSqlQuery>

using namespace naprawy;

namespace {

// Compared with S_SPRPOZ.NAZWA as a whole, so any change of spelling here would stop the shift
// from being recognised as due.
const QString kN1 = QStringLiteral("N1. papiery wartościowe (N1.1.+N1.2.)");

// True when the failure was one of the two the runners recognise (and has been shown).
bool PokazRozpoznany(const db::Error& e)
{
    // The kind of failure is known only from the engine's message text, hence the search for a
    // fragment in any letter case.
    if (e.message().contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)) {
        PokazKomunikat(QStringLiteral("Wartosc musi byc unikalna!"), 0x1 | 0x10);
        return true;
    }
    if (e.message().contains(QLatin1String("deadlock"), Qt::CaseInsensitive)) {
        PokazKomunikat(QStringLiteral("Modyfikacja rekordu niemozliwa! Ktos inny modyfikuje ten rekord!"), 0x1 | 0x10);
        return true;
    }
    return false;
}

// One row of S_OBIEKTYWERSJE: a template, one version of it, and the first and last day of that
// version.
struct Szablon {
    const char* obiekt;
    const char* wersja;
    QDate od, doKiedy;
};

} // namespace

bool TestWartosc(db::Connection* baza, const QString& sql, QVariant& wartosc, const QVariantList& wartosci)
{
    try {
        QSqlQuery q = baza->exec(sql, wartosci);
        // An empty result is raised as an error. Its text matches neither recognised failure, so
        // it always leaves the function.
        if (!q.next())
            throw db::Error(QStringLiteral("Brak wartości zapytania."));
        wartosc = q.value(0);
        return true;
    } catch (const db::Error& e) {
        // On false the caller's wartosc is unchanged; an invalid QVariant then reads as 0 through
        // toInt.
        if (PokazRozpoznany(e))
            return false;
        throw;
    }
}

bool TestWykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        baza->exec(sql, wartosci);
        return true;
    } catch (const db::Error& e) {
        // An unrecognised failure gives true, so true means no duplicate key and no deadlock, not
        // that the statement ran.
        return !PokazRozpoznany(e);
    }
}

void PrzenumerujPozycjeRbN2010(KontekstAktualizacji& k)
{
    if (!k.JestInterbase)
        return;
    db::Connection* baza = k.DB_QV;
    QVariant n1;
    TestWartosc(baza, QStringLiteral("SELECT ID_S_SPRPO AS wartosc FROM S_SPRPOZ WHERE NAZWA = ? AND ID_S_SPRPO > 343"), n1, {kN1});
    // 345 is the number before the shift. Afterwards the same row has 344, so a later start finds
    // przesun false and does not move the keys twice.
    const bool przesun = n1.toInt() == 345;
    QVariant generatory;
    TestWartosc(baza, QStringLiteral("SELECT COUNT(*) AS wartosc FROM RDB$GENERATORS WHERE UPPER(TRIM(RDB$GENERATOR_NAME)) = 'GEN_S_SPRPOZ_ID'"),
                generatory);
    if (generatory.toInt() > 0) {
        // The trigger goes before the generator, because a trigger that still uses a generator
        // would block its removal.
        TestWykonaj(baza, QStringLiteral("DROP TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG"));
        TestWykonaj(baza, QStringLiteral("DROP GENERATOR GEN_S_SPRPOZ_ID"));
    }
    if (przesun) {
        // Keys move one by one upwards, so each target is free; a half-done shift would leave two
        // positions under one number, so it is all or nothing.
        db::Transaction transakcja(baza);
        bool dobrze = true;
        // 345 becomes 344, then 346 takes the freed 345, and so on until 378 becomes 377. Going
        // downwards, 378 would meet a 377 that is still taken.
        for (int n = 345; n <= 378 && dobrze; ++n)
            dobrze = TestWykonaj(baza, QStringLiteral("UPDATE S_SPRPOZ SET ID_S_SPRPO = ? WHERE ID_S_SPRPO = ?"), {n - 1, n});
        // Only the parents that pointed at a moved position follow it.
        dobrze = dobrze && TestWykonaj(baza, QStringLiteral("UPDATE S_SPRPOZ SET PARENT = PARENT - 1 WHERE PARENT BETWEEN 345 AND 378 "
                                                            "AND ID_S_SPRPO > 343"));
        // Leaving without a commit gives up the whole shift and also skips the report rows, which
        // would otherwise follow numbers that were not stored. The return is a normal one, so the
        // Pomijana wrapper still answers true.
        if (!dobrze)
            return;
        transakcja.commit();
    }
    // A report table, its counterpart in the shared installation, and the inclusive range of
    // positions belonging to both.
    struct Tabele {
        const char* qv;
        const char* vek;
        int od, doKiedy;
    };
    // The two ranges hold 17 positions each and together cover the 34 shifted ones. This part runs
    // at every server start that gets here, also when no shift was due.
    for (const Tabele& t : {Tabele{"QVN21", "N21", 344, 360}, Tabele{"QVZN2", "ZN2", 361, 377}}) {
        QStringList tabele{QString::fromLatin1(t.qv)};
        if (k.WspolnaInstalacja)
            tabele << QString::fromLatin1(t.vek);
        for (const QString& tabela : tabele)
            for (int n = t.od; n <= t.doKiedy; ++n)
                TestWykonaj(baza,
                            QStringLiteral("UPDATE %1 SET ID_S_SPRPO = ?, PARENT = (SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO = ?) "
                                           "WHERE ROK = '10' AND ID_S_SPRPO > 343 AND "
                                           "NAZWA = (SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = ?)")
                                .arg(tabela),
                            {n, n, n});
    }
}

void UzupelnijSlownikiRbN2010(KontekstAktualizacji& k)
{
    db::Connection* baza = k.DB_QV;
    const QDate koniec(2080, 12, 31);
    // The N21 template has two versions whose dates meet without overlapping: the _1 version ends
    // on 31 December 2009 and the other begins on 1 January 2010.
    QList<Szablon> szablony{{"qv_frSprZN2.frf", "qv_frSprZN2.frf", QDate(2010, 1, 1), koniec},
                            {"qv_frSprN21.frf", "qv_frSprN21_1.frf", QDate(2004, 1, 1), QDate(2009, 12, 31)},
                            {"qv_frSprN21.frf", "qv_frSprN21.frf", QDate(2010, 1, 1), koniec}};
    if (k.WspolnaInstalacja)
        szablony += QList<Szablon>{{"frSprZN2.frf", "frSprZN2.frf", QDate(2010, 1, 1), koniec},
                                   {"frSprN21.frf", "frSprN21_1.frf", QDate(2004, 1, 1), QDate(2009, 12, 31)},
                                   {"frSprN21.frf", "frSprN21.frf", QDate(2010, 1, 1), koniec}};
    if (baza->hasTable(QStringLiteral("S_OBIEKTYWERSJE")))
        for (const Szablon& s : szablony) {
            const QString wersja = QString::fromLatin1(s.wersja);
            // Only the version name is compared, in upper case, so a row already there keeps its
            // own dates.
            const int jest = WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE UPPER(NazwaWersjiObiektu) = ?"),
                                              {wersja.toUpper()})
                                 .toInt();
            if (jest == 0)
                WykonajPomijajac(baza, QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo) "
                                                      "VALUES (?, ?, ?, ?)"),
                                 {QString::fromLatin1(s.obiekt), wersja, s.od, s.doKiedy});
        }
    if (baza->hasTable(QStringLiteral("QVS_TYPOKR")))
        for (const char* okres : {"1", "3"}) {
            const QString o = QString::fromLatin1(okres);
            const int jest =
                WartoscZapytania(baza, QStringLiteral("SELECT COUNT(*) FROM QVS_TYPOKR WHERE TYPSPR = 'RB33' AND OKRES = ?"), {o}).toInt();
            if (jest == 0)
                WykonajPomijajac(baza, QStringLiteral("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                                      "VALUES ('RB33', ?, 0, 'GMPWZ', '1', '0', '1')"),
                                 {o});
        }
    // Repeated at every start without a check for the table, since WykonajPomijajac absorbs the
    // failure when it is missing.
    if (k.WspolnaInstalacja)
        WykonajPomijajac(baza, QStringLiteral("UPDATE S_TYPOKR SET PRZEKPUSTE = '1' WHERE TYPSPR = 'ZN'"));
}
