// The Polish UPPER, LOWER, LIKE and PXW_PLK collation registered on a real SQLite file.

#include "TestMain.h"
#include "PolishCases.h"

#include "platform/db/sqlite/SqlitePolish.h"
#include "platform/text/PolishText.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Name under which Qt keeps the shared connection. Tests look it up through database() instead of
// holding a handle in a member, because a QSqlDatabase still alive would make removeDatabase warn
// that the connection is in use.
const QString kConnection = "tst_sqlite_polish";

} // namespace

// All slots share one SQLite file, opened in initTestCase and closed in cleanupTestCase, so tables
// made by one slot stay visible to the next. A slot run once per data row must therefore drop its
// table before creating it.
class TestSqlitePolish : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void caseMapping_data();
    void caseMapping();
    void orderByCollation_data();
    void orderByCollation();
    void equalityByCollation();
    void like_data();
    void like();
    void nullsGiveNull();
    void refusesOtherConnections();

private:
    QSqlDatabase database() const { return QSqlDatabase::database(kConnection); }
    // The single value of a one-row query, or nothing when it fails.
    std::optional<QVariant> scalar(const QString& sql, const QVariantList& values = {});

    // Removes the directory when the test object is destroyed, which comes after cleanupTestCase
    // has closed the file inside it.
    QTemporaryDir m_dir;
};

void TestSqlitePolish::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", kConnection);
    db.setDatabaseName(m_dir.filePath("polish.db"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // SQLite keeps functions and collations per connection, so this must follow open() and serves
    // only queries run on kConnection.
    QVERIFY(db::registerPolishSqliteFunctions(db));
}

void TestSqlitePolish::cleanupTestCase()
{
    // The handle from database() is a temporary that ends with this statement, so none is left
    // when the name is removed.
    database().close();
    QSqlDatabase::removeDatabase(kConnection);
}

// Binds the values to the placeholders in order. An SQL NULL comes back as an engaged optional
// holding a null QVariant, while an empty optional means that prepare or exec failed or no row
// came.
std::optional<QVariant> TestSqlitePolish::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(database());
    if (!query.prepare(sql))
        return std::nullopt;
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return query.value(0);
}

void TestSqlitePolish::caseMapping_data()
{
    PolishCases::addCaseMappingRows();
    QTest::newRow("Cyrillic") << "Жук" << "ЖУК" << "жук";
}

void TestSqlitePolish::caseMapping()
{
    QFETCH(QString, value);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(scalar("SELECT UPPER(?)", {value}), QVariant(upper));
    QCOMPARE(scalar("SELECT lower(?)", {value}), QVariant(lower));
}

void TestSqlitePolish::orderByCollation_data()
{
    PolishCases::addSortedListRows();
    // Codes, numbers and punctuation sort by their bytes; a letter or '[' beside them does not.
    QTest::newRow("codes") << QStringList{"",    " 1",  "!",  "0",   "0 1", "0-1", "0.5", "01",  "1",  "1 2", "1/2",
                                          "10",  "100", "11", "1@",  "1a",  "1ą",  "1[",  "2",   "9",  "9:9", "@",  "a"};
}

void TestSqlitePolish::orderByCollation()
{
    QFETCH(QStringList, expected);
    QSqlQuery query(database());
    // Runs once per data row, so the table of the previous row goes first, and its index with it.
    QVERIFY(query.exec("DROP TABLE IF EXISTS NAZWY"));
    QVERIFY2(query.exec("CREATE TABLE NAZWY (NAZWA VARCHAR(40) COLLATE PXW_PLK)"),
             qPrintable(query.lastError().text()));
    QVERIFY(query.exec("CREATE INDEX NAZWY_NAZWA ON NAZWY (NAZWA)"));
    QVERIFY(query.prepare("INSERT INTO NAZWY (NAZWA) VALUES (?)"));
    // Inserts from last to first, so that rows returned in insertion order cannot pass for sorted
    // ones.
    for (qsizetype i = expected.size(); i-- > 0;) {
        query.addBindValue(expected[i]);
        QVERIFY(query.exec());
    }

    // Holds the text layer to the same list as the SQL collation. The strict order also rules out
    // equal neighbours, which the count below relies on.
    for (qsizetype i = 1; i < expected.size(); ++i)
        QVERIFY2(text::compareCollated(expected[i - 1], expected[i]) < 0, qPrintable(expected[i]));

    QStringList byColumn;
    QVERIFY(query.exec("SELECT NAZWA FROM NAZWY ORDER BY NAZWA"));
    while (query.next())
        byColumn << query.value(0).toString();
    QCOMPARE(byColumn, expected);

    // The column's collation is also what MIN and comparisons with a bound value use.
    QCOMPARE(scalar("SELECT MIN(NAZWA) FROM NAZWY"), QVariant(expected.first()));
    // Everything but the last entry is smaller: the 23 entries of "codes" give 22.
    QCOMPARE(scalar("SELECT COUNT(*) FROM NAZWY WHERE NAZWA < ?", {expected.last()}),
             QVariant(int(expected.size() - 1)));
}

