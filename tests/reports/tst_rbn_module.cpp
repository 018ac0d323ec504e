// The Rb-N (2008 layout) and Rb-ZN data module on real databases: new versions from the position
// dictionary valid over the report's period, the automatic sums, the two-decimal check, saving both
// parts and the remarks in one transaction, and the group report with its counts.

#include "TestMain.h"
#include "SprawozdanieZTestowe.h"

#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"

#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/verification/DataModule1QV.h"

#include "core/errors/Wyjatki.h"
#include "schema/positions/DrzewoPozycji.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

#include <map>

namespace rbnmoduletest {

using magazyn::kIdQv;
using magazyn::kIdVek;

// Id of the group unit in groupReport, used both as the ID_QV of its own report and as ID_GRUPY in
// QVGRUPS. It differs from kIdQv, so Wyczysc removes its QVOBS row together with the member units.
constexpr int kGrupa = 90002;

// One database per storage mode for the whole suite (the suite runs once per mode; the program's
// data module is one at a time); each case clears the reports it leaves.
std::unique_ptr<magazyn::Stanowisko>& Biezaca()
{
    // Empty until Baza fills it. cleanupTestCase resets it explicitly, so the database is closed
    // while the test still runs and not during static destruction at exit.
    static std::unique_ptr<magazyn::Stanowisko> s;
    return s;
}

magazyn::Stanowisko& Baza(const QString& engine)
{
    auto& s = Biezaca();
    // The kept database serves again as long as its serwer flag agrees with the engine asked for:
    // true for "firebird", false for "sqlite". On a mismatch the old one is dropped before the new
    // one is built. Assigning make_unique straight over it would construct the second while the
    // first still exists.
    if (s && s->serwer != (engine == QLatin1String("firebird")))
        s.reset();
    if (!s)
        s = std::make_unique<magazyn::Stanowisko>(engine);
    return *s;
}

// Called at the start and at the end of the cases that store reports. The call at the start
// matters when an earlier case stopped at a failed check, because QVERIFY and QCOMPARE return at
// once and skip the closing call. Fixture positions are recognised by ids from 5000 up; the seeded
// dictionary below that stays.
void Wyczysc(magazyn::Stanowisko& s)
{
    for (const char* t : {"QVSPRAWOZD", "QVSPRAWAKT", "QVN21", "QVN21B", "QVZN2", "QVUWAGI", "QVGRUPS", "QVSPRAWPLAN"})
        s.Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    s.Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO >= 5000"));
    s.Baza()->exec(QStringLiteral("DELETE FROM QVOBS WHERE ID_QV <> ?"), {kIdQv});
    for (const char* trigger : {"T_ODMOWA"})
        try {
            // Dropping a trigger that does not exist throws, and that is the usual case here, so
            // the exception is swallowed. The trigger is left over only when saving() ended
            // between creating it and dropping it, and it would then refuse every later insert of
            // remarks.
            s.Baza()->exec(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(trigger)));
        } catch (...) {
        }
}

