// The balance positions module on real databases of both storage modes: the year's positions kept
// in step with the dictionary, the order numbers of the users' sub-positions and their
// renumbering, the deletion check, and taking and releasing the shared module.

#include "TestMain.h"
#include "LogCapture.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "reports/balance/dmBilPozQV.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QTest>

#include <tuple>

namespace bilpoztest {

// Drives TdtmBilPozQV through data the tests write themselves with plain SQL, then reads the
// tables back and compares them with literal lists. A Bilans object comes first in a test: it
// prepares the workstation, empties and fills the dictionary and sets the module's fields; extra
// rows, reports or a refusing trigger follow, and only then is the module called. Positions are
// compared by dictionary id, not by key, because keys are given by the database. The year and the
// unit tree id below go both into the rows and into the module, so the two sides must stay equal.
constexpr int kIdVek = 1;
const QString kRok = QStringLiteral("11");

// A dictionary row of the unit tree, valid for good unless dates are given. Dictionary ids lie far
// above the keys the positions get, so a PARENT left at a dictionary id is never taken for a link.
struct Slownik {
    // The key the module has to carry over: a position stores it in ID_S_BILPOZ, while parent
    // below names another dictionary id that must be turned into the key of a position.
    int id;
    const char* typ;
    const char* nazwa;
    int kolej;
    int parent;
    const char* widoczne = "T";
    const char* moznaDodac = "T";
    QDate dpocz = QDate(2000, 1, 1);
    QDate dkon = QDate(2080, 12, 31);
    const char* typSpr = "BILJ";
};

// The last three values are the same kind for every row so that copying can be checked: MNOZNIK
// -1, DOPUSZCZAZNAK 1 and a hint made from the id, e.g. "Podpowiedź 302" for 302. Only the name
// goes through fromUtf8, as it alone holds Polish letters.
void DoSlownika(db::Connection* c, const Slownik& s)
{
    c->exec(QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, "
                           "MNOZNIK, DOPUSZCZAZNAK, HINTEDYCJI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.id, QString::fromLatin1(s.typ), QString::fromUtf8(s.nazwa), QString::fromLatin1(s.moznaDodac),
             QString::fromLatin1(s.widoczne), s.kolej, s.parent, QString::fromLatin1(s.typSpr), s.dpocz, s.dkon, -1, 1,
             QStringLiteral("Podpowiedź %1").arg(s.id)});
}

// A row of the year's positions; its ID_BILPOZ.
int Pozycja(db::Connection* c, int idS, const QString& nazwa, int kolej, int parent, int idQv = 0, const QString& typ = QStringLiteral("A"),
            const QString& rok = kRok)
{
    // A unit id other than 0 makes the row a user's sub-position, with STATUS "U" and MAP "N";
    // with 0 it is a dictionary position with "B" and "T".
    const bool wlasna = idQv != 0;
    // In one transaction: outside one the server's client keeps an insert with a result
    // uncommitted while its statement lives.
    db::Transaction t(c, db::Transaction::JoinRunning);
    // RETURNING gives the new key at once; the update below and the callers need it. TYPSPR is
    // fixed to BILJ and the period to 4, so a test wanting another tree has to change the row
    // afterwards.
    QSqlQuery q = c->exec(QStringLiteral("INSERT INTO QVBILPOZ (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                                         "KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, ?, '4', 0, ?, ?, "
                                         "'T', 'T', ?, ?, 'BILJ', ?, ?, ?, ?, ?) RETURNING ID_BILPOZ"),
                          {kIdVek, idQv, rok, typ, nazwa, kolej, parent, QDate(2011, 10, 1), QDate(2080, 12, 31),
                           wlasna ? QStringLiteral("U") : QStringLiteral("B"), wlasna ? QStringLiteral("N") : QStringLiteral("T"), idS});
    q.next();
    const int id = q.value(0).toInt();
    // Ends the statement before the update and the commit, since an insert with a result must not
    // stay open on the server.
    q.finish();
    // A user's row has no dictionary entry, so its ID_S_BILPOZ is its own key moved up by
    // BILPOZ_NIE_SLOWNIK. That keeps it unique and lets Pozycje tell it apart. The idS passed in
    // is overwritten here, which is why callers give 0 for such rows.
    if (wlasna)
        c->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ? WHERE ID_BILPOZ = ?"), {id + BILPOZ_NIE_SLOWNIK, id});
    t.commit();
    return id;
}

