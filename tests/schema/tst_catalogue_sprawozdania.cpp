// The catalogue of the report tables: every table and buffer twin is made in a fresh database of each
// engine and a full row goes in and comes back; buffer twins mirror their tables with BUF_ID last and
// let two workstations hold the same report in their slices; columns stand at the places older
// databases have them, which the column additions of the upgrade and the copies by position rely on.

#include "TestMain.h"
#include "TestDatabases.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/DefinicjeTabelSprawozdania.h"
#include "schema/catalogue/Katalog.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using schema::Kolumna;
using schema::Tabela;
using schema::Typ;

namespace {

// The plain tables are registered first and DodajBufory is then called on the filled catalogue, so
// the tests can find a table and its twin in one Katalog through NazwaBufora.
schema::Katalog katalogSprawozdan()
{
    schema::Katalog k;
    schema::DodajTabeleSprawozdania(k);
    k.DodajBufory();
    return k;
}

// Text that fills the column to its width, with Polish letters so that the character set shows.
QString tekst(int szerokosc)
{
    // The pattern is 23 characters long. For a width of 30 the loop appends it twice, giving 46,
    // and the result is cut to 30; a width of 0 gives an empty text.
    const QString wzor = QStringLiteral("Zażółć gęślą jaźń ŻÓŁW ");
    QString s;
    while (s.size() < szerokosc)
        s += wzor;
    return s.left(szerokosc);
}

// The values are fixed for each type and width, because the same call supplies both what is
// inserted and what is expected back. It also means that two rows written for one table agree in
// every column that wstaw fills, which the refusal tests use to provoke a key collision.
QVariant wartoscKolumny(const Kolumna& k)
{
    switch (k.typ) {
    case Typ::Integer: return 123456;
    case Typ::SmallInt: return 321;
    // The number is above the 32-bit range, so a column or a read that narrowed it would give back
    // a different value.
    case Typ::BigInt: return qlonglong(12345678901LL);
    case Typ::VarChar: return tekst(k.rozmiar);
    case Typ::Numeric: return 123456789012.34;
    case Typ::Double: return 0.125;
    case Typ::Date: return QDate(2024, 2, 29);
    case Typ::Time: return QTime(13, 45, 10);
    case Typ::Timestamp: return QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10));
    case Typ::Memo: return tekst(5000);
    // All byte values from 0 to 255 go in, the zero byte included, so a blob cut at a zero or
    // converted as text would not compare equal.
    case Typ::Blob: {
        QByteArray b;
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }
    case Typ::TakNie: return QStringLiteral("T");
    }
    return {};
}

// The value as read back, in the type it was written with (SQLite gives dates and times as text).
QVariant odczytana(const Kolumna& k, const QVariant& v)
{
    // A null is handed back untouched; the conversions below would turn it into 0 or an empty
    // text, and the check for unfilled generated columns could no longer see it.
    if (v.isNull())
        return v;
    switch (k.typ) {
    case Typ::Date: return v.metaType().id() == QMetaType::QString ? QDate::fromString(v.toString(), Qt::ISODate) : v.toDate();
    case Typ::Time: return v.metaType().id() == QMetaType::QString ? QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss")) : v.toTime();
    // A text that does not match this format parses to an invalid QDateTime, which differs from
    // the written value and so shows up as a failed comparison.
    case Typ::Timestamp:
        return v.metaType().id() == QMetaType::QString ? QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                       : v.toDateTime();
    // All three integer widths are read as 64 bits, so the integer type the driver chose for the
    // column does not matter.
    case Typ::Integer:
    case Typ::SmallInt:
    case Typ::BigInt: return v.toLongLong();
    case Typ::Numeric:
    case Typ::Double: return v.toDouble();
    case Typ::Blob: return v.toByteArray();
    // The server pads CHAR to its width in bytes; the data layer drops the padding.
    case Typ::TakNie: return v.toString().trimmed();
    default: return v.toString();
    }
}