// The current state on a period ("4", "09": 2009 quarter 4), the unit in the period's list.
void Okres(magazyn::Stanowisko& s, const QString& okres, const QString& rok, int idQv = kIdQv)
{
    // Mind the argument order: this helper and rbz::UstawOkres take the quarter before the year,
    // while rbz::Wersja and DodajJednostke take the year first. Both are strings, so a swap
    // compiles without a word.
    rbz::UstawOkres(s, okres, rok);
    rbz::UstawJednostke(s, idQv);
    // The unit is added only when it has no row for this year and quarter, so a case may return to
    // a period it has already used without getting a duplicate.
    if (testdb::count(s.Baza(), QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ID_QV = ? AND ROK = ? AND OKRES = ?"), {idQv, rok, okres}) == 0)
        s.DodajJednostke(idQv, rok, okres);
}

// Gives one string per row with the fields joined by '/', for example "0/0/0". testdb::rows uses
// the same form, so rows in memory can be compared directly with the result of a query.
QStringList Pola(db::MemTable* t, const QStringList& pola)
{
    return rbz::Wiersze(t, pola);
}

// Row numbers start at 1. The Post at the end is what sets off the automatic sums when BlokadaSum
// is down, so changing a field without posting would not test them.
void Ustaw(db::MemTable* t, int wiersz, const QString& pole, double wartosc)
{
    t->SetRecNo(wiersz);
    t->Edit();
    t->FieldByName(pole).SetAsFloat(wartosc);
    t->Post();
}

// A position row of a fixture dictionary.
void Pozycja(magazyn::Stanowisko& s, int id, const QString& typ, int parent, int kolej, const QDate& od = QDate(2000, 1, 1),
             const QDate& doDnia = QDate(2080, 12, 31))
{
    // Ids must be 5000 or higher, or Wyczysc will leave the row in the dictionary for the cases
    // that follow. The name repeats the id, as in "P5001 pozycja 5001", because one arg() call
    // replaces both %1 marks.
    testdb::insertRow(s.Baza(), QStringLiteral("S_SPRPOZ"), {"ID_S_SPRPO", "TYPSPR", "NAZWA", "PARENT", "KOLEJ", "DPOCZ", "DKON"},
                      {id, typ, QStringLiteral("P%1 pozycja %1").arg(id), parent, kolej, od, doDnia});
}

// A trigger refusing every insert into a table.
void OdmowWstawiania(db::Connection* c, const QString& tabela)
{
    if (c->isServer()) {
        // The server's trigger raises a named exception, which has to exist first. Wyczysc drops
        // the trigger but not the exception, so on a second use in the same database this
        // statement fails and the failure is ignored.
        try {
            c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        } catch (...) {
        }
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_ODMOWA; END").arg(tabela));
    } else {
        // In SQLite, RAISE(ABORT) undoes just the refused statement and leaves the transaction
        // open. Rows deleted or written earlier in the same save therefore come back only if the
        // save itself rolls back, which is what saving() checks.
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END").arg(tabela));
    }
}

// Ties the global dtmSprawQV_N21 to a scope, so a check that returns early still releases the
// module. A guard whose creation failed releases nothing. The arrow reads the global pointer at
// each use and keeps no copy. Test ok before using the arrow.
struct ModulN {
    ModulN() { ok = UtworzModulN21(); }
    ~ModulN()
    {
        if (ok)
            ZwolnijModulN21();
    }
    TdtmSprawQV_N21* operator->() const { return dtmSprawQV_N21; }
    bool ok = false;
};

// The same guard for dtmSprawQV_ZN2. The two modules can exist side by side, as in automaticSums,
// and each guard releases its own.
struct ModulZN {
    ModulZN() { ok = UtworzModulZN2(); }
    ~ModulZN()
    {
        if (ok)
            ZwolnijModulZN2();
    }
    TdtmSprawQV_ZN2* operator->() const { return dtmSprawQV_ZN2; }
    bool ok = false;
};

// Each case reads the engine from the global data. Cases that look only at rows in memory or at
// the seeded dictionary skip every engine but sqlite, while those that store and reload reports
// run on each available one. Cases share one database, so whatever a case stores it has to clear.
class TestRbnModule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ZarejestrujZobowiazaniaNaleznosci(); }
    void cleanupTestCase() { Biezaca().reset(); }
    // Global data: Qt Test repeats the cases for each engine row added here, and they read the
    // value with QFETCH_GLOBAL.
    void initTestCase_data() { testdb::addEngineRows(); }

    // The 2008 layout's family keeps "N" from 2008 on, before the older module; "ZN" has its own.
    void familiesAndVerificationSources()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the rows in memory: one mode is enough");
        magazyn::Stanowisko& s = Baza(engine);
        // The period comes first because the family found for "N" depends on the current year: in
        // 2011 it is N21Wg2008, in 2007 it is ZN.
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        const RodzinaSprawozdan* n = RodzinaTypu(QStringLiteral("N"));
        QVERIFY(n);
        QCOMPARE(int(n->Kolejnosc), int(KolejnoscRodziny::N21Wg2008));
        QVERIFY(n->GenerujNowe);
        QCOMPARE(int(RodzinaTypu(QStringLiteral("ZN"))->Kolejnosc), int(KolejnoscRodziny::ZN2));
        Okres(s, QStringLiteral("4"), QStringLiteral("07"));
        QCOMPARE(int(RodzinaTypu(QStringLiteral("N"))->Kolejnosc), int(KolejnoscRodziny::ZN));
        // Back to 2011, where "N" belongs to the 2008 layout again, before that layout's module is
        // created and connected for verification.
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));

        ModulN n21;
        QVERIFY(n21.ok);
        QVERIFY(PodlaczModulWeryfikacji(QStringLiteral("N")));
        // The cast gives both sides of QCOMPARE the same pointer type. Comparing addresses shows
        // that verification reads the module's own table, including edits not yet saved, and not a
        // copy.
        QCOMPARE(DataModule1QV->Zrodlo(QStringLiteral("N21"))->dataSet(), static_cast<db::DataSet*>(n21->MemN21));
        QCOMPARE(DataModule1QV->Zrodlo(QStringLiteral("N21B"))->dataSet(), static_cast<db::DataSet*>(n21->MemN21B));
        {
            // The inner scope releases the Rb-ZN module while the Rb-N one lives on, so the checks
            // after it run with n21 alone.
            ModulZN zn;
            QVERIFY(PodlaczModulWeryfikacji(QStringLiteral("ZN")));
            QCOMPARE(DataModule1QV->Zrodlo(QStringLiteral("ZN2N"))->dataSet(), static_cast<db::DataSet*>(zn->MemZN2N));
        }
        QVERIFY(ZwolnijModulBledow());
        // Releasing the verification module must leave the report module's own source in place;
        // for "N" that is the source of part A.
        QCOMPARE(n21->PodajZrodlo(QStringLiteral("N")), n21->SrcN21);
    }

    // The authored positions of the fresh database: unique ids from 1000 beside 182, each parent a
    // position of the same type valid over the child's validity, no cycle, and the 2008-2009 part A
    // of eighteen rows in the form's order (the total first, 182).
    void authoredPositions()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the seed is the same in both modes");
        magazyn::Stanowisko& s = Baza(engine);
        const QStringList wiersze = testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, PARENT FROM S_SPRPOZ WHERE "
                                                                          "ID_S_SPRPO = 182 OR ID_S_SPRPO BETWEEN 1000 AND 1999"));
        // Position 182 and nineteen rows numbered from 1000. Adding a position to the seed in that
        // range means changing this number.
        QCOMPARE(wiersze.size(), 20);
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_S_SPRPO FROM S_SPRPOZ GROUP BY ID_S_SPRPO HAVING COUNT(*) > 1) X")), 0);
        QHash<int, int> rodzice;
        // Each row reads "id/type/parent", so sections 0 and 2 are the child and its parent. A
        // parent of 0 marks a top position, which is why the check of the parent below leaves it
        // out.
        for (const QString& w : wiersze)
            rodzice.insert(w.section(u'/', 0, 0).toInt(), w.section(u'/', 2, 2).toInt());
        for (auto it = rodzice.cbegin(); it != rodzice.cend(); ++it) {
            QVERIFY2(!JestWCyklu(rodzice, it.key()), qPrintable(QString::number(it.key())));
            // The join finds the parent only if it has the child's type and its validity encloses
            // the child's. A parent ending in 2009 under a child valid until 2080 gives 0, and so
            // does a parent that does not exist; two rows with the parent's id would give 2.
            if (it.value() != 0)
                QVERIFY2(s.Ile(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ C JOIN S_SPRPOZ P ON P.ID_S_SPRPO = C.PARENT "
                                              "WHERE C.ID_S_SPRPO = ? AND P.TYPSPR = C.TYPSPR AND P.DPOCZ <= C.DPOCZ AND P.DKON >= C.DKON"),
                               {it.key()}) == 1,
                         qPrintable(QString::number(it.key())));
        }
        // Part A of the "N" report is kept in the dictionary under the type 'NA'. A position
        // counts when it starts no later than the first day of the quarter and ends no earlier
        // than its last day.
        const QStringList czescA = testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_SPRPO FROM S_SPRPOZ WHERE TYPSPR = 'NA' AND "
                                                                         "DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"),
                                                {QDate(2009, 10, 1), QDate(2009, 12, 31)});
        QCOMPARE(czescA.size(), 18);
        QCOMPARE(czescA.first(), QStringLiteral("182"));
    }

    // A new version takes the positions valid over its period, whatever day it is filled on.
    void newVersionPositions()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        ModulN m;
        QVERIFY(m.ok);

        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        int id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), true, 0, QStringLiteral("N"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        // The expected rows are read by the quarter's last day alone, which is enough for the
        // seeded positions. The stricter rule, validity over the whole quarter, is tried with the
        // fixture positions further down.
        const QStringList slownik = testdb::rows(s.Baza(), QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT FROM S_SPRPOZ WHERE "
                                                                          "TYPSPR = 'NA' AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"),
                                                 {QDate(2011, 6, 30), QDate(2011, 6, 30)});
        QCOMPARE(slownik.size(), 17);
        // The lists are compared in order, so this also checks that the rows come sorted by KOLEJ.
        QCOMPARE(Pola(m->MemN21, {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT"}), slownik);
        // Amounts of a new version start at 0 and not at null: all 17 rows read "0/0/0".
        QCOMPARE(Pola(m->MemN21, {"K_0", "KR", "ZF"}), QStringList(17, QStringLiteral("0/0/0")));
        m->MemN21->First();
        QCOMPARE(m->MemN21->FieldByName(QStringLiteral("JESTU")).AsString(), QStringLiteral("N1."));
        QVERIFY(m->MemN21B->IsEmpty());

        // 2009: the authored 2008-2009 part A (the total first) and part B.
        Okres(s, QStringLiteral("4"), QStringLiteral("09"));
        id = rbz::Wersja(s, kIdQv, QStringLiteral("09"), QStringLiteral("4"), true, 0, QStringLiteral("N"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        QCOMPARE(m->MemN21->RecordCount(), 18);
        m->MemN21->First();
        QCOMPARE(m->MemN21->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(), 182);
        QCOMPARE(m->MemN21B->RecordCount(), 2);

        // Over a fixture dictionary: a position that ends or starts inside the quarter is left out.
        s.Baza()->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE TYPSPR = 'NA' AND DKON > ?"), {QDate(2010, 12, 31), QDate(2010, 12, 31)});
        // The quarter runs from 1 April to 30 June 2011. 5001 and 5004 cover it. 5002 ends on 31
        // May, before the quarter does, and 5003 starts on 15 June, after it has begun, so both
        // are left out. 5003 is valid on the last day, so a test of that day alone would wrongly
        // take it.
        Pozycja(s, 5001, QStringLiteral("NA"), 0, 1, QDate(2011, 1, 1), QDate(2011, 12, 31));
        Pozycja(s, 5002, QStringLiteral("NA"), 5001, 2, QDate(2011, 1, 1), QDate(2011, 5, 31));
        Pozycja(s, 5003, QStringLiteral("NA"), 5001, 3, QDate(2011, 6, 15), QDate(2080, 12, 31));
        Pozycja(s, 5004, QStringLiteral("NA"), 5001, 4, QDate(2010, 1, 1), QDate(2011, 12, 31));
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), false, 1, QStringLiteral("N"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        QCOMPARE(Pola(m->MemN21, {"ID_S_SPRPO"}), (QStringList{"5001", "5004"}));
        // Finds the shortened positions by the end date written above. 5001 to 5004 end on other
        // days and are not touched.
        s.Baza()->exec(QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE TYPSPR = 'NA' AND DKON = ?"), {QDate(2080, 12, 31), QDate(2010, 12, 31)});

        // Rows only in part B: never refilled. A placeholder: not filled.
        id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), false, 2, QStringLiteral("N"));
        rbz::Wiersz(s, QStringLiteral("QVN21B"), id, kIdQv, QStringLiteral("11"), QStringLiteral("2"), {"ID_S_SPRPO", "NAZWA", "R"},
                    {1017, QStringLiteral("B1. x"), 4});
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        // The seeded positions are valid again at this point, so part A had rows it could have
        // been filled with. It stays empty because a stored row in either part is enough to stop
        // the filling.
        QVERIFY(m->MemN21->IsEmpty());
        QCOMPARE(m->MemN21B->RecordCount(), 1);
        id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), false, -1, QStringLiteral("N"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        // This asks the table and not the memory, because loading a new version also stores the
        // rows it fills; the Rb-ZN case below finds them in QVZN2 before any save.
        QCOMPARE(s.Ile(QStringLiteral("SELECT COUNT(*) FROM QVN21 WHERE IDSPRAW = ?"), {id}), 0);
        Wyczysc(s);
    }

    // Rb-ZN: CZESC of every row of both parts is the plan row's VAL1, also after a save; saving
    // each part replaces only its own rows.
    void stateTreasuryBudgetPart()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"), {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1"},
                          {kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, QStringLiteral("ZN"), QStringLiteral("19")});
        ModulZN m;
        QVERIFY(m.ok);
        // The plan row has to be inserted and opened before the positions are loaded, since its
        // VAL1 is what the loading writes to CZESC.
        QVERIFY(m->OtworzPlanBiezacy(QStringLiteral("ZN")));
        const int id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), true, 0, QStringLiteral("ZN"));
        QVERIFY(m->WczytajPozycje(QStringLiteral("ZN"), id));
        QCOMPARE(m->MemZN2->RecordCount(), 6);
        QCOMPARE(m->MemZN2N->RecordCount(), 11);
        // Both parts live in QVZN2 and are told apart by PODTYPSPR: ZNZ for part A, ZNN for part
        // B. An equal MIN and MAX show that no second CZESC value stands in the part.
        const QString czesci = QStringLiteral("SELECT PODTYPSPR, COUNT(*), MIN(CZESC), MAX(CZESC) FROM QVZN2 WHERE IDSPRAW = ? "
                                              "GROUP BY PODTYPSPR ORDER BY PODTYPSPR");
        const QStringList oczekiwane{"ZNN/11/19/19", "ZNZ/6/19/19"};
        QCOMPARE(testdb::rows(s.Baza(), czesci, {id}), oczekiwane);
        Ustaw(m->MemZN2N, 2, QStringLiteral("KR"), 5);
        QVERIFY(m->ZapiszPozycje(QStringLiteral("ZN"), id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, false));
        // The counts must still be 11 and 6. If saving one part deleted by IDSPRAW alone, it would
        // take the other part's rows with it.
        QCOMPARE(testdb::rows(s.Baza(), czesci, {id}), oczekiwane);
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT SUM(KR) FROM QVZN2 WHERE IDSPRAW = ? AND PODTYPSPR = 'ZNN'"), {id}).toDouble(), 5.0);
        Wyczysc(s);
    }

    // The sums, on the rows in memory: row totals, the 2008-2009 fixed rows, the tree from 2010.
    void automaticSums_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<bool>("czescA");
        QTest::addColumn<QList<int>>("parenty");   // PARENT of each row; the rows' ids are 1, 2, ...
        QTest::addColumn<QStringList>("wpisy");    // "row:field:value"
        QTest::addColumn<QStringList>("pola");
        QTest::addColumn<QStringList>("oczekiwane");   // the first rows
        // KR 10 goes into KF and KO, ZF 5 into ZO, and K_0 is 15, which is KO plus ZO. The 10
        // shown twice is counted once.
        QTest::newRow("A: row totals") << "N" << "11" << true << QList<int>{0} << QStringList{"1:KR:10", "1:ZF:5"}
                                       << QStringList{"KF", "KO", "ZO", "K_0"} << QStringList{"10/10/5/15"};
        // Part B has its own columns: R 1 gives F 1, and K_0 is R plus Z, 1 + 2 = 3.
        QTest::newRow("B: row totals") << "N" << "11" << false << QList<int>{0} << QStringList{"1:R:1", "1:Z:2"}
                                       << QStringList{"F", "K_0"} << QStringList{"1/3"};
        // In 2009 the sums go by row number. The 10 typed in row 3 is carried to rows 2 and 1,
        // although every PARENT is 7, a value that would lead a tree sum elsewhere.
        QTest::newRow("2009, 18 rows") << "N" << "09" << true << QList<int>(18, 7) << QStringList{"3:KR:10"} << QStringList{"KR"}
                                       << QStringList{"10", "10", "10", "0", "0"};
        // With 17 rows the same entry is carried nowhere in the rows compared, so the fixed rows
        // apply only to the full part of eighteen.
        QTest::newRow("2009, 17 rows") << "N" << "09" << true << QList<int>(17, 7) << QStringList{"3:KR:10"} << QStringList{"KR"}
                                       << QStringList{"0", "0", "10", "0", "0"};
        // Grandparent 1, parent 2, children 3 and 4.
        QTest::newRow("2010, three levels") << "N" << "10" << true << QList<int>{0, 1, 2, 2} << QStringList{"3:KR:7", "4:KR:3"}
                                            << QStringList{"KR"} << QStringList{"0", "10", "7", "3"};
        // Rows 2 and 3 add up to 7 + 3 = 10 in their parent, row 1, and K_0 follows KR on each
        // row, the summed one included.
        QTest::newRow("Rb-ZN part B tree") << "ZN" << "11" << false << QList<int>{0, 1, 1} << QStringList{"2:KR:7", "3:KR:3"}
                                           << QStringList{"KR", "K_0"} << QStringList{"10/10", "7/7", "3/3"};
    }
    // Builds the rows by hand, without the dictionary, so that ids, parents and row count are
    // exactly those of the data row. In the three-level case 7 + 3 = 10 reaches the parent in row
    // 2 and stops there: the grandparent in row 1 stays 0.
    void automaticSums()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the rows in memory: one mode is enough");
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(bool, czescA);
        QFETCH(QList<int>, parenty);
        QFETCH(QStringList, wpisy);
        QFETCH(QStringList, pola);
        QFETCH(QStringList, oczekiwane);
        magazyn::Stanowisko& s = Baza(engine);
        // The quarter is the same for all data rows; the year decides between the fixed rows of
        // 2008-2009 and the tree.
        Okres(s, QStringLiteral("4"), rok);
        ModulN n;
        ModulZN zn;
        // The Rb-ZN module is used through the Rb-N type, where its two parts are reached as
        // MemN21 and MemN21B, so one body serves both reports.
        TdtmSprawQV_N21* m = typ == QLatin1String("ZN") ? static_cast<TdtmSprawQV_N21*>(dtmSprawQV_ZN2) : dtmSprawQV_N21;
        db::MemTable* t = czescA ? m->MemN21 : m->MemN21B;
        for (int i = 0; i < parenty.size(); ++i) {
            t->Append();
            t->FieldByName(QStringLiteral("ID_S_SPRPO")).SetAsInteger(i + 1);
            t->FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(i + 1);
            t->FieldByName(QStringLiteral("PARENT")).SetAsInteger(parenty[i]);
            // The list of amounts is that of part A, also when part B is filled, so a field the
            // table lacks is skipped. Starting from 0 keeps nulls out of the sums.
            for (const QString& k : m->Uklad().A.Kwoty)
                if (db::Field* f = t->FindField(k))
                    f->SetAsFloat(0);
            t->Post();
        }
        // Lowered only once all rows stand. Sums running during the appends would work on a part
        // with rows still absent, and in 2009 the row count itself decides the result.
        m->BlokadaSum = false;
        for (const QString& w : wpisy) {
            // "3:KR:10" means row 3, field KR, amount 10.
            const QStringList c = w.split(u':');
            Ustaw(t, c[0].toInt(), c[1], c[2].toDouble());
        }
        // The flag must still be down after the last entry. Were it left up by one entry, the Post
        // of the next would run no sums.
        QVERIFY(!m->BlokadaSum);
        m->BlokadaSum = true;
        QCOMPARE(Pola(t, pola).mid(0, oczekiwane.size()), oczekiwane);
    }

    // At most two decimals, with the module's own message naming the bare field; an emptied
    // amount becomes 0.
    void twoDecimals()
    {
        QFETCH_GLOBAL(QString, engine);
        if (engine != QLatin1String("sqlite"))
            QSKIP("the rows in memory: one mode is enough");
        magazyn::Stanowisko& s = Baza(engine);
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        ScriptedResponder odp;
        ModulN m;
        db::MemTable* t = m->MemN21;
        t->EmptyTable();
        t->Append();
        t->FieldByName(QStringLiteral("KOLEJ")).SetAsInteger(1);
        // SetText is used because the check works on the text as typed, with a decimal comma; the
        // other cases set numbers with SetAsFloat.
        t->FieldByName(QStringLiteral("KR")).SetText(QStringLiteral("2"));
        t->Post();
        t->Edit();
        bool odrzucone = false;
        try {
            t->FieldByName(QStringLiteral("KR")).SetText(QStringLiteral("1,005"));
        } catch (const EAbort&) {
            // The refusal first shows its message and then leaves through EAbort, so the value is
            // not taken over and KR still holds 2.
            odrzucone = true;
        }
        QVERIFY(odrzucone);
        QCOMPARE(odp.texts().value(0), QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu KR wpisano 1,005."));
        QCOMPARE(t->FieldByName(QStringLiteral("KR")).AsFloat(), 2.0);
        // Zeros at the end do not count as decimals: "1,50000" has five digits after the comma and
        // is accepted as 1.5, while "1,005" is not.
        for (const char* tekst : {"1,5", "1,50000"}) {
            t->FieldByName(QStringLiteral("KR")).SetText(QString::fromLatin1(tekst));
            QCOMPARE(t->FieldByName(QStringLiteral("KR")).AsFloat(), 1.5);
        }
        t->FieldByName(QStringLiteral("KR")).SetText(QString());
        QVERIFY(!t->FieldByName(QStringLiteral("KR")).IsNull());
        QCOMPARE(t->FieldByName(QStringLiteral("KR")).AsFloat(), 0.0);
        // Still the single message from "1,005": neither the accepted amounts nor the emptied cell
        // showed one.
        QCOMPARE(odp.texts().size(), 1);
        // The row has been in edit since the refused entry; the edit is dropped before the table
        // is emptied.
        t->Cancel();
        t->EmptyTable();
    }

    // A save is one transaction over both parts and the remarks; a row the dictionary lacks is
    // kept; an approved version is not written.
    void saving()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        Okres(s, QStringLiteral("2"), QStringLiteral("11"));
        LogCapture log;
        ScriptedResponder odp;
        ModulN m;
        const int id = rbz::Wersja(s, kIdQv, QStringLiteral("11"), QStringLiteral("2"), true, 0, QStringLiteral("N"));
        // The position id 0 stands for a row that no dictionary entry matches. Loading has to
        // bring it back as it is, and the save has to write it again.
        rbz::Wiersz(s, QStringLiteral("QVN21"), id, kIdQv, QStringLiteral("11"), QStringLiteral("2"),
                    {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT", "KR"}, {0, QStringLiteral("X9. pozycja z importu"), 5, 0, 3.25});
        rbz::Wiersz(s, QStringLiteral("QVN21B"), id, kIdQv, QStringLiteral("11"), QStringLiteral("2"),
                    {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT", "R"}, {1017, QStringLiteral("B1. poręczenia"), 1, 0, 4});
        testdb::insertRow(s.Baza(), QStringLiteral("QVUWAGI"), {"IDSPRAW", "ID_QV", "ID_VEK", "IDU", "UWAGIA1"},
                          {id, kIdQv, kIdVek, 1, QStringLiteral("stara uwaga")});
        QVERIFY(m->WczytajPozycje(QStringLiteral("N"), id));
        QCOMPARE(Pola(m->MemN21, {"ID_S_SPRPO", "NAZWA", "KR"}), QStringList{"0/X9. pozycja z importu/3.25"});

        auto zapisz = [&] { return m->ZapiszPozycje(QStringLiteral("N"), id, kIdVek, kIdQv, QStringLiteral("11"), QStringLiteral("2"), 0, false); };
        // Amounts in grosze: the engines write a NUMERIC each its own way.
        const QString wiersze = QStringLiteral("SELECT 'A', ID_S_SPRPO, NAZWA, CAST(KR * 100 AS INTEGER) FROM QVN21 WHERE IDSPRAW = ? "
                                               "UNION ALL SELECT 'B', ID_S_SPRPO, NAZWA, CAST(R * 100 AS INTEGER) FROM QVN21B "
                                               "WHERE IDSPRAW = ? UNION ALL SELECT 'U', IDU, UWAGIA1, 0 FROM QVUWAGI WHERE IDSPRAW = ?");
        // One snapshot over the three tables, with the letter in front telling part A, part B and
        // the remarks apart, so a single comparison shows whether any of them changed.
        const QStringList zapisane = testdb::rows(s.Baza(), wiersze, {id, id, id});

        // A failure at the remarks insert leaves the rows and the remarks as stored.
        Ustaw(m->MemN21, 1, QStringLiteral("KR"), 8);
        m->MemUwagi->Edit();
        m->MemUwagi->FieldByName(QStringLiteral("UWAGIA1")).SetAsString(QStringLiteral("nowa uwaga"));
        m->MemUwagi->Post();
        // The trigger sits on the remarks table, so both parts can be written before the save
        // fails. The 8 typed in part A must then not be found in QVN21.
        OdmowWstawiania(s.Baza(), QStringLiteral("QVUWAGI"));
        QVERIFY(!zapisz());
        QCOMPARE(testdb::rows(s.Baza(), wiersze, {id, id, id}), zapisane);
        s.Baza()->exec(QStringLiteral("DROP TRIGGER T_ODMOWA"));

        // The same save again, without typing anything anew: the failed attempt must leave the
        // edits in memory, so KR 8 now arrives as 800 and the new remark is stored.
        QVERIFY(zapisz());
        QStringList teraz = testdb::rows(s.Baza(), wiersze, {id, id, id});
        QCOMPARE(teraz, (QStringList{"A/0/X9. pozycja z importu/800", "B/1017/B1. poręczenia/400", "U/1/nowa uwaga/0"}));
        // The remark was inserted above without a TYPSPR, so the "N" comes from the save. The text
        // is trimmed because a fixed-width column may return it padded.
        QCOMPARE(testdb::value(s.Baza(), QStringLiteral("SELECT TYPSPR FROM QVUWAGI WHERE IDSPRAW = ?"), {id}).toString().trimmed(),
                 QStringLiteral("N"));

        // With no remarks in memory the stored remarks row stays.
        m->MemUwagi->EmptyTable();
        QVERIFY(zapisz());
        QCOMPARE(testdb::rows(s.Baza(), wiersze, {id, id, id}), teraz);

        // Approved meanwhile: nothing is written.
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 7, 1), id});
        Ustaw(m->MemN21, 1, QStringLiteral("KR"), 9);
        // The approval was written straight to the database after the report had been loaded, so
        // the save has to look at the stored DATAZAK and not at what it read earlier.
        QVERIFY(!zapisz());
        QCOMPARE(testdb::rows(s.Baza(), wiersze, {id, id, id}), teraz);
        Wyczysc(s);
    }

    // The group's report: the members of its year and period only, their current versions of the
    // group report's quarter, and the counts.
    void groupReport()
    {
        QFETCH_GLOBAL(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko& s = Baza(engine);
        Wyczysc(s);
        const QString rok = QStringLiteral("11"), okres = QStringLiteral("2");
        Okres(s, okres, rok, kGrupa);
        // TYP_QV 'G' makes the unit a group.
        s.Baza()->exec(QStringLiteral("UPDATE QVOBS SET TYP_QV = 'G' WHERE ID_QV = ?"), {kGrupa});
        for (int id : {101, 102, 103, 104})
            s.DodajJednostke(id, rok, okres);
        // Membership is kept per year and quarter, which is why the period is a parameter: 104
        // exists as a unit in quarter 2 but belongs to the group only in quarter 1.
        auto czlonek = [&](int idQv, const QString& o) {
            s.Baza()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
                           {kGrupa, idQv, rok, o, kIdVek});
        };
        for (int id : {101, 102, 103})
            czlonek(id, okres);
        czlonek(104, QStringLiteral("1"));   // a member of another period only
        // Stores a version with a single amount row: position 345 for Rb-N or 362 for Rb-ZN.
        // PODTYPSPR is added only for QVZN2, where it tells the parts apart. Unit 103 gets no
        // report at all, which makes it the one counted as absent.
        auto raport = [&](const QString& typ, int idQv, const QString& o, const QString& tabela, const QString& podtyp, double kr,
                          bool zatwierdzony) {
            const int id = rbz::Wersja(s, idQv, rok, o, true, 0, typ);
            QStringList kolumny{"ID_S_SPRPO", "KOLEJ", "PARENT", "KR"};
            QVariantList wartosci{typ == QLatin1String("ZN") ? 362 : 345, 1, 344, kr};
            if (!podtyp.isEmpty()) {
                kolumny << QStringLiteral("PODTYPSPR");
                wartosci << podtyp;
            }
            rbz::Wiersz(s, tabela, id, idQv, rok, o, kolumny, wartosci);
            if (zatwierdzony)
                s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {QDate(2011, 7, 5), id});
        };
        const QString n = QStringLiteral("N");
        raport(n, 101, okres, QStringLiteral("QVN21"), QString(), 1.10, true);
        raport(n, 102, okres, QStringLiteral("QVN21"), QString(), 2.20, false);
        // The amounts 100 and 1000 are large on purpose: a total of 103.30 or 1003.30 would tell
        // at once which report was wrongly added.
        raport(n, 101, QStringLiteral("1"), QStringLiteral("QVN21"), QString(), 100, true);   // another quarter
        raport(n, 104, okres, QStringLiteral("QVN21"), QString(), 1000, true);                // not a member now
        ScriptedResponder odp;
        {
            // The scope releases this module before the Rb-ZN one is created.
            ModulN m;
            rbz::Wersja(s, kGrupa, rok, okres, true, 0, n);
            // The versions are loaded first, since the report loaded next is the one the version
            // list stands on.
            QVERIFY(m->WczytajWersje(n, 0) > 0);
            QVERIFY(m->WczytajSprawozdanie(n));
            QVERIFY(m->MemN21->Locate(QStringLiteral("ID_S_SPRPO"), 345));
            m->LiczGrupowe();
            // Position 345 is looked up again, because the summing may leave the table on another
            // row.
            QVERIFY(m->MemN21->Locate(QStringLiteral("ID_S_SPRPO"), 345));
            // 1.10 from 101 and 2.20 from 102 make 3.30, so a report not yet approved is summed
            // too. QCOMPARE allows for the rounding of doubles. The message counts three members,
            // one without a report (103) and one not finished (102).
            QCOMPARE(m->MemN21->FieldByName(QStringLiteral("KR")).AsFloat(), 3.30);
            QCOMPARE(odp.texts().value(0), QStringLiteral("Ilość sprawozdań - 3, brakujących - 1, nie zakończonych - 1"));
        }
        // Rb-ZN: two budget-part reports of one member both count.
        const QString zn = QStringLiteral("ZN");
        raport(zn, 101, okres, QStringLiteral("QVZN2"), QStringLiteral("ZNZ"), 4, true);
        // The second report of 101 is written by hand because it needs a subtype of its own,
        // PODTYP 7, and raport has no parameter for it. The QVSPRAWAKT row below names it as the
        // current version of that subtype.
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST"},
                          {101, kIdVek, rok, okres, 0, zn, 7, 0, 0});
        const int druga = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {101, kIdVek, rok, okres, 0, zn, 7, 0, druga, 0});
        rbz::Wiersz(s, QStringLiteral("QVZN2"), druga, 101, rok, okres, {"ID_S_SPRPO", "PODTYPSPR", "KR"}, {362, QStringLiteral("ZNZ"), 0.5});
        {
            ModulZN m;
            // The group's report of one budget part: its plan row and a version of that subtype.
            testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"), {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1"},
                              {kIdVek, kGrupa, rok, okres, 0, zn, QStringLiteral("19")});
            QVERIFY(m->OtworzPlanBiezacy(zn));
            // The subtype is read from the plan row, so the plan must be open by now. The group's
            // version has to carry the same one for WczytajWersje to find it.
            const int podtyp = m->PodajPodtyp(zn);
            testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST"},
                              {kGrupa, kIdVek, rok, okres, 0, zn, podtyp, 0, 0});
            const int wlasna = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
            testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                              {kGrupa, kIdVek, rok, okres, 0, zn, podtyp, 0, wlasna, 0});
            QVERIFY(m->WczytajWersje(zn, 0) > 0);
            QVERIFY(m->WczytajSprawozdanie(zn));
            m->LiczGrupowe();
            QVERIFY(m->MemZN2->Locate(QStringLiteral("ID_S_SPRPO"), 362));
            // 4 + 0.5 = 4.5. Taking one report per member would give 4 or 0.5, so this shows that
            // reports of different subtypes from one unit are added together.
            QCOMPARE(m->MemZN2->FieldByName(QStringLiteral("KR")).AsFloat(), 4.5);
        }
        Wyczysc(s);
    }
};

} // namespace rbnmoduletest

using rbnmoduletest::TestRbnModule;
// The using line above brings the class to global scope for this macro. The class with Q_OBJECT is
// defined in a .cpp, so its moc output has to be included here, after the definition.
TERAVO_TEST_MAIN(TestRbnModule, Widgets);
#include "tst_rbn_module.moc"
