// The current state and the lists that follow it, on a fresh database in both storage modes: the
// start's period, the register row, the unit list with its filters, orders and unit right, and the
// current-report list with its computed texts.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QTest>

#include <map>
#include <memory>

namespace {

// The connection is shared by all the tests of one engine, so rows left by an earlier test have to
// go before new ones are written. The names go straight into the SQL text, so pass table names
// written in the code only.
void Wyczysc(db::Connection* c, const QStringList& tabele)
{
    for (const QString& t : tabele)
        c->exec(QStringLiteral("DELETE FROM %1").arg(t));
}

// The year is two digits kept as text and `okres` is the quarter. In the month rows `okres2` tells
// the month within the quarter: -200 the first, -100 the second, -50 the third. `opOtw` "B" marks
// the rows this program may choose; rows with another mark are there to be ignored.
void WstawOkresD(db::Connection* c, const char* rok, const char* okres, int okres2, const char* opOtw, const char* opZam,
                 const QDate& od, const QDate& doDnia)
{
    testdb::insertRow(c, QStringLiteral("OKRESD"), {"Rok", "Okres", "Okres2", "OpOtw", "OpZam", "DPOCZ", "DKON"},
          {rok, okres, okres2, opOtw, opZam, od, doDnia});
}

// Periods of 2018 and 2019 (the last marked row of 2019 is March), the register row of March 2019
// and five units of it: four units and one group.
void WypelnijOkresIJednostki(db::Connection* c)
{
    // These are the tables the tests share. A test that fills another one, such as QVDOP or OKRES,
    // clears it itself.
    Wyczysc(c, {"OKRESD", "PARAMS", "VEKOBS", "QVOBS", "RIGHTQV", "QVSPRAWAKT", "QVSPRAWOZD", "QVSPRAWPLAN", "S_SPRCZAST"});
    WstawOkresD(c, "18", "4", 0, "B", "4000", QDate(2018, 10, 1), QDate(2018, 12, 31));
    WstawOkresD(c, "19", "1", -200, "B", "1200", QDate(2019, 1, 1), QDate(2019, 1, 31));
    // March is inserted before February, so taking the last row written would give the wrong
    // month. The right choice needs the highest marker among the "B" rows of the highest year: -50
    // beats -100 and -200.
    WstawOkresD(c, "19", "1", -50, "B", "1050", QDate(2019, 3, 1), QDate(2019, 3, 31));
    WstawOkresD(c, "19", "1", -100, "B", "1100", QDate(2019, 2, 1), QDate(2019, 2, 28));
    // Its marker 0 is higher than -50, so this row would win if the empty OpOtw did not shut it
    // out.
    WstawOkresD(c, "19", "1", 0, "", "1000", QDate(2019, 1, 1), QDate(2019, 3, 31)); // the sibling's own
    // The latest year of the table carries the mark "K", so a choice by date or year alone would
    // wrongly land in 2020.
    WstawOkresD(c, "20", "1", 0, "K", "1000", QDate(2020, 1, 1), QDate(2020, 3, 31));
    testdb::insertRow(c, QStringLiteral("PARAMS"), {"RIOw", "nazwa"}, {QStringLiteral("Kraków"), QStringLiteral("Gmina")});
    // The key 19/C/0 is the form the current state uses for March 2019, not the 19/1/-50 of
    // OKRESD. ID_VEK 7 is repeated in the unit rows below.
    testdb::insertRow(c, QStringLiteral("VEKOBS"), {"ROK", "OKRES", "OKRES2", "ID_VEK", "NAZWA", "WK", "PK", "GK", "GT", "PT", "ZWK",
                                        "TYPVEK", "GMINA", "POWIAT", "WOJEWODZTWO"},
          {"19", "C", 0, 7, QStringLiteral("Gmina Zielonka"), "14", "32", "05", "2", "1", "0000", "G",
           QStringLiteral("Zielonka"), QStringLiteral("wołomiński"), QStringLiteral("mazowieckie")});
    const QStringList kolumny{"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "NAZWA_S", "REGON", "REGON_2", "TYP_QV"};
    // The short names C, A, D, B, Z run against the unit numbers, so the orders by number, by name
    // and by short name each give a different list. This is also the only unit with a second REGON
    // part, which the full REGON test needs.
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, 1, 7, QStringLiteral("Szkoła Podstawowa nr 1"), "C", "123456789", "00011", "J"});
    // "SZKOŁA" stands in capitals in the middle of the name, so the filter "szko" finds this unit
    // only if it ignores case and looks past the beginning.
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, 2, 7, QStringLiteral("Zespół SZKOŁA zawodowa"), "A", "223456789", "", "J"});
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, 3, 7, QStringLiteral("Urząd Gminy"), "D", "323456789", "", "J"});
    // The apostrophe would end an SQL string early if the name filter were put into the statement
    // unescaped.
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, 5, 7, QStringLiteral("Dom O'Hary"), "B", "523456789", "", "J"});
    // The group, TYP_QV "G", is expected after all the units even in the order by name, where
    // "Szkoły razem" would otherwise come before "Urząd Gminy".
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, 90001, 7, QStringLiteral("Szkoły razem"), "Z", "", "", "G"});
    // Another period's unit never shows.
    testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "B", 0, 1, 7, QStringLiteral("Szkoła Podstawowa nr 1"), "C", "", "", "J"});
}

