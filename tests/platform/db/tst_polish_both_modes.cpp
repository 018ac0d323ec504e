// Polish text gives the same answers in both storage modes: ordering by the Polish collation,
// UPPER and LOWER, LIKE and equality.

#include "TestMain.h"
#include "PolishCases.h"
#include "TestDatabases.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace db;

class TestPolishBothModes : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

    void fill(const QStringList& texts)
    {
        m_db->exec(QStringLiteral("DELETE FROM T"));
        QStringList shuffled = texts;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        for (int i = 0; i < shuffled.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (?, ?)"), {i, shuffled[i]});
    }

    // Through the data-access layer, as the program reads; "?" stands for the values in order.
    QStringList select(QString sql, const QVariantList& values = {})
    {
        for (int i = 0; i < values.size(); ++i)
            sql.replace(sql.indexOf(QLatin1Char('?')), 1, QStringLiteral(":P%1").arg(i));
        SqlQuery q(m_db.get());
        q.SetSQL(sql);
        for (int i = 0; i < values.size(); ++i)
            q.ParamByName(QStringLiteral("P%1").arg(i)).SetValue(values[i]);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.Fields(0).AsString();
        return out;
    }

private slots:
    void init()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        // Declared as the program declares its text columns: the embedded file names only SQLite's
        // own collation, and the Polish answers come from the program's connection.
        m_db->exec(m_db->isServer() ? QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(60) COLLATE PXW_PLK)")
                                    : QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V VARCHAR(60) COLLATE RTRIM)"));
    }
    void cleanup() { m_db.reset(); }

    void orderByFollowsThePolishAlphabet_data() { testdb::addEngineRows(); }
    void orderByFollowsThePolishAlphabet()
    {
        for (const QStringList& expected : {PolishCases::cityOrder(), PolishCases::letterOrder(), PolishCases::mixedOrder()}) {
            fill(expected);
            QCOMPARE(select(QStringLiteral("SELECT V FROM T ORDER BY V")), expected);
        }
    }

    void upperAndLower_data() { testdb::addEngineRows(); }
    void upperAndLower()
    {
        fill({QStringLiteral("x")});
        QCOMPARE(select(QStringLiteral("SELECT UPPER('łódź') FROM T")), QStringList{"ŁÓDŹ"});
        for (const PolishCases::CaseMapping& c : PolishCases::caseMappings()) {
            fill({c.text});
            QCOMPARE(select(QStringLiteral("SELECT UPPER(V) FROM T")), QStringList{c.upper});
            QCOMPARE(select(QStringLiteral("SELECT LOWER(V) FROM T")), QStringList{c.lower});
            // A filter through a bound parameter finds the row whatever the case. (The server
            // upper-cases a parameter in the connection's Unicode: µ and ß would leave Windows-1250.)
            if (!c.text.contains(QChar(0xB5)) && !c.text.contains(QChar(0xDF)))
                QCOMPARE(select(QStringLiteral("SELECT V FROM T WHERE UPPER(V) = UPPER(?)"), {c.lower}), QStringList{c.text});
        }
    }

    void likeAndEquality_data() { testdb::addEngineRows(); }
    void likeAndEquality()
    {
        for (const PolishCases::LikeCase& c : PolishCases::likeCases()) {
            if (c.outcome == PolishCases::LikeOutcome::InvalidEscape)
                continue;
            fill({c.value});
            const QStringList found = c.escape.isEmpty()
                ? select(QStringLiteral("SELECT V FROM T WHERE V LIKE ?"), {c.pattern})
                : select(QStringLiteral("SELECT V FROM T WHERE V LIKE ? ESCAPE '%1'").arg(c.escape), {c.pattern});
            QVERIFY2(found.size() == (c.outcome == PolishCases::LikeOutcome::Match ? 1 : 0), c.name);
        }
        for (const PolishCases::Comparison& c : PolishCases::comparisons()) {
            fill({c.a});
            const QString sql = c.sign < 0 ? QStringLiteral("SELECT V FROM T WHERE V < ?")
                                : c.sign > 0 ? QStringLiteral("SELECT V FROM T WHERE V > ?")
                                             : QStringLiteral("SELECT V FROM T WHERE V = ?");
            QVERIFY2(select(sql, {c.b}).size() == 1, c.name);
        }
    }
};

TERAVO_TEST_MAIN(TestPolishBothModes, Core);
#include "tst_polish_both_modes.moc"