void TestSqlitePolish::equalityByCollation()
{
    QSqlQuery query(database());
    QVERIFY(query.exec("CREATE TABLE MIASTA (NAZWA VARCHAR(40) COLLATE PXW_PLK)"));
    QVERIFY(query.exec("INSERT INTO MIASTA VALUES ('Łódź'), ('łódź'), ('Lodz')"));
    for (const auto& c : PolishCases::comparisons()) {
        // COLLATE binds tighter than =, so it belongs to the second operand, and an explicit
        // collation on either side governs the whole comparison.
        const auto equal = scalar("SELECT ? = ? COLLATE PXW_PLK", {c.a, c.b});
        QVERIFY2(equal && equal->toInt() == (c.sign == 0), c.name);
    }
    // Only 'Łódź' matches: the trailing space is ignored, but case and diacritics still tell the
    // other two rows apart.
    QCOMPARE(scalar("SELECT COUNT(*) FROM MIASTA WHERE NAZWA = ?", {"Łódź "}), QVariant(1));
    QCOMPARE(scalar("SELECT COUNT(*) FROM MIASTA WHERE NAZWA = ?", {"ŁÓDŹ"}), QVariant(0));
    // Trailing spaces count for nothing, also among codes.
    QCOMPARE(scalar("SELECT ? = ? COLLATE PXW_PLK", {"801  ", "801"}), QVariant(1));
    QCOMPARE(scalar("SELECT ? < ? COLLATE PXW_PLK", {"801 ", "801!"}), QVariant(1));
    QCOMPARE(scalar("SELECT ? < ? COLLATE PXW_PLK", {"80 ", "801"}), QVariant(1));
}

void TestSqlitePolish::like_data()
{
    PolishCases::addLikeRows();
    // SQLite's built-in LIKE ignores ASCII case, so this row fails unless the registered function
    // has replaced it.
    QTest::newRow("ASCII case-sensitive")
        << "Abc" << "abc" << "" << PolishCases::LikeOutcome::NoMatch;
    QTest::newRow("escape of two characters")
        << "ab" << "ab" << "!!" << PolishCases::LikeOutcome::InvalidEscape;
}

void TestSqlitePolish::like()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(QString, escape);
    QFETCH(PolishCases::LikeOutcome, outcome);
    // An empty escape stands for no ESCAPE clause. SQLite calls like() with two arguments without
    // the clause and three with it, so both forms are exercised.
    const auto result = escape.isEmpty()
        ? scalar("SELECT ? LIKE ?", {value, pattern})
        : scalar("SELECT ? LIKE ? ESCAPE ?", {value, pattern, escape});
    if (outcome == PolishCases::LikeOutcome::InvalidEscape) {
        // A bad escape has to fail the query, not merely answer 0, and scalar() then returns
        // nothing.
        QVERIFY(!result);
        return;
    }
    QVERIFY(result);
    QCOMPARE(result->toInt(), outcome == PolishCases::LikeOutcome::Match ? 1 : 0);
}

void TestSqlitePolish::nullsGiveNull()
{
    const char* const queries[] = {
        "SELECT UPPER(NULL)",
        "SELECT LOWER(NULL)",
        "SELECT NULL LIKE 'a'",
        "SELECT 'a' LIKE NULL",
        "SELECT 'a' LIKE 'a' ESCAPE NULL",
        "SELECT 'a' NOT LIKE NULL",
    };
    for (const char* sql : queries) {
        const auto result = scalar(sql);
        // Checks both that a row came back and that its value is NULL, so a failed query does not
        // count as NULL.
        QVERIFY2(result && result->isNull(), sql);
    }
}

void TestSqlitePolish::refusesOtherConnections()
{
    QSqlDatabase none;
    QVERIFY(!db::registerPolishSqliteFunctions(none));

    QSqlDatabase closed = QSqlDatabase::addDatabase("QSQLITE", "tst_sqlite_polish_closed");
    QVERIFY(!db::registerPolishSqliteFunctions(closed));

    QSqlDatabase server = QSqlDatabase::addDatabase("QIBASE", "tst_sqlite_polish_server");
    QVERIFY(!db::registerPolishSqliteFunctions(server));

    // Both handles must let go of their connections before the names are removed.
    closed = server = QSqlDatabase();
    QSqlDatabase::removeDatabase("tst_sqlite_polish_closed");
    QSqlDatabase::removeDatabase("tst_sqlite_polish_server");
}

TERAVO_TEST_MAIN(TestSqlitePolish, Core);
#include "tst_sqlite_polish.moc"
