// A row refused by a primary key or a unique index raises db::KeyViolation in both storage modes,
// whichever way the program writes it; a NOT NULL or CHECK failure stays a plain db::Error.

#include "TestMain.h"
#include "TestDatabases.h"

#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QTest>

#include <functional>

using namespace db;

class TestKeyViolation : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

    // LayerKeyViolation: a key violation without the engine's message and code, which the log needs.
    enum class Outcome { Accepted, KeyViolation, LayerKeyViolation, OtherError };

    // Runs a write that must fail and tells which failure it was.
    static Outcome failureOf(const std::function<void()>& write)
    {
        try {
            write();
        } catch (const KeyViolation& e) {
            return e.isEngineError() && !e.message().contains(QLatin1String("Duplicate index value")) ? Outcome::KeyViolation
                                                                                                    : Outcome::LayerKeyViolation;
        } catch (const Error&) {
            return Outcome::OtherError;
        }
        return Outcome::Accepted;
    }

    // The table holds (1, 'A', 5); every case writes one row against it.
    struct Case {
        const char* name;
        int id;
        QVariant kod;
        int ilosc;
        Outcome expected;
    };
    static QList<Case> cases()
    {
        return {
            {"duplicate primary key", 1, QStringLiteral("B"), 5, Outcome::KeyViolation},
            {"duplicate unique index", 2, QStringLiteral("A"), 5, Outcome::KeyViolation},
            {"NOT NULL", 2, QVariant(), 5, Outcome::OtherError},
            {"CHECK", 2, QStringLiteral("B"), -1, Outcome::OtherError},
        };
    }
    static void addCaseRows()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("index");
        for (const char* engine : {"sqlite", "firebird"})
            for (int i = 0; i < cases().size(); ++i)
                QTest::addRow("%s %s", engine, cases()[i].name) << QString::fromLatin1(engine) << i;
    }

private slots:
    void init()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        m_db->exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(5) NOT NULL, "
                                  "ILOSC INTEGER CHECK (ILOSC >= 0))"));
        m_db->exec(QStringLiteral("CREATE UNIQUE INDEX T_KOD ON T (KOD)"));
        m_db->exec(QStringLiteral("INSERT INTO T (ID, KOD, ILOSC) VALUES (?, ?, ?)"), {1, QStringLiteral("A"), 5});
    }
    void cleanup() { m_db.reset(); }

    void insertThroughEveryWriter_data() { addCaseRows(); }
    void insertThroughEveryWriter()
    {
        QFETCH(int, index);
        const Case c = cases()[index];
        // The NOT NULL case leaves the column out: the server's client library would write a
        // bound NULL into a NOT NULL column as an empty value.
        const bool zKodem = c.kod.isValid();
        const QString sql = zKodem ? QStringLiteral("INSERT INTO T (ID, KOD, ILOSC) VALUES (:ID, :KOD, :ILOSC)")
                                   : QStringLiteral("INSERT INTO T (ID, ILOSC) VALUES (:ID, :ILOSC)");
        const QVariantList row = zKodem ? QVariantList{c.id, c.kod, c.ilosc} : QVariantList{c.id, c.ilosc};

        QCOMPARE(failureOf([&] {
                     m_db->exec(zKodem ? QStringLiteral("INSERT INTO T (ID, KOD, ILOSC) VALUES (?, ?, ?)")
                                       : QStringLiteral("INSERT INTO T (ID, ILOSC) VALUES (?, ?)"),
                                row);
                 }),
                 c.expected);

        QCOMPARE(failureOf([&] {
                     SqlQuery q(m_db.get());
                     q.SetSQL(sql);
                     q.ParamByName(QStringLiteral("ID")).SetValue(c.id);
                     if (zKodem)
                         q.ParamByName(QStringLiteral("KOD")).SetValue(c.kod);
                     q.ParamByName(QStringLiteral("ILOSC")).SetValue(c.ilosc);
                     q.ExecSQL();
                 }),
                 c.expected);

        RowInserter inserter(m_db.get(), sql);
        for (int i = 0; i < row.size(); ++i)
            inserter.setValue(i, row[i]);
        QCOMPARE(failureOf([&] { inserter.exec(); }), c.expected);

        // A data set's post: the record stays in insert state for the user to correct.
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("T"));
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("ID")).SetValue(c.id);
        if (zKodem)
            t.FieldByName(QStringLiteral("KOD")).SetValue(c.kod);
        t.FieldByName(QStringLiteral("ILOSC")).SetValue(c.ilosc);
        QFETCH(QString, engine);
        if (!zKodem && engine == QLatin1String("firebird"))
            QEXPECT_FAIL("", "the server's client library writes the unset NOT NULL field as an empty text", Abort);
        QCOMPARE(failureOf([&] { t.Post(); }), c.expected);
        QCOMPARE(t.State(), DataSetState::Insert);
        t.Cancel();

        QCOMPARE(testdb::count(m_db.get(), QStringLiteral("SELECT COUNT(*) FROM T")), 1);
    }

    // An update onto another row's key, and the same statement inside a transaction that goes on.
    void updateAndTransaction_data() { testdb::addEngineRows(); }
    void updateAndTransaction()
    {
        m_db->exec(QStringLiteral("INSERT INTO T (ID, KOD, ILOSC) VALUES (?, ?, ?)"), {2, QStringLiteral("B"), 5});
        QCOMPARE(failureOf([&] { m_db->exec(QStringLiteral("UPDATE T SET KOD = ? WHERE ID = ?"), {QStringLiteral("A"), 2}); }),
                 Outcome::KeyViolation);
        QCOMPARE(failureOf([&] { m_db->exec(QStringLiteral("UPDATE T SET ID = ? WHERE ID = ?"), {1, 2}); }),
                 Outcome::KeyViolation);

        Transaction tr(m_db.get());
        QCOMPARE(failureOf([&] { m_db->exec(QStringLiteral("INSERT INTO T (ID, KOD) VALUES (?, ?)"), {3, QStringLiteral("A")}); }),
                 Outcome::KeyViolation);
        // A refused row does not end the transaction: the next key is tried, as a retry does.
        m_db->exec(QStringLiteral("INSERT INTO T (ID, KOD) VALUES (?, ?)"), {3, QStringLiteral("C")});
        tr.commit();
        QCOMPARE(testdb::value(m_db.get(), QStringLiteral("SELECT KOD FROM T WHERE ID = 3")).toString(), QStringLiteral("C"));
    }
};

TERAVO_TEST_MAIN(TestKeyViolation, Core);
#include "tst_key_violation.moc"
