// The repairs the upgrade makes at every start, each on a small database of the tables it touches,
// in both storage modes where the repair serves both.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/data/dmMainQV.h"
#include "schema/everystart/CzyNieSkladowa.h"
#include "schema/catalogue/Ddl.h"
#include "schema/everystart/IdBestiaPozycjiBilansu.h"
#include "schema/everystart/IndeksyIdSpraw.h"
#include "schema/catalogue/Katalog.h"
#include "schema/everystart/NaprawyKazdegoStartu.h"
#include "schema/everystart/PoprawkiBuforow.h"
#include "schema/everystart/SlownikiRbN2010.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {


} // namespace

// Each test opens a new database holding just the tables it names, seeds the rows a repair should
// change beside rows it should leave, runs the repair and compares what is stored. Many run the
// repair twice, because it runs at every start and a second pass must find nothing to do. Tests
// with a `_data` method built from addEngineRows() run once per engine; others name their engine
// themselves. All of them reach the database through m_db and m_k, which open() sets up anew.
class TestEveryStart : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> m_db;
    // What the repairs are given. Its two connection pointers are the same m_db, held without
    // ownership, so they are valid only until cleanup() or the next open().
    KontekstAktualizacji m_k;

    // A database of the catalogue's tables of these names.
    db::Connection* open(const QString& engine, const QStringList& tables)
    {
        // Assigning here destroys the connection of an earlier open() in the same test, so a
        // pointer returned by that call must not be used after this one.
        m_db = testdb::open(engine);
        for (const QString& s : schema::DdlWstepne(m_db->engine()))
            m_db->exec(s);
        // The look-up result is dereferenced unchecked, so each name has to be one the catalogue
        // knows.
        for (const QString& n : tables)
            for (const QString& s : schema::DdlTabeli(*schema::Katalog::Biezacy().TabelaONazwie(n), m_db->engine()))
                m_db->exec(s);
        // Start from a fresh context, so that a path or flag set by an earlier test or data row
        // does not reach this one.
        m_k = KontekstAktualizacji();
        m_k.DB_QV = m_db.get();
        m_k.DBi_QV = m_db.get();
        m_k.JestInterbase = m_db->isServer();
        return m_db.get();
    }

