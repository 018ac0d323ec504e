// Savepoints inside a running transaction, in both storage modes: nesting, undoing part of the work
// while the transaction goes on, keeping it, and a failed statement undone to its savepoint. And a
// run of transactions on one connection: each transaction's work kept or undone on its own, its
// statements prepared once for the run, what runs between them committed as it runs.

#include "TestMain.h"
#include "TestDatabases.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

#include <optional>

using namespace db;

namespace {

// Shows the engine statement a query holds.
class KeptStatementQuery : public SqlQuery {
public:
    using SqlQuery::SqlQuery;
    QSqlQuery statement() { return prepared(); }
};

} // namespace

class TestSavepoints : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;
    // A second connection to the same database, for the runs: what it sees is what was committed.
    std::unique_ptr<Connection> m_other;

    void insert(int id) { m_db->exec(QStringLiteral("INSERT INTO T (ID) VALUES (?)"), {id}); }

    // The ids in the table, in order, as one text ("1 3").
    QString ids() const
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID FROM T ORDER BY ID"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(QLatin1Char(' '));
    }
    QString committed()
    {
        if (!m_other) {
            m_other = std::make_unique<Connection>(QStringLiteral("DB_DRUGA"));
            if (m_db->isServer())
                m_other->openFirebird(testdb::firebirdSettings(m_db->filePath()));
            else
                m_other->openSqlite(m_db->filePath());
        }
        return testdb::rows(m_other.get(), QStringLiteral("SELECT ID FROM T ORDER BY ID")).join(u' ');
    }

