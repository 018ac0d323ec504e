// The tables of balance sheets, financial statements, Rb-3x, Rb-50, Rb-27ZZ, public debt and
// Rb-UN/UZ: each is created in both storage modes and keeps a full row, texts at their full width,
// with the generated keys filled; the columns the upgrade steps add at fixed places stand there.

#include "TestMain.h"
#include "TestDatabases.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/DefinicjeTabelBilanse.h"
#include "schema/catalogue/Katalog.h"

#include <QDate>
#include <QSqlRecord>
#include <QTest>

#include <cmath>
#include <map>

namespace {

// Built on the first call and kept for the whole run, so the references and pointers to tables
// that the tests take from it stay valid. The buffer twins are added last, once the catalogue
// holds the tables they are to match.
const schema::Katalog& KatalogBilansow()
{
    static const schema::Katalog k = [] {
        schema::Katalog katalog;
        schema::DodajTabeleBilanse(katalog);
        katalog.DodajBufory();
        return katalog;
    }();
    return k;
}

// A text of exactly the column's width with Polish letters, so that a narrow column or a wrong
// character set shows.
QString PelnyTekst(int szerokosc, int ziarno)
{
    // Five letters and one digit make a cycle of six. PelnyTekst(8, 2) starts at index 2 and
    // wraps, giving "źŻó2ŁąźŻ". Each letter is one QChar but two bytes in UTF-8, so a width
    // counted in bytes would be too small for the text.
    const QString znaki = QStringLiteral("ŁąźŻó") + QString::number(ziarno % 10);
    QString s;
    for (int i = 0; i < szerokosc; ++i)
        s += znaki[(i + ziarno) % znaki.size()];
    return s;
}

// Makes the test value from the column's type and a number, which wstaw passes as the column's
// index plus the row's seed. Neighbouring columns of most types thus differ, and swapped columns
// show up when the row is read back.
QVariant Wartosc(const schema::Kolumna& k, int i)
{
    using schema::Typ;
    switch (k.typ) {
    case Typ::Integer: return 100000 + i;
    case Typ::SmallInt: return 100 + i;
    // Lies beyond the 32-bit range, so a column that narrows it cannot give it back.
    case Typ::BigInt: return qint64(5000000000LL) + i;
    case Typ::VarChar: return PelnyTekst(k.rozmiar, i);
    // The largest amount the column holds.
    case Typ::Numeric: return 9999999999999.99 - i;
    // 0.125 is a power of two, so the sum has an exact binary form and Zgodnosc can compare
    // doubles with ==.
    case Typ::Double: return 0.125 + i;
    case Typ::Date: return QDate(2024, 2, 29).addDays(i);
    case Typ::Memo: return PelnyTekst(3000, i);
    case Typ::TakNie: return QStringLiteral("T");
    default: return {};
    }
}

// Returns an empty text when the values agree, otherwise a message for the failure report. The
// column's type picks the comparison, because a driver may hand a value back as another QVariant
// type than the one written.
QString Zgodnosc(const schema::Kolumna& k, const QVariant& zapisana, const QVariant& odczytana)
{
    using schema::Typ;
    bool zgodne = false;
    switch (k.typ) {
    case Typ::Integer:
    case Typ::SmallInt:
    case Typ::BigInt: zgodne = odczytana.toLongLong() == zapisana.toLongLong(); break;
    // Near 10^13 neighbouring doubles lie about 0.002 apart, so exact equality would be too
    // strict. Half of the last decimal place allows for that and still catches a difference of
    // 0.01.
    case Typ::Numeric: zgodne = std::fabs(odczytana.toDouble() - zapisana.toDouble()) < 0.005; break;
    case Typ::Double: zgodne = odczytana.toDouble() == zapisana.toDouble(); break;
    case Typ::Date: zgodne = odczytana.toDate() == zapisana.toDate(); break;
    // Texts must match exactly, trailing blanks included; tableKeepsARow sorts out the padded
    // yes/no values afterwards.
    default: zgodne = odczytana.toString() == zapisana.toString(); break;
    }
    if (zgodne)
        return {};
    return QStringLiteral("%1: wrote %2, read %3").arg(k.nazwa, zapisana.toString().left(40), odczytana.toString().left(40));
}

} // namespace

