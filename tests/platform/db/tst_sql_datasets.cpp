// Queries and tables on a real database, the same body in both storage modes.

#include "TestMain.h"
#include "TestDatabases.h"

#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/ForwardQuery.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include <unistd.h>

using namespace db;

// Shows which engine statement a query holds, to tell a statement kept from one prepared anew. The
// copy holds the statement alive, so a new one cannot take its address.
class PeekQuery : public SqlQuery {
public:
    using SqlQuery::SqlQuery;
    // The returned QSqlQuery is a copy sharing the result object of the one inside. Two calls that
    // give the same result() pointer therefore mean the statement was kept, and different pointers
    // mean it was prepared anew.
    QSqlQuery statement() { return prepared(); }
};

// The descriptors of this process open on the file.
int otwarteDeskryptory(const QString& plik)
{
    // The links under /proc/self/fd name resolved absolute paths, so the file's path is made
    // canonical before comparing. For a file that does not exist canonicalFilePath() is empty and
    // the count comes out 0, because an empty link text is passed over below.
    const QByteArray cel = QFileInfo(plik).canonicalFilePath().toLocal8Bit();
    int ile = 0;
    // Descriptors that lead to sockets, pipes or devices are listed as well, hence the System
    // filter; they fail the path comparison. The listing's own descriptor may be among the entries
    // although it is closed by now: readlink then returns -1 and the entry is skipped.
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char sciezka[4096];
        // readlink does not end its text with a zero byte, so the returned length n has to delimit
        // it when the bytes are compared.
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + fd.toLatin1()).constData(), sciezka, sizeof sciezka);
        if (n > 0 && QByteArray(sciezka, int(n)) == cel)
            ++ile;
    }
    // One file opened twice counts twice, since each descriptor is an entry of its own.
    return ile;
}

// Each test runs once per data row, and init() gives every run a newly opened database with an
// empty QVSPRAWOZD. The tests share no rows, so their order does not matter. Datasets are locals
// of the test bodies and are destroyed before cleanup() drops the connection they point to. The
// class carries Q_OBJECT inside a .cpp, which is why the generated .moc is included at the end.
class TestSqlDataSets : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

    // Builds the same report table for both engines, with a key the engine fills in when an insert
    // leaves it out. The tests that read a generated key back depend on this.
    void createReportTable()
    {
        const bool fb = m_db->isServer();
        // In SQLite an INTEGER PRIMARY KEY is the row's own number and is assigned automatically
        // when missing, so that branch needs no trigger. The server's column has to be declared
        // NOT NULL and gets its number from the generator below.
        m_db->exec(fb ? QStringLiteral("CREATE TABLE QVSPRAWOZD (IDSPRAW INTEGER NOT NULL PRIMARY KEY, ROK VARCHAR(2), "
                                       "TYPSPR VARCHAR(4), NAZWA VARCHAR(60), KWOTA NUMERIC(15,2), DATAZAK DATE, "
                                       "ZMIANA TIMESTAMP, NODATA CHAR(1))")
                      : QStringLiteral("CREATE TABLE QVSPRAWOZD (IDSPRAW INTEGER PRIMARY KEY, ROK VARCHAR(2), "
                                       "TYPSPR VARCHAR(4), NAZWA VARCHAR(60) COLLATE PXW_PLK, KWOTA NUMERIC(15,2), "
                                       "DATAZAK DATE, ZMIANA TIMESTAMP, NODATA CHAR(1))"));
        // The trigger needs the generator to exist, so the generator is created first.
        if (fb) {
            m_db->exec(QStringLiteral("CREATE GENERATOR GEN_QVSPRAWOZD"));
            // The trigger fills a missing key and leaves a given one alone. Explicit keys do not
            // advance the generator: after an insert with IDSPRAW 1 the first generated key is 1
            // as well and would collide. A test should therefore number its rows itself or leave
            // all new ones to the engine.
            m_db->exec(QStringLiteral("CREATE TRIGGER QVSPRAWOZD_BI FOR QVSPRAWOZD BEFORE INSERT AS BEGIN "
                                      "IF (NEW.IDSPRAW IS NULL) THEN NEW.IDSPRAW = GEN_ID(GEN_QVSPRAWOZD, 1); END"));
        }
    }