private slots:
    // Qt Test calls this after every test function and every data row, so no database outlives the
    // row that opened it.
    void cleanup() { m_db.reset(); }

    void groupPseudoUnitsOnlyWhenMissing_data() { testdb::addEngineRows(); }
    void groupPseudoUnitsOnlyWhenMissing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = open(engine, {"QVDOP", "PARAMS"});
        // Before the first run no unit owns the groups: nothing is written, the start goes on.
        DodajPseudojednostkiGrup(m_k);
        // PARAMS is still empty here, so there is no idvek to give the rows; the repair has to
        // return without writing and without failing.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVDOP"), 0);

        c->exec("INSERT INTO PARAMS (idvek, wk, pk, gk, gt, pt) VALUES (77, '14', '65', '01', '1', '1')");
        DodajPseudojednostkiGrup(m_k);
        // One of the three rows is taken away. The next call has to put back just that one, and
        // the call after it has to add nothing, which leaves 3 and not 4 or 6.
        c->exec("DELETE FROM QVDOP WHERE ID_QV = 90002");
        DodajPseudojednostkiGrup(m_k);
        DodajPseudojednostkiGrup(m_k);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVDOP"), 3);
        // The row read is the one that was deleted, so these values come from the repair's second
        // writing, with the unit taken from PARAMS.
        QSqlQuery q = c->exec("SELECT ID_VEK, URZAD, WK, PK, TYP_QV, EDYCJA, DPOCZ, DKON FROM QVDOP WHERE ID_QV = 90002");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 77);
        QCOMPARE(q.value(1).toString(), QStringLiteral("gospodarstwa pomocnicze jednostek budżetowych"));
        // Two columns are checked at once: WK '14' and PK '65' from the PARAMS row join to '1465'.
        // The next line does the same for TYP_QV and EDYCJA.
        QCOMPARE(q.value(2).toString() + q.value(3).toString(), QStringLiteral("1465"));
        QCOMPARE(q.value(4).toString() + q.value(5).toString(), QStringLiteral("GT"));
        QCOMPARE(q.value(6).toDate(), QDate(2002, 12, 31));
        QCOMPARE(q.value(7).toDate(), QDate(2080, 12, 31));
    }

    void bestiaIdentifiersOfBalancePositions_data() { testdb::addEngineRows(); }
    void bestiaIdentifiersOfBalancePositions()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Every position is written once: two pairs for one position would leave the later one.
        std::set<int> positions;
        // insert() gives second == false when the position is already in the set, so the message
        // names the first repeated position.
        for (const auto& [pozycja, id] : PozycjeIdBestia())
            QVERIFY2(positions.insert(pozycja).second, qPrintable(QString::number(pozycja)));
        // The size of the list is pinned: adding or removing a pair in PozycjeIdBestia() means
        // changing this number too.
        QCOMPARE(int(positions.size()), 134);

        db::Connection* c = open(engine, {"S_BILANSPOZ"});
        // Position 136 starts from 1 and the others from 999, so a correct result cannot be a
        // value that was there before. Position 300 is the control that the repair should not
        // touch.
        for (int p : {136, 216, 217, 236, 300})
            c->exec("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, NAZWA, ID_BILBESTIA) VALUES (?, 'p', ?)", {p, p == 136 ? 1 : 999});
        PrzypiszIdBestiaPozycjomBilansu(m_k);
        PrzypiszIdBestiaPozycjomBilansu(m_k);
        // 136 goes from 1 to 64 and 216 from 999 to 173, so a value already present is
        // overwritten. 300 keeps 999, as a position outside the list has to.
        const QList<std::pair<int, int>> expected{{136, 64}, {216, 173}, {217, 186}, {236, 305}, {300, 999}};
        for (const auto& [p, id] : expected)
            QCOMPARE(testdb::count(c, "SELECT ID_BILBESTIA FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?", {p}), id);
    }

    void rbSymbolsAndRb34Repairs_data() { testdb::addEngineRows(); }
    void rbSymbolsAndRb34Repairs()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = open(engine, {"S_BILBESTIA", "QVRB34", "QVSPRAWAKT", "QVSPRAWPLAN"});
        // Two rows exist beforehand with symbols of their own: 163 is expected to have its symbol
        // replaced, 174 to keep it.
        c->exec("INSERT INTO S_BILBESTIA (ID_BILBESTIA, SYMBOL, NAZWA) VALUES (163, 'x', 'własna')");
        c->exec("INSERT INTO S_BILBESTIA (ID_BILBESTIA, SYMBOL, NAZWA) VALUES (174, 'A', 'własna')");
        // DZIAL is NULL while ROZDZIAL is filled; after the repair both have to be empty strings.
        c->exec("INSERT INTO QVRB34 (IDSPRAW, DZIAL, ROZDZIAL) VALUES (1, NULL, '75011')");
        // The plan has a row for subtype 5 and none for 6. Both current reports start with PRZEKAZ
        // '0', so the difference afterwards comes from the plan row.
        c->exec("INSERT INTO QVSPRAWPLAN (PODTYP, TYPSPR, VAL1) VALUES (5, 'RB34', '0')");
        for (int podtyp : {5, 6})
            c->exec("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, PRZEKAZ) "
                    "VALUES (1, 1, '18', '4', 0, 'RB34', ?, 0, '0')",
                    {podtyp});
        PoprawRb34ISymboleBestia(m_k);
        PoprawRb34ISymboleBestia(m_k);
        // The two seeded rows plus five added by the repair make 7; a second run that inserted
        // again would raise the count or break on the key.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM S_BILBESTIA"), 7);
        QCOMPARE(testdb::value(c, "SELECT SYMBOL FROM S_BILBESTIA WHERE ID_BILBESTIA = 163").toString(), QStringLiteral("B.III.1.4"));
        // An existing row keeps what it holds.
        QCOMPARE(testdb::value(c, "SELECT SYMBOL FROM S_BILBESTIA WHERE ID_BILBESTIA = 174").toString(), QStringLiteral("A"));
        QCOMPARE(testdb::value(c, "SELECT NAZWA FROM S_BILBESTIA WHERE ID_BILBESTIA = 179").toString(), QStringLiteral("Suma pasywów"));
        QCOMPARE(testdb::value(c, "SELECT DZIAL FROM QVRB34").toString(), QString());
        // The comparison above cannot tell NULL from an empty string, since both read as an empty
        // QString, so the absence of NULL is checked separately.
        QVERIFY(!testdb::value(c, "SELECT DZIAL FROM QVRB34").isNull());
        QCOMPARE(testdb::value(c, "SELECT ROZDZIAL FROM QVRB34").toString(), QString());
        // Subtype 5, which the plan lists, turns to '1'; subtype 6 has no plan row and stays at
        // '0'.
        QCOMPARE(testdb::value(c, "SELECT PRZEKAZ FROM QVSPRAWAKT WHERE PODTYP = 5").toString(), QStringLiteral("1"));
        QCOMPARE(testdb::value(c, "SELECT PRZEKAZ FROM QVSPRAWAKT WHERE PODTYP = 6").toString(), QStringLiteral("0"));
    }

    void renumberingOf2010Positions()
    {
        // The test creates a generator and a trigger and reads the RDB$ system tables, which exist
        // only on Firebird, so there is no embedded variant.
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        // Declared before the repair runs, so that a message box raised by either of the two runs
        // is counted at the end.
        LogCapture capture;
        db::Connection* c = open("firebird", {"S_SPRPOZ", "QVN21", "QVZN2"});
        // The 34 positions at 345..378 with parents among them, one later position at 400.
        for (int n = 345; n <= 378; ++n)
            c->exec("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT) VALUES (?, ?, ?, ?)",
                    {n, n <= 361 ? "NA" : "ZNZ", n == 345 ? QStringLiteral("N1. papiery wartościowe (N1.1.+N1.2.)") : QStringLiteral("poz %1").arg(n),
                     n == 345 || n == 362 ? 0 : (n <= 361 ? 345 : 362)});
        // Number 400 and its parent 401 both lie above the renumbered range, so neither may move.
        c->exec("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT) VALUES (400, 'X', 'późniejsza', 401)");
        // The generator and the trigger that uses it are put in place so that their removal by the
        // repair can be seen; the trigger has to go first, as it depends on the generator.
        c->exec("CREATE GENERATOR GEN_S_SPRPOZ_ID");
        c->exec("CREATE TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG FOR S_SPRPOZ ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                "IF (NEW.ID_S_SPRPO IS NULL) THEN NEW.ID_S_SPRPO = GEN_ID(GEN_S_SPRPOZ_ID, 1); END");
        // Report rows copy the number, name and parent of a position. Reports 1 and 2 hold the
        // same position 347 and differ in ROK, '10' against '09', which is what decides whether a
        // row is moved.
        c->exec("INSERT INTO QVN21 (IDSPRAW, ROK, ID_S_SPRPO, NAZWA, PARENT) VALUES (1, '10', 347, 'poz 347', 345)");
        c->exec("INSERT INTO QVZN2 (IDSPRAW, ROK, ID_S_SPRPO, NAZWA, PARENT) VALUES (1, '10', 370, 'poz 370', 362)");
        c->exec("INSERT INTO QVN21 (IDSPRAW, ROK, ID_S_SPRPO, NAZWA, PARENT) VALUES (2, '09', 347, 'poz 347', 345)");

        // All three tables as one list of text rows. Sorting by number and then name gives a fixed
        // order, so two snapshots are equal exactly when these columns are.
        auto snapshot = [c] {
            QStringList rows;
            for (const char* t : {"S_SPRPOZ", "QVN21", "QVZN2"}) {
                QSqlQuery q = c->exec(QStringLiteral("SELECT ID_S_SPRPO, PARENT, NAZWA FROM %1 ORDER BY 1, 3").arg(QLatin1String(t)));
                while (q.next())
                    rows << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(t), q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            }
            return rows;
        };
        PrzenumerujPozycjeRbN2010(m_k);
        // Every number in the range goes down by one: the lowest from 345 to 344 and the highest
        // from 378 to 377. The next query leaves out 400 and above so that the later position does
        // not hide the result.
        QCOMPARE(testdb::count(c, "SELECT MIN(ID_S_SPRPO) FROM S_SPRPOZ"), 344);
        QCOMPARE(testdb::count(c, "SELECT MAX(ID_S_SPRPO) FROM S_SPRPOZ WHERE ID_S_SPRPO < 400"), 377);
        // Parents move with their positions: 'poz 350' pointed at 345 and now has to point at 344,
        // or it would hang under the wrong row.
        QCOMPARE(testdb::count(c, "SELECT PARENT FROM S_SPRPOZ WHERE NAZWA = 'poz 350'"), 344);
        // The parent of the later position is outside the range and keeps its number.
        QCOMPARE(testdb::count(c, "SELECT PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO = 400"), 401);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_S_SPRPOZ_ID'"), 0);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'S_SPRPOZ_ID_S_SPRPO_TRIG'"), 0);
        // Rows of 2010 follow their position by name; other years stay.
        QCOMPARE(testdb::count(c, "SELECT ID_S_SPRPO FROM QVN21 WHERE IDSPRAW = 1"), 346);
        QCOMPARE(testdb::count(c, "SELECT PARENT FROM QVN21 WHERE IDSPRAW = 1"), 344);
        QCOMPARE(testdb::count(c, "SELECT ID_S_SPRPO FROM QVZN2 WHERE IDSPRAW = 1"), 369);
        QCOMPARE(testdb::count(c, "SELECT ID_S_SPRPO FROM QVN21 WHERE IDSPRAW = 2"), 347);

        // A second run that shifted again would bring 344 down to 343, so the whole content is
        // compared and not just the row counts.
        const QStringList after = snapshot();
        PrzenumerujPozycjeRbN2010(m_k);
        QCOMPARE(snapshot(), after);
        QCOMPARE(capture.boxes().count(), 0);
    }

    void periodRowsAndTemplatesOf2010_data() { testdb::addEngineRows(); }
    void periodRowsAndTemplatesOf2010()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = open(engine, {"QVS_TYPOKR", "S_OBIEKTYWERSJE"});
        // A period row for OKRES '1' with GMPW 'G' is already there; the repair should add the one
        // for '3' beside it and leave this one alone.
        c->exec("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('RB33', '1', 0, 'G', '0', '1', '0')");
        // This template row starts on 2011-01-01, a date the test can recognise later as its own.
        c->exec("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, DataOd, DataDo) VALUES ('qv_frSprZN2.frf', 'qv_frSprZN2.frf', ?, ?)",
                {QDate(2011, 1, 1), QDate(2080, 12, 31)});
        UzupelnijSlownikiRbN2010(m_k);
        UzupelnijSlownikiRbN2010(m_k);
        // One row was seeded and one added; the second call must not add another.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVS_TYPOKR"), 2);
        QCOMPARE(testdb::value(c, "SELECT GMPW FROM QVS_TYPOKR WHERE OKRES = '1'").toString(), QStringLiteral("G"));
        QSqlQuery q = c->exec("SELECT OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE FROM QVS_TYPOKR WHERE OKRES = '3'");
        QVERIFY(q.next());
        // The five columns are compared as one list of text, so a single check covers the whole
        // added row.
        QCOMPARE(QStringList({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()}),
                 QStringList({"0", "GMPWZ", "1", "0", "1"}));
        // The existing template row is left as it is; the two missing ones come once.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM S_OBIEKTYWERSJE"), 3);
        QCOMPARE(testdb::value(c, "SELECT DataOd FROM S_OBIEKTYWERSJE WHERE NazwaWersjiObiektu = 'qv_frSprZN2.frf'").toDate(), QDate(2011, 1, 1));
        // This template version ends on the last day of 2009, so it no longer applies to a date in
        // 2010.
        QCOMPARE(testdb::value(c, "SELECT DataDo FROM S_OBIEKTYWERSJE WHERE NazwaWersjiObiektu = 'qv_frSprN21_1.frf'").toDate(), QDate(2009, 12, 31));
    }

    void componentOfSummaryRb3x_data()
    {
        QTest::addColumn<QString>("typ");
        QTest::addColumn<int>("podtyp");
        QTest::addColumn<bool>("handedOnAlone");
        // Subtype 1 has IVAL4 = 2 in the plan, the only positive value among the rows, and is the
        // only case that is expected to give false.
        QTest::newRow("RB33 component") << "RB33" << 1 << false;
        // Here IVAL4 is -1, so being non-zero is not enough to make a report a component.
        QTest::newRow("RB33 summary") << "RB33" << 2 << true;
        QTest::newRow("RB30 neither") << "RB30" << 3 << true;
        QTest::newRow("RB31 empty IVAL4") << "RB31" << 4 << true;
        // The plan has subtypes 1 to 4 only, so 99 finds no row and the answer has to fall back to
        // true.
        QTest::newRow("no plan row") << "RB33" << 99 << true;
        // Subtype 1 gives false for RB33, so true here shows that the report's type counts and not
        // the subtype number alone.
        QTest::newRow("W never reads the plan") << "W" << 1 << true;
    }
    void componentOfSummaryRb3x()
    {
        QFETCH(QString, typ);
        QFETCH(int, podtyp);
        QFETCH(bool, handedOnAlone);
        db::Connection* c = open("sqlite", {"QVSPRAWPLAN"});
        // One plan row for each kind of IVAL4: positive, negative, zero and NULL.
        c->exec("INSERT INTO QVSPRAWPLAN (PODTYP, TYPSPR, IVAL4) VALUES (1, 'RB33', 2), (2, 'RB33', -1), (3, 'RB30', 0), (4, 'RB31', NULL)");
        QCOMPARE(CzyNieSkladowa(c, typ, podtyp), handedOnAlone);
    }

    void rb50WithoutSubtypeRemovedUnlessApprovedOrSent()
    {
        db::Connection* c = open("sqlite", {"QVSPRAWOZD", "QVSPRAWAKT", "QVRB50", "QVRBZZ", "QVSPRAWPLAN"});
        // One report to seed. zak goes to DATAZAK and wysl to DATAWYSLANIA; an empty QVariant is
        // bound as NULL, meaning the date is not set.
        struct R {
            int id, unit, podtyp;
            const char* typ;
            QVariant zak, wysl;
        };
        // Report 1 has no subtype and no date, so it goes. Report 2 is kept by its approval date
        // and 3 by its sending date. Report 4 goes although DATAZAK is filled, since 1998-01-01
        // does not count as an approval. Report 5 has a real subtype and 6 is of another type, so
        // both stay.
        const QList<R> reports{{1, 1, 0, "RB50", {}, {}},
                               {2, 2, 0, "RB50", QDate(2018, 4, 10), {}},
                               {3, 3, -1, "RBZZ", {}, QDate(2018, 4, 12)},
                               {4, 4, 0, "RBZZ", QDate(1998, 1, 1), {}},
                               {5, 5, 3, "RB50", {}, {}},
                               {6, 6, 0, "D", {}, {}}};
        for (const R& r : reports) {
            c->exec("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, DATAWYSLANIA, CZAST) "
                    "VALUES (?, ?, 1, '18', '4', 0, ?, ?, 0, ?, ?, 0)",
                    {r.id, r.unit, r.typ, r.podtyp, r.zak, r.wysl});
            c->exec("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW) "
                    "VALUES (?, 1, '18', '4', 0, ?, ?, 0, 0, ?)",
                    {r.unit, r.typ, r.podtyp, r.id});
            // RBZZ reports get their detail row in QVRBZZ and all others in QVRB50, so the removal
            // can be checked in both tables.
            c->exec(QStringLiteral("INSERT INTO %1 (IDSPRAW) VALUES (?)").arg(QLatin1String(r.typ) == QLatin1String("RBZZ") ? "QVRBZZ" : "QVRB50"), {r.id});
        }
        // A correction opened over an approved first version: the report stays whole.
        c->exec("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                "VALUES (7, 2, 1, '18', '4', 0, 'RB50', 0, 1, 0)");
        // Report 7 has no dates itself; it must survive because version 0 of the same report,
        // number 2, is approved.
        UsunSprawozdaniaBezPodtypu(m_k);
        QSqlQuery q = c->exec("SELECT IDSPRAW FROM QVSPRAWOZD ORDER BY IDSPRAW");
        QList<int> kept;
        while (q.next())
            kept << q.value(0).toInt();
        // Only 1 and 4 are gone from the seven reports.
        QCOMPARE(kept, QList<int>({2, 3, 5, 6, 7}));
        // Six rows were seeded, one for each report of the list, and those of reports 1 and 4 are
        // removed with them: 6 - 2 = 4.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVSPRAWAKT"), 4);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVRB50 WHERE IDSPRAW = 1"), 0);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVRBZZ WHERE IDSPRAW = 4"), 0);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVRB50 WHERE IDSPRAW = 2"), 1);

        // The plan numbers its subtypes from 1: no report made from a plan row has one of 0 or less.
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            // A skip macro would end the whole test and mark it skipped after the embedded checks
            // have passed, so only this engine is passed over.
            if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured())
                continue;
            // From here the connection behind c is closed, because open() replaces m_db; the loop
            // works with p alone.
            db::Connection* p = open(engine, {"QVSPRAWPLAN"});
            // PODTYP is left out so that the database assigns it itself.
            p->exec("INSERT INTO QVSPRAWPLAN (TYPSPR, ROK) VALUES ('RB50', '18')");
            QVERIFY(testdb::count(p, "SELECT MIN(PODTYP) FROM QVSPRAWPLAN") >= 1);
        }
    }

    void specialFunctionsRightGrantedOnce()
    {
        db::Connection* c = open("sqlite", {"RIGHPAT", "RIGHTS", "QVSPRAWPLAN", "QVSPRAWOZD", "QVSPRAWAKT"});
        // SKAR has 'Tak' for both options and JAN has 'Nie', so the two users should receive
        // different values for the new right.
        c->exec("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('SKAR', 'Uprawnienia', 'a', 'Tak'), ('SKAR', 'Uprawnienia', 'b', 'Tak'), "
                "('JAN', 'Uprawnienia', 'a', 'Nie')");
        // IVAL4 is NULL, which the same call has to turn into 0.
        c->exec("INSERT INTO QVSPRAWPLAN (PODTYP, TYPSPR, IVAL4) VALUES (1, 'RB33', NULL)");
        QVERIFY(KolumnyBuforowIPlanu(m_k));
        QCOMPARE(testdb::value(c, "SELECT Val1 FROM RIGHTS WHERE UserID = 'SKAR' AND Opcja = 'Funkcje specjalne'").toString(), QStringLiteral("Tak"));
        QCOMPARE(testdb::value(c, "SELECT Val1 FROM RIGHTS WHERE UserID = 'JAN' AND Opcja = 'Funkcje specjalne'").toString(), QStringLiteral("Nie"));
        QCOMPARE(testdb::count(c, "SELECT IVAL4 FROM QVSPRAWPLAN"), 0);
        // NULL converts to the number 0 as well, so the comparison above does not prove that a
        // value was stored.
        QVERIFY(!testdb::value(c, "SELECT IVAL4 FROM QVSPRAWPLAN").isNull());
        // Once the pattern row is there nobody is granted the right again.
        c->exec("DELETE FROM RIGHTS WHERE UserID = 'JAN' AND Opcja = 'Funkcje specjalne'");
        c->exec("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('NOWY', 'Uprawnienia', 'a', 'Nie')");
        QVERIFY(KolumnyBuforowIPlanu(m_k));
        // JAN's right was deleted and NOWY never had one. Had the second call granted it again the
        // count would be 3; it has to stay at 1, the row of SKAR.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RIGHTS WHERE Opcja = 'Funkcje specjalne'"), 1);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RIGHPAT"), 1);
    }

    void periodTypesOfTheConfiguredUnit_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("gmpw");
        // An invalid QVariant stands for a CONF table without the row, as opposed to a row that
        // names another unit.
        QTest::newRow("no setting") << QVariant() << "GM";
        QTest::newRow("other unit") << QVariant(10247) << "GM";
        QTest::newRow("this unit") << QVariant(500) << "";
    }
    void periodTypesOfTheConfiguredUnit()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, gmpw);
        db::Connection* c = open("sqlite", {"CONF", "PARAMS", "QVS_TYPOKR"});
        // The database belongs to unit 500. Of the three settings only 500 matches it, while 10247
        // and a missing row must change nothing.
        c->exec("INSERT INTO PARAMS (idvek) VALUES (500)");
        c->exec("INSERT INTO QVS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW) VALUES ('D', '1', 0, 'GM'), ('W', '1', 0, 'GM'), ('Z', '1', 0, 'GM')");
        if (setting.isValid())
            c->exec("INSERT INTO CONF (Kod, ParNum) VALUES (?, ?)", {kKodJednostkiBezDW, setting});
        TypyOkresowJednostki(m_k);
        // D and W lose their GMPW letters when the setting names this unit. An expected empty
        // string is also met by NULL, as both read as empty text.
        QCOMPARE(testdb::value(c, "SELECT GMPW FROM QVS_TYPOKR WHERE TYPSPR = 'D'").toString(), gmpw);
        QCOMPARE(testdb::value(c, "SELECT GMPW FROM QVS_TYPOKR WHERE TYPSPR = 'W'").toString(), gmpw);
        // Type Z is the control: its value stays 'GM' whatever the setting is.
        QCOMPARE(testdb::value(c, "SELECT GMPW FROM QVS_TYPOKR WHERE TYPSPR = 'Z'").toString(), QStringLiteral("GM"));
    }

    // Every table whose rows are found by IDSPRAW has a key or index that leads with it, and the
    // names the catalogue gives its indexes stay apart in both modes.
    void everyReportTableIsIndexedByIdspraw()
    {
        // One set of names for each engine: index 0 for SQLite and 1 for Firebird, in the order of
        // the inner loop. Index names share one space across the whole database in both engines,
        // so two tables may not use the same one.
        QSet<QString> names[2];
        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele()) {
            if (t.kolumna(QStringLiteral("IDSPRAW")))
                QVERIFY2(schema::ProwadziIdSpraw(t), qPrintable(t.nazwa));
            for (const schema::Indeks& i : t.indeksy) {
                int n = 0;
                for (db::Engine e : {db::Engine::Sqlite, db::Engine::Firebird}) {
                    // Compared in upper case, so names that differ only in case count as a clash.
                    const QString name = schema::NazwaIndeksuWTrybie(i.nazwa, e).toUpper();
                    QVERIFY2(!names[n].contains(name), qPrintable(name));
                    names[n++].insert(name);
                }
            }
        }
        // A table without indexes passes the loop above unnoticed, so this makes sure that at
        // least BUF_QVF2 has one.
        const schema::Tabela* buffered = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("BUF_QVF2"));
        QVERIFY(buffered && !buffered->indeksy.isEmpty());
    }

    // A database made before the IDSPRAW indexes, the rozdział's index of S_ROZDZ and the look-up
    // indexes of S_VEKWYK and QVOBS gains them at the next start, one whose earlier start gave a table its index on IDSPRAW alone has it replaced by the
    // one on IDSPRAW and IDD, tables it lacks are passed over, and a second start changes nothing.
    void idsprawIndexesAddedToAnOlderDatabaseOnce_data() { testdb::addEngineRows(); }
    void idsprawIndexesAddedToAnOlderDatabaseOnce()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Creates tables as they were before these indexes: it copies the catalogue's table, drops
        // the indexes a start would add and, for the names in withSingleIndex, puts in one on
        // IDSPRAW alone. The catalogue itself is not changed.
        const auto makeOlder = [](db::Connection* c, const QStringList& tables, const QStringList& withSingleIndex = {}) {
            for (const QString& n : tables) {
                schema::Tabela older = *schema::Katalog::Biezacy().TabelaONazwie(n);
                older.indeksy.removeIf([&](const schema::Indeks& i) { return schema::JestIndeksemDodawanymPrzyStarcie(older, i); });
                if (withSingleIndex.contains(n))
                    older.indeksy << schema::Indeks{schema::NazwaIndeksuIdSpraw(n), {QStringLiteral("IDSPRAW")}, false};
                for (const QString& s : schema::DdlTabeli(older, c->engine()))
                    c->exec(s);
            }
        };
        // No tables are asked for, because open() would create them with their present indexes. It
        // is still needed for the connection and for m_k.
        db::Connection* c = open(engine, {});
        makeOlder(c, {"QVF2", "BUF_QVF2", "QVUWAGI", "QVSPRAWOZD", "S_ROZDZ", "S_VEKWYK", "QVOBS"}, {"QVF2"});
        // The embedded mode's workstation buffer is a file of its own.
        QTemporaryDir bufferFolder;
        const QString bufferFile = bufferFolder.filePath(TdtmMainQV::NazwaPlikuBufora());
        const QString bufferIndex = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'BUF_QVZ2_IDSPRAW_IDD'");
        // The connection lives only inside this block, so the buffer file is closed before the
        // repair works on it. On the server there is no such file and PathBufor keeps its default.
        if (!c->isServer()) {
            db::Connection buffer(QStringLiteral("bufor_testu"));
            buffer.openSqlite(bufferFile);
            makeOlder(&buffer, {"BUF_QVZ2"});
            m_k.PathBufor = bufferFolder.path();
        }
        // A row to show that replacing the index of QVF2 leaves the table's data alone.
        c->exec("INSERT INTO QVF2 (IDSPRAW) VALUES (7)");
        // Both variants give 'table.index' in sorted order, so one expected list serves both
        // engines. Firebird pads names in its system tables with blanks, hence the TRIM.
        const QString indexes = c->isServer()
                                    ? QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                                     "WHERE TRIM(RDB$INDEX_NAME) LIKE '%IDSPRAW%' ORDER BY 1")
                                    : QStringLiteral("SELECT tbl_name || '.' || name FROM sqlite_master WHERE type = 'index' AND "
                                                     "name LIKE '%IDSPRAW%' ORDER BY 1");
        // The starting point: QVF2 has the index on one column and no other table has an index
        // with IDSPRAW in its name.
        QCOMPARE(testdb::rows(c, indexes), QStringList{"QVF2.QVF2_IDSPRAW"});
        // The rozdział's index and the registers' look-up indexes, by the names each mode gives them.
        QStringList lookUpNames;
        for (const char* n : {schema::kIndeksRozdzialu, schema::kIndeksKodowVek, schema::kIndeksIdVek, schema::kIndeksRegonuJednostki,
                              schema::kIndeksNazwyJednostki})
            lookUpNames << QStringLiteral("'%1'").arg(schema::NazwaIndeksuWTrybie(QString::fromLatin1(n), c->engine()));
        // Counts how many of the five names exist, so the result is 0 before the start and 5 after
        // it.
        const QString lookUp =
            (c->isServer() ? QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN (%1)")
                           : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN (%1)"))
                .arg(lookUpNames.join(QLatin1Char(',')));
        QCOMPARE(testdb::count(c, lookUp), 0);
        DodajIndeksyIdSpraw(m_k);
        QCOMPARE(testdb::count(c, lookUp), 5);
        // QVF2_IDSPRAW is no longer in the list: the two-column index has taken its place and does
        // not stand beside it.
        const QStringList expected{"BUF_QVF2.BUF_QVF2_IDSPRAW_IDD", "QVF2.QVF2_IDSPRAW_IDD", "QVUWAGI.QVUWAGI_IDSPRAW_IDD"};
        QCOMPARE(testdb::rows(c, indexes), expected);
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM QVF2 WHERE IDSPRAW = 7"), 1);
        // This overload takes one connection and returns a count, which has to be 0 once there is
        // nothing left to do.
        QCOMPARE(DodajIndeksyIdSpraw(c), 0);
        QCOMPARE(testdb::rows(c, indexes), expected);
        if (!c->isServer()) {
            // The file is opened again to see what the repair left in it; the connection name is
            // free because the earlier connection ended with its block.
            db::Connection buffer(QStringLiteral("bufor_testu"));
            buffer.openSqlite(bufferFile);
            QCOMPARE(testdb::count(&buffer, bufferIndex), 1);
            QCOMPARE(DodajIndeksyIdSpraw(&buffer), 0);
        }
    }

    void serverRemarkNumbersLoseDefaultAndTriggerButKeepValues()
    {
        TESTDB_SKIP_UNAVAILABLE(QStringLiteral("firebird"));
        LogCapture capture;
        db::Connection* c = open("firebird", {"BUF_QVUWAGI"});
        // These statements give IDU all that the repair should take away: a default, an early
        // place among the columns and a trigger that fills it from a generator.
        c->exec("ALTER TABLE BUF_QVUWAGI ALTER IDU SET DEFAULT 7");
        c->exec("ALTER TABLE BUF_QVUWAGI ALTER IDU POSITION 3");
        c->exec("CREATE GENERATOR G_IDU");
        c->exec("CREATE TRIGGER BUF_QVUWAGI_IDU FOR BUF_QVUWAGI ACTIVE BEFORE INSERT POSITION 1 AS BEGIN "
                "IF (NEW.IDU IS NULL) THEN NEW.IDU = GEN_ID(G_IDU, 1); END");
        // IDU is given explicitly, so neither the default nor the trigger has a part in the value
        // 41 that must survive.
        c->exec("INSERT INTO BUF_QVUWAGI (IDSPRAW, IDU, UWAGIA1, BUF_ID) VALUES (1, 41, 'uwaga', 3)");
        QVERIFY(BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB(m_k));
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'BUF_QVUWAGI_IDU'"), 0);
        // RDB$FIELD_POSITION counts from 0, so 14 is the fifteenth column; the ALTER above counts
        // from 1.
        QCOMPARE(testdb::count(c, "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'BUF_QVUWAGI' AND RDB$FIELD_NAME = 'IDU' "
                          "AND RDB$DEFAULT_SOURCE IS NULL AND RDB$FIELD_POSITION = 14"),
                 1);
        QCOMPARE(c->columns("BUF_QVUWAGI").value(14), QStringLiteral("IDU"));
        // IDU moves back without going past BUF_ID, which has to stay the last column.
        QCOMPARE(c->columns("BUF_QVUWAGI").last(), QStringLiteral("BUF_ID"));
        QCOMPARE(testdb::count(c, "SELECT IDU FROM BUF_QVUWAGI WHERE BUF_ID = 3"), 41);
        // With the default still there this insert would give 7, and with the trigger a number
        // from G_IDU; NULL shows that both are gone.
        c->exec("INSERT INTO BUF_QVUWAGI (IDSPRAW, BUF_ID) VALUES (2, 3)");
        QVERIFY(testdb::value(c, "SELECT IDU FROM BUF_QVUWAGI WHERE IDSPRAW = 2").isNull());
        // Nothing left to correct: a second run changes nothing and reports nothing.
        QVERIFY(BUF_QVUWAGI_pole_IDU_bez_default_PoprawkaIB(m_k));
        // The capture covers both runs, so the first, which does change the table, must be silent
        // as well.
        QVERIFY(capture.empty());
    }
};

TERAVO_TEST_MAIN(TestEveryStart, Widgets);
#include "tst_every_start.moc"