// A version of the unit's balance sheet; an approved one has DATAZAK.
void Sprawozdanie(db::Connection* c, int idSpraw, int wersja, const QDate& dataZak)
{
    // The report belongs to unit 5, the unit that owns most sub-positions in these tests. An
    // invalid date is bound as NULL, which is what leaves the report open.
    c->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, DATAZAK) "
                           "VALUES (?, 5, ?, ?, '4', 0, 'BILJ', 0, ?, 0, ?)"),
            {idSpraw, kIdVek, kRok, wersja, dataZak.isValid() ? QVariant(dataZak) : QVariant()});
}

// The year is part of the condition because the same dictionary id may have a position in another
// year as well.
int IdPozycji(db::Connection* c, int idS)
{
    return testdb::value(c, QStringLiteral("SELECT ID_BILPOZ FROM QVBILPOZ WHERE ROK = ? AND ID_S_BILPOZ = ?"), {kRok, idS}).toInt();
}

// The year's positions, one line each in TYP and KOLEJ order: TYP, the dictionary id ("U" for a
// user's sub-position), NAZWA, KOLEJ, the parent's dictionary id (PARENT must point at a row),
// STATUS, WIDOCZNE, MOZNADODAC, ID_QV, MAP.
QStringList Pozycje(db::Connection* c)
{
    // The left join keeps rows whose PARENT leads nowhere, so a broken link shows up instead of
    // dropping the line. ID_QV and NAZWA finish the sort because KOLEJ may repeat between units:
    // in dictionaryChanges units 5 and 6 both have 251.
    QSqlQuery q = c->exec(QStringLiteral(
        "SELECT P.TYP, P.ID_S_BILPOZ, P.NAZWA, P.KOLEJ, P.PARENT, R.ID_S_BILPOZ, P.STATUS, P.WIDOCZNE, P.MOZNADODAC, P.ID_QV, P.MAP "
        "FROM QVBILPOZ P LEFT JOIN QVBILPOZ R ON R.ID_BILPOZ = P.PARENT WHERE P.ROK = ? ORDER BY P.TYP, P.KOLEJ, P.ID_QV, P.NAZWA"),
        {kRok});
    QStringList wynik;
    while (q.next()) {
        const int idS = q.value(1).toInt();
        const int parent = q.value(4).toInt();
        // A PARENT that matches no row is written with a question mark, e.g. "?17", so it can
        // equal no expected line. The user's own id is replaced by "U" because it contains a
        // generated key.
        QStringList w{q.value(0).toString(), idS > BILPOZ_NIE_SLOWNIK ? QStringLiteral("U") : QString::number(idS), q.value(2).toString(),
                      q.value(3).toString(),
                      parent == 0 ? QStringLiteral("0") : (q.value(5).isNull() ? QStringLiteral("?%1").arg(parent) : q.value(5).toString())};
        // Trimming keeps padding of short text columns from making the two engines' lines differ.
        for (int i = 6; i <= 10; ++i)
            w << q.value(i).toString().trimmed();
        wynik << w.join(QLatin1Char('|'));
    }
    return wynik;
}

// A trigger refusing every new position of the dictionary id.
void OdmowDopisania(db::Connection* c, int idS)
{
    // The id is written into the text because a trigger's definition takes no bound parameters. On
    // the server the exception has to exist before the trigger that names it is created.
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR QVBILPOZ BEFORE INSERT AS BEGIN IF (NEW.ID_S_BILPOZ = %1) THEN "
                               "EXCEPTION E_ODMOWA; END")
                    .arg(idS));
    } else {
        // ABORT undoes the refused insert alone and leaves the transaction open, which
        // failingPositionPassedOver relies on.
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON QVBILPOZ WHEN NEW.ID_S_BILPOZ = %1 BEGIN "
                               "SELECT RAISE(ABORT, 'odmowa'); END")
                    .arg(idS));
    }
}