private slots:
    // Runs before each data row. Every test's data function must supply an "engine" column,
    // because it is fetched here and not in the test itself.
    void init()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        m_db = testdb::open(engine);
        // Comes after the open because the table's text depends on the engine that m_db reports.
        createReportTable();
    }
    // Qt Test calls this after a failed check too, so a connection never carries over into the
    // next row.
    void cleanup() { m_db.reset(); }

    // Supplies the engine rows that init() fetches; the same pairing of a data function and a test
    // repeats through the class.
    void valuesRoundTripThroughParameters_data() { testdb::addEngineRows(); }
    // Writes one row through typed parameters and reads each value back through typed fields, so
    // that a conversion lost in either direction shows up as a difference.
    void valuesRoundTripThroughParameters()
    {
        SqlQuery ins(m_db.get());
        ins.SetSQL(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR, NAZWA, KWOTA, DATAZAK, ZMIANA, NODATA) "
                                  "VALUES (:ID, :ROK, :TYP, :NAZWA, :KWOTA, :DATA, :ZMIANA, :NODATA)"));
        // Eight different names stand in the text, so there are eight parameters.
        QCOMPARE(ins.ParamCount(), 8);
        ins.ParamByName(QStringLiteral("ID")).SetAsInteger(7);
        ins.ParamByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        ins.ParamByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("D"));
        ins.ParamByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Gmina Łódź – Śródmieście"));
        ins.ParamByName(QStringLiteral("KWOTA")).SetAsFloat(1234567.89);
        ins.ParamByName(QStringLiteral("DATA")).SetAsDate(QDate(2010, 2, 1));
        ins.ParamByName(QStringLiteral("ZMIANA")).SetAsDateTime(QDateTime(QDate(2010, 2, 1), QTime(13, 45, 10)));
        // The column is CHAR(1), so the boolean has to travel as a letter. The checks below expect
        // true to be stored as "T" and to read back as true.
        ins.ParamByName(QStringLiteral("NODATA")).SetAsBoolean(true);
        ins.ExecSQL();
        QCOMPARE(ins.RowsAffected(), 1);

        // The same name twice binds the same value in both places.
        SqlQuery q(m_db.get());
        // :D stands twice but counts as one parameter, which with :ROK makes two. The row is found
        // only if both places got the date: with >= and <= against the same day the condition is
        // an equality.
        q.SetSQL(QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE DATAZAK >= :D AND DATAZAK <= :D AND ROK = :ROK"));
        QCOMPARE(q.ParamCount(), 2);
        // The name is given in lower case on purpose: parameters are found whatever the case, as
        // are the fields below.
        q.ParamByName(QStringLiteral("d")).SetAsDate(QDate(2010, 2, 1));
        q.ParamByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("idspraw")).AsInteger(), 7);
        QCOMPARE(q.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Gmina Łódź – Śródmieście"));
        // QCOMPARE compares doubles with a small relative tolerance, so a last-bit difference from
        // the scaling of NUMERIC(15,2) passes here. The bit-exact comparison is made in
        // forwardQueryKeepsEachValueType.
        QCOMPARE(q.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 1234567.89);
        // The type is checked apart from the value, because a date handed over as text or as a
        // moment could still convert to the right day.
        QCOMPARE(q.FieldByName(QStringLiteral("DATAZAK")).DataType(), FieldType::Date);
        QCOMPARE(q.FieldByName(QStringLiteral("DATAZAK")).AsDate(), QDate(2010, 2, 1));
        QCOMPARE(q.FieldByName(QStringLiteral("ZMIANA")).AsDateTime(), QDateTime(QDate(2010, 2, 1), QTime(13, 45, 10)));
        QCOMPARE(q.FieldByName(QStringLiteral("NODATA")).AsString(), QStringLiteral("T"));
        QVERIFY(q.FieldByName(QStringLiteral("NODATA")).AsBoolean());
        QVERIFY(!q.FieldByName(QStringLiteral("TYPSPR")).IsNull());

        // A parameter that was never given a value is refused, not sent as anything.
        SqlQuery unbound(m_db.get());
        unbound.SetSQL(QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE ROK = :ROK"));
        // The refusal comes at Open(); setting the text with a parameter still empty is allowed.
        QVERIFY_THROWS_EXCEPTION(Error, unbound.Open());
    }

    void macrosAreProgramFragmentsWithDefault_data() { testdb::addEngineRows(); }
    // Checks that a macro is replaced as text before the statement runs, that it has a harmless
    // default, and that its replacement may bring parameters of its own.
    void macrosAreProgramFragmentsWithDefault()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (1, '10', 'D')"));
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (2, '10', 'W')"));
        SqlQuery q(m_db.get());
        // The '%' inside the literal is no macro.
        q.SetSQL(QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE %filtry AND TYPSPR LIKE '%' ORDER BY IDSPRAW"));
        // Counts %filtry alone; were the quoted '%' taken as well, the count would be 2.
        QCOMPARE(q.MacroCount(), 1);
        // The default is a condition that is true for each row, so the WHERE clause stays valid
        // and filters nothing until a value is set: both rows come back.
        QCOMPARE(q.MacroByName(QStringLiteral("FILTRY")).Value(), QStringLiteral("0=0"));
        q.Open();
        QCOMPARE(q.RecordCount(), 2);
        q.Close();
        // :TYP enters the statement through this value, so the macro is set before the parameter
        // is given. The text then reads "WHERE TYPSPR = :TYP AND ..." and selects row 2 alone.
        q.MacroByName(QStringLiteral("filtry")).SetValue(QStringLiteral("TYPSPR = :TYP"));
        q.ParamByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("W"));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 2);
        QVERIFY(q.ExpandedSQL().contains(QStringLiteral("WHERE TYPSPR = :TYP AND")));
    }

    // A forward read gives every value as a query's field gives it, type and value: a value SQLite
    // keeps beside its column's type, nulls, padded text, an undeclared column typed by its first
    // value; out of a transaction and in one, run after run.
    void forwardQueryReadsAsQueryFields_data() { testdb::addEngineRows(); }
    // Uses an opened SqlQuery as the reference and walks a ForwardQuery over the same statement
    // beside it, comparing field by field.
    void forwardQueryReadsAsQueryFields()
    {
        const bool fb = m_db->isServer();
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR, NAZWA, KWOTA, DATAZAK, ZMIANA, NODATA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {1, QStringLiteral("10"), QStringLiteral("D"), QStringLiteral("Gmina Łódź"), 1234.5, QDate(2010, 2, 1),
                    QDateTime(QDate(2010, 2, 1), QTime(13, 45, 10)), QStringLiteral("T")});
        // SQLite cannot turn "12,50" into a number because of the comma, so it stores the text in
        // the NUMERIC column. The server would refuse such a value and gets a plain 5.
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, KWOTA) VALUES (2, '10', ?)"),
                   {fb ? QVariant(5) : QVariant(QStringLiteral("12,50"))});
        // ROK is NULL here, so the condition on ROK does not select this row; it comes in through
        // "IDSPRAW = :ID" with 3.
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW) VALUES (3)"));
        // DWA and ZMIENNA are expressions without a declared type. ZMIENNA reads NULL, "10", NULL
        // over the three rows, so its type cannot be learned from the first row.
        const QString sql = QStringLiteral("SELECT q.*, IDSPRAW * 2 AS DWA, CASE WHEN IDSPRAW = 1 THEN NULL ELSE ROK END AS ZMIENNA "
                                           "FROM QVSPRAWOZD q WHERE ROK = :ROK OR IDSPRAW = :ID ORDER BY IDSPRAW");
        SqlQuery q(m_db.get());
        q.SetSQL(sql);
        q.ParamByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(3);
        q.Open();
        QCOMPARE(q.RecordCount(), 3);

        ForwardQuery f(m_db.get(), sql);
        for (int run = 0; run < 3; ++run) {
            // Run 0 reads outside a transaction, run 1 opens one, and run 2 reads again inside it.
            // The same ForwardQuery must work across that change.
            if (run == 1)
                m_db->startTransaction();
            // "rok" is given in lower case although the text says :ROK; the values are matched by
            // name and not by case.
            f.open({{QStringLiteral("rok"), QStringLiteral("10")}, {QStringLiteral("ID"), 3}});
            QCOMPARE(f.columnCount(), q.FieldCount());
            for (q.First(); !q.Eof(); q.Next()) {
                QVERIFY(f.next());
                for (int i = 0; i < q.FieldCount(); ++i) {
                    const Field& pole = q.Fields(i);
                    // A null field is expected as a QVariant without a type. Comparing with
                    // pole.Value() alone would let a typed null through on one side and fail the
                    // typeId check on the other.
                    const QVariant oczekiwana = pole.IsNull() ? QVariant() : pole.Value();
                    const QVariant wartosc = f.value(i);
                    QCOMPARE(f.indexOf(pole.FieldName().toLower()), i);
                    QCOMPARE(f.isNull(i), pole.IsNull());
                    QCOMPARE(wartosc.typeId(), oczekiwana.typeId());
                    QCOMPARE(wartosc, oczekiwana);
                }
            }
            // Reading on past the last row must report the end, which also proves that the forward
            // read gave no more rows than the query.
            QVERIFY(!f.next());
        }
        // Ends the transaction begun in run 1; it only read, so nothing is lost.
        m_db->rollback();
        // The value for :ID is left out, and the open is refused even though earlier runs supplied
        // one: values do not carry over from one open to the next.
        QVERIFY_THROWS_EXCEPTION(Error, f.open({{QStringLiteral("ROK"), QStringLiteral("10")}}));
    }

    // Each kind of value a forward read hands on keeps its type and its exact value, as a query's
    // field gives it, and each kind's null stays a null: a whole number, a number with a scale (one
    // whole, which SQLite keeps as an integer), a double, text with Polish letters, empty text,
    // fixed-length text without its padding, bytes, a date, a moment, a time of day and a memo
    // (on the server the driver hands a text blob over as its UTF-8 bytes).
    void forwardQueryKeepsEachValueType_data() { testdb::addEngineRows(); }
    // Holds each value against two things: the literal list of what was written, and the field of
    // an ordinary query. A mistake shared by both ways of reading would still differ from the
    // list.
    void forwardQueryKeepsEachValueType()
    {
        const bool fb = m_db->isServer();
        // The types differ in name between the engines where there is no common one: BLOB SUB_TYPE
        // 0 against BLOB, DOUBLE PRECISION against DOUBLE, BLOB SUB_TYPE TEXT against CLOB.
        m_db->exec(fb ? QStringLiteral("CREATE TABLE TYPY (ID INTEGER NOT NULL PRIMARY KEY, CALK INTEGER, KWOTA NUMERIC(15,2), "
                                       "ULAMEK DOUBLE PRECISION, TEKST VARCHAR(40), STALY CHAR(6), BAJTY BLOB SUB_TYPE 0, DZIEN DATE, "
                                       "CHWILA TIMESTAMP, CZAS TIME, NOTATKA BLOB SUB_TYPE TEXT)")
                      : QStringLiteral("CREATE TABLE TYPY (ID INTEGER PRIMARY KEY, CALK INTEGER, KWOTA NUMERIC(15,2), ULAMEK DOUBLE, "
                                       "TEKST VARCHAR(40), STALY CHAR(6), BAJTY BLOB, DZIEN DATE, CHWILA TIMESTAMP, CZAS TIME, NOTATKA CLOB)"));
        const QString tekst = QStringLiteral("Zażółć gęślą jaźń ĄĘŁŃÓŚŹŻ");
        // The length is given because the data begins with a zero byte, which would otherwise end
        // it at once. The literal is split before "ab" because a and b are hex digits and would be
        // read as part of \x80.
        const QByteArray bajty("\x00\x01\xff\x80" "ab", 6);
        const QDate dzien(2019, 12, 31);
        // The 120 milliseconds are there to catch a fraction of a second lost on the way.
        const QDateTime chwila(dzien, QTime(23, 59, 58, 120));
        const QTime czas(7, 5, 3);
        const QString notatka = QStringLiteral("Uwaga: żółw\r\nw dwóch wierszach");
        const QString wstaw = QStringLiteral("INSERT INTO TYPY (ID, CALK, KWOTA, ULAMEK, TEKST, STALY, BAJTY, DZIEN, CHWILA, CZAS, NOTATKA) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // 0.1 + 0.2 is not the same double as 0.3, so a value that passed through shortened text
        // would be caught. "AB" goes into CHAR(6) and must come back without the padding.
        m_db->exec(wstaw, {1, -7, 1234567.89, 0.1 + 0.2, tekst, QStringLiteral("AB"), bajty, dzien, chwila, czas, notatka});
        // The edge values: the largest 32-bit integer, whole numbers in fractional columns, empty
        // text that must not become NULL, leading blanks that must survive the trimming of "  C",
        // a leap day and midnight.
        m_db->exec(wstaw, {2, 2147483647, 5.0, 5.0, QStringLiteral(""), QStringLiteral("  C"), QByteArray("x"), QDate(1900, 1, 1),
                           QDateTime(QDate(2000, 2, 29), QTime(0, 0)), QTime(0, 0), QStringLiteral("x")});
        // Every column but the key is NULL, one for each type.
        m_db->exec(QStringLiteral("INSERT INTO TYPY (ID) VALUES (3)"));

        // The server's driver scales a NUMERIC's whole number by a power of ten.
        const double kwota = fb ? 123456789 * std::pow(10.0, -2) : 1234567.89;
        // A QVariant() stands for NULL and fails against a typed null, because the types are
        // compared too. The memo is the one column whose expected type depends on the engine.
        const std::vector<QVariantList> oczekiwane{
            {1, -7, kwota, 0.1 + 0.2, tekst, QStringLiteral("AB"), bajty, dzien, chwila, czas,
             fb ? QVariant(notatka.toUtf8()) : QVariant(notatka)},
            {2, 2147483647, 5.0, 5.0, QStringLiteral(""), QStringLiteral("  C"), QByteArray("x"), QDate(1900, 1, 1),
             QDateTime(QDate(2000, 2, 29), QTime(0, 0)), QTime(0, 0), fb ? QVariant(QByteArray("x")) : QVariant(QStringLiteral("x"))},
            {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}};
        const QString sql =
            QStringLiteral("SELECT ID, CALK, KWOTA, ULAMEK, TEKST, STALY, BAJTY, DZIEN, CHWILA, CZAS, NOTATKA FROM TYPY ORDER BY ID");
        SqlQuery q(m_db.get());
        q.SetSQL(sql);
        q.Open();
        QCOMPARE(q.RecordCount(), 3);
        // Equal as values of one type, doubles to the bit.
        const auto sama = [](const QVariant& a, const QVariant& b) {
            // The type is compared first because QVariant equality converts between numbers: 5 and
            // 5.0 count as equal. The byte comparison then tells apart doubles that == does not,
            // such as 0.0 and -0.0.
            return a.typeId() == b.typeId() && a == b &&
                   (a.typeId() != QMetaType::Double || std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0);
        };
        ForwardQuery f(m_db.get(), sql);
        // The first run reads outside a transaction and the second inside one, through the same
        // prepared object.
        for (int run = 0; run < 2; ++run) {
            if (run == 1)
                m_db->startTransaction();
            f.open({});
            // The reference query stays open over both runs, so it is put back on its first row
            // each time and moved on together with the forward read.
            q.First();
            for (const QVariantList& wiersz : oczekiwane) {
                QVERIFY(f.next());
                for (int i = 0; i < int(wiersz.size()); ++i) {
                    const Field& pole = q.Fields(i);
                    const QVariant wartosc = f.value(i);
                    // Built for each value so that a failure names the row, the column and the
                    // type that was read.
                    const QString opis = QStringLiteral("row %1, %2: %3 (%4)")
                                             .arg(wiersz.at(0).toInt())
                                             .arg(pole.FieldName(), wartosc.toString(), QString::fromLatin1(wartosc.typeName()));
                    QVERIFY2(sama(wartosc, wiersz.at(i)), qPrintable(opis));
                    QVERIFY2(sama(wartosc, pole.IsNull() ? QVariant() : pole.Value()), qPrintable(opis));
                    // isNull() is checked against the list as well, since it might disagree with
                    // the value handed out.
                    QCOMPARE(f.isNull(i), !wiersz.at(i).isValid());
                }
                q.Next();
            }
            QVERIFY(!f.next());
        }
        m_db->rollback();
    }

    // A query keeping its columns' description reuses it for its own text only.
    void keptColumnsFollowTheText_data() { testdb::addEngineRows(); }
    // Alternates two statements on one query that keeps its column description, to show that the
    // description is used again for the same text and dropped for another.
    void keptColumnsFollowTheText()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (1, '10', 'D')"));
        SqlQuery q(m_db.get());
        q.SetKeepColumns(true);
        const QString idspraw = QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE IDSPRAW = :ID");
        const QString typ = QStringLiteral("SELECT TYPSPR, IDSPRAW FROM QVSPRAWOZD WHERE IDSPRAW = :ID");
        // The order matters: the repeated text can use the kept description, the third text must
        // not, and the return to the first must not meet the description of the third.
        for (const QString& sql : {idspraw, idspraw, typ, idspraw}) {
            q.Close();
            q.SetSQL(sql);
            // Given anew on each pass, after SetSQL() has replaced the text that the parameter
            // belongs to.
            q.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
            q.Open();
            // A description left over from the other text would give the wrong count here, 1 for 2
            // or 2 for 1. IDSPRAW is also looked up by name because its position changes from
            // first to second.
            QCOMPARE(q.FieldCount(), sql == typ ? 2 : 1);
            QCOMPARE(q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 1);
            if (sql == typ)
                QCOMPARE(q.FieldByName(QStringLiteral("TYPSPR")).AsString(), QStringLiteral("D"));
        }
    }

    // A query keeping its results reads each text and values once and gives the same rows again,
    // each opening with records of its own; other values are read, and ending the keeping reads anew.
    void keptResultsFollowTextAndValues_data() { testdb::addEngineRows(); }
    // Changes the table behind the query's back and uses the difference between old and new rows
    // to tell whether an opening was answered from the kept results or from the database.
    void keptResultsFollowTextAndValues()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (1, '10', 'D')"));
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (2, '10', 'W')"));
        SqlQuery q(m_db.get());
        q.SetKeepResults(true);
        q.SetSQL(QStringLiteral("SELECT IDSPRAW, TYPSPR FROM QVSPRAWOZD WHERE ROK = :ROK ORDER BY IDSPRAW"));
        // Opens for one value of ROK and returns the TYPSPR values in key order. It closes first,
        // so each call is a new opening.
        const auto otworz = [&q](const QString& rok) {
            q.Close();
            q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
            q.Open();
            QStringList typy;
            for (q.First(); !q.Eof(); q.Next())
                typy << q.FieldByName(QStringLiteral("TYPSPR")).AsString();
            return typy;
        };
        QCOMPARE(otworz(QStringLiteral("10")), QStringList({QStringLiteral("D"), QStringLiteral("W")}));
        q.First();
        // Taken from the first opening, to be compared with a bookmark on the same row of a later
        // one.
        const Bookmark pierwszy = q.GetBookmark();
        // Takes row 1 out of ROK "10" and changes its type. From here on a real read for "10"
        // gives W alone, while the kept result still gives D and W.
        m_db->exec(QStringLiteral("UPDATE QVSPRAWOZD SET TYPSPR = 'Z', ROK = '11' WHERE IDSPRAW = 1"));
        QCOMPARE(otworz(QStringLiteral("10")), QStringList({QStringLiteral("D"), QStringLiteral("W")}));
        q.First();
        // The rows are the same but the records are not: a bookmark of the earlier opening does
        // not equal one of this opening.
        QVERIFY(q.GetBookmark() != pierwszy);
        // No result is kept for "11", so this opening reads the table and sees the changed row.
        QCOMPARE(otworz(QStringLiteral("11")), QStringList({QStringLiteral("Z")}));
        q.SetKeepResults(false);
        // With the keeping ended, the same value "10" is read again and row 1 is gone from it.
        QCOMPARE(otworz(QStringLiteral("10")), QStringList({QStringLiteral("W")}));
    }

    void tableWritesByKeyAndReadsGeneratedKey_data() { testdb::addEngineRows(); }
    // Follows a table through insert, lookup, edit and delete, then checks with a separate query
    // that each change went to the record it was meant for.
    void tableWritesByKeyAndReadsGeneratedKey()
    {
        SqlTable t(m_db.get());
        // The name has another case and a .DB ending, and must still lead to QVSPRAWOZD.
        t.SetTableName(QStringLiteral("QVSprawozd.DB"));
        t.Open();
        // Put in upper case because the engines may report the name in different case; what counts
        // is that IDSPRAW is the whole key.
        QCOMPARE(t.PrimaryKey().join(u',').toUpper(), QStringLiteral("IDSPRAW"));
        for (const QString& typ : {QStringLiteral("W"), QStringLiteral("D")}) {
            t.Append();
            t.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
            t.FieldByName(QStringLiteral("TYPSPR")).SetAsString(typ);
            t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(10.5);
            t.Post();
            // IDSPRAW was never set, so a value above 0 can come only from the engine, read back
            // into the current record by Post(). Without it the later edit and delete would have
            // no key to go by.
            QVERIFY(t.FieldByName(QStringLiteral("IDSPRAW")).AsInteger() > 0);
        }
        // Lookup returns the value of another field of the row found; the key of the W record is
        // kept for comparison with what is left at the end.
        const int firstId = t.Lookup(QStringLiteral("TYPSPR"), QStringLiteral("W"), QStringLiteral("IDSPRAW")).toInt();
        QVERIFY(t.Locate(QStringLiteral("TYPSPR"), QStringLiteral("W")));
        t.Edit();
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Żary"));
        t.Post();
        QVERIFY(t.Locate(QStringLiteral("TYPSPR"), QStringLiteral("D")));
        // Locate() has made the D record the current one; the W record, edited just before, must
        // be the one that remains.
        t.Delete();

        SqlQuery check(m_db.get());
        check.SetSQL(QStringLiteral("SELECT IDSPRAW, NAZWA FROM QVSPRAWOZD"));
        check.Open();
        QCOMPARE(check.RecordCount(), 1);
        QCOMPARE(check.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), firstId);
        QCOMPARE(check.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Żary"));

        // Another computer deleted the record meanwhile: the edit is refused, nothing else changes.
        m_db->exec(QStringLiteral("DELETE FROM QVSPRAWOZD"));
        // The table still holds the W record it read earlier, so the edit can begin. Post() finds
        // no row under that key and throws.
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(Error, t.Post());
        // A refused Post() leaves the record in editing, so the caller can correct it or give up;
        // Cancel() is needed to leave that state.
        QCOMPARE(t.State(), DataSetState::Edit);
        t.Cancel();
    }

    void tableOrderAndRanges_data() { testdb::addEngineRows(); }
    // Six rows are numbered as they are inserted: 09W is 1, 09D 2, 10W 3, 10D 4, 11W 5, 11D 6. In
    // index order each D comes before its W.
    void tableOrderAndRanges()
    {
        int id = 0;
        for (const char* rok : {"09", "10", "11"})
            for (const char* typ : {"W", "D"})
                m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (?, ?, ?)"),
                           {++id, QString::fromLatin1(rok), QString::fromLatin1(typ)});
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("QVSPRAWOZD"));
        t.SetIndexFieldNames(QStringLiteral("ROK;TYPSPR"));
        t.Open();
        // The first record is 09D although 09W was inserted first, which shows the second index
        // field takes part in the order.
        QCOMPARE(t.FieldByName(QStringLiteral("TYPSPR")).AsString(), QStringLiteral("D"));
        // The bounds are compared as whole keys, field after field. 10D lies before 10W and 11W
        // after 11D, so two records remain. Bounding each field by itself would give none, as no
        // type lies between W and D.
        t.SetRange({QStringLiteral("10"), QStringLiteral("W")}, {QStringLiteral("11"), QStringLiteral("D")});
        QStringList seen;
        for (t.First(); !t.Eof(); t.Next())
            seen << t.FieldByName(QStringLiteral("ROK")).AsString() + t.FieldByName(QStringLiteral("TYPSPR")).AsString();
        QCOMPARE(seen, QStringList({"10W", "11D"}));
        // A record posted inside the range takes its place in the index order.
        t.Append();
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(100);
        t.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        t.FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("X"));
        t.Post();
        // 10X falls between 10W and 11D, so the new record is the second of three and stays
        // current.
        QCOMPARE(t.RecNo(), 2);
        t.CancelRange();
        // The six records of the start and the one posted inside the range.
        QCOMPARE(t.RecordCount(), 7);
        QVERIFY(t.FindKey({QStringLiteral("11"), QStringLiteral("W")}));
        // FindKey takes its values in the order of the index fields; 11W was inserted as number 5.
        QCOMPARE(t.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), 5);
    }

    void rowConditionSelectsOneSliceBound_data() { testdb::addEngineRows(); }
    // Checks that the row condition limits what is read, travels as a bound value and can be
    // changed or removed between openings.
    void rowConditionSelectsOneSliceBound()
    {
        int id = 0;
        // A value that would change the statement if it were pasted into it.
        const QString obcy = QStringLiteral("10' OR '1'='1");
        // obcy.left(2) is "10", so three of the four rows belong to the slice.
        for (const QString& rok : {QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("10"), obcy.left(2)})
            m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (?, ?, 'D')"), {++id, rok});
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("QVSPRAWOZD"));
        t.SetRowCondition(QStringLiteral("ROK"), QStringLiteral("10"));
        t.Open();
        QCOMPARE(t.RecordCount(), 3);
        // Records of the slice are written back by key as usual; the others were never read.
        t.Last();
        // The key alone decides which row is written: exactly one W in the whole table afterwards,
        // though three rows share the slice.
        t.Edit();
        t.FieldByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("W"));
        t.Post();
        QCOMPARE(testdb::count(m_db.get(), QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD WHERE TYPSPR = 'W'")), 1);
        t.Close();
        // Set while the table is closed; the new condition counts from the next opening. Pasted
        // into the statement, this value would make the condition true for each row and select all
        // four.
        t.SetRowCondition(QStringLiteral("ROK"), obcy);
        // Bound, the value selects nothing; the server refuses it outright, being wider than the column.
        if (m_db->isServer()) {
            // The value has 13 characters against the 2 of the column ROK.
            QVERIFY_THROWS_EXCEPTION(db::Error, t.Open());
        } else {
            t.Open();
            QVERIFY(t.IsEmpty());
        }
        t.Close();
        // An empty column name takes the condition away, and the whole table is read again.
        t.SetRowCondition(QString(), {});
        t.Open();
        QCOMPARE(t.RecordCount(), 4);
        // The column's name cannot be bound as a value can, so an expression given in its place is
        // refused by the setter itself.
        QVERIFY_THROWS_EXCEPTION(db::Error, t.SetRowCondition(QStringLiteral("ROK = ROK OR 1"), 1));
    }

    void liveQueryWritesItsTable_data() { testdb::addEngineRows(); }
    // Shows that a query is read-only until it is asked to be live, and that a live one writes its
    // edits to the table it selects from.
    void liveQueryWritesItsTable()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR) VALUES (1, '10', 'D')"));
        SqlQuery q(m_db.get());
        q.SetSQL(QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE ROK = :ROK"));
        q.ParamByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        q.Open();
        QVERIFY(!q.CanModify());
        // Refused already at Edit(), before a value can be changed and lost at Post().
        QVERIFY_THROWS_EXCEPTION(Error, q.Edit());
        q.Close();
        q.SetRequestLive(true);
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(99.99);
        q.Post();
        q.Close();
        // Closed and opened again so that the value comes from the database and not from the
        // record that was edited.
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("KWOTA")).AsFloat(), 99.99);
    }

    void statementKeptOnSameConnectionAndPreparedAfterReopen_data() { testdb::addEngineRows(); }
    // Compares the engine statement before and after the connection is set again, then opens the
    // connection anew and checks that the query reads through the new handle.
    void statementKeptOnSameConnectionAndPreparedAfterReopen()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK) VALUES (1, '10')"));
        PeekQuery q(m_db.get());
        q.SetSQL(QStringLiteral("SELECT ROK FROM QVSPRAWOZD WHERE IDSPRAW = :ID"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
        q.Open();
        // This copy keeps the first statement's result alive, so an equal pointer below can only
        // mean the same statement.
        const QSqlQuery first = q.statement();
        // Setting the connection it already has must not cost the query its prepared statement.
        q.SetConnection(m_db.get());
        QCOMPARE(q.statement().result(), first.result());
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("10"));

        // The same connection opened again: the statement of the closed handle is not used.
        if (m_db->isServer())
            return;
        q.Close();
        // Opens the same file again on the same Connection object. The object's address has not
        // changed, so a query that looked at the pointer alone would take its old statement for a
        // good one.
        m_db->openSqlite(m_db->filePath());
        // Made through the new handle; reading "11" below shows that the query reads the present
        // content.
        m_db->exec(QStringLiteral("UPDATE QVSPRAWOZD SET ROK = '11'"));
        q.SetConnection(m_db.get());
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("11"));
    }

    // A table's insert is kept from one post and one opening to the next: each row still reads its
    // own generated key back, a refused row leaves the next one to be written, and on SQLite the
    // kept insert neither holds the file past the connection's close nor serves the new handle.
    void tableInsertKeptAcrossOpeningsAndFailures_data() { testdb::addEngineRows(); }
    // Writes rows through one table object over several openings and one failure, and keeps its
    // own record of which key went with which ROK to compare at the end.
    void tableInsertKeptAcrossOpeningsAndFailures()
    {
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("QVSPRAWOZD"));
        QMap<int, QString> zapisane;
        // Without an id the engine gives the key; with one, that key is written. The pair is noted
        // after Post(), so a refused row never enters the map.
        const auto dopisz = [&](const QString& rok, const QVariant& id = {}) {
            t.Append();
            if (id.isValid())
                t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(id.toInt());
            t.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
            t.Post();
            zapisane.insert(t.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), rok);
        };
        t.Open();
        dopisz(QStringLiteral("10"));
        dopisz(QStringLiteral("11"));
        t.Close();
        t.Open();
        dopisz(QStringLiteral("12"));
        // firstKey() is the key of the row "10", so the insert breaks the primary key.
        QVERIFY_THROWS_EXCEPTION(KeyViolation, dopisz(QStringLiteral("xx"), zapisane.firstKey()));
        // The refused record is still being edited; it is dropped before the next one is appended
        // through the same kept insert.
        t.Cancel();
        dopisz(QStringLiteral("13"));
        if (!m_db->isServer()) {
            t.Close();
            const QString plik = m_db->filePath();
            m_db->close();
            // SQLite closes its file only when the last statement on the handle is finalized, so a
            // kept insert that survived close() would show up as an open descriptor.
            QCOMPARE(otwarteDeskryptory(plik), 0);
            m_db->openSqlite(plik);
            t.Open();
            dopisz(QStringLiteral("14"));
        }
        // Rows 10, 11, 12 and 13 on either engine, and 14 where the file was opened again. Two
        // rows with the same key read back would make the map smaller.
        QCOMPARE(zapisane.size(), m_db->isServer() ? 4 : 5);
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT IDSPRAW, ROK FROM QVSPRAWOZD ORDER BY IDSPRAW"));
        QMap<int, QString> wiersze;
        while (q.next())
            wiersze.insert(q.value(0).toInt(), q.value(1).toString());
        // Equal maps mean that each generated key read back belongs to the row it was read for,
        // and that "xx" was not written.
        QCOMPARE(wiersze, zapisane);
    }

    // A row statement kept between runs (the intake keeps its clearing statements from one archive
    // to the next) is prepared again when its connection has been opened again meanwhile.
    void rowStatementPreparedAgainAfterReopen_data() { testdb::addEngineRows(); }
    // Runs the same row statement before and after its connection is closed and opened, and checks
    // that it drops the old handle and keeps its bound values.
    void rowStatementPreparedAgainAfterReopen()
    {
        RowInserter wstaw(m_db.get(), QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK) VALUES (:ID, :rok)"));
        // Parameters are numbered from 0 in the order of the text: ID is 0 and rok is 1, found
        // here in another case.
        QCOMPARE(wstaw.indexOf(QStringLiteral("ROK")), 1);
        wstaw.setValue(0, 1);
        wstaw.setValue(1, QStringLiteral("10"));
        wstaw.exec();
        if (!m_db->isServer()) {
            // The kept statement does not hold the file open past the close.
            const QString plik = m_db->filePath();
            // Shows first that the count sees the open file, so that the 0 after the close means
            // something.
            QCOMPARE(otwarteDeskryptory(plik), 1);
            m_db->close();
            QCOMPARE(otwarteDeskryptory(plik), 0);
            m_db->openSqlite(plik);
        }
        // Only the key is set. ROK keeps the "10" given before the reopening, which is why the
        // second row is expected with it.
        wstaw.setValue(0, 2);
        wstaw.exec();
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT IDSPRAW, ROK FROM QVSPRAWOZD ORDER BY IDSPRAW"));
        QList<QPair<int, QString>> wiersze;
        while (q.next())
            wiersze.append({q.value(0).toInt(), q.value(1).toString()});
        QCOMPARE(wiersze, (QList<QPair<int, QString>>{{1, QStringLiteral("10")}, {2, QStringLiteral("10")}}));
    }

    // A table keeps its columns, key and select from one opening to the next on its connection: a
    // column added since, by this connection or another, after the connection was opened again,
    // and one added after a rollback took back another (the schema's version counts the same
    // again), is in the next opening and is written, and in the connection's list of its columns.
    void reopenedTableWritesColumnAddedMeanwhile_data()
    {
        // init() fetches this column, so it is needed here too although the rows are written by
        // hand.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        for (const char* how : {"this connection", "another connection", "the connection reopened", "after a rollback",
                                "after a savepoint's rollback"})
            QTest::newRow(how) << QStringLiteral("sqlite") << QString::fromLatin1(how);
        // The server is tried with the plain case alone; the other ways of adding the column open
        // SQLite files or use SQLite's schema version.
        QTest::newRow("server") << QStringLiteral("firebird") << QStringLiteral("this connection");
    }
    // Lets the table and the connection learn the columns, changes the table in the way "how"
    // names, and expects the next opening to show UWAGA and never INNA.
    void reopenedTableWritesColumnAddedMeanwhile()
    {
        QFETCH(QString, how);
        const auto addColumn = [](Connection* c, const char* name) {
            c->exec(QStringLiteral("ALTER TABLE QVSPRAWOZD ADD %1 VARCHAR(10)").arg(QLatin1String(name)));
        };
        // Asks the connection and not the table, because the connection's own list of columns must
        // follow the change as well.
        const auto hasColumn = [this](const char* name) {
            return m_db->columns(QStringLiteral("QVSPRAWOZD")).contains(QLatin1String(name), Qt::CaseInsensitive);
        };
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("QVSPRAWOZD"));
        // This opening is what gives the table something to keep; without it the later one would
        // read the columns for the first time and prove nothing.
        t.Open();
        t.Close();
        // Also makes the connection read its column list before the change.
        QVERIFY(!hasColumn("UWAGA"));
        if (how == QLatin1String("another connection")) {
            // Goes out of scope at the end of the branch, so the second connection is closed
            // before the table opens again.
            Connection other(QStringLiteral("drugie"));
            other.openSqlite(m_db->filePath());
            addColumn(&other, "UWAGA");
        } else if (how == QLatin1String("the connection reopened")) {
            m_db->openSqlite(m_db->filePath());
            addColumn(m_db.get(), "UWAGA");
        } else if (how.startsWith(QLatin1String("after"))) {
            // Both rollback cases come this way; the savepoint one undoes the column while the
            // transaction goes on and is then committed.
            const bool savepoint = how.contains(QLatin1String("savepoint"));
            m_db->startTransaction();
            if (savepoint)
                m_db->exec(QStringLiteral("SAVEPOINT PRZED"));
            addColumn(m_db.get(), "INNA");
            QVERIFY(hasColumn("INNA"));
            // Opening inside the transaction makes the table keep a description with INNA in it,
            // which the rollback then makes untrue.
            t.Open();
            QVERIFY(t.FindField(QStringLiteral("INNA")));
            t.Close();
            if (savepoint) {
                // ROLLBACK TO undoes the work but leaves the savepoint in place; RELEASE then
                // removes it.
                m_db->exec(QStringLiteral("ROLLBACK TO SAVEPOINT PRZED"));
                m_db->exec(QStringLiteral("RELEASE SAVEPOINT PRZED"));
                m_db->commit();
            } else {
                m_db->rollback();
            }
            // If the version was n, INNA made it n+1, the rollback brought back n, and UWAGA makes
            // it n+1 again. A table comparing the number alone would believe its description with
            // INNA.
            addColumn(m_db.get(), "UWAGA");
        } else {
            addColumn(m_db.get(), "UWAGA");
        }
        t.Open();
        // Fails if the description kept inside the undone transaction is used again.
        QVERIFY(!t.FindField(QStringLiteral("INNA")));
        QVERIFY(t.FindField(QStringLiteral("UWAGA")));
        QVERIFY(hasColumn("UWAGA") && !hasColumn("INNA"));
        t.Append();
        t.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(7);
        // Posting through the new field shows that the insert statement was built anew too, and
        // not just the list of fields.
        t.FieldByName(QStringLiteral("UWAGA")).SetAsString(QStringLiteral("nowa"));
        t.Post();
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT UWAGA FROM QVSPRAWOZD WHERE IDSPRAW = 7"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("nowa"));
    }

    // A table kept across connections reads the columns of the database it is given now, also when
    // the new connection takes the place (and so, likely, the address) of one that is gone.
    void tableMovedToAnotherDatabaseReadsItsColumns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    // Gives one table object two databases in turn, whose BUF_QVOBS tables differ in their third
    // column.
    void tableMovedToAnotherDatabaseReadsItsColumns()
    {
        // Declared first so that it is destroyed last, when the connection to the files inside it
        // is gone.
        QTemporaryDir folder;
        SqlTable t;
        t.SetTableName(QStringLiteral("BUF_QVOBS"));
        t.SetRowCondition(QStringLiteral("BUF_ID"), 1);
        auto connection = std::make_unique<Connection>(QStringLiteral("bufor"));
        for (const char* column : {"PIERWSZA", "DRUGA"}) {
            // The order matters: the table lets go of the connection before it is destroyed, and
            // the old connection is destroyed before the new one is built. Only then can the new
            // object take the old address, and the two never exist at once under the same name.
            t.Close();
            t.SetConnection(nullptr);
            connection.reset();
            connection = std::make_unique<Connection>(QStringLiteral("bufor"));
            connection->openSqlite(folder.filePath(QLatin1String(column) + QStringLiteral(".sqlite")));
            connection->exec(QStringLiteral("CREATE TABLE BUF_QVOBS (ID INTEGER PRIMARY KEY, BUF_ID INTEGER, %1 VARCHAR(10))")
                                 .arg(QLatin1String(column)));
            connection->exec(QStringLiteral("INSERT INTO BUF_QVOBS (BUF_ID, %1) VALUES (1, 'x')").arg(QLatin1String(column)));
            t.SetConnection(connection.get());
            // The first pass reads the columns of the new database, the second uses what was kept
            // from the first.
            for (int i = 0; i < 2; ++i) {
                t.Close();
                t.Open();
                QCOMPARE(t.FieldCount(), 3);
                // The old column's name here would mean a description carried over from the
                // previous database.
                QVERIFY2(t.FindField(QLatin1String(column)), column);
                QCOMPARE(t.FieldByName(QLatin1String(column)).AsString(), QStringLiteral("x"));
            }
        }
        t.Close();
        // The connection is declared after the table and so destroyed before it; the table must
        // not be left pointing to it.
        t.SetConnection(nullptr);
    }

    // A table opened again reads what its first opening read: the same fields and types, each value
    // of the same kind (whole and fractional numbers, Polish and empty text beside NULL, bytes, a
    // text that is not valid UTF-8, an undeclared column), its slice alone in its index's Polish
    // order, and the rows written meanwhile.
    void reopenedTableReadsAsItsFirstOpening_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    // Takes the first opening as the reference and compares later ones with it value by value,
    // first with the table unchanged and then after two writes.
    void reopenedTableReadsAsItsFirstOpening()
    {
        m_db->exec(QStringLiteral("CREATE TABLE BUF_WIERSZE (ID INTEGER PRIMARY KEY, BUF_ID INTEGER, NAZWA VARCHAR(40), "
                                  "KWOTA NUMERIC(15,2), ILE INTEGER, DANE BLOB, BEZTYPU)"));
        // The rows are chosen for what a kept reading could lose: 9007199254740993 is 2^53 + 1 and
        // does not fit a double, X'41E4B8' is an A followed by a cut-off UTF-8 sequence, and
        // BEZTYPU holds a different kind of value from row to row. Row 5 belongs to another slice.
        m_db->exec(QStringLiteral("INSERT INTO BUF_WIERSZE VALUES (1, 1, 'Łódź', 1.5, 3, X'00FF', 'x'), (2, 1, 'Lublin', 2, NULL, "
                                  "NULL, 7), (3, 1, '', NULL, 0, X'', NULL), (4, 1, CAST(X'41E4B8' AS TEXT), 2.25, 9007199254740993, "
                                  "NULL, 2.5), (5, 2, 'Inny wycinek', 1, 1, NULL, NULL), (6, 1, 'Żory', 0.1, -1, NULL, X'01'), "
                                  "(7, 1, 'Zabrze', -3, 2, NULL, '')"));
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("BUF_WIERSZE"));
        t.SetIndexFieldNames(QStringLiteral("NAZWA"));
        t.SetRowCondition(QStringLiteral("BUF_ID"), 1);
        // One complete opening: the names and types of the fields, then each record's raw values
        // in index order.
        const auto odczyt = [&t] {
            t.Close();
            t.Open();
            QStringList pola;
            for (int i = 0; i < t.FieldCount(); ++i)
                pola << QStringLiteral("%1 %2").arg(t.Fields(i).FieldName()).arg(int(t.Fields(i).DataType()));
            QList<QVariantList> wiersze;
            for (t.First(); !t.Eof(); t.Next()) {
                QVariantList w;
                for (int i = 0; i < t.FieldCount(); ++i)
                    w << t.rawValue(i);
                wiersze << w;
            }
            return std::make_pair(pola, wiersze);
        };
        const auto pierwszy = odczyt();
        // Seven rows less the one with BUF_ID 2.
        QCOMPARE(pierwszy.second.size(), 6);
        QCOMPARE(pierwszy.second[0][2].toString(), QStringLiteral(""));
        // Ł sorts between L and M, so Łódź comes after Lublin and before Zabrze; the order of
        // plain character codes would put it after Zabrze.
        QCOMPARE(pierwszy.second[3][2].toString(), QStringLiteral("Łódź"));
        QCOMPARE(pierwszy.second[5][2].toString(), QStringLiteral("Żory"));
        // How the broken bytes are decoded is left open. What counts is that the text begins with
        // A and comes out the same at each opening.
        const QString niepoprawny = pierwszy.second[1][2].toString();
        QVERIFY(niepoprawny.startsWith(u'A'));
        for (int raz = 0; raz < 2; ++raz) {
            const auto potem = odczyt();
            QCOMPARE(potem.first, pierwszy.first);
            QCOMPARE(potem.second.size(), pierwszy.second.size());
            for (qsizetype r = 0; r < potem.second.size(); ++r)
                for (qsizetype i = 0; i < potem.second[r].size(); ++i) {
                    const QVariant& oczekiwana = pierwszy.second[r][i];
                    const QVariant& odczytana = potem.second[r][i];
                    const QString gdzie = QStringLiteral("row %1, %2").arg(r).arg(pierwszy.first[i]);
                    // The type, nullness and value are checked apart, because QVariant equality
                    // alone would accept 2 for 2.0.
                    QVERIFY2(odczytana.metaType() == oczekiwana.metaType(), qPrintable(gdzie));
                    QVERIFY2(odczytana.isNull() == oczekiwana.isNull(), qPrintable(gdzie));
                    QVERIFY2(odczytana == oczekiwana, qPrintable(gdzie + QStringLiteral(": ") + odczytana.toString()));
                }
        }
        t.Append();
        t.FieldByName(QStringLiteral("ID")).SetAsInteger(8);
        t.FieldByName(QStringLiteral("BUF_ID")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Łomża"));
        t.Post();
        // Written past the table, straight through the connection, while row 8 above goes through
        // the table itself; the next opening has to show both.
        m_db->exec(QStringLiteral("UPDATE BUF_WIERSZE SET NAZWA = 'Kalisz' WHERE ID = 2"));
        const auto poZapisie = odczyt();
        QStringList nazwy;
        for (const QVariantList& w : poZapisie.second)
            nazwy << w[2].toString();
        // mid(1) leaves out the record with the empty name, which sorts first. Łomża stands before
        // Łódź because ó follows o in the Polish alphabet.
        QCOMPARE(nazwy.mid(1), (QStringList{niepoprawny, QStringLiteral("Kalisz"), QStringLiteral("Łomża"),
                                            QStringLiteral("Łódź"), QStringLiteral("Zabrze"), QStringLiteral("Żory")}));
    }

    // One table object closed and opened again while its table, order and row condition change in
    // turn (and come back) reads each time what a fresh table with the same settings reads: the
    // same fields and types, the same rows in the same order, and the same rows within a range of
    // its leading order field.
    void reopenedTableFollowsItsSettings_data() { testdb::addEngineRows(); }
    // The long-lived table t and a fresh one get the same settings at each step. The fresh one has
    // nothing kept, so any difference between them comes from something t kept too long.
    void reopenedTableFollowsItsSettings()
    {
        int id = 0;
        for (const char* rok : {"11", "09", "10"})
            for (const char* typ : {"W", "D", "Z"})
                m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK, TYPSPR, NAZWA) VALUES (?, ?, ?, ?)"),
                           {++id, QString::fromLatin1(rok), QString::fromLatin1(typ), QStringLiteral("N%1").arg(10 - id)});
        // A second table with ROK in common but without TYPSPR, so that a statement kept for the
        // other table would fail or show the wrong fields.
        m_db->exec(QStringLiteral("CREATE TABLE QVINNA (ID INTEGER NOT NULL PRIMARY KEY, ROK VARCHAR(2), OPIS VARCHAR(10))"));
        for (const char* w : {"1, '10', 'b'", "2, '09', 'a'", "3, '10', 'c'"})
            m_db->exec(QStringLiteral("INSERT INTO QVINNA VALUES (%1)").arg(QLatin1String(w)));
        // One step of settings. An empty column means no row condition, and empty ranges mean that
        // the range part is skipped.
        struct Ustawienia {
            const char* tabela;
            const char* porzadek;
            const char* kolumna;
            const char* wartosc;
            QVariantList zakresOd, zakresDo;
        };
        // Neighbouring steps change the table, the order or the condition, and the last step
        // repeats the first to show the way back. With no order given, the range 3 to 5 is taken
        // on the key. The bound "E" matches no row itself: between E and Z for ROK "09" lie W and
        // Z.
        const QList<Ustawienia> kolejne{
            {"QVSPRAWOZD", "ROK;TYPSPR", "", "", {QStringLiteral("10")}, {QStringLiteral("11")}},
            {"QVSPRAWOZD", "TYPSPR;ROK", "", "", {QStringLiteral("W")}, {QStringLiteral("Z")}},
            {"QVSPRAWOZD", "NAZWA", "", "", {QStringLiteral("N3")}, {QStringLiteral("N6")}},
            {"QVSPRAWOZD", "", "", "", {3}, {5}},
            {"QVSPRAWOZD", "TYPSPR", "ROK", "10", {QStringLiteral("D")}, {QStringLiteral("W")}},
            {"QVSPRAWOZD", "TYPSPR", "ROK", "09", {QStringLiteral("E")}, {QStringLiteral("Z")}},
            {"QVSPRAWOZD", "TYPSPR", "TYPSPR", "Z", {QStringLiteral("Z")}, {QStringLiteral("Z")}},
            {"QVINNA", "TYPSPR;ROK", "", "", {}, {}},
            {"QVINNA", "OPIS", "ROK", "10", {QStringLiteral("c")}, {QStringLiteral("c")}},
            {"QVSPRAWOZD", "ROK;TYPSPR", "", "", {QStringLiteral("10")}, {QStringLiteral("11")}},
        };
        // Expects an open table. The fields come first in the list, one entry each, and the
        // records after them.
        const auto odczyt = [](SqlTable& t) {
            QStringList wynik;
            for (int i = 0; i < t.FieldCount(); ++i)
                wynik << QStringLiteral("%1 %2").arg(t.Fields(i).FieldName()).arg(int(t.Fields(i).DataType()));
            for (t.First(); !t.Eof(); t.Next()) {
                QStringList w;
                for (int i = 0; i < t.FieldCount(); ++i)
                    w << t.Fields(i).AsString();
                wynik << w.join(u'|');
            }
            return wynik;
        };
        SqlTable t(m_db.get());
        for (int raz = 0; raz < 2; ++raz)
            for (const Ustawienia& u : kolejne) {
                const QString gdzie = QStringLiteral("%1 by %2 where %3 = %4").arg(u.tabela, u.porzadek, u.kolumna, u.wartosc);
                // QVINNA has no TYPSPR: an order it cannot take fails in both.
                const bool zlyPorzadek = QLatin1String(u.tabela) == QLatin1String("QVINNA") && QByteArray(u.porzadek).contains("TYPSPR");
                SqlTable swiezy(m_db.get());
                // A range left from the step before belongs to another order, so it is cancelled
                // before the settings change.
                for (SqlTable* x : {&t, &swiezy}) {
                    x->Close();
                    x->CancelRange();
                    x->SetTableName(QLatin1String(u.tabela));
                    x->SetIndexFieldNames(QLatin1String(u.porzadek));
                    x->SetRowCondition(QLatin1String(u.kolumna), QLatin1String(u.wartosc));
                }
                if (zlyPorzadek) {
                    // Both must refuse the order, and t must open properly again with the settings
                    // that follow.
                    QVERIFY_THROWS_EXCEPTION(db::Error, swiezy.Open());
                    QVERIFY_THROWS_EXCEPTION(db::Error, t.Open());
                    continue;
                }
                swiezy.Open();
                t.Open();
                // Guards the comparison below: two empty readings would be equal too.
                QVERIFY2(swiezy.RecordCount() > 0, qPrintable(gdzie));
                QCOMPARE(odczyt(t), odczyt(swiezy));
                if (u.zakresOd.isEmpty())
                    continue;
                swiezy.SetRange(u.zakresOd, u.zakresDo);
                t.SetRange(u.zakresOd, u.zakresDo);
                const QStringList wZakresie = odczyt(swiezy);
                // The list begins with one entry for each field, so a longer one means that the
                // range holds at least one record.
                QVERIFY2(wZakresie.size() > swiezy.FieldCount(), qPrintable(gdzie));
                QCOMPARE(odczyt(t), wZakresie);
            }
    }

    // The engine's text of a kept select follows the schema under the same program text: a column
    // that is no longer text loses the Polish order at the next opening of the same table object.
    void keptSelectFollowsTheColumnsTypes_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    // Rebuilds QVSLOWA with another column type under an unchanged table name and order, so the
    // program's text of the select is the same each time.
    void keptSelectFollowsTheColumnsTypes()
    {
        SqlTable t(m_db.get());
        t.SetTableName(QStringLiteral("QVSLOWA"));
        t.SetIndexFieldNames(QStringLiteral("SLOWKO"));
        // Recreates the table with the given type, opens t on it and returns the ids in the order
        // read. The column is read by ID because the words cannot be read from a column declared
        // as INTEGER.
        const auto slowa = [&](const char* typ) {
            t.Close();
            m_db->exec(QStringLiteral("DROP TABLE IF EXISTS QVSLOWA"));
            m_db->exec(QStringLiteral("CREATE TABLE QVSLOWA (ID INTEGER NOT NULL PRIMARY KEY, SLOWKO %1)").arg(QLatin1String(typ)));
            int id = 0;
            // SQLite stores a word in an INTEGER column as text when it cannot be turned into a
            // number, so the rows hold the same words in both variants.
            for (const QString& w : {QStringLiteral("m"), QStringLiteral("ł"), QStringLiteral("l"), QStringLiteral("a")})
                m_db->exec(QStringLiteral("INSERT INTO QVSLOWA (ID, SLOWKO) VALUES (?, ?)"), {++id, w});
            t.Open();
            QStringList wynik;
            for (t.First(); !t.Eof(); t.Next())
                wynik << t.FieldByName(QStringLiteral("ID")).AsString();
            return wynik;
        };
        // By ID: "m", "ł", "l", "a". The rows of a column not of text all read 0, so they stay in the
        // engine's order, which the text kept from the opening before would make Polish.
        for (int raz = 0; raz < 2; ++raz) {
            // The Polish order is a, l, ł, m, which are the ids 4, 3, 2, 1.
            QCOMPARE(slowa("VARCHAR(10)"), (QStringList{"4", "3", "2", "1"}));
            // By character codes ł comes after m, giving a, l, m, ł and so 4, 3, 1, 2. The
            // surrounding loop runs twice, so the change back to text is tested as well.
            QCOMPARE(slowa("INTEGER"), (QStringList{"4", "3", "1", "2"}));
        }
    }

    void tablesAndViewsFoundInAnyCase_data() { testdb::addEngineRows(); }
    // hasTable() must find tables and views by their whole name in any case; on SQLite temporary
    // tables count too.
    void tablesAndViewsFoundInAnyCase()
    {
        m_db->exec(QStringLiteral("CREATE VIEW QVSPRAWOZD_V AS SELECT IDSPRAW FROM QVSPRAWOZD"));
        if (!m_db->isServer())
            m_db->exec(QStringLiteral("CREATE TEMP TABLE ROBOCZA (A INTEGER)"));
        for (const char* name : {"QVSPRAWOZD", "qvsprawozd", "QvSprawozd", "qvsprawozd_v"})
            QVERIFY2(m_db->hasTable(QLatin1String(name)), name);
        if (!m_db->isServer())
            QVERIFY(m_db->hasTable(QStringLiteral("robocza")));
        // One name a letter short, one a letter long and one with a prefix: a search by part of
        // the name would find them.
        for (const char* name : {"QVSPRAWOZ", "QVSPRAWOZDX", "BUF_QVSPRAWOZD"})
            QVERIFY2(!m_db->hasTable(QLatin1String(name)), name);
    }

    void failedTransactionLeavesTableAsItWas_data() { testdb::addEngineRows(); }
    // Breaks a transaction halfway and checks that the three rows already inserted in it go with
    // the failed one.
    void failedTransactionLeavesTableAsItWas()
    {
        m_db->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK) VALUES (1, '09')"));
        SqlQuery ins(m_db.get());
        ins.SetSQL(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ROK) VALUES (:ID, '10')"));
        m_db->startTransaction();
        bool failed = false;
        try {
            // Key 1 is already in the table from before the transaction. It comes last so that
            // there is work to undo when it fails.
            for (int id : {2, 3, 4, 1}) { // the fourth breaks the primary key
                ins.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
                ins.ExecSQL();
            }
            m_db->commit();
        } catch (const Error& e) {
            failed = true;
            // Tells a refusal by the database from an error that the data-access layer raises
            // itself.
            QVERIFY(e.isEngineError());
            // The failed statement does not end the transaction here; the caller has to roll it
            // back.
            m_db->rollback();
        }
        QVERIFY(failed);
        QVERIFY(!m_db->inTransaction());
        SqlQuery check(m_db.get());
        // Read without a condition, so a row left over from 2, 3 or 4 would be counted.
        check.SetSQL(QStringLiteral("SELECT ROK FROM QVSPRAWOZD"));
        check.Open();
        QCOMPARE(check.RecordCount(), 1);
        QCOMPARE(check.FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("09"));
    }
};

TERAVO_TEST_MAIN(TestSqlDataSets, Core);
#include "tst_sql_datasets.moc"