class TestCatalogueBilanse : public QObject {
    Q_OBJECT

    std::map<QString, std::unique_ptr<db::Connection>> m_bazy;

    // One database per engine for all the tables, so that index and generator names of the whole
    // group must stay apart.
    db::Connection* baza(const QString& engine)
    {
        // A reference into the map, so the connection opened below is stored there and later rows
        // reuse it. The map keeps ownership; the returned pointer is good until cleanupTestCase.
        // The preliminary DDL therefore runs once per database, before its first table.
        auto& c = m_bazy[engine];
        if (!c) {
            c = testdb::open(engine);
            for (const QString& s : schema::DdlWstepne(c->engine()))
                c->exec(s);
        }
        return c.get();
    }

    // Inserts one row and appends to wartosci one entry per column, so the list must come in
    // empty. Generated columns get an invalid QVariant there, which keeps the indexes equal to the
    // column positions the caller compares by.
    void wstaw(db::Connection* c, const schema::Tabela& t, int ziarno, QVariantList* wartosci)
    {
        QStringList kolumny, znaki;
        for (int i = 0; i < t.kolumny.size(); ++i) {
            const schema::Kolumna& k = t.kolumny[i];
            const QVariant v = k.generowana ? QVariant() : Wartosc(k, i + ziarno);
            *wartosci << v;
            if (k.generowana)
                continue;
            kolumny << k.nazwa;
            znaki << QStringLiteral("?");
        }
        // The placeholders of generated columns are dropped so that the values line up with the
        // question marks. With a generated ID followed by A and B, wartosci holds three entries,
        // while two columns and two values go into the statement.
        QVariantList doWstawienia;
        for (const QVariant& v : *wartosci)
            if (v.isValid())
                doWstawienia << v;
        c->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.nazwa, kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                doWstawienia);
    }

