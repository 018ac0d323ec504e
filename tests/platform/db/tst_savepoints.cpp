// Savepoints inside a running transaction, in both storage modes: nesting, undoing part of the work
// while the transaction goes on, keeping it, and a failed statement undone to its savepoint.

#include "TestMain.h"
#include "TestDatabases.h"

#include <QTest>

using namespace db;

class TestSavepoints : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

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

private slots:
    void init()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        m_db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)"));
    }
    void cleanup() { m_db.reset(); }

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
};

TERAVO_TEST_MAIN(TestSavepoints, Core);
#include "tst_savepoints.moc"