// Expects the second value to have passed through odczytana, so that dates, times, texts and blobs
// have the type they were written with when the default branch compares them.
bool rowne(const Kolumna& k, const QVariant& zapisana, const QVariant& odczyt)
{
    switch (k.typ) {
    case Typ::Numeric:
    // qFuzzyCompare is relative, about one part in 10^12. For 123456789012.34 that allows a
    // difference of about 0.12, so losing the whole .34 fails while a last-digit rounding passes.
    // It does not suit a comparison with zero, and neither sample value is zero.
    case Typ::Double: return qFuzzyCompare(zapisana.toDouble(), odczyt.toDouble());
    case Typ::Integer:
    case Typ::SmallInt:
    case Typ::BigInt: return zapisana.toLongLong() == odczyt.toLongLong();
    default: return zapisana == odczyt;
    }
}

// Lets column names be compared without regard to case, as a server may report unquoted names in
// capitals. The list is taken by value, so the caller's copy keeps its spelling.
QStringList wielkimi(QStringList l)
{
    for (QString& s : l)
        s = s.toUpper();
    return l;
}

// A fresh database of the engine holding every table of the catalogue; empty when the DDL failed.
std::unique_ptr<db::Connection> bazaZTabelami(const QString& engine, const schema::Katalog& k)
{
    // Any name other than "firebird" selects the SQLite DDL.
    const db::Engine e = engine == QLatin1String("firebird") ? db::Engine::Firebird : db::Engine::Sqlite;
    std::unique_ptr<db::Connection> c = testdb::open(engine);
    for (const QString& s : schema::DdlWstepne(e))
        c->exec(s);
    // Tables are made in catalogue order, one statement at a time. The first refused statement is
    // logged with its table and ends the work; the connection is dropped, and the caller sees an
    // empty pointer.
    for (const Tabela& t : k.Tabele())
        for (const QString& s : schema::DdlTabeli(t, e)) {
            try {
                c->exec(s);
            } catch (const db::Error& err) {
                qWarning("%s: %s", qPrintable(t.nazwa), qPrintable(err.message()));
                return {};
            }
        }
    return c;
}

// Inserts one full row (every column the engine does not fill), with BUF_ID overridden when given.
void wstaw(db::Connection* c, const Tabela& t, const QVariant& bufId = {})
{
    // Names, placeholders and values grow together, one entry each per column, so the n-th
    // question mark belongs to the n-th name and value.
    QStringList kolumny, znaki;
    QVariantList wartosci;
    for (const Kolumna& k : t.kolumny) {
        // A generated column is left out of the statement, which leaves its number to the engine;
        // two otherwise equal rows then still differ in it.
        if (k.generowana)
            continue;
        kolumny << k.nazwa;
        znaki << QStringLiteral("?");
        // Without a valid bufId a BUF_ID column gets the ordinary integer sample, 123456. Tables
        // without that column ignore the argument.
        wartosci << (bufId.isValid() && k.nazwa == QLatin1String("BUF_ID") ? bufId : wartoscKolumny(k));
    }
    c->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.nazwa, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
            wartosci);
}

// Any db::Error counts as a refusal, whatever its cause. A true result therefore means a key
// collision only after the same kind of row has been accepted by that table, which is why callers
// check the acceptance first.
bool wstawienieOdrzucone(db::Connection* c, const Tabela& t, const QVariant& bufId = {})
{
    try {
        wstaw(c, t, bufId);
    } catch (const db::Error&) {
        return true;
    }
    return false;
}

// The tables whose own key or unique index tells versions, reports or plan positions apart.
bool maKluczRaportu(const Tabela& t)
{
    for (const schema::Indeks& i : t.indeksy)
        if (i.unikalny)
            return true;
    // A key made of generated columns alone does not qualify, since each row gets its own number
    // and a repeated insert would not collide. One key column with a supplied value is enough.
    for (const QString& kol : t.klucz)
        if (const Kolumna* k = t.kolumna(kol); k && !k->generowana)
            return true;
    return false;
}

} // namespace

