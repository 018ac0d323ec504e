// The logged data-access routines, the storage-mode routines and the query and table classes, on
// real databases in both storage modes.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/data/FQutilsTransakcje.h"
#include "core/data/FQutilsZapytania.h"
#include "core/data/QueryVEK.h"
#include "core/data/dmMainQV.h"

#include <QTest>

using namespace db;

// Runs the data-access routines against a real SQLite or Firebird connection and checks their
// results together with what they log and show. Tests with an engine column fetch the engine name,
// skip if it is unavailable, and then call useEngine, which opens m_db, sets the storage mode and
// creates QVOBS. The storage mode is global state, so cleanup puts it back after each test.
// Queries and tables are locals that use the raw connection pointer, so they are gone before
// cleanup closes m_db.
class TestDataRoutines : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

    // Callers skip an unavailable engine first (a skip must return from the test itself).
    void useEngine(const QString& engine)
    {
        // Replaces any connection left in m_db, so each data row starts on a database of its own.
        m_db = testdb::open(engine);
        // The name only switches the mode: a non-empty one selects the server mode, an empty one
        // the file mode. The connection itself comes from testdb::open.
        TdtmMainQV::UstalTrybInterbase(engine == QLatin1String("firebird") ? QStringLiteral("server.fdb") : QString());
        // The primary key gives the tests a dependable failure, as a second insert of the same
        // ID_QV is refused. NAZWA and ROK may stay null, so an insert can name the key alone.
        m_db->exec(QStringLiteral("CREATE TABLE QVOBS (ID_QV INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), ROK VARCHAR(2))"));
    }

