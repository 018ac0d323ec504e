// The Polish collation written into the program's SQLite statements: where it goes, where it must
// not go (schema statements, quoted texts, columns that never hold text), and that the statements
// it makes run on a real file whose text columns are declared with the built-in collation.

#include "TestMain.h"
#include "TestDatabases.h"

#include "platform/db/sqlite/SqlitePolishOrder.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

using namespace db;

// The first test compares the rewritten text alone and needs no database; the second sends its
// statements through a connection, so it fails if the rewriting is not applied on the way or if
// SQLite does not know PXW_PLK.
class TestSqlitePolishOrder : public QObject {
    Q_OBJECT

private slots:
    void collationWrittenIn_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* sql, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(sql) << QString::fromUtf8(expected);
        };
        // The collation goes directly after the term, before DESC or NULLS LAST, where SQLite's
        // grammar wants it. A column's number gets it too, as the number alone does not tell the
        // column's type.
        row("order terms with modifiers", "SELECT * FROM QVOBS ORDER BY TYP_QV DESC, o.NAZWA NULLS LAST, 2",
            "SELECT * FROM QVOBS ORDER BY TYP_QV COLLATE PXW_PLK DESC, o.NAZWA COLLATE PXW_PLK NULLS LAST, 2 COLLATE PXW_PLK");
        // ID_QV is listed in otherOnly, so its term stays bare and an index on it can still give
        // the order.
        row("number column keeps its index order", "SELECT * FROM QVOBS ORDER BY ID_QV, NAZWA LIMIT 5",
            "SELECT * FROM QVOBS ORDER BY ID_QV, NAZWA COLLATE PXW_PLK LIMIT 5");
        row("own collation stays", "SELECT * FROM T ORDER BY NAZWA COLLATE PXW_PLK, KOD COLLATE BINARY",
            "SELECT * FROM T ORDER BY NAZWA COLLATE PXW_PLK, KOD COLLATE BINARY");
        // U and substr(U, 1, 3) are in neither list of columns and still get the collation: in
        // ORDER BY only a column known to hold no text goes without.
        row("expression and subquery", "SELECT * FROM (SELECT UPPER(NAZWA) U FROM T ORDER BY U) ORDER BY substr(U, 1, 3)",
            "SELECT * FROM (SELECT UPPER(NAZWA) U FROM T ORDER BY U COLLATE PXW_PLK) ORDER BY substr(U, 1, 3) COLLATE PXW_PLK");
        row("window", "SELECT ROW_NUMBER() OVER (PARTITION BY ROK ORDER BY NAZWA ROWS UNBOUNDED PRECEDING) FROM T",
            "SELECT ROW_NUMBER() OVER (PARTITION BY ROK ORDER BY NAZWA COLLATE PXW_PLK ROWS UNBOUNDED PRECEDING) FROM T");
        // With one argument MIN and MAX are aggregates and pick by collation; with two, min(a, b)
        // is SQLite's scalar function and stays as it is.
        row("min and max", "SELECT MIN(SD.NAZWA), MAX(DISTINCT KOD), MAX(ID_QV), min(a, b) FROM T",
            "SELECT MIN(SD.NAZWA COLLATE PXW_PLK), MAX(DISTINCT KOD COLLATE PXW_PLK), MAX(ID_QV), min(a, b) FROM T");
        // Only order comparisons of a listed text column change, and the collation lands on the
        // column whichever side it stands on. NAZWA <> 'a' keeps the column's declared collation.
        row("comparisons of text columns", "SELECT 1 FROM T WHERE NAZWA >= :P AND :Q < t.KOD AND ID_QV > 3 AND NAZWA <> 'a'",
            "SELECT 1 FROM T WHERE NAZWA COLLATE PXW_PLK >= :P AND :Q < t.KOD COLLATE PXW_PLK AND ID_QV > 3 AND NAZWA <> 'a'");
        // The collation on the left operand rules both bounds of a BETWEEN, so one is enough, and
        // it must come before NOT.
        row("between", "DELETE FROM T WHERE NAZWA NOT BETWEEN ? AND ? OR KOD BETWEEN 'A' AND 'B'",
            "DELETE FROM T WHERE NAZWA COLLATE PXW_PLK NOT BETWEEN ? AND ? OR KOD COLLATE PXW_PLK BETWEEN 'A' AND 'B'");
        row("quoted texts and comments", "SELECT 'ORDER BY x', \"a<b\" FROM T -- ORDER BY NAZWA\nWHERE ID_QV = 1 /* MIN(NAZWA) */",
            "SELECT 'ORDER BY x', \"a<b\" FROM T -- ORDER BY NAZWA\nWHERE ID_QV = 1 /* MIN(NAZWA) */");
        row("schema statements untouched", "CREATE VIEW V AS SELECT NAZWA FROM T WHERE NAZWA > 'a' ORDER BY NAZWA",
            "CREATE VIEW V AS SELECT NAZWA FROM T WHERE NAZWA > 'a' ORDER BY NAZWA");
        row("index untouched", "CREATE INDEX I ON T (NAZWA)", "CREATE INDEX I ON T (NAZWA)");
    }
    void collationWrittenIn()
    {
        QFETCH(QString, sql);
        SqliteColumnNames columns;
        columns.text = {QStringLiteral("NAZWA"), QStringLiteral("KOD"), QStringLiteral("TYP_QV")};
        columns.otherOnly = {QStringLiteral("ID_QV")};
        QTEST(withPolishCollation(sql, columns), "expected");
    }

    // Through the program's connection on a file that declares text with the built-in collation:
    // lists, comparisons and MIN/MAX answer in Polish order; a number column sorts as numbers.
    void programQueriesInPolishOrder()
    {
        auto c = testdb::open(QStringLiteral("sqlite"));
        c->exec(QStringLiteral("CREATE TABLE M (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40) COLLATE RTRIM)"));
        c->exec(QStringLiteral("CREATE INDEX M_NAZWA ON M (NAZWA)"));
        const QStringList polskie{"Lublin", "Łódź", "Zabrze", "Żary"};
        // The ids run down from 10 to 7, so Lublin gets 7 and Żary 10: ORDER BY ID tells numbers
        // from texts, since as text 10 would come before 7.
        int id = 10;
        for (const QString& n : {QStringLiteral("Żary"), QStringLiteral("Łódź"), QStringLiteral("Zabrze"), QStringLiteral("Lublin")})
            c->exec(QStringLiteral("INSERT INTO M (ID, NAZWA) VALUES (?, ?)"), {id--, n});
        auto lista = [&](const QString& sql) {
            SqlQuery q(c.get());
            q.SetSQL(sql);
            q.Open();
            QStringList out;
            for (q.First(); !q.Eof(); q.Next())
                out << q.Fields(0).AsString();
            return out;
        };
        QCOMPARE(lista(QStringLiteral("SELECT NAZWA FROM M ORDER BY NAZWA")), polskie);
        // By character codes Ł comes after M and Łódź would be missing here; in Polish order it
        // stands between L and M.
        QCOMPARE(lista(QStringLiteral("SELECT NAZWA FROM M WHERE NAZWA < 'M' ORDER BY 1")), polskie.mid(0, 2));
        // Żary is longer than the upper bound 'Ż' and sorts after it, so only Łódź and Zabrze are
        // inside.
        QCOMPARE(lista(QStringLiteral("SELECT NAZWA FROM M WHERE NAZWA BETWEEN 'Ł' AND 'Ż' ORDER BY 1 DESC")), (QStringList{"Zabrze", "Łódź"}));
        QCOMPARE(lista(QStringLiteral("SELECT MAX(NAZWA) FROM M")), QStringList{"Żary"});
        QCOMPARE(lista(QStringLiteral("SELECT ID FROM M ORDER BY ID")), (QStringList{"7", "8", "9", "10"}));
        // Equality keeps ignoring trailing spaces only.
        QCOMPARE(lista(QStringLiteral("SELECT NAZWA FROM M WHERE NAZWA = 'Lublin  '")), QStringList{"Lublin"});
        QCOMPARE(lista(QStringLiteral("SELECT NAZWA FROM M WHERE NAZWA = 'lublin'")), QStringList{});
    }
};

TERAVO_TEST_MAIN(TestSqlitePolishOrder, Core);
#include "tst_sqlite_polish_order.moc"