// Each test builds the catalogue anew, and those that need a database open their own, so no rows
// or state pass from one test to another. Two tests run once per engine; the other two look at the
// catalogue alone.
class TestCatalogueSprawozdania : public QObject {
    Q_OBJECT

private slots:
    void everyTableTakesAFullRow_data() { testdb::addEngineRows(); }
    void everyTableTakesAFullRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const schema::Katalog k = katalogSprawozdan();
        std::unique_ptr<db::Connection> c = bazaZTabelami(engine, k);
        QVERIFY(c);
        for (const Tabela& t : k.Tabele()) {
            // The lists are compared in order, not just as sets, so a column created at another
            // place fails here before any row is written.
            QCOMPARE(wielkimi(c->columns(t.nazwa)), wielkimi(t.nazwyKolumn()));
            try {
                wstaw(c.get(), t);
            } catch (const db::Error& err) {
                QFAIL(qPrintable(t.nazwa + QStringLiteral(": ") + err.message()));
            }
            // The columns are selected by name in catalogue order, which is what lets value i be
            // matched with t.kolumny[i] below.
            QSqlQuery q = c->exec(QStringLiteral("SELECT %1 FROM %2").arg(t.nazwyKolumn().join(QLatin1Char(',')), t.nazwa));
            QVERIFY2(q.next(), qPrintable(t.nazwa));
            for (int i = 0; i < t.kolumny.size(); ++i) {
                const Kolumna& kol = t.kolumny[i];
                const QVariant v = odczytana(kol, q.value(i));
                const QString gdzie = t.nazwa + QLatin1Char('.') + kol.nazwa;
                // The number the engine gives is not known beforehand, so a generated column need
                // only be non-null and positive.
                if (kol.generowana)
                    QVERIFY2(!v.isNull() && v.toLongLong() > 0, qPrintable(gdzie + QStringLiteral(" not filled")));
                else
                    QVERIFY2(rowne(kol, wartoscKolumny(kol), v),
                             qPrintable(gdzie + QStringLiteral(": ") + v.toString().left(40)));
            }
            QVERIFY2(!q.next(), qPrintable(t.nazwa));
        }
    }

    void bufferTwinsMirrorTheirTables()
    {
        const schema::Katalog k = katalogSprawozdan();
        int blizniaki = 0;
        for (const Tabela& t : k.Tabele()) {
            // Twins are in the same list as their tables. On their own they are checked for the
            // closing BUF_ID; the column-by-column comparison happens when the loop reaches the
            // table they mirror.
            if (t.nazwa.startsWith(QLatin1String("BUF_"))) {
                QCOMPARE(t.kolumny.last().nazwa, QStringLiteral("BUF_ID"));
                QCOMPARE(t.kolumny.last().typ, Typ::Integer);
                continue;
            }
            const Tabela* b = k.TabelaONazwie(schema::NazwaBufora(t.nazwa));
            if (!b)
                continue;
            ++blizniaki;
            // Must hold before the loop below, which reads the twin at the table's indexes; a
            // failed QCOMPARE leaves the function. A table of 10 columns needs a twin of 11.
            QCOMPARE(b->kolumny.size(), t.kolumny.size() + 1);
            for (int i = 0; i < t.kolumny.size(); ++i) {
                const Kolumna& a = t.kolumny[i];
                const Kolumna& z = b->kolumny[i];
                QVERIFY2(a.nazwa == z.nazwa && a.typ == z.typ && a.rozmiar == z.rozmiar && a.skala == z.skala &&
                             a.generowana == z.generowana,
                         qPrintable(b->nazwa + QLatin1Char('.') + z.nazwa));
            }
            QCOMPARE(b->wlasciciel, t.wlasciciel);
        }
        // Tables without a twin are skipped silently, so this floor keeps the test from passing
        // when the lookup by name finds few or none.
        QVERIFY(blizniaki > 40);
    }

    // The same report read on two workstations sits in two slices of one server buffer; the working
    // table still refuses a second copy of it.
    void twoSlicesHoldTheSameReport_data() { testdb::addEngineRows(); }
    void twoSlicesHoldTheSameReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const schema::Katalog k = katalogSprawozdan();
        std::unique_ptr<db::Connection> c = bazaZTabelami(engine, k);
        QVERIFY(c);
        int sprawdzone = 0;
        for (const Tabela& t : k.Tabele()) {
            const Tabela* b = k.TabelaONazwie(schema::NazwaBufora(t.nazwa));
            if (!b || !maKluczRaportu(t))
                continue;
            ++sprawdzone;
            // The order of the five inserts carries the proof. The table takes the row and refuses
            // it again; the twin takes it as slice 1, then as slice 2 with BUF_ID the sole
            // supplied difference, and refuses slice 2 repeated. BUF_ID thus has to be part of the
            // twin's uniqueness without replacing the rest of it.
            QVERIFY2(!wstawienieOdrzucone(c.get(), t), qPrintable(t.nazwa));
            QVERIFY2(wstawienieOdrzucone(c.get(), t), qPrintable(t.nazwa + QStringLiteral(" took a second copy")));
            QVERIFY2(!wstawienieOdrzucone(c.get(), *b, 1), qPrintable(b->nazwa));
            QVERIFY2(!wstawienieOdrzucone(c.get(), *b, 2), qPrintable(b->nazwa + QStringLiteral(" refused a second slice")));
            QVERIFY2(wstawienieOdrzucone(c.get(), *b, 2), qPrintable(b->nazwa + QStringLiteral(" took a second copy")));
        }
        // An exact count, so a table that gains or loses its unique key changes the result instead
        // of quietly entering or leaving the test.
        QCOMPARE(sprawdzone, 6);
    }

    void columnsStandWhereOlderDatabasesHaveThem_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("kolumna");
        QTest::addColumn<int>("pozycja"); // counted from 1
        const struct {
            const char* t;
            const char* k;
            int p;
        } przypadki[] = {
            {"QVUWAGI", "TYPSPR", 14},      {"QVUWAGI", "IDU", 15},        {"QVUWAGI", "UwagiA3", 18},
            {"QVUWAGI", "UwagiF1", 21},     {"QVUWAGI", "UwagiF5", 26},    {"QVUWAGI", "UWAGIF7", 30},
            {"BUF_QVUWAGI", "IDU", 15},     {"UWAGI", "TYPSPR", 12},       {"UWAGI", "UWAGIF7", 28},
            {"QVD2", "PAR4", 20},           {"QVD2", "R11Z", 32},          {"QVD2", "R11R", 33},
            {"D2", "PAR4", 18},             {"QVD2SUM", "AR11Z", 22},      {"D2SUM", "AR11Z", 21},
            {"QVW2", "R12U", 27},           {"QVW2", "R12B", 28},          {"W2", "R12U", 25},
            {"QVW2SUM", "AR12U", 17},       {"W2SUM", "AR12B", 17},        {"QVP2", "UUU1P", 19},
            {"QVP2", "UUU4Z", 28},          {"QVP2", "UUU111R", 72},       {"P2", "UUU1PZ", 18},
            {"QVU2", "G9", 25},             {"U2", "G9", 23},              {"QVZ2", "EKI", 25},
            {"QVZ2", "E12", 64},            {"QVZ2", "E42ZF", 191},        {"QVZ2", "F2I", 198},
            {"QVZ2", "F12I", 236},          {"Z2", "EKI", 23},             {"QVZ2KP", "KP_C1", 29},
            {"Z2KP", "KP_C1", 27},          {"F2", "D111P", 30},           {"F2", "D141P", 42},
            {"F2", "D211P", 62},            {"F2", "D231P", 70},           {"F2", "D241P", 74},
            {"F2", "D252W", 83},            {"QVSPRAWOZDXML", "XMLELEMENTID", 7},
            {"QVSPRAWOZDXML", "TYPPODPISU", 8}, {"QVSPRAWOZDEPODPIS", "ID_SPRAWXML", 13},
            {"QVSPRAWOZDEPODPIS", "ZUPOWAZNIENIA", 14},
        };
        for (const auto& p : przypadki)
            QTest::addRow("%s.%s", p.t, p.k) << QString::fromLatin1(p.t) << QString::fromLatin1(p.k) << p.p;
    }
    void columnsStandWhereOlderDatabasesHaveThem()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, kolumna);
        QFETCH(int, pozycja);
        const schema::Katalog k = katalogSprawozdan();
        const Tabela* t = k.TabelaONazwie(tabela);
        QVERIFY(t);
        // indexOf counts from 0 and gives -1 for a missing name, so a missing column yields
        // position 0, which no row expects. The match is case-sensitive: UwagiA3 has to be spelled
        // that way in the catalogue.
        QCOMPARE(t->nazwyKolumn().indexOf(kolumna) + 1, pozycja);
    }
};

TERAVO_TEST_MAIN(TestCatalogueSprawozdania, Core);
#include "tst_catalogue_sprawozdania.moc"