private slots:
    // Qt Test calls this after each test function and each of its data rows, also after a failed
    // check, so the server mode cannot leak into the next test.
    void cleanup()
    {
        // Does nothing when the test opened no database, as in serverNamesAndReadOnlyKeys.
        m_db.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    void serverNamesAndReadOnlyKeys()
    {
        // A name of blanks counts as no server, so table names must come back unchanged.
        TdtmMainQV::UstalTrybInterbase(QStringLiteral("   "));
        QVERIFY(!JestInterbase());
        QCOMPARE(NazwaTabeliSerwera(QStringLiteral("QVSprawPlan.db")), QStringLiteral("QVSprawPlan.db"));
        TdtmMainQV::UstalTrybInterbase(QStringLiteral("localhost:/x.fdb"));
        QVERIFY(JestInterbase());
        QCOMPARE(NazwaTabeliSerwera(QStringLiteral("QVSprawPlan.db")), QStringLiteral("QVSPRAWPLAN"));
        // Only the last extension is dropped: "a.b.db" loses ".db" and keeps the inner dot.
        QCOMPARE(NazwaTabeliSerwera(QStringLiteral("a.b.db")), QStringLiteral("A.B"));
        // Upper-casing must cover Polish letters too, which an ASCII-only conversion would leave
        // small.
        QCOMPARE(NazwaTabeliSerwera(QStringLiteral("łąka.db")), QStringLiteral("ŁĄKA"));
    }

    void openingQvsprawozdMakesItsKeyReadOnly_data() { testdb::addEngineRows(); }
    void openingQvsprawozdMakesItsKeyReadOnly()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        useEngine(engine);
        m_db->exec(QStringLiteral("CREATE TABLE QVSPRAWOZD (IDSPRAW INTEGER NOT NULL PRIMARY KEY, ROK VARCHAR(2))"));
        m_db->exec(QStringLiteral("CREATE TABLE QVD2 (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER)"));
        // One name has an extension and mixed case, the other is already in server form, so both
        // paths of the renaming are covered.
        for (const QString& name : {QStringLiteral("QVSprawozd.DB"), QStringLiteral("QVD2")}) {
            SqlTable t(m_db.get());
            t.SetTableName(name);
            // Must be set before the table is opened, because the handler that makes the key
            // read-only runs as part of opening.
            t.AfterOpen = [](DataSet& d) { TdtmMainQV::TabelaAfterOpen(&d); };
            // In server mode this turns QVSprawozd.DB into QVSPRAWOZD, the name the table was
            // created under; in file mode it leaves the name alone.
            ZamienTableNameNaDuzeLitery(&t);
            QVERIFY(OtworzTabele(&t));
            // QVD2 also has an IDSPRAW column, but its key is IDD, so the field to look at depends
            // on the table.
            const QString key = name == QLatin1String("QVD2") ? QStringLiteral("IDD") : QStringLiteral("IDSPRAW");
            QCOMPARE(t.FieldByName(key).ReadOnly(), engine == QLatin1String("firebird"));
            QCOMPARE(t.TableName(), engine == QLatin1String("firebird") ? name.toUpper().remove(QStringLiteral(".DB")) : name);
        }
    }

    void reportsNameTheFailure()
    {
        LogCapture capture;
        useEngine(QStringLiteral("sqlite"));
        SqlQuery q(m_db.get());
        q.SetName(QStringLiteral("qryTest"));
        q.SetSQL(QStringLiteral("SELECT * FROM QVOBS WHERE NAZWA = :A AND ROK <> :D AND ID_QV = :N AND NAZWA <> :PostPass"));
        q.ParamByName(QStringLiteral("A")).SetAsString(QStringLiteral("x"));
        q.ParamByName(QStringLiteral("D")).SetAsDate(QDate(2010, 2, 1));
        q.ParamByName(QStringLiteral("N")).SetAsInteger(5);
        q.ParamByName(QStringLiteral("PostPass")).SetAsString(QStringLiteral("tajne-haslo"));
        const QString text = SqlText4Exception(&q);
        QVERIFY(text.startsWith(QStringLiteral("SQL:\r\nSELECT * FROM QVOBS")));
        // Values appear in the order of the parameters: text and dates in quotes, the date as
        // month/day/year (1 February 2010 gives 02/01/2010), numbers bare, and the value of
        // PostPass masked.
        QVERIFY2(text.contains(QStringLiteral("Params: 'x';'02/01/2010';5;'***';")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("tajne-haslo")));

        SqlTable missing(m_db.get());
        missing.SetName(QStringLiteral("tblAbc"));
        missing.SetTableName(QStringLiteral("abc.db"));
        TBladOtwarcia blad;
        // The failure is reported through the return value, the error record, the log and one box;
        // no exception reaches the caller.
        QVERIFY(!OtworzTabele(&missing, &blad));
        QVERIFY(!blad.TrescBledu.isEmpty());
        QVERIFY(capture.log().contains(QStringLiteral("Błąd otwarcia tabeli danych:\r\nABC.DB\r\n(opis błędu logowany)")));
        QVERIFY(capture.log().contains(QStringLiteral("Function: FQutils.OtworzTabele(DB_QV.tblAbc)")));
        QCOMPARE(capture.boxes().count(), 1);

        capture.clear();
        // Three values for two names cannot be paired, so the call is refused and logged.
        QVERIFY(!UstawParametryZapytania(&q, QStringList{"A", "D"}, QVariantList{1, 2, 3}));
        QVERIFY(capture.log().contains(QStringLiteral("Niezgodność nazw i wartości parametrów w trakcie pobierania danych z bazy.")));
        // Null names with null values mean there is nothing to set, which counts as success.
        QVERIFY(UstawParametryZapytania(&q, QVariant(), QVariant()));
        // One name with one value sets it.
        QVERIFY(UstawParametryZapytania(&q, QStringList{"A"}, QVariantList{QStringLiteral("y")}));
        QCOMPARE(q.ParamByName(QStringLiteral("A")).Value().toString(), QStringLiteral("y"));

        // A failing statement is logged with its text and values, then passed on.
        capture.clear();
        SqlQuery bad(m_db.get());
        bad.SetName(QStringLiteral("qryZly"));
        bad.SetSQL(QStringLiteral("UPDATE NIEMA SET X = :X"));
        bad.ParamByName(QStringLiteral("X")).SetAsInteger(1);
        QVERIFY_THROWS_EXCEPTION(Error, UruchomZapytanie(&bad));
        QVERIFY(capture.log().contains(QStringLiteral("*** ERROR RAISED ***\r\nSQL:\r\nUPDATE NIEMA SET X = :X")));
        QCOMPARE(capture.boxes().count(), 0);

        // OtworzDataSet passes the failure on by default, and returns false when told not to.
        OpcjeOtwarcia opcje;
        opcje.PonowWyjatek = false;
        missing.Close();
        QVERIFY(!OtworzDataSet(&missing, &opcje));
        QVERIFY(!opcje.TrescBledu.isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, OtworzDataSet(&missing));
        QVERIFY(CzyJestPole(&q, QStringLiteral("ID_QV")) == false); // closed: no fields
        // Only A and D are passed here; N and PostPass were given values earlier in the test.
        // QVOBS is empty, but an open query has its fields even without rows.
        QVERIFY(OtworzZapytanie(&q, QStringList{"A", "D"}, QVariantList{QStringLiteral("x"), QDate(2010, 1, 1)}, QVariant(), QVariant()));
        QVERIFY(CzyJestPole(&q, QStringLiteral("NAZWA")));
        // CzyJestPole compares names exactly, so a different letter case is not found.
        QVERIFY(!CzyJestPole(&q, QStringLiteral("Nazwa")));
    }

    void transactionsInBothModes_data() { testdb::addEngineRows(); }
    void transactionsInBothModes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        useEngine(engine);
        // Inserted before the transaction starts, so it survives the rollback and is the one
        // record counted afterwards.
        m_db->exec(QStringLiteral("INSERT INTO QVOBS (ID_QV, NAZWA) VALUES (1, 'stary')"));
        TQueryVEK q(m_db.get(), nullptr, QStringLiteral("INSERT INTO QVOBS (ID_QV, NAZWA) VALUES (:ID, 'nowy')"));
        q.NazwaFunkcji = QStringLiteral("test.Wstaw");
        q.Komunikat = QStringLiteral("Nie wstawiono.");
        QVERIFY(StartTransactionZ(m_db.get()));
        QVERIFY(StartTransactionZ(m_db.get())); // already running: nothing started
        bool ok = true;
        // The duplicate key 1 comes last, so three inserts have already succeeded when the failure
        // comes and the rollback has something to undo.
        for (int id : {2, 3, 4, 1}) {
            q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
            // The short circuit stops further statements after the first failure and keeps ok
            // false.
            ok = ok && q.UruchomSQL();
        }
        QVERIFY(!ok);
        QVERIFY(q.Blad);
        QVERIFY(RollbackX(m_db.get()));
        QCOMPARE(q.IloscRekordow(QStringLiteral("SELECT * FROM QVOBS")), 1);
        // The successful count cleared the error flag left by the failed insert.
        QVERIFY(!q.Blad);

        // Without a transaction: false, an entry in the log, and with quiet no box.
        capture.clear();
        QVERIFY(!CommitX(m_db.get(), true));
        QVERIFY(capture.log().contains(QStringLiteral("(poza blokiem except)")));
        QCOMPARE(capture.boxes().count(), 0);
        QVERIFY(!RollbackX(m_db.get(), false));
        QCOMPARE(capture.boxes().count(), 1);
    }

    void executeInTransactionCommitsOnlyItsOwn_data() { testdb::addEngineRows(); }
    void executeInTransactionCommitsOnlyItsOwn()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        useEngine(engine);
        SqlQuery ins(m_db.get());
        ins.SetSQL(QStringLiteral("INSERT INTO QVOBS (ID_QV) VALUES (:ID)"));
        ins.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
        // Leaves ID 1 committed, so running the same statement again must break the primary key.
        WykonajWTransakcji(m_db.get(), &ins, true);
        QVERIFY(!m_db->inTransaction());
        // A failure of its own transaction is rolled back and reaches the caller.
        QVERIFY_THROWS_EXCEPTION(Error, WykonajWTransakcji(m_db.get(), &ins, true));
        QVERIFY(!m_db->inTransaction());
        // Inside the caller's transaction it neither commits nor rolls back.
        m_db->startTransaction();
        ins.ParamByName(QStringLiteral("ID")).SetAsInteger(2);
        WykonajWTransakcji(m_db.get(), &ins, true);
        QVERIFY(m_db->inTransaction());
        m_db->rollback();
        TQueryVEK count(m_db.get(), nullptr);
        // ID 2 went with the caller's rollback. Had the routine committed it, the count would be
        // 2.
        QCOMPARE(count.IloscRekordow(QStringLiteral("SELECT * FROM QVOBS")), 1);
    }

    void queryAndTableClasses_data() { testdb::addEngineRows(); }
    void queryAndTableClasses()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        useEngine(engine);
        TQueryVEK q(m_db.get(), nullptr, QStringLiteral("SELECT * FROM QVOBS"));
        QVERIFY(q.Otworz());
        q.UstawSQL(QStringLiteral("select * from qvobs"));
        QVERIFY(q.Active()); // the same text in other letter case keeps it open
        q.NazwaFunkcji = QStringLiteral("uUpgradeData.Test");
        // A statement that fails gives -1, which cannot be mistaken for a number of records.
        QCOMPARE(q.IloscRekordow(QStringLiteral("SELECT * FROM NIEMA")), -1);
        QVERIFY(q.Blad);
        // The log names the caller set in NazwaFunkcji and adds the class method in parentheses.
        QVERIFY(capture.log().contains(QStringLiteral("Function: uUpgradeData.Test")));
        QVERIFY(capture.log().contains(QStringLiteral("(TQueryVEK.IloscRekordow)")));
        // A failed statement and an empty table both count as no record; Blad is what tells them
        // apart.
        QVERIFY(q.BrakRekordu(QStringLiteral("SELECT * FROM NIEMA")));
        QVERIFY(q.BrakRekordu(QStringLiteral("SELECT * FROM QVOBS")));
        QVERIFY(!q.Blad);

        struct Obs : TTableVEK {
            using TTableVEK::TTableVEK;
            int id = 0;
            // Dopisz takes the field values from this override, so the test chooses the key by
            // changing id between calls.
            bool PrzypiszPola() override
            {
                FieldByName(QStringLiteral("ID_QV")).SetAsInteger(id);
                FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Jednostka %1").arg(id));
                return true;
            }
        } t(m_db.get(), nullptr, QStringLiteral("QVobs.DB"));
        QVERIFY(t.Otworz());
        t.id = 1;
        QVERIFY(t.Dopisz());
        QVERIFY(t.Dopisz() == false); // the same key again fails ...
        QVERIFY(!t.Poprawny);
        // Key 2 is free, so the refusal can only come from the earlier failure that cleared
        // Poprawny.
        t.id = 2;
        QVERIFY(!t.Dopisz()); // ... and every later write is refused
        QVERIFY(!t.WpiszDopisz(QStringLiteral("ID_QV"), 1));
        // The refused writes leave no half-finished insert behind.
        QCOMPARE(t.State(), DataSetState::Browse);
        QCOMPARE(q.IloscRekordow(QStringLiteral("SELECT * FROM QVOBS")), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here or
// its meta-object code would be missing at link time.
TERAVO_TEST_MAIN(TestDataRoutines, Widgets);
#include "tst_data_routines.moc"