// The workstation at the year's end of 2011 with the dictionary of the tests' unit tree.
struct Bilans {
    // The order of these three members matters: baza is taken from s, and modul is built after
    // both and destroyed before them, so the module never outlives the workstation it works on.
    StanowiskoImportu s;
    db::Connection* baza;
    TdtmBilPozQV modul;

    explicit Bilans(const QString& engine) : s(engine), baza(s.modul->DB_QV())
    {
        s.UstawOkres(kRok, QStringLiteral("4"));
        // Both tables are emptied because the tests compare the whole list of a year's positions;
        // a leftover row would turn up in it.
        baza->exec(QStringLiteral("DELETE FROM S_BILANSPOZ"));
        baza->exec(QStringLiteral("DELETE FROM QVBILPOZ"));
        // The module is set up through its fields, with no window involved. They must be set
        // before SynchronizujZeSlownikiem, which gets no arguments, and unit 0 is the ID_QV
        // expected in the dictionary positions.
        modul.FRok = kRok;
        modul.FOkres = QStringLiteral("4");
        modul.FTypSpr = QStringLiteral("BILJ");
        modul.FIdVek = kIdVek;
        modul.FIdQv = 0;
        // Each row stands for one case: 301 is a root that takes no sub-positions, 302 a plain
        // child, 303 an invisible one, 306 closed a year before the period's end, 310 and 311 the
        // liabilities' side, and 320 a row of another tree. 306 and 320 must never reach the
        // year's positions.
        for (const Slownik& w : {Slownik{301, "A", "A. Aktywa trwałe", 100, 0, "T", "N"},
                                 Slownik{302, "A", "I. Wartości niematerialne i prawne", 200, 301},
                                 Slownik{303, "A", "II. Rzeczowe aktywa trwałe", 300, 301, "N"},
                                 Slownik{306, "A", "Pozycja zamknięta", 400, 301, "T", "T", QDate(2000, 1, 1), QDate(2010, 12, 31)},
                                 Slownik{310, "P", "I. Fundusz", 100, 0},
                                 Slownik{311, "P", "1. Fundusz jednostki", 200, 310},
                                 Slownik{320, "A", "A. Aktywa łączne", 100, 0, "T", "T", QDate(2000, 1, 1), QDate(2080, 12, 31), "BILS"}})
            DoSlownika(baza, w);
    }
};

// Five of the seven dictionary rows come through. The invisible 303 gets STATUS "D" and the others
// "B". failingPositionPassedOver removes the entry at index 2, so the order of this list must not
// change without that test.
const QStringList kPoPierwszej{
    QStringLiteral("A|301|A. Aktywa trwałe|100|0|B|T|N|0|T"),
    QStringLiteral("A|302|I. Wartości niematerialne i prawne|200|301|B|T|T|0|T"),
    QStringLiteral("A|303|II. Rzeczowe aktywa trwałe|300|301|D|N|T|0|T"),
    QStringLiteral("P|310|I. Fundusz|100|0|B|T|T|0|T"),
    QStringLiteral("P|311|1. Fundusz jednostki|200|310|B|T|T|0|T"),
};

// Every test but sharedInstance runs once for each engine its _data slot adds, and skips when that
// engine is unavailable. Each builds its own Bilans, so no rows pass from one test to the next and
// the tests may run in any order.
class TestBalancePositions : public QObject {
    Q_OBJECT

private slots:
    // The first synchronisation of a year: the tree's valid dictionary rows, linked to their
    // parents' keys, with the dictionary's columns; closed rows, other trees and other years stay out.
    void firstSynchronisation_data() { testdb::addEngineRows(); }
    void firstSynchronisation()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        // The same dictionary id in year 10 must neither count as already present in year 11 nor
        // be renamed; the last comparison of this test checks that its old name stays.
        Pozycja(b.baza, 302, QStringLiteral("stara nazwa"), 200, 0, 0, QStringLiteral("A"), QStringLiteral("10"));

        b.modul.SynchronizujZeSlownikiem();