// Keeps the order of the rows, so comparing the result checks the sorting as well as the filter.
// It moves the data set's own cursor and leaves it past the last row; an empty set gives an empty
// list.
QList<int> Identyfikatory(db::DataSet& ds)
{
    QList<int> ids;
    for (ds.First(); !ds.Eof(); ds.Next())
        ids << ds.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    return ids;
}

// Says yes to one exact pair of group and option and no to everything else, so a list that asked
// under another name would be treated as having no right.
SprawdzenieUprawnienia Wszystkie(bool ma)
{
    return [ma](const QString& grupa, const QString& opcja) {
        return ma && grupa == QLatin1String("Uprawnienia") && opcja == QLatin1String("Wszystkie QV");
    };
}

// March 2019 as the current state, with its lists, for user U1 with or without the right to all units.
struct Stan {
    // Declared before `listy`, which is given its address: members are built in this order and
    // destroyed in reverse, so the table outlives the lists that point to it.
    db::MemTable m;
    TListyJednostek listy;
    // The order matters: the table gets its fields, then the period is written into them, then the
    // user is set. The lists are not refreshed here, so each test can first set its filters or
    // tab. The result of the period choice is not checked; initialPeriod covers that.
    Stan(db::Connection* c, bool wszystkie) : listy(c, &m)
    {
        UtworzMemMain(m);
        UstawOkresPoczatkowy(c, m);
        listy.UstawUzytkownika(QStringLiteral("U1"), Wszystkie(wszystkie));
    }
};

QString Pole(const db::DataSet& ds, const char* nazwa) { return ds.FieldByName(QString::fromLatin1(nazwa)).AsString(); }

} // namespace

// The database tests share one pattern: the engine comes from the data row, an engine that is not
// available is skipped, Przygotuj rewrites the common rows, and Stan builds the state and lists
// over them. The tests of texts, names and tabs call plain functions and need no database.
class TestCurrentState : public QObject {
    Q_OBJECT

    // One fresh database per engine for the whole run; each test writes the rows it needs.
    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;
    // The map keeps ownership; the returned pointer holds until cleanupTestCase empties the map.
    db::Connection* Baza(const QString& engine)
    {
        // A reference to the map's slot, which is created empty on the first request, so the
        // assignment below stores the connection for later tests.
        auto& c = m_bazy[engine];
        if (!c) {
            c = KopiaBazyWzorcowej(engine);
        }
        return c.get();
    }
    // Also undoes what a test did to the common rows, such as initialPeriod's UPDATE of every
    // OKRESD mark. Call it after the skip check, since it opens the engine's database.
    db::Connection* Przygotuj(const QString& engine)
    {
        db::Connection* c = Baza(engine);
        WypelnijOkresIJednostki(c);
        return c;
    }

private slots:
    void cleanupTestCase() { m_bazy.clear(); }

    // `nazwa` depends on the period code alone: digits 1 to 4 are quarters, letters count the
    // months from A, so C is the third and J the tenth. `tekstD` combines a quarter with the month
    // marker: quarter 4 with -200 is its first month, October; quarter 2 with -50 is its third,
    // June.
    void periodTexts_data()
    {
        QTest::addColumn<QString>("okres");
        QTest::addColumn<int>("okres2");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("tekstD");
        QTest::newRow("1") << "1" << 0 << "I kwartał" << "kwart. 1";
        QTest::newRow("4 -200") << "4" << -200 << "IV kwartał" << "październik";
        QTest::newRow("2 -50") << "2" << -50 << "II kwartał" << "czerwiec";
        // An unknown marker empties the month text only; the quarter is still named.
        QTest::newRow("3 bad marker") << "3" << -10 << "III kwartał" << "";
        QTest::newRow("C") << "C" << 0 << "Marzec" << "";
        QTest::newRow("J") << "J" << 0 << "Październik" << "";
        // A code that is neither a known quarter nor a known month gives empty texts, as does an
        // empty code.
        QTest::newRow("X") << "X" << 0 << "" << "";
        QTest::newRow("empty") << "" << 0 << "" << "";
    }
    void periodTexts()
    {
        QFETCH(QString, okres);
        QFETCH(int, okres2);
        QTEST(NazwaOkresuMemMain(okres), "nazwa");
        QTEST(OkresTekstOkresuD(okres, okres2), "tekstD");
    }