private slots:
    void init()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        m_db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
    }
    void cleanup()
    {
        m_other.reset();
        m_db.reset();
    }

    // Rolling back to an inner savepoint keeps the work before it and lets the transaction go on;
    // rolling back to an outer one also undoes an inner one released meanwhile.
    void nestedSavepoints_data() { testdb::addEngineRows(); }
    void nestedSavepoints()
    {
        Transaction tr(m_db.get());
        insert(1);
        {
            Savepoint outer(m_db.get());
            insert(2);
            {
                Savepoint inner(m_db.get());
                insert(3);
                inner.rollback();
                QVERIFY(!inner.active());
            }
            QCOMPARE(ids(), QStringLiteral("1 2"));
            {
                Savepoint inner(m_db.get());
                insert(4);
                inner.release();
            }
            QCOMPARE(ids(), QStringLiteral("1 2 4"));
            outer.release();
        }
        {
            Savepoint undone(m_db.get());
            insert(5);
            {
                Savepoint kept(m_db.get());
                insert(6);
                kept.release();
            }
            // Ending unreleased undoes both.
        }
        QVERIFY(m_db->inTransaction());
        insert(7);
        tr.commit();
        QCOMPARE(ids(), QStringLiteral("1 2 4 7"));
    }

    // An inner savepoint ended in the engine by the release of its outer one still undoes nothing
    // when it ends later, not even a savepoint made after the outer one ended; and savepoints work
    // as before on the same connection closed and opened again.
    void savepointEndedWithItsOuterOne_data() { testdb::addEngineRows(); }
    void savepointEndedWithItsOuterOne()
    {
        {
            Transaction tr(m_db.get());
            insert(1);
            std::optional<Savepoint> outer(std::in_place, m_db.get());
            insert(2);
            std::optional<Savepoint> inner(std::in_place, m_db.get());
            insert(3);
            outer->release();
            outer.reset();
            Savepoint later(m_db.get());
            insert(4);
            inner.reset();
            QCOMPARE(ids(), QStringLiteral("1 2 3 4"));
            {
                Savepoint nested(m_db.get());
                insert(5);
            }
            later.release();
            tr.commit();
        }
        QCOMPARE(ids(), QStringLiteral("1 2 3 4"));
        const QString file = m_db->filePath();
        m_db->close();
        if (m_db->engine() == Engine::Firebird)
            m_db->openFirebird(testdb::firebirdSettings(file));
        else
            m_db->openSqlite(file);
        Transaction tr(m_db.get());
        Savepoint undone(m_db.get());
        insert(6);
        undone.rollback();
        insert(7);
        tr.commit();
        QCOMPARE(ids(), QStringLiteral("1 2 3 4 7"));
    }

    // A statement refused inside a savepoint undoes the savepoint's work only: the rows before it
    // and after it are committed.
    void failureInsideSavepoint_data() { testdb::addEngineRows(); }
    void failureInsideSavepoint()
    {
        Transaction tr(m_db.get());
        insert(1);
        bool refused = false;
        try {
            Savepoint sp(m_db.get());
            insert(2);
            insert(1);
            sp.release();
        } catch (const KeyViolation&) {
            refused = true;
        }
        QVERIFY(refused);
        QVERIFY(m_db->inTransaction());
        insert(3);
        tr.commit();
        QCOMPARE(ids(), QStringLiteral("1 3"));
    }

    // Without a transaction there is no savepoint; one whose transaction ended does nothing more.
    void outsideTransaction_data() { testdb::addEngineRows(); }
    void outsideTransaction()
    {
        QVERIFY_THROWS_EXCEPTION(Error, Savepoint(m_db.get()));
        {
            Transaction tr(m_db.get());
            Savepoint sp(m_db.get());
            insert(1);
            tr.commit();
            QVERIFY(!sp.active());
            QVERIFY_THROWS_EXCEPTION(Error, sp.rollback());
        }
        {
            Transaction tr(m_db.get());
            Savepoint sp(m_db.get());
            insert(2);
            m_db->rollback();
        }
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(ids(), QStringLiteral("1"));
    }

    // One transaction committed, the next one failing: the first is kept, the second undone, and
    // both are seen by another connection (or not) as soon as each ends, not when the run ends. A
    // second run after the first, which ended the server's transaction, commits and undoes the same.
    void eachTransactionKeptOrUndoneOnItsOwn_data() { testdb::addEngineRows(); }
    void eachTransactionKeptOrUndoneOnItsOwn()
    {
        const QStringList afterFirst{QStringLiteral("1"), QStringLiteral("1 3 11")};
        const QStringList expected{QStringLiteral("1 3"), QStringLiteral("1 3 11 13")};
        for (int kolejka = 0; kolejka < 2; ++kolejka) {
            const int od = 10 * kolejka;
            TransactionRun run(m_db.get());
            {
                Transaction t(m_db.get());
                insert(od + 1);
                t.commit();
            }
            QCOMPARE(committed(), afterFirst[kolejka]);
            {
                Transaction t(m_db.get());
                insert(od + 2);
                // Ends unfinished: undone.
            }
            QVERIFY(!m_db->inTransaction());
            {
                Transaction t(m_db.get());
                insert(od + 3);
                QVERIFY_THROWS_EXCEPTION(Error, insert(od + 3));
                t.commit();
            }
            QCOMPARE(committed(), expected[kolejka]);
            QCOMPARE(testdb::count(m_db.get(), QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = ?"), {od + 2}), 0);
        }
    }

    // A statement prepared in one transaction of the run is the same one in the next, and it sees
    // that transaction's work; after the run it is prepared again and still right.
    void statementsStayPreparedThroughTheRun_data() { testdb::addEngineRows(); }
    void statementsStayPreparedThroughTheRun()
    {
        KeptStatementQuery q(m_db.get());
        q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM T WHERE ID >= :OD"));
        q.ParamByName(QStringLiteral("OD")).SetValue(0);
        {
            TransactionRun run(m_db.get());
            QSqlQuery first;
            for (int i = 1; i <= 3; ++i) {
                Transaction t(m_db.get());
                insert(i);
                if (i == 1)
                    first = q.statement();
                else
                    QCOMPARE(q.statement().result(), first.result());
                q.Open();
                QCOMPARE(q.FieldByName(QStringLiteral("ILE")).AsInteger(), i);
                q.Close();
                t.commit();
            }
        }
        {
            Transaction t(m_db.get());
            insert(4);
            q.Open();
            QCOMPARE(q.FieldByName(QStringLiteral("ILE")).AsInteger(), 4);
            q.Close();
            t.commit();
        }
        QCOMPARE(committed(), QStringLiteral("1 2 3 4"));
    }

    // A write between the run's transactions is committed as it runs: a later transaction undone
    // does not take it along. The end of the run leaves no transaction open, so another connection
    // may change what the run read.
    void betweenTransactionsCommittedAsItRuns_data() { testdb::addEngineRows(); }
    void betweenTransactionsCommittedAsItRuns()
    {
        {
            TransactionRun run(m_db.get());
            {
                Transaction t(m_db.get());
                insert(1);
                t.commit();
            }
            insert(2);
            SqlQuery w(m_db.get());
            w.SetSQL(QStringLiteral("INSERT INTO T (ID) VALUES (:ID)"));
            w.ParamByName(QStringLiteral("ID")).SetValue(3);
            w.ExecSQL();
            QCOMPARE(committed(), QStringLiteral("1 2 3"));
            {
                Transaction t(m_db.get());
                insert(4);
            }
            QCOMPARE(ids(), QStringLiteral("1 2 3"));
        }
        m_other->exec(QStringLiteral("DELETE FROM T WHERE ID = 1"));
        QCOMPARE(ids(), QStringLiteral("2 3"));
    }

    // A run that ends while a transaction of its own still runs leaves that transaction to its own
    // end: nothing of it is committed with the run, and its rollback still undoes it.
    void runEndingInsideATransaction_data() { testdb::addEngineRows(); }
    void runEndingInsideATransaction()
    {
        std::optional<Transaction> t;
        {
            TransactionRun run(m_db.get());
            {
                Transaction first(m_db.get());
                insert(1);
                first.commit();
            }
            t.emplace(m_db.get());
            insert(2);
        }
        QVERIFY(m_db->inTransaction());
        QCOMPARE(committed(), QStringLiteral("1"));
        t.reset();
        QVERIFY(!m_db->inTransaction());
        QCOMPARE(ids(), QStringLiteral("1"));
        insert(3);
        QCOMPARE(committed(), QStringLiteral("1 3"));
    }
};

TERAVO_TEST_MAIN(TestSavepoints, Core);
#include "tst_savepoints.moc"