        QCOMPARE(Pozycje(b.baza), kPoPierwszej);
        // Covers the columns Pozycje leaves out. The dates must be the dictionary's own validity,
        // 2000 to 2080, and not the bounds of the period.
        QSqlQuery q = b.baza->exec(QStringLiteral("SELECT OKRES, OKRES2, ID_VEK, DPOCZ, DKON, MNOZNIK, DOPUSZCZAZNAK, HINTEDYCJI "
                                                  "FROM QVBILPOZ WHERE ROK = ? AND ID_S_BILPOZ = 302"),
                                   {kRok});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("4"));
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), kIdVek);
        QCOMPARE(q.value(3).toDate(), QDate(2000, 1, 1));
        QCOMPARE(q.value(4).toDate(), QDate(2080, 12, 31));
        QCOMPARE(q.value(5).toInt(), -1);
        QCOMPARE(q.value(6).toInt(), 1);
        QCOMPARE(q.value(7).toString(), QStringLiteral("Podpowiedź 302"));
        QCOMPARE(testdb::value(b.baza, QStringLiteral("SELECT NAZWA FROM QVBILPOZ WHERE ROK = '10'")).toString(), QStringLiteral("stara nazwa"));
    }

    // A later synchronisation after the dictionary changed: a renamed position, a moved one taking
    // every unit's sub-positions along, a new one, and three withdrawn on the period's last day:
    // the free one deleted with its mapping rows of the year, the one with an amount and the one in
    // an approved report hidden. Run once more, it changes nothing.
    void dictionaryChanges_data() { testdb::addEngineRows(); }
    void dictionaryChanges()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        b.modul.SynchronizujZeSlownikiem();
        // The keys are read after the first synchronisation, since only then do the positions
        // exist to serve as parents.
        const int id301 = IdPozycji(b.baza, 301), id302 = IdPozycji(b.baza, 302);
        // 302 stands at 200 here and moves to 250 below. The sub-positions are then numbered
        // afresh within each unit instead of being shifted by 50: unit 5 goes from 201 and 207 to
        // 251 and 252, unit 6 from 203 to 251.
        Pozycja(b.baza, 0, QStringLiteral("Licencje"), 201, id302, 5);
        Pozycja(b.baza, 0, QStringLiteral("Programy"), 207, id302, 5);
        Pozycja(b.baza, 0, QStringLiteral("Znaki towarowe"), 203, id302, 6);

        // Used as both first and last day of the three rows below. The expected result treats a
        // row ending on the very last day of the period as withdrawn already, which makes this the
        // boundary case.
        const QDate koniec(2011, 12, 31);
        int kolej = 350;
        for (auto [id, nazwa] : {std::pair{304, "Wycofana wolna"}, std::pair{305, "Wycofana z kwotą"}, std::pair{307, "Wycofana zatwierdzona"}}) {
            DoSlownika(b.baza, Slownik{id, "A", nazwa, kolej, 301, "T", "T", koniec, koniec});
            // The position is written directly, as if an earlier synchronisation had made it while
            // the row was still valid.
            Pozycja(b.baza, id, QString::fromUtf8(nazwa), kolej, id301);
            kolej += 10;
        }
        const int id304 = IdPozycji(b.baza, 304);
        // The same mapping in two years, both pointing at the key of 304: the one of year 11 has
        // to go with the position, the one of year 10 has to stay.
        for (const char* rok : {"11", "10"})
            b.baza->exec(QStringLiteral("INSERT INTO BILMAP (ID_VEK, ID_QV, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, 0, ?, '4', 0, ?, 1, 1)"),
                         {kIdVek, QString::fromLatin1(rok), id304});
        Sprawozdanie(b.baza, 501, 1, QDate());
        Sprawozdanie(b.baza, 502, 0, QDate(2012, 2, 1));
        // Three reasons side by side: 304 has only a zero in the open report 501 and may go; 305
        // has 100 there and must stay; 307 has zeros too, but in the approved report 502, and must
        // stay as well.
        for (auto [idSpraw, idS, kwota] : {std::tuple{501, 304, 0.0}, std::tuple{501, 305, 100.0}, std::tuple{502, 307, 0.0}})
            b.baza->exec(QStringLiteral("INSERT INTO QVBILJ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON) "
                                        "VALUES (?, 5, ?, '11', '4', ?, 0, ?)"),
                         {idSpraw, kIdVek, IdPozycji(b.baza, idS), kwota});
        b.baza->exec(QStringLiteral("UPDATE S_BILANSPOZ SET NAZWA = ? WHERE ID_S_BILPOZ = 301"), {QStringLiteral("A. Aktywa trwałe razem")});
        b.baza->exec(QStringLiteral("UPDATE S_BILANSPOZ SET KOLEJ = 250 WHERE ID_S_BILPOZ = 302"));
        DoSlownika(b.baza, Slownik{312, "P", "2. Wynik finansowy", 300, 310});

        b.modul.SynchronizujZeSlownikiem();

        // 304 is missing altogether, while 305 and 307 remain with STATUS "D" and WIDOCZNE "N".
        const QStringList oczekiwane{
            QStringLiteral("A|301|A. Aktywa trwałe razem|100|0|B|T|N|0|T"),
            QStringLiteral("A|302|I. Wartości niematerialne i prawne|250|301|B|T|T|0|T"),
            QStringLiteral("A|U|Licencje|251|302|U|T|T|5|N"),
            QStringLiteral("A|U|Znaki towarowe|251|302|U|T|T|6|N"),
            QStringLiteral("A|U|Programy|252|302|U|T|T|5|N"),
            QStringLiteral("A|303|II. Rzeczowe aktywa trwałe|300|301|D|N|T|0|T"),
            QStringLiteral("A|305|Wycofana z kwotą|360|301|D|N|T|0|T"),
            QStringLiteral("A|307|Wycofana zatwierdzona|370|301|D|N|T|0|T"),
            QStringLiteral("P|310|I. Fundusz|100|0|B|T|T|0|T"),
            QStringLiteral("P|311|1. Fundusz jednostki|200|310|B|T|T|0|T"),
            QStringLiteral("P|312|2. Wynik finansowy|300|310|B|T|T|0|T"),
        };
        QCOMPARE(Pozycje(b.baza), oczekiwane);
        QCOMPARE(testdb::value(b.baza, QStringLiteral("SELECT ROK FROM BILMAP")).toString(), QStringLiteral("10"));
        QCOMPARE(testdb::count(b.baza, QStringLiteral("SELECT COUNT(*) FROM BILMAP")), 1);

        // A second run meets hidden positions and sub-positions already renumbered; neither may be
        // touched again, so the same list has to come out.
        b.modul.SynchronizujZeSlownikiem();
        QCOMPARE(Pozycje(b.baza), oczekiwane);
    }

    // A position that cannot be written is reported and passed over, the rest is synchronised, and
    // the caller's transaction goes on.
    void failingPositionPassedOver_data() { testdb::addEngineRows(); }
    void failingPositionPassedOver()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        OdmowDopisania(b.baza, 303);
        LogCapture log;
        {
            // The outer transaction stands for a caller's. It must still be open after the refused
            // insert, and its commit must keep the positions written before and after the refusal.
            db::Transaction wywolujacego(b.baza);
            b.modul.SynchronizujZeSlownikiem();
            QVERIFY(b.baza->inTransaction());
            wywolujacego.commit();
        }
        QStringList oczekiwane = kPoPierwszej;
        // Index 2 is the line of 303, the id the trigger refuses.
        oczekiwane.removeAt(2);
        QCOMPARE(Pozycje(b.baza), oczekiwane);
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("Błąd w trakcie aktualizacji pozycji bilansu zgodnie ze słownikiem.")));
        QVERIFY(log.log().contains(QStringLiteral("TdtmBilPozQV.Dopisz_W_BilPoz_Z_SBilPoz")));
    }

    // The order number of a new sub-position of unit 5 under a parent at 2500, by the unit's
    // sub-positions there (offsets from the parent's KOLEJ), and their numbers afterwards.
    void orderNumber_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QList<int>>("podpozycje");
        QTest::addColumn<bool>("kolejZWiersza");
        QTest::addColumn<bool>("innaPelna");
        QTest::addColumn<int>("oczekiwana");
        QTest::addColumn<QList<int>>("potem");
        QList<int> od1do98, od1do99;
        // The first list receives 1 to 98 and the second only 99; the line after the loop puts the
        // first in front of it to complete 1 to 99.
        for (int i = 1; i <= 99; ++i)
            (i <= 98 ? od1do98 : od1do99) << i;
        od1do99 = od1do98 + od1do99;
        // The limits are the offsets 1 to 99 above the parent. With 98 as the largest the next is
        // 99, so 2599 without renumbering. With 3, 10 and 150 the largest is past 98, so the three
        // become 1, 2, 3 and the next is 2504. With all 99 taken the answer is -1 and nothing
        // moves. Numbers below the parent are not counted, so the first free one is 2501.
        const struct {
            const char* nazwa;
            QList<int> podpozycje;
            bool kolejZWiersza;
            bool innaPelna;  // another unit has 99 under the parent
            int oczekiwana;
            QList<int> potem;
        } przypadki[] = {
            {"none", {}, false, false, 2501, {}},
            {"after the last", {1, 2, 5}, false, false, 2506, {1, 2, 5}},
            {"parent's order read from its row", {1, 2, 5}, true, false, 2506, {1, 2, 5}},
            {"another unit's 99 do not count", {1, 2, 5}, false, true, 2506, {1, 2, 5}},
            {"98 children", od1do98, false, false, 2599, od1do98},
            {"largest above parent + 98 renumbers first", {3, 10, 150}, false, true, 2504, {1, 2, 3}},
            {"99 children", od1do99, false, false, -1, od1do99},
            {"children below the parent", {-300, -200}, false, false, 2501, {-300, -200}},
        };
        for (const char* engine : {"sqlite", "firebird"})
            for (const auto& p : przypadki)
                QTest::addRow("%s %s", engine, p.nazwa) << QString::fromLatin1(engine) << p.podpozycje << p.kolejZWiersza << p.innaPelna
                                                        << p.oczekiwana
                                                        << p.potem;
    }
    void orderNumber()
    {
        QFETCH(QString, engine);
        QFETCH(QList<int>, podpozycje);
        QFETCH(bool, kolejZWiersza);
        QFETCH(bool, innaPelna);
        QFETCH(int, oczekiwana);
        QFETCH(QList<int>, potem);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        // Pozycja joins this transaction, so up to a hundred or so inserts are committed together,
        // and before the function under test is called.
        db::Transaction wstawianie(b.baza);
        const int rodzic = Pozycja(b.baza, 340, QStringLiteral("Rodzic"), 2500, 0);
        for (int i = 0; i < podpozycje.size(); ++i)
            Pozycja(b.baza, 0, QStringLiteral("Podpozycja %1").arg(i), 2500 + podpozycje[i], rodzic, 5);
        for (int i = 1; innaPelna && i <= 99; ++i)
            Pozycja(b.baza, 0, QStringLiteral("Inna %1").arg(i), 2500 + i, rodzic, 6);
        wstawianie.commit();

        // A KOLEJ of 0 makes the function look up the parent's own number, which must lead to the
        // same answer as passing 2500.
        QCOMPARE(TdtmBilPozQV::PodajKolejPodpozycji(rodzic, kolejZWiersza ? 0 : 2500, QStringLiteral("BILJ"), 5, QStringLiteral("4"), kRok),
                 oczekiwana);

        QSqlQuery q = b.baza->exec(QStringLiteral("SELECT KOLEJ FROM QVBILPOZ WHERE PARENT = ? AND ID_QV = 5 ORDER BY KOLEJ"), {rodzic});
        QList<int> numery;
        while (q.next())
            numery << q.value(0).toInt() - 2500;
        QCOMPARE(numery, potem);
        // Counting distinct numbers between 2501 and 2599 proves that all 99 rows of unit 6 kept
        // different places in the range, also in the case where unit 5 is renumbered.
        QCOMPARE(testdb::count(b.baza, QStringLiteral("SELECT COUNT(DISTINCT KOLEJ) FROM QVBILPOZ WHERE PARENT = ? AND ID_QV = 6 "
                                                      "AND KOLEJ BETWEEN 2501 AND 2599"),
                               {rodzic}),
                 innaPelna ? 99 : 0);
    }

    // Renumbering keeps the KOLEJ order and the other units' numbers; it joins the caller's
    // transaction; a missing parent or more than 99 children leave everything as it was.
    void renumbering_data() { testdb::addEngineRows(); }
    void renumbering()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        const int rodzic = Pozycja(b.baza, 340, QStringLiteral("Rodzic"), 2500, 0);
        // Inserted out of order on purpose: by KOLEJ the order is A, B, C, giving A1 B2 C3, while
        // numbering by key would give C1 A2 B3.
        for (auto [nazwa, kolej] : {std::pair{"C", 2540}, std::pair{"A", 2505}, std::pair{"B", 2507}})
            Pozycja(b.baza, 0, QString::fromLatin1(nazwa), kolej, rodzic, 5);
        Pozycja(b.baza, 0, QStringLiteral("Inna"), 2530, rodzic, 6);
        // Lists all units' children as name and offset from 2500, e.g. "A5 B7 C40 Inna30" at the
        // start, so that one comparison covers both the renumbered unit and the one to be left
        // alone.
        auto numery = [&] {
            QSqlQuery q = b.baza->exec(QStringLiteral("SELECT NAZWA, KOLEJ FROM QVBILPOZ WHERE PARENT = ? ORDER BY NAZWA"), {rodzic});
            QStringList w;
            while (q.next())
                w << q.value(0).toString() + QString::number(q.value(1).toInt() - 2500);
            return w.join(QLatin1Char(' '));
        };
        const QString przed = numery();
        {
            // Left without a commit: the block's end rolls the transaction back. The numbers seen
            // inside must then be gone, which shows that the renumbering did not commit on its
            // own.
            db::Transaction wywolujacego(b.baza);
            QVERIFY(TdtmBilPozQV::PrzenumerujPodpozycje(rodzic, 0, QStringLiteral("BILJ"), 5, QStringLiteral("4"), kRok));
            QVERIFY(b.baza->inTransaction());
            QCOMPARE(numery(), QStringLiteral("A1 B2 C3 Inna30"));
        }
        QCOMPARE(numery(), przed);

        QVERIFY(!TdtmBilPozQV::PrzenumerujPodpozycje(rodzic + 1000, 0, QStringLiteral("BILJ"), 5, QStringLiteral("4"), kRok));
        db::Transaction wstawianie(b.baza);
        // Three children exist already, so 97 more make 100, one above the limit. They all share
        // 2600, so any partial renumbering would show in the comparison below.
        for (int i = 0; i < 97; ++i)
            Pozycja(b.baza, 0, QStringLiteral("Z%1").arg(i), 2600, rodzic, 5);
        wstawianie.commit();
        const QString pelne = numery();
        QVERIFY(!TdtmBilPozQV::PrzenumerujPodpozycje(rodzic, 2500, QStringLiteral("BILJ"), 5, QStringLiteral("4"), kRok));
        QCOMPARE(numery(), pelne);
    }

    // The deletion check by the position's tree, and its messages when asked for.
    void deletionCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typSpr");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<double>("kwota");
        QTest::addColumn<bool>("zatwierdzone");
        QTest::addColumn<bool>("wolno");
        QTest::addColumn<QString>("komunikat");
        const QString wartosc = QStringLiteral("Nie można usunąć pozycji, dla której wprowadzono w sprawozdaniu \r\nniezerową wartość!");
        const QString zatwierdzone = QStringLiteral("Nie można usunąć pozycji, znajdującej się w zatwierdzonym sprawozdaniu!");
        // The null brak serves two columns: as the table it means that no report is created, as
        // the message that none is expected.
        const QString bilj = QStringLiteral("BILJ"), qvbilj = QStringLiteral("QVBILJ"), brak;
        for (const char* engine : {"sqlite", "firebird"}) {
            const QString e = QString::fromLatin1(engine);
            QTest::addRow("%s BILJ no report", engine) << e << bilj << brak << 0.0 << false << true << brak;
            QTest::addRow("%s BILJ open report, zeros", engine) << e << bilj << qvbilj << 0.0 << false << true << brak;
            QTest::addRow("%s BILJ amount", engine) << e << bilj << qvbilj << 12.5 << false << false << wartosc;
            QTest::addRow("%s BILJ approved", engine) << e << bilj << qvbilj << 0.0 << true << false << zatwierdzone;
            QTest::addRow("%s BILS amount in Bils", engine) << e << QStringLiteral("BILS") << QStringLiteral("BILS") << -3.0 << false << false
                                                            << wartosc;
            // The amount lies in QVBILJ while the position belongs to BILB, so it must not stand
            // in the way of deletion. The next row is a tree for which deletion is refused without
            // any message.
            QTest::addRow("%s BILB amount of another tree", engine) << e << QStringLiteral("BILB") << qvbilj << 7.0 << false << true << brak;
            QTest::addRow("%s other tree", engine) << e << QStringLiteral("ZS") << brak << 0.0 << false << false << brak;
        }
    }
    void deletionCheck()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typSpr);
        QFETCH(QString, tabela);
        QFETCH(double, kwota);
        QFETCH(bool, zatwierdzone);
        QFETCH(bool, wolno);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Bilans b(engine);
        const int id = Pozycja(b.baza, 330, QStringLiteral("Pozycja"), 500, 0);
        // Pozycja always writes BILJ, so the tree under test is set afterwards.
        b.baza->exec(QStringLiteral("UPDATE QVBILPOZ SET TYPSPR = ? WHERE ID_BILPOZ = ?"), {typSpr, id});
        if (!tabela.isEmpty()) {
            Sprawozdanie(b.baza, 601, 0, zatwierdzone ? QDate(2012, 3, 1) : QDate());
            // The table's name goes into the text because it cannot be a bound value. The amount
            // is put in SPOCZ with SKON at 0, so the opening amount alone has to block the
            // deletion; dictionaryChanges does the same with SKON.
            b.baza->exec(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON) VALUES (601, ?, '11', '4', ?, ?, 0)")
                             .arg(tabela),
                         {kIdVek, id, kwota});
        }
        ScriptedResponder odpowiedzi;
        // The answer has to be the same with and without messages; the second argument decides
        // only whether the reason is shown. The responder counts the boxes, and the count must
        // still be 0 after the silent call.
        QCOMPARE(b.modul.CzyMoznaUsunac(id, false), wolno);
        QCOMPARE(odpowiedzi.count(), 0);
        QCOMPARE(b.modul.CzyMoznaUsunac(id, true), wolno);
        QCOMPARE(odpowiedzi.count(), komunikat.isEmpty() ? 0 : 1);
        if (!komunikat.isEmpty()) {
            QCOMPARE(odpowiedzi.last().tekst, komunikat);
            QCOMPARE(odpowiedzi.last().rodzaj, 0x2);
        }
    }

    // One shared instance for all users, freed with the last; without the global data module the
    // taking fails with its message.
    void sharedInstance()
    {
        {
            // Bilans supplies the global data module that taking the shared module needs. Its
            // block ends before the second half of the test, which therefore runs with that module
            // gone.
            Bilans b(QStringLiteral("sqlite"));
            QVERIFY(UtworzModulBilPoz());
            TdtmBilPozQV* pierwszy = dtmBilPozQV;
            QVERIFY(pierwszy);
            QVERIFY(UtworzModulBilPoz());
            QCOMPARE(dtmBilPozQV, pierwszy);
            // Two takings need two releases: after the first the pointer still leads to the same
            // object, and only the second frees it and clears the pointer.
            QVERIFY(ZwolnijModulBilPoz());
            QCOMPARE(dtmBilPozQV, pierwszy);
            QVERIFY(ZwolnijModulBilPoz());
            QVERIFY(!dtmBilPozQV);
        }
        LogCapture log;
        // A failed taking must leave the pointer null and show exactly one message.
        QVERIFY(!UtworzModulBilPoz());
        QVERIFY(!dtmBilPozQV);
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("Niepowodzenie przy dostępie do modułu!")));
    }
};

} // namespace bilpoztest

using bilpoztest::TestBalancePositions;
TERAVO_TEST_MAIN(TestBalancePositions, Widgets);
#include "tst_balance_positions.moc"