    void initialPeriod_data() { testdb::addEngineRows(); }
    void initialPeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        db::MemTable m;
        UtworzMemMain(m);
        QVERIFY(UstawOkresPoczatkowy(c, m));
        QCOMPARE(Pole(m, "ROK"), QStringLiteral("19"));
        // Quarter 1 with the marker -50 is the third month, which the current state keeps as the
        // letter C with Okres2 set to 0.
        QCOMPARE(Pole(m, "OKRES"), QStringLiteral("C"));
        QCOMPARE(m.FieldByName(QStringLiteral("Okres2")).AsInteger(), 0);
        // Asked separately because a null read as an integer could pass for the 0 above.
        QVERIFY(!m.FieldByName(QStringLiteral("Okres2")).IsNull());
        // This is the OpZam value of the chosen OKRESD row.
        QCOMPARE(Pole(m, "OkresOkres2"), QStringLiteral("1050"));
        QCOMPARE(Pole(m, "OkresNazwa"), QStringLiteral("Marzec"));
        QCOMPARE(m.FieldByName(QStringLiteral("DPOCZ")).AsDate(), QDate(2019, 3, 1));
        QCOMPARE(m.FieldByName(QStringLiteral("DKON")).AsDate(), QDate(2019, 3, 31));
        QCOMPARE(Pole(m, "RioW"), QStringLiteral("Kraków"));
        QCOMPARE(m.RecordCount(), 1);