private slots:
    void cleanupTestCase() { m_bazy.clear(); }

    // Each table comes up once per engine. Its test creates it in the shared database, so a
    // repeated row would meet a table that already exists.
    void tableKeepsARow_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("table");
        for (const char* engine : {"sqlite", "firebird"})
            for (const schema::Tabela& t : KatalogBilansow().Tabele())
                QTest::newRow(qPrintable(QStringLiteral("%1:%2").arg(QLatin1String(engine), t.nazwa)))
                    << QString::fromLatin1(engine) << t.nazwa;
    }
    void tableKeepsARow()
    {
        QFETCH(QString, engine);
        QFETCH(QString, table);
        // Has to precede baza, which would otherwise try to open an engine that is not there.
        TESTDB_SKIP_UNAVAILABLE(engine);
        const schema::Tabela& t = *KatalogBilansow().TabelaONazwie(table);
        db::Connection* c = baza(engine);
        for (const QString& s : schema::DdlTabeli(t, c->engine()))
            c->exec(s);

        QVariantList zapisane;
        wstaw(c, t, 0, &zapisane);
        QSqlQuery q = c->exec(QStringLiteral("SELECT * FROM %1").arg(t.nazwa));
        QVERIFY(q.next());
        const QSqlRecord r = q.record();
        // Checked before the loop, which pairs result fields, definitions and written values by
        // index alone.
        QCOMPARE(r.count(), t.kolumny.size());
        QVariant klucz;
        QStringList bledy, dopelnione;
        for (int i = 0; i < t.kolumny.size(); ++i) {
            const schema::Kolumna& k = t.kolumny[i];
            QCOMPARE(r.fieldName(i).toUpper(), k.nazwa.toUpper());
            if (k.generowana) {
                QVERIFY2(!q.value(i).isNull() && q.value(i).toLongLong() > 0, qPrintable(k.nazwa));
                klucz = q.value(i);
                continue;
            }
            const QString blad = Zgodnosc(k, zapisane[i], q.value(i));
            if (blad.isEmpty())
                continue;
            // A yes/no value that differs only by surrounding blanks, such as "T   " for "T", is
            // set apart from real mismatches, which fail the test at once.
            if (k.typ == schema::Typ::TakNie && q.value(i).toString().trimmed() == zapisane[i].toString())
                dopelnione << k.nazwa;
            else
                bledy << blad;
        }
        QVERIFY(!q.next());
        QVERIFY2(bledy.isEmpty(), qPrintable(bledy.join(QStringLiteral("; "))));
        // The expected failure is declared only when padding was found; otherwise the check would
        // pass and be reported as an unexpected pass. Continue lets the test go on to the second
        // row.
        if (!dopelnione.isEmpty()) {
            QEXPECT_FAIL("", "the server's yes/no domain is CHAR(1), read back blank-padded through the UTF8 connection", Continue);
            QVERIFY2(dopelnione.isEmpty(), qPrintable(dopelnione.join(QLatin1Char(','))));
        }

        // A second row gets a key of its own.
        if (klucz.isValid()) {
            QVariantList drugie;
            wstaw(c, t, 1, &drugie);
            // COUNT(DISTINCT) skips nulls, so two rows with two distinct values prove that both
            // keys were filled and differ.
            QSqlQuery n = c->exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %1) FROM %2")
                                      .arg(t.klucz.value(0), t.nazwa));
            QVERIFY(n.next());
            QCOMPARE(n.value(0).toInt(), 2);
            QCOMPARE(n.value(1).toInt(), 2);
        }
    }

    // The embedded mode's upgrade steps add these columns at fixed places of the tables (and of
    // their buffer twins); the definitions must have them there.
    void upgradePositions_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        struct Wiersz { const char* tabela; const char* kolumna; int miejsce; };
        // Positions count from 1. A twin shares its table's positions because BUF_ID follows the
        // last column: HINTEDYCJI is 21st in QVBILPOZ, and BUF_ID 22nd in BUF_QVBILPOZ.
        const Wiersz wiersze[] = {
            {"S_SPRPOZ", "MNOZNIK", 11}, {"S_SPRPOZ", "HINTEDYCJI", 13},
            {"S_BILANSPOZ", "MNOZNIK", 11}, {"S_BILANSPOZ", "DOPUSZCZAZNAK", 12}, {"S_BILANSPOZ", "HINTEDYCJI", 13},
            {"QVBILPOZ", "MNOZNIK", 19}, {"QVBILPOZ", "HINTEDYCJI", 21},
            {"BUF_QVBILPOZ", "MNOZNIK", 19}, {"BUF_QVBILPOZ", "BUF_ID", 22},
            {"BILPOZ", "MNOZNIK", 18}, {"BILPOZ", "DOPUSZCZAZNAK", 19}, {"BILPOZ", "HINTEDYCJI", 20},
            {"BUF_BILPOZ", "MNOZNIK", 18},
            {"QVFJ", "POGRUB", 22}, {"QVFJ", "MNOZNIKSUM", 23}, {"BUF_QVFJ", "MNOZNIKSUM", 23},
            {"FJ", "POGRUB", 20}, {"FJ", "MNOZNIKSUM", 21}, {"BUF_FJ", "POGRUB", 20},
            {"BILS", "SPOCZ_WN", 22}, {"BILS", "SKON_MA", 25}, {"QVBILS", "SPOCZ_WN", 22}, {"BUF_BILS", "SPOCZ_MA", 23},
            {"QVUZ", "KWOTA7", 27}, {"BUF_QVUZ", "KWOTA7", 27}, {"UZ", "KWOTA7", 25}, {"BUF_UZ", "KWOTA7", 25},
            {"QVRBZZ", "PAR4", 21}, {"RBZZ", "PAR4", 19},
        };
        for (const Wiersz& w : wiersze)
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(w.tabela), QLatin1String(w.kolumna))))
                << QString::fromLatin1(w.tabela) << QString::fromLatin1(w.kolumna) << w.miejsce;
    }
    // Looks only at the definitions, so it needs no database and runs whichever engines are
    // available.
    void upgradePositions()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, position);
        const schema::Tabela* t = KatalogBilansow().TabelaONazwie(table);
        QVERIFY(t);
        // A missing column gives -1 + 1 = 0, which equals none of the expected positions and so
        // fails as well.
        QCOMPARE(t->nazwyKolumn().indexOf(column) + 1, position);
    }
};

TERAVO_TEST_MAIN(TestCatalogueBilanse, Core);
#include "tst_catalogue_bilanse.moc"