        // Without a row marked for this program nothing is chosen.
        c->exec(QStringLiteral("UPDATE OKRESD SET OpOtw = 'K'"));
        // A second, fresh table, so that the period chosen above cannot linger and hide a wrong
        // result.
        db::MemTable pusty;
        UtworzMemMain(pusty);
        QVERIFY(!UstawOkresPoczatkowy(c, pusty));
        QVERIFY(Pole(pusty, "ROK").isEmpty());
        QVERIFY(Pole(pusty, "OKRES").isEmpty());
        QVERIFY(pusty.FieldByName(QStringLiteral("DKON")).IsNull());
    }

    void periodTables_data() { testdb::addEngineRows(); }
    void periodTables()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        db::SqlTable okresD(c);
        okresD.SetTableName(QStringLiteral("OKRESD"));
        // Called before Open, it gives the data set its computed fields, their labels and, for
        // OKRESD, the filter on the program's own rows.
        PrzygotujOkresy(okresD, RodzajOkresow::tblOkresD);
        okresD.Open();
        // One row of 2018 and three months of 2019 remain out of six.
        QCOMPARE(okresD.RecordCount(), 4); // rows of the sibling and others are hidden
        QVERIFY(okresD.Locate(QStringLiteral("Rok;Okres;Okres2"), QVariantList{"19", "1", -50}));
        QCOMPARE(Pole(okresD, "OkresTekst"), QStringLiteral("marzec"));
        QCOMPARE(Pole(okresD, "RokFull"), QStringLiteral("2019"));
        QCOMPARE(okresD.FieldByName(QStringLiteral("OkresTekst")).DisplayLabel(), QStringLiteral("Okres spraw."));
        // The two seconds leave room for a database that keeps the time less precisely than Qt
        // does.
        const QDateTime przed = QDateTime::currentDateTime().addSecs(-2);
        okresD.Edit();
        // The new value is unique in the table, so it serves both as the edit and as the key for
        // reading the row back.
        okresD.FieldByName(QStringLiteral("OpZam")).SetAsString(QStringLiteral("1051"));
        okresD.Post();
        // Read through a separate query, so the time stamp is the one stored in the database. The
        // test never sets TStamp itself.
        db::SqlQuery zapisany(c);
        zapisany.SetSQL(QStringLiteral("SELECT TStamp FROM OKRESD WHERE OpZam = '1051'"));
        zapisany.Open();
        QVERIFY(zapisany.FieldByName(QStringLiteral("TStamp")).AsDateTime() >= przed);

        db::SqlTable okres(c);
        okres.SetTableName(QStringLiteral("OKRES"));
        PrzygotujOkresy(okres, RodzajOkresow::tblOkres);
        // OKRES is not among the tables that Przygotuj clears.
        Wyczysc(c, {"OKRES"});
        testdb::insertRow(c, QStringLiteral("OKRES"), {"Rok", "Okres", "Okres2", "OpOtw"}, {"19", "2", 0, "B"});
        okres.Open();
        // For this table a quarter gets its full name, while a quarter row of OKRESD has the short
        // form "kwart. 1".
        QCOMPARE(Pole(okres, "OkresTekst"), QStringLiteral("II kwartał"));

        db::SqlQuery lata(c);
        lata.SetSQL(QStringLiteral("SELECT DISTINCT Rok FROM OKRESD ORDER BY Rok"));
        PrzygotujOkresy(lata, RodzajOkresow::rxqrROK);
        lata.Open();
        lata.Last();
        // The list of years has no filter on the mark, so it reaches the "K" row of 2020; the two
        // digits "20" become a full year that can be read as a number.
        QCOMPARE(lata.FieldByName(QStringLiteral("RokFull")).AsInteger(), 2020);
    }

    // Crosses nine cases with both engines, 18 rows in all, and puts the engine into each row's
    // name so that a failure tells which database it came from.
    void registerRowAndUnitList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("wszystkie");
        QTest::addColumn<bool>("wNazwie");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<bool>("wSkroconej");
        QTest::addColumn<QString>("skrocona");
        // 0 orders by unit number, 1 by name, 2 by short name.
        QTest::addColumn<int>("porzadek");
        QTest::addColumn<QList<int>>("oczekiwane");
        for (const char* e : {"sqlite", "firebird"}) {
            const QString engine = QString::fromLatin1(e);
            // Returns a pointer because a plain `auto` result would drop the reference and copy
            // the row object; the calls below dereference it to stream their values in.
            auto row = [&](const char* nazwa) { return &QTest::newRow(qPrintable(engine + u' ' + QLatin1String(nazwa))); };
            *row("by number") << engine << true << false << "" << false << "" << 0 << QList<int>{1, 2, 3, 5, 90001};
            *row("by name") << engine << true << false << "" << false << "" << 1 << QList<int>{5, 1, 3, 2, 90001};
            *row("by short name") << engine << true << false << "" << false << "" << 2 << QList<int>{2, 5, 1, 3, 90001};
            *row("name szko any case") << engine << true << true << "szko" << false << "" << 0 << QList<int>{1, 2, 90001};
            *row("name with a quote") << engine << true << true << "o'h" << false << "" << 0 << QList<int>{5};
            *row("name, box not ticked") << engine << true << false << "o'h" << false << "" << 0 << QList<int>{1, 2, 3, 5, 90001};
            *row("short name") << engine << true << false << "" << true << "a" << 0 << QList<int>{2};
            *row("both filters") << engine << true << true << "szko" << true << "c" << 0 << QList<int>{1};
            *row("no right, no units") << engine << false << false << "" << false << "" << 0 << QList<int>{};
        }
    }
    void registerRowAndUnitList()
    {
        QFETCH(QString, engine);
        QFETCH(bool, wszystkie);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan stan(Przygotuj(engine), wszystkie);
        db::MemTable& m = stan.m;
        TListyJednostek& listy = stan.listy;
        FiltryJednostek f;
        QFETCH(bool, wNazwie);
        QFETCH(QString, nazwa);
        QFETCH(bool, wSkroconej);
        QFETCH(QString, skrocona);
        QFETCH(int, porzadek);
        // The text of a filter counts only when its own flag is set: "o'h" with the flag off still
        // gives all five units. With both on, "szko" leaves 1, 2 and 90001, and the short name "c"
        // then leaves 1 alone.
        f.WNazwie = wNazwie;
        f.Nazwa = nazwa;
        f.WSkroconejNazwie = wSkroconej;
        f.SkroconaNazwa = skrocona;
        f.Uporzadkowanie = porzadek;
        listy.UstawFiltry(f);
        listy.OdswiezListyJednostek();

        QTEST(Identyfikatory(*listy.rxqrQVObs()), "oczekiwane");
        // The register row of the period is in the current state.
        QCOMPARE(m.FieldByName(QStringLiteral("ID_VEK")).AsInteger(), 7);
        // Checked in every case, also where the user sees no unit: the register row depends on the
        // period, not on the unit list.
        QCOMPARE(Pole(m, "NAZWA"), QStringLiteral("Gmina Zielonka"));
        QCOMPARE(Pole(m, "Powiat"), QStringLiteral("wołomiński"));
        // The inserted row holds codes only; this text is worked out from them.
        QCOMPARE(Pole(m, "TblTypNgmL"), QStringLiteral("wiejska"));
        QCOMPARE(Pole(m, "ZWK"), QStringLiteral("0000"));
    }

    // The list by name follows the Polish alphabet (L before Ł, Z before Ż), whatever order the
    // file itself keeps its text in.
    void unitListByNameInPolishOrder_data() { testdb::addEngineRows(); }
    void unitListByNameInPolishOrder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        c->exec(QStringLiteral("DELETE FROM QVOBS"));
        const QStringList kolumny{"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "NAZWA_S", "TYP_QV"};
        // The four names tell three orders apart. As inserted they give 11, 12, 13, 14; by
        // character code, with Ł and Ż after all the plain letters, 12, 14, 11, 13; by the Polish
        // alphabet 12, 11, 14, 13.
        const QList<std::pair<int, QString>> jednostki{{11, QStringLiteral("Łódź")}, {12, QStringLiteral("Lublin")},
                                                       {13, QStringLiteral("Żary")}, {14, QStringLiteral("Zabrze")}};
        for (const auto& [id, nazwa] : jednostki)
            testdb::insertRow(c, QStringLiteral("QVOBS"), kolumny, {"19", "C", 0, id, 7, nazwa, nazwa, "J"});
        Stan stan(c, true);
        // The same text stands in NAZWA and NAZWA_S, so the orders by name and by short name must
        // give the same result.
        for (int porzadek : {1, 2}) {
            FiltryJednostek f;
            f.Uporzadkowanie = porzadek;
            stan.listy.UstawFiltry(f);
            stan.listy.OdswiezListyJednostek();
            QCOMPARE(Identyfikatory(*stan.listy.rxqrQVObs()), (QList<int>{12, 11, 14, 13}));
        }
    }

    // A user without the right to all units sees those of his RIGHTQV rows only.
    void unitRightRows_data() { testdb::addEngineRows(); }
    void unitRightRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        testdb::insertRow(c, QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {"U1", 3});
        testdb::insertRow(c, QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {"U1", 90001});
        // Another user's row, for a unit U1 has no right to: it would show up if the list did not
        // look at USERID.
        testdb::insertRow(c, QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {"U2", 1});
        Stan stan(c, false);
        TListyJednostek& listy = stan.listy;
        listy.OdswiezListyJednostek();
        QCOMPARE(Identyfikatory(*listy.rxqrQVObs()), (QList<int>{3, 90001}));
        // With no check function at all, the user counts as one without the right to all units,
        // not as one who has it.
        listy.UstawUzytkownika(QStringLiteral("U1"), {});
        listy.OdswiezListyJednostek();
        QCOMPARE(Identyfikatory(*listy.rxqrQVObs()), (QList<int>{3, 90001}));
        listy.UstawUzytkownika(QStringLiteral("U1"), Wszystkie(true));
        listy.OdswiezListyJednostek();
        // With the right, the RIGHTQV rows no longer limit anything: all five units show although
        // U1 has only two rows.
        QCOMPARE(listy.rxqrQVObs()->RecordCount(), 5);
    }

    void currentUnitFollowsTheTab_data() { testdb::addEngineRows(); }
    void currentUnitFollowsTheTab()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Stan stan(Przygotuj(engine), true);
        db::MemTable& m = stan.m;
        TListyJednostek& listy = stan.listy;
        int zmiany = 0;
        // Counts the notices of a changed current unit; the exact number matters at the end of the
        // test.
        listy.PoZmianieJednostki = [&] { ++zmiany; };
        listy.UstawZakladke(QStringLiteral("Sprawozdania"));
        listy.OdswiezListyJednostek();
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 1);
        QCOMPARE(Pole(m, "REGON_2"), QStringLiteral("00011"));
        // The nine digits of REGON followed by the five of REGON_2.
        QCOMPARE(Pole(*listy.rxqrQVObs(), "REGONPelny"), QStringLiteral("12345678900011"));
        // Moving the list's cursor is enough on this tab; the current state follows without
        // another call.
        listy.rxqrQVObs()->Next();
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);

        listy.UstawZakladke(QStringLiteral("Wykaz jednostek"));
        // Taken after the tab is set, so a notice caused by the switch itself would not disturb
        // the comparison.
        const int przed = zmiany;
        listy.rxqrQVObs()->Next();
        listy.rxqrQVObs()->Next();
        // The cursor went from unit 2 through 3 to 5, yet the current state stays at 2 on this
        // tab.
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);
        QCOMPARE(zmiany, przed);
        // Leaving the tab makes the unit under the cursor current.
        listy.UstawBiezacaJednostke();
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 5);
        // One notice for the step from 2 to 5; unit 3, which was only passed over, gives none.
        QCOMPARE(zmiany, przed + 1);
    }

    // The details of the current unit are the row valid on the last day of the period.
    void currentUnitDetails_data() { testdb::addEngineRows(); }
    void currentUnitDetails()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        Wyczysc(c, {"QVDOP"});
        const QStringList kolumny{"ID_QV", "ID_VEK", "HISTORIA", "URZAD", "UWAGI", "RODZ_JEDN", "DPOCZ", "DKON"};
        // Ends one day before the period does, and the next row starts on the last day, 31 March.
        // A check against the first day of the month would pick "Stary", and a check for any
        // overlap would return both rows.
        testdb::insertRow(c, QStringLiteral("QVDOP"), kolumny, {1, 7, 1, "Stary", "", "ZB", QDate(2018, 1, 1), QDate(2019, 3, 30)});
        testdb::insertRow(c, QStringLiteral("QVDOP"), kolumny,
              {1, 7, 2, "Nowy", QStringLiteral("Pan Dyrektor"), "QV", QDate(2019, 3, 31), QDate(2080, 12, 31)});
        Stan stan(c, true);
        stan.listy.OdswiezListyJednostek();
        stan.listy.OtworzDaneJednostki();
        db::SqlQuery& d = *stan.listy.rxqrQVDopAkt();
        QCOMPARE(d.RecordCount(), 1);
        QCOMPARE(Pole(d, "URZAD"), QStringLiteral("Nowy"));
        // The addressee comes from the UWAGI column of the same row.
        QCOMPARE(Pole(d, "AdresatQV"), QStringLiteral("Pan Dyrektor"));
        QCOMPARE(Pole(d, "RODZ_JEDN_OPIS"), QStringLiteral("jednostka budżetowa"));
        stan.listy.rxqrQVObs()->Next();
        QCOMPARE(stan.m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);
        // Unit 2 has no QVDOP rows. The open details follow the cursor by themselves, so the same
        // data set is now empty instead of still showing unit 1.
        QVERIFY(d.IsEmpty());
    }

    void currentReports_data() { testdb::addEngineRows(); }
    void currentReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = Przygotuj(engine);
        const QStringList akt{"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "PRZEKAZ", "CZAST"};
        // Report 101 has a header and no plan row, 102 has both, and 103 has no header but names a
        // part, so each text is tested with and without its source.
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), akt, {1, 7, "19", "C", 0, "D", 0, 2, 101, "1", 0});
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), akt, {1, 7, "19", "C", 0, "RB31", 5, 0, 102, "", 0});
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), akt, {1, 7, "19", "C", 0, "BILJ", 0, 0, 103, "1", 4});
        testdb::insertRow(c, QStringLiteral("QVSPRAWAKT"), akt, {2, 7, "19", "C", 0, "D", 0, 0, 104, "1", 0}); // another unit
        const QStringList nag{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA",
                              "DATAZAK", "DATAWYSLANIA", "COUNTB", "COUNTO", "COUNTI", "DOPOPR", "UWAGI", "CZAST"};
        // The closing date 1 January 1999 stands for "not closed", so this report must show as
        // open although DATAZAK is filled.
        testdb::insertRow(c, QStringLiteral("QVSPRAWOZD"), nag,
              {101, 1, 7, "19", "C", 0, "D", 0, 2, QDate(1999, 1, 1), QVariant(), 3, 2, 1, "T", " uwaga ", 0});
        testdb::insertRow(c, QStringLiteral("QVSPRAWOZD"), nag,
              {102, 1, 7, "19", "C", 0, "RB31", 5, 0, QDate(2019, 4, 10), QDate(2019, 4, 11), 0, 0, 0, "N", "  ", 0});
        // Matched to report 102 by type, subtype 5, unit and period; the KWARTAL column holds the
        // period code C here.
        testdb::insertRow(c, QStringLiteral("QVSPRAWPLAN"), {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1",
                                                 "DZIAL", "ROZDZIAL", "VAL2"},
              {5, 7, 1, "19", "C", 0, "RB31", "123", "801", "80101", "X"});
        testdb::insertRow(c, QStringLiteral("S_SPRCZAST"), {"CZAST", "NAZWA"}, {4, QStringLiteral("część oświatowa")});

        Stan stan(c, true);
        db::MemTable& m = stan.m;
        TListyJednostek& listy = stan.listy;
        listy.OdswiezListyJednostek();
        // Opened after the refresh, which sets the current unit the list is tied to.
        listy.OtworzListeSprawozdan();
        db::SqlQuery& s = *listy.tblQVSprawAkt();
        QCOMPARE(s.RecordCount(), 3);

        QVERIFY(s.Locate(QStringLiteral("IDSPRAW"), 101));
        QCOMPARE(Pole(s, "LTypSpraw"), QStringLiteral("Rb-27S"));
        QCOMPARE(Pole(s, "PelnaNazwa"), QStringLiteral("Rb-27S"));
        QCOMPARE(Pole(s, "WersjaSl"), QStringLiteral("Korekta 2"));
        QCOMPARE(Pole(s, "StatusSpraw"), QStringLiteral("Otwarte"));
        // The transfer mark is "1" but there is no sending date.
        QCOMPARE(Pole(s, "Wysylka"), QStringLiteral("Nie wysłane"));
        QVERIFY(s.FieldByName(QStringLiteral("DataWysl")).IsNull());
        QCOMPARE(s.FieldByName(QStringLiteral("CountB")).AsInteger(), 3);
        QCOMPARE(s.FieldByName(QStringLiteral("CountI")).AsInteger(), 1);
        // Any text in UWAGI gives the mark "U"; the blanks of report 102 count as no remark.
        QCOMPARE(Pole(s, "bUwaga"), QStringLiteral("U"));
        QCOMPARE(Pole(s, "bDoPopr"), QStringLiteral("Tak"));
        QCOMPARE(s.FieldByName(QStringLiteral("StatusSpraw")).DisplayLabel(), QStringLiteral("Stan"));

        QVERIFY(s.Locate(QStringLiteral("IDSPRAW"), 102));
        QCOMPARE(Pole(s, "PelnaNazwa"), QStringLiteral("Rb-31 S-123 D-801 R-80101 X"));
        QCOMPARE(Pole(s, "WersjaSl"), QStringLiteral("Pierwotne"));
        QCOMPARE(Pole(s, "StatusSpraw"), QStringLiteral("Zatwierdzone"));
        // The header's sending date decides, although this report's PRZEKAZ is empty.
        QCOMPARE(Pole(s, "Wysylka"), QStringLiteral("Wysłane"));
        QCOMPARE(s.FieldByName(QStringLiteral("DataWysl")).AsDate(), QDate(2019, 4, 11));
        QCOMPARE(Pole(s, "bUwaga"), QString());
        QCOMPARE(Pole(s, "bDoPopr"), QString());

        // A partial report without a header: its part's name, no status.
        QVERIFY(s.Locate(QStringLiteral("IDSPRAW"), 103));
        QCOMPARE(Pole(s, "PelnaNazwa"), QStringLiteral("Bilans część oświatowa"));
        QCOMPARE(Pole(s, "StatusSpraw"), QString());

        // The tab filters the list.
        listy.UstawZakladke(QStringLiteral("Sprawozdania"));
        // An open list is filtered as soon as the tab changes, with no refresh in between.
        QCOMPARE(s.RecordCount(), 1);
        QCOMPARE(Pole(s, "TYPSPR"), QStringLiteral("D"));
        listy.UstawZakladke(QStringLiteral("Bilans"));
        // Unit 1 is of type J, for which this tab shows BILJ.
        QCOMPARE(s.RecordCount(), 1);
        QCOMPARE(Pole(s, "TYPSPR"), QStringLiteral("BILJ"));

        // The list follows the current unit; a change written to the header shows after the refresh.
        listy.UstawZakladke(QStringLiteral("Zarządzanie"));
        // Written past the data sets, straight to the database, so the list can learn of it only
        // by reading again.
        c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET COUNTB = 9 WHERE IDSPRAW = 101"));
        listy.OdswiezListyJednostek();
        QVERIFY(s.Locate(QStringLiteral("IDSPRAW"), 101));
        QCOMPARE(s.FieldByName(QStringLiteral("CountB")).AsInteger(), 9);
        listy.rxqrQVObs()->Next();
        QCOMPARE(m.FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);
        // The step to unit 2 replaces the three reports of unit 1 with the single one of unit 2.
        QCOMPARE(s.RecordCount(), 1);
        QCOMPARE(s.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 104);
    }

    void reportTexts_data()
    {
        QTest::addColumn<int>("wersja");
        QTest::addColumn<QDate>("dataZak");
        QTest::addColumn<QDate>("dataWysl");
        QTest::addColumn<QString>("przekaz");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("wersjaSl");
        QTest::addColumn<QString>("wysylka");
        // Version -1 means there is no report, and both the status and the version say so.
        QTest::newRow("no version") << -1 << QDate() << QDate() << "" << "Brak" << "Brak" << "Nie dotyczy";
        QTest::newRow("correction open") << 2 << QDate(1999, 1, 1) << QDate() << "1" << "Otwarte" << "Korekta 2" << "Nie wysłane";
        // One day past the boundary date is already a real closing date, so the report is
        // approved.
        QTest::newRow("approved, sent") << 0 << QDate(1999, 1, 2) << QDate(2019, 5, 5) << "1" << "Zatwierdzone" << "Pierwotne"
                                        << "Wysłane";
        // The boundary counts as "no date" for sending too: a date has to be later than 1 January
        // 1999.
        QTest::newRow("date of the boundary is not sent") << 1 << QDate() << QDate(1999, 1, 1) << "1" << "Otwarte" << "Korekta 1"
                                                          << "Nie wysłane";
        // Without a sending date, only the mark "1" gives "Nie wysłane"; any other says that
        // sending does not apply.
        QTest::newRow("other transfer mark") << 0 << QDate() << QDate() << "0" << "Otwarte" << "Pierwotne" << "Nie dotyczy";
    }
    void reportTexts()
    {
        QFETCH(int, wersja);
        QFETCH(QDate, dataZak);
        QFETCH(QDate, dataWysl);
        QFETCH(QString, przekaz);
        const TekstyStanu t = StanSprawozdania(wersja, dataZak, dataWysl, przekaz);
        QTEST(t.StatusSpraw, "status");
        QTEST(t.WersjaSl, "wersjaSl");
        QTEST(t.Wysylka, "wysylka");
    }

    void fullNames_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("zPlanem");
        QTest::addColumn<QString>("oczekiwana");
        // Each type picks its own plan values: this one leaves out 123 and X, while RB50 and PRBN
        // below use 123 alone under different labels.
        QTest::newRow("RB34") << "RB34" << true << "N D-801 R-80101";
        QTest::newRow("RB50") << "RB50" << true << "N Część: 123";
        QTest::newRow("PRBN") << "PRBN" << true << "N Grupa: 123";
        // The part's name is used only when there is no plan row; the three cases above pass "cz"
        // as well, and it does not appear.
        QTest::newRow("without plan row") << "RB31" << false << "N cz";
    }
    void fullNames()
    {
        QFETCH(QString, typ);
        QFETCH(bool, zPlanem);
        // The values stand in the order VAL1, DZIAL, ROZDZIAL, VAL2.
        const WierszPlanu plan{QStringLiteral("123"), QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("X")};
        // A null pointer means that the report has no plan row.
        QTEST(PelnaNazwaSprawozdania(typ, QStringLiteral("N"), zPlanem ? &plan : nullptr, QStringLiteral("cz")), "oczekiwana");
    }

    void tabs_data()
    {
        QTest::addColumn<QString>("zakladka");
        QTest::addColumn<QString>("typQV");
        QTest::addColumn<QStringList>("pokazane");
        QTest::newRow("Sprawozdania") << "Sprawozdania" << "J" << QStringList{"D"};
        QTest::newRow("Rb") << "Rb-3x, 50, 27ZZ,ZN" << "J" << QStringList{"RB27S", "ZN", "RB50"};
        QTest::newRow("Dług") << QStringLiteral("Dług publiczny") << "J" << QStringList{"PRBN"};
        QTest::newRow("Wysyłka") << QStringLiteral("Wysyłka/Import") << "J"
                                 << QStringList{"D", "RB27S", "ZN", "PRBN", "BILJ", "ZS", "FJ", "RB50"};
        // The type of the unit chooses between the two balance sheets: BILJ for a single unit,
        // BILL for a group. ZS and FJ show for both.
        QTest::newRow("Bilans unit") << "Bilans" << "J" << QStringList{"BILJ", "ZS", "FJ"};
        QTest::newRow("Bilans group") << "Bilans" << "G" << QStringList{"BILL", "ZS", "FJ"};
        // A tab without a rule of its own hides nothing, so a group sees BILJ here too.
        QTest::newRow("other") << QStringLiteral("Zarządzanie") << "G"
                               << QStringList{"D", "RB27S", "ZN", "PRBN", "BILJ", "BILL", "ZS", "FJ", "RB50"};
    }
    void tabs()
    {
        QFETCH(QString, zakladka);
        QFETCH(QString, typQV);
        QStringList pokazane;
        // The expected lists follow the order of these codes, so a new code has to be put in the
        // same place in both.
        for (const char* t : {"D", "RB27S", "ZN", "PRBN", "BILJ", "BILL", "ZS", "FJ", "RB50"})
            if (CzyPokazacSprawozdanie(zakladka, QString::fromLatin1(t), typQV))
                pokazane << QString::fromLatin1(t);
        QTEST(pokazane, "pokazane");
    }
};

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
TERAVO_TEST_MAIN(TestCurrentState, Core);
#include "tst_current_state.moc"
