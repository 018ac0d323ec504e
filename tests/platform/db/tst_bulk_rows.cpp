// Rows moved in bulk, in both storage modes: a row stream reads exactly what a query reads, and a
// prepared insert (a query or the row inserter) run row after row stores every row as given,
// however its values repeat.

#include "TestMain.h"
#include "TestDatabases.h"

#include "platform/db/datasets/ResultReader.h"
#include "platform/db/bulk/KeptStream.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/db/sqlite/SqlitePolish.h"
#include "platform/db/values/Values.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>

#include <cstring>
#include <limits>

using namespace db;

namespace {

const QString kKolumny = QStringLiteral("IDD, IDSPRAW, ZNAK, NAZWA, UWAGI, KWOTA, DATA, ZMIANA");

void utworzTabele(Connection* baza)
{
    baza->exec(baza->isServer()
                   ? QStringLiteral("CREATE TABLE WIERSZE (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ZNAK CHAR(3), "
                                    "NAZWA VARCHAR(40), UWAGI VARCHAR(200), KWOTA NUMERIC(15,2), DATA DATE, ZMIANA TIMESTAMP)")
                   : QStringLiteral("CREATE TABLE WIERSZE (IDD INTEGER PRIMARY KEY, IDSPRAW INTEGER, ZNAK CHAR(3), "
                                    "NAZWA VARCHAR(40) COLLATE PXW_PLK, UWAGI VARCHAR(200), KWOTA NUMERIC(15,2), DATA DATE, "
                                    "ZMIANA TIMESTAMP)"));
}

// Rows of every kind a report row holds: whole and fractional amounts, Polish text, an empty text
// beside a NULL one, padded codes, dates and times, and a row of NULLs.
void wstawWiersze(Connection* baza)
{
    SqlQuery q(baza);
    q.SetSQL(QStringLiteral("INSERT INTO WIERSZE (%1) VALUES (:IDD, :IDSPRAW, :ZNAK, :NAZWA, :UWAGI, :KWOTA, :DATA, :ZMIANA)")
                 .arg(kKolumny));
    const QList<QVariantList> wiersze{
        {1, 7, QStringLiteral("A"), QStringLiteral("Gmina Łódź – Śródmieście"), QStringLiteral(""), 100.0, QDate(2011, 4, 1),
         QDateTime(QDate(2011, 4, 1), QTime(13, 45, 10))},
        {2, 7, QStringLiteral("ABC"), QStringLiteral("Żółw"), QStringLiteral("uwaga"), 20.25, QDate(1999, 12, 31),
         QDateTime(QDate(2011, 4, 1), QTime(0, 0))},
        {3, 7, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {4, 8, QStringLiteral("B"), QStringLiteral("inna wersja"), QVariant(), -0.01, QDate(2011, 1, 1), QVariant()},
    };
    for (const QVariantList& w : wiersze) {
        const QStringList nazwy = kKolumny.split(QStringLiteral(", "));
        for (int i = 0; i < nazwy.size(); ++i)
            q.ParamByName(nazwy[i]).SetValue(w[i]);
        q.ExecSQL();
    }
}

// Values of every kind a statement is given, each after the one before it (so a value that repeats,
// returns or changes only its type follows its like).
QList<QPair<const char*, QVariant>> wartosciDoWiazania()
{
    return {
        {"null", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"empty text again", QVariant(QStringLiteral(""))},
        {"null text after empty", QVariant(QString())},
        {"Polish text", QVariant(QStringLiteral("Gmina Łódź – Śródmieście"))},
        {"text beyond the first plane", QVariant(QStringLiteral("x\U0001F600y"))},
        {"unpaired high surrogate", QVariant(QString(QChar(0xD800)) + QStringLiteral("ab"))},
        {"unpaired low surrogate", QVariant(QStringLiteral("ab") + QString(QChar(0xDC00)))},
        {"text with a NUL", QVariant(QString::fromUtf16(u"a\0b", 3))},
        {"digits as text", QVariant(QStringLiteral("12"))},
        {"padded digits", QVariant(QStringLiteral(" 12 "))},
        {"int", QVariant(7)},
        {"same int", QVariant(7)},
        {"long long of the same value", QVariant(qlonglong(7))},
        {"negative int", QVariant(-1)},
        {"long long", QVariant(qlonglong(1) << 40)},
        {"unsigned", QVariant(4000000000u)},
        {"unsigned long long", QVariant(qulonglong(9223372036854775809ULL))},
        {"double", QVariant(1.5)},
        {"double of an int's value", QVariant(7.0)},
        {"negative zero", QVariant(-0.0)},
        {"zero", QVariant(0.0)},
        {"tenth", QVariant(0.1)},
        {"large double", QVariant(1e300)},
        {"infinity", QVariant(std::numeric_limits<double>::infinity())},
        {"not a number", QVariant(std::numeric_limits<double>::quiet_NaN())},
        {"float", QVariant(1.1f)},
        {"short", QVariant::fromValue(short(-3))},
        {"character", QVariant(QChar(u'ż'))},
        {"true", QVariant(true)},
        {"false", QVariant(false)},
        {"bytes", QVariant(QByteArray("\x00\x01\xff", 3))},
        {"empty bytes", QVariant(QByteArray(""))},
        {"null bytes", QVariant(QByteArray())},
        {"date", QVariant(QDate(2011, 4, 1))},
        {"invalid date", QVariant(QDate())},
        {"date-time", QVariant(QDateTime(QDate(2011, 4, 1), QTime(13, 45, 10)))},
        {"date-time with milliseconds", QVariant(QDateTime(QDate(2011, 4, 1), QTime(13, 45, 10, 5)))},
        {"invalid date-time", QVariant(QDateTime())},
        {"time", QVariant(QTime(13, 45, 10, 250))},
        {"invalid time", QVariant(QTime())},
        {"null identifier", QVariant(QUuid())},
        {"identifier", QVariant(QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")))},
        {"text at last", QVariant(QStringLiteral("koniec"))},
    };
}

} // namespace

class TestBulkRows : public QObject {
    Q_OBJECT

    std::unique_ptr<Connection> m_db;

    void otworz(const QString& engine)
    {
        m_db = testdb::open(engine);
        utworzTabele(m_db.get());
    }

private slots:
    void cleanup() { m_db.reset(); }

    void streamReadsWhatAQueryReads_data() { testdb::addEngineRows(); }
    void streamReadsWhatAQueryReads()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        otworz(engine);
        wstawWiersze(m_db.get());
        const QString sql = QStringLiteral("SELECT * FROM WIERSZE WHERE IDSPRAW = :IDSPRAW ORDER BY IDD");
        SqlQuery q(m_db.get());
        q.SetSQL(sql);
        q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(7);
        q.Open();
        QCOMPARE(q.RecordCount(), 3);

        RowStream wiersze(m_db.get(), sql, {{QStringLiteral("idspraw"), 7}});
        QCOMPARE(wiersze.columnNames(), q.FieldNames());
        int n = 0;
        for (q.First(); !q.Eof(); q.Next(), ++n) {
            QVERIFY(wiersze.next());
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant oczekiwana = q.rawValue(i);
                const QVariant odczytana = wiersze.value(i);
                const QString gdzie = QStringLiteral("row %1, %2").arg(n).arg(q.Fields(i).FieldName());
                QVERIFY2(values::isNull(odczytana) == values::isNull(oczekiwana), qPrintable(gdzie));
                if (values::isNull(oczekiwana))
                    continue;
                QVERIFY2(odczytana.metaType() == oczekiwana.metaType(), qPrintable(gdzie));
                QVERIFY2(odczytana == oczekiwana, qPrintable(gdzie + QStringLiteral(": ") + odczytana.toString()));
            }
        }
        QVERIFY(!wiersze.next());
        // Text as stored: the empty remark stays empty text in the embedded file, the code loses its padding.
        if (!m_db->isServer())
            QVERIFY(!values::isNull(q.Lookup(QStringLiteral("IDD"), 1, QStringLiteral("UWAGI"))));
        QCOMPARE(q.Lookup(QStringLiteral("IDD"), 1, QStringLiteral("ZNAK")).toString(), QStringLiteral("A"));
    }

    void streamRefusesWhatItCannotRun_data() { testdb::addEngineRows(); }
    void streamRefusesWhatItCannotRun()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        otworz(engine);
        const QString sql = QStringLiteral("SELECT * FROM WIERSZE WHERE IDSPRAW = :IDSPRAW");
        QVERIFY_THROWS_EXCEPTION(Error, RowStream(m_db.get(), sql, {{QStringLiteral("INNY"), 7}}));
        QVERIFY_THROWS_EXCEPTION(Error, RowStream(m_db.get(), QStringLiteral("SELECT * FROM BRAK_TABELI"), {}));
        // A text the engine prepares and the stream then refuses leaves no statement behind (one
        // would keep the file open past the connection's close).
        if (!m_db->isServer()) {
            sqlite3* uchwyt = sqliteHandle(m_db->database());
            const auto przygotowane = [uchwyt] {
                int ile = 0;
                for (sqlite3_stmt* s = sqlite3_next_stmt(uchwyt, nullptr); s; s = sqlite3_next_stmt(uchwyt, s))
                    ++ile;
                return ile;
            };
            const int przed = przygotowane();
            for (const char* tekst : {"SELECT IDD FROM WIERSZE WHERE IDD = ?", "SELECT IDD FROM WIERSZE; SELECT 1"})
                QVERIFY_THROWS_EXCEPTION(Error, RowStream(m_db.get(), QString::fromLatin1(tekst), {}));
            QCOMPARE(przygotowane(), przed);
        }
        // A repeated name binds the same value in both places.
        wstawWiersze(m_db.get());
        RowStream dwa(m_db.get(), QStringLiteral("SELECT IDD FROM WIERSZE WHERE IDSPRAW = :ID OR IDD = :ID ORDER BY IDD"),
                      {{QStringLiteral("ID"), 8}});
        QVERIFY(dwa.next());
        QCOMPARE(dwa.value(0).toInt(), 4);
        QVERIFY(!dwa.next());
    }

    // While columns are declared stable, a statement run again reads the same columns and values
    // as the first time, another text its own columns; once the scope ends a changed table is seen.
    void stableColumnsReadAsDescribed_data() { testdb::addEngineRows(); }
    void stableColumnsReadAsDescribed()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        otworz(engine);
        wstawWiersze(m_db.get());
        const QString sql = QStringLiteral("SELECT * FROM WIERSZE WHERE IDSPRAW = :IDSPRAW ORDER BY IDD");
        auto czytaj = [&](int idSpraw) {
            SqlQuery q(m_db.get());
            q.SetSQL(sql);
            q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
            q.Open();
            RowStream wiersze(m_db.get(), sql, {{QStringLiteral("IDSPRAW"), idSpraw}});
            QStringList odczyt{q.FieldNames().join(QLatin1Char(',')), wiersze.columnNames().join(QLatin1Char(','))};
            for (q.First(); !q.Eof(); q.Next())
                odczyt << q.FieldByName(QStringLiteral("KWOTA")).AsString() << q.FieldByName(QStringLiteral("ZNAK")).AsString();
            while (wiersze.next())
                odczyt << wiersze.value(5).toString();
            return odczyt;
        };
        const QStringList bez7 = czytaj(7), bez8 = czytaj(8);
        {
            StableColumnsScope stale(m_db.get());
            QCOMPARE(czytaj(7), bez7);
            QCOMPARE(czytaj(8), bez8);
            RowStream inne(m_db.get(), QStringLiteral("SELECT IDD, NAZWA FROM WIERSZE WHERE IDSPRAW = :IDSPRAW"),
                           {{QStringLiteral("IDSPRAW"), 7}});
            QCOMPARE(inne.columnNames(), (QStringList{QStringLiteral("IDD"), QStringLiteral("NAZWA")}));
        }
        m_db->exec(QStringLiteral("ALTER TABLE WIERSZE ADD NOWA INTEGER"));
        RowStream potem(m_db.get(), sql, {{QStringLiteral("IDSPRAW"), 7}});
        QCOMPARE(potem.columnNames().last(), QStringLiteral("NOWA"));
    }

    // In a read transaction that declares its columns stable (where the server keeps a kept
    // stream's statement prepared), each read is a fresh one's: new values, a read left half-way,
    // a second stream of the text while the first still reads, a run the server refuses, another
    // transaction begun within the scope; after the scope a change committed meanwhile is seen.
    void keptStreamInAStableScopeReadsAsAFreshOne_data() { testdb::addEngineRows(); }
    void keptStreamInAStableScopeReadsAsAFreshOne()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        otworz(engine);
        wstawWiersze(m_db.get());
        const QString sql = QStringLiteral("SELECT IDD, ZNAK, KWOTA, NAZWA FROM WIERSZE WHERE IDSPRAW = :IDSPRAW ORDER BY IDD");
        const auto wiersz = [](const RowStream& w) {
            QStringList v;
            for (int i = 0; i < w.columnNames().size(); ++i)
                v << w.columnNames()[i] + u'=' + (w.value(i).isNull() ? QStringLiteral("NULL") : w.value(i).toString());
            return v.join(u'|');
        };
        const auto czytaj = [&](KeptStream* kept, const QVariant& idSpraw, int ile = -1) {
            RowStream w(m_db.get(), kept, sql, {{QStringLiteral("IDSPRAW"), idSpraw}});
            QStringList odczyt;
            while ((ile < 0 || odczyt.size() < ile) && w.next())
                odczyt << wiersz(w);
            return odczyt;
        };
        const QStringList bez7 = czytaj(nullptr, 7), bez8 = czytaj(nullptr, 8);
        QCOMPARE(bez7.size(), 3);
        KeptStream kept;
        {
            Transaction odczyt(m_db.get(), Transaction::JoinRunning);
            StableColumnsScope stale(m_db.get());
            QCOMPARE(czytaj(&kept, 7, 1), bez7.mid(0, 1));
            QCOMPARE(czytaj(&kept, 8), bez8);
            QCOMPARE(czytaj(&kept, 7), bez7);
            {
                RowStream pierwszy(m_db.get(), &kept, sql, {{QStringLiteral("IDSPRAW"), 7}});
                QVERIFY(pierwszy.next());
                QCOMPARE(czytaj(&kept, 8), bez8);
                QStringList reszta{wiersz(pierwszy)};
                while (pierwszy.next())
                    reszta << wiersz(pierwszy);
                QCOMPARE(reszta, bez7);
            }
            if (m_db->isServer()) {
                KeptStream dzielenie;
                const auto iloraz = [&](int d) {
                    RowStream w(m_db.get(), &dzielenie, QStringLiteral("SELECT IDD * 10 / CAST(:D AS INTEGER) FROM WIERSZE WHERE IDD = 1"), {{QStringLiteral("D"), d}});
                    return w.next() ? w.value(0).toInt() : -1;
                };
                QVERIFY_THROWS_EXCEPTION(Error, iloraz(0));
                QCOMPARE(iloraz(2), 5);
            }
            QCOMPARE(czytaj(&kept, 8), bez8);
            odczyt.commit();
            Transaction druga(m_db.get());
            QCOMPARE(czytaj(&kept, 7), bez7);
            druga.commit();
        }
        m_db->exec(QStringLiteral("UPDATE WIERSZE SET ZNAK = 'Z' WHERE IDD = 4"));
        QCOMPARE(czytaj(&kept, 8), QStringList{QString(bez8.value(0)).replace(QStringLiteral("ZNAK=B"), QStringLiteral("ZNAK=Z"))});
    }

    // A statement kept from one stream to the next reads each time as a fresh one: from the first
    // row with the new values after a read left half-way, after its connection reopened, on
    // another connection it is given, after a column was added (its "*" names it), and while
    // another stream of the same text is still reading; a text it cannot take fails as it does
    // without one, and each text's positional form is its own.
    void keptStatementReadsAsAFreshOne()
    {
        otworz(QStringLiteral("sqlite"));
        wstawWiersze(m_db.get());
        const QString sql = QStringLiteral("SELECT IDD FROM WIERSZE WHERE IDSPRAW = :IDSPRAW ORDER BY IDD");
        const auto czytaj = [&](Connection* baza, KeptStream* kept, int idSpraw, int ile) {
            RowStream w(baza, kept, sql, {{QStringLiteral("IDSPRAW"), idSpraw}});
            QList<int> idd;
            while ((ile < 0 || idd.size() < ile) && w.next())
                idd << w.value(0).toInt();
            return idd;
        };
        KeptStream kept;
        QCOMPARE(czytaj(m_db.get(), &kept, 7, 1), QList<int>{1});
        QCOMPARE(czytaj(m_db.get(), &kept, 7, -1), (QList<int>{1, 2, 3}));
        QCOMPARE(czytaj(m_db.get(), &kept, 8, -1), QList<int>{4});
        const QString plik = m_db->filePath();
        m_db->close();
        m_db->openSqlite(plik);
        QCOMPARE(czytaj(m_db.get(), &kept, 7, -1), (QList<int>{1, 2, 3}));

        auto inna = testdb::open(QStringLiteral("sqlite"), QStringLiteral("INNA"));
        utworzTabele(inna.get());
        inna->exec(QStringLiteral("INSERT INTO WIERSZE (IDD, IDSPRAW) VALUES (40, 7)"));
        QCOMPARE(czytaj(inna.get(), &kept, 7, -1), QList<int>{40});
        QCOMPARE(czytaj(m_db.get(), &kept, 7, -1), (QList<int>{1, 2, 3}));

        const QString wszystkie = QStringLiteral("SELECT * FROM WIERSZE WHERE IDSPRAW = :IDSPRAW ORDER BY IDD");
        KeptStream gwiazdka;
        const auto kolumny = [&] { return RowStream(m_db.get(), &gwiazdka, wszystkie, {{QStringLiteral("IDSPRAW"), 8}}).columnNames(); };
        QCOMPARE(kolumny().size(), 8);
        m_db->exec(QStringLiteral("ALTER TABLE WIERSZE ADD NOWA INTEGER"));
        QCOMPARE(kolumny().size(), 9);
        QCOMPARE(kolumny().last(), QStringLiteral("NOWA"));

        // A database attached anew under the same name moves no schema stamp: once the engine
        // prepared the statement again, a stream names the new table's columns.
        QTemporaryDir folder;
        const auto dolacz = [&](const char* plik, const char* kolumna) {
            Connection tworca(QStringLiteral("TWORCA"));
            tworca.openSqlite(folder.filePath(QLatin1String(plik)));
            tworca.exec(QStringLiteral("CREATE TABLE DOLACZONA (ID INTEGER, %1 INTEGER)").arg(QLatin1String(kolumna)));
            tworca.exec(QStringLiteral("INSERT INTO DOLACZONA VALUES (1, 2)"));
            tworca.close();
            m_db->exec(QStringLiteral("ATTACH DATABASE ? AS DOL"), {folder.filePath(QLatin1String(plik))});
        };
        KeptStream dolaczona;
        const auto nazwy = [&] {
            RowStream w(m_db.get(), &dolaczona, QStringLiteral("SELECT * FROM DOL.DOLACZONA"), {});
            return w.next() ? w.columnNames() : QStringList();
        };
        dolacz("pierwsza.sqlite", "PIERWSZA");
        QCOMPARE(nazwy().last(), QStringLiteral("PIERWSZA"));
        m_db->exec(QStringLiteral("DETACH DATABASE DOL"));
        dolacz("druga.sqlite", "DRUGA");
        nazwy();
        QCOMPARE(nazwy().last(), QStringLiteral("DRUGA"));
        m_db->exec(QStringLiteral("DETACH DATABASE DOL"));

        {
            RowStream pierwszy(m_db.get(), &kept, sql, {{QStringLiteral("IDSPRAW"), 7}});
            QVERIFY(pierwszy.next());
            QVERIFY(kept.inUse());
            QCOMPARE(czytaj(m_db.get(), &kept, 8, -1), QList<int>{4});
            QList<int> idd;
            do
                idd << pierwszy.value(0).toInt();
            while (pierwszy.next());
            QCOMPARE(idd, (QList<int>{1, 2, 3}));
        }
        QVERIFY(!kept.inUse());

        QVERIFY_THROWS_EXCEPTION(Error, RowStream(m_db.get(), &kept, QStringLiteral("SELECT * FROM BRAK_TABELI"), {}));
        QVERIFY(!kept.inUse());
        QCOMPARE(czytaj(m_db.get(), &kept, 8, -1), QList<int>{4});
        RowStream pozycyjnie(m_db.get(), &kept, QStringLiteral("SELECT IDD FROM WIERSZE WHERE IDD = ?"), {2},
                             RowStream::Placeholders::Positional);
        QVERIFY(pozycyjnie.next());
        QCOMPARE(pozycyjnie.value(0).toInt(), 2);
        QVERIFY(!pozycyjnie.next());
    }

    // A name used twice, in any case, is one parameter named as it first appears, bound at each
    // of its places.
    void inserterNamesEachParameterOnce()
    {
        otworz(QStringLiteral("sqlite"));
        wstawWiersze(m_db.get());
        RowInserter zmiana(m_db.get(), QStringLiteral("UPDATE WIERSZE SET NAZWA = :Nazwa, UWAGI = :nazwa WHERE IDD = :IDD OR IDSPRAW = :idd"));
        QCOMPARE(zmiana.parameterNames(), (QStringList{"Nazwa", "IDD"}));
        QCOMPARE(zmiana.indexOf(QStringLiteral("NAZWA")), 0);
        QCOMPARE(zmiana.indexOf(QStringLiteral("idd")), 1);
        QCOMPARE(zmiana.indexOf(QStringLiteral("IDSPRAW")), -1);
        zmiana.setValue(0, QStringLiteral("obie"));
        zmiana.setValue(1, 8);
        zmiana.exec();
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT IDD FROM WIERSZE WHERE NAZWA = 'obie' AND UWAGI = 'obie' ORDER BY IDD"));
        QList<int> idd;
        while (q.next())
            idd << q.value(0).toInt();
        QCOMPARE(idd, (QList<int>{4}));
    }

    // A number read without making its value is the value's own number, bit for bit; NULL and
    // text are told apart from it.
    void numbersReadAsTheirValues()
    {
        otworz(QStringLiteral("sqlite"));
        m_db->exec(QStringLiteral("CREATE TABLE LICZBY (N INTEGER PRIMARY KEY, W)"));
        const QVariantList wartosci{QVariant(), 0, -7, qlonglong(9007199254740993), std::numeric_limits<qlonglong>::min(), -0.0,
                                    0.1 + 0.2, 4.9e-324, -1e300, QStringLiteral("1,5"), QStringLiteral("12.5"), QStringLiteral(""),
                                    QByteArray("\x01", 1)};
        for (int i = 0; i < wartosci.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO LICZBY (N, W) VALUES (?, ?)"), {i, wartosci[i]});
        RowStream w(m_db.get(), QStringLiteral("SELECT W FROM LICZBY ORDER BY N"), {});
        for (int i = 0; i < wartosci.size(); ++i) {
            QVERIFY(w.next());
            double liczba = 0;
            const RowStream::Number jaka = w.sqliteNumber(0, &liczba);
            const QVariant v = w.value(0);
            const int typ = v.typeId();
            const QString gdzie = QStringLiteral("value %1").arg(i);
            if (values::isNull(v)) {
                QVERIFY2(jaka == RowStream::Number::Null, qPrintable(gdzie));
                continue;
            }
            const bool liczbowa = typ == QMetaType::LongLong || typ == QMetaType::Double;
            QVERIFY2((jaka == RowStream::Number::Number) == liczbowa, qPrintable(gdzie));
            QVERIFY2(jaka != RowStream::Number::Null, qPrintable(gdzie));
            if (liczbowa) {
                const double oczekiwana = v.toDouble();
                QVERIFY2(std::memcmp(&liczba, &oczekiwana, sizeof liczba) == 0, qPrintable(gdzie));
            }
        }
    }

    // Texts of one column from row to row read as stored whatever the row before held: the same
    // code again, another of its length, letters beyond ASCII of the same byte length, an empty
    // text and NULL between them, and texts too long to be shared.
    void textsReadAsStoredFromRowToRow()
    {
        otworz(QStringLiteral("sqlite"));
        m_db->exec(QStringLiteral("CREATE TABLE TEKSTY (N INTEGER PRIMARY KEY, W VARCHAR(40))"));
        const QVariantList wartosci{QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("ab"),
                                    QStringLiteral("ą"), QStringLiteral("ab"), QStringLiteral("Ab"), QString(""),
                                    QString(""), QVariant(), QStringLiteral("ab"), QStringLiteral("0123456789abcdef"),
                                    QStringLiteral("0123456789abcdef"), QStringLiteral("0123456789abcdeg"),
                                    QStringLiteral("0123456789abcdefg"), QStringLiteral("0123456789abcdefg"), QStringLiteral("4")};
        for (int i = 0; i < wartosci.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO TEKSTY (N, W) VALUES (?, ?)"), {i, wartosci[i]});
        RowStream w(m_db.get(), QStringLiteral("SELECT W FROM TEKSTY ORDER BY N"), {});
        for (int i = 0; i < wartosci.size(); ++i) {
            QVERIFY(w.next());
            const QVariant v = w.value(0);
            const QString gdzie = QStringLiteral("value %1").arg(i);
            QVERIFY2(values::isNull(v) == values::isNull(wartosci[i]), qPrintable(gdzie));
            if (!values::isNull(wartosci[i]))
                QVERIFY2(v.toString() == wartosci[i].toString(), qPrintable(gdzie + QStringLiteral(": ") + v.toString()));
        }
        QVERIFY(!w.next());
    }

    // The statement keeps its values between executions and only changed ones are bound again:
    // a value that returns, turns NULL (typed or not), turns empty or changes only its type must
    // still be stored, by a query run again and by the row inserter alike (its texts given as
    // values, or in the marked rows as UTF-8 bytes, and with typed the doubles and untyped NULLs of
    // other marked rows by setDouble and setNull); a refused row leaves the next one stored.
    void preparedInsertStoresEveryRowAsGiven_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("inserter");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("typed");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s query", e) << QString::fromLatin1(e) << false << false << false;
            QTest::addRow("%s inserter", e) << QString::fromLatin1(e) << true << false << false;
            QTest::addRow("%s inserter, texts as UTF-8", e) << QString::fromLatin1(e) << true << true << false;
            QTest::addRow("%s inserter, texts as UTF-8, numbers and NULLs typed", e) << QString::fromLatin1(e) << true << true << true;
        }
    }
    void preparedInsertStoresEveryRowAsGiven()
    {
        QFETCH(QString, engine);
        QFETCH(bool, inserter);
        QFETCH(bool, utf8);
        QFETCH(bool, typed);
        TESTDB_SKIP_UNAVAILABLE(engine);
        otworz(engine);
        const QList<QVariantList> wiersze{
            {QStringLiteral("x"), 1.5, 10},
            {QStringLiteral("x"), 1.5, 10},
            {QStringLiteral(""), 0.0, 10},
            {QVariant(), QVariant(), QVariant()},
            {QStringLiteral(""), -0.0, 11},
            {QStringLiteral("x"), 1.5, qlonglong(11)},
            {QStringLiteral("y"), 2.0, 11},
            // A NULL read from a table comes typed, holding its type's zero: it is NULL, not 0.
            {QStringLiteral("y"), 0.0, 0},
            {QStringLiteral("y"), QVariant(QMetaType::fromType<double>()), QVariant(QMetaType::fromType<int>())},
            {QStringLiteral("y"), 0.0, 0},
            {QStringLiteral("z"), 1.0, 1},
            {QVariant(), 1.0, 1},
            {QStringLiteral("z"), 1.0, 1},
            {QStringLiteral("z"), 1.0, 1},
            {QStringLiteral("w"), 1.0, 1},
            {QStringLiteral(""), 1.0, 1},
            {QStringLiteral("w"), 1.0, 1},
        };
        // With utf8: the rows whose text goes as its bytes (the others as a value), so that a text
        // follows each kind of value both ways, and itself.
        const QList<bool> bajtami{true, false, true, false, true, false, true, false, true, false,
                                  true, false, true, true, true, true, false};
        QCOMPARE(bajtami.size(), wiersze.size());
        // With typed: the rows whose doubles and untyped NULLs go by setDouble and setNull, so that
        // each follows a value given by setValue, by itself and by the other.
        const QList<bool> typami{true, true, false, true, true, false, true, true, false, true,
                                 false, true, true, false, true, false, true};
        QCOMPARE(typami.size(), wiersze.size());
        const QString sql =
            QStringLiteral("INSERT INTO WIERSZE (IDD, IDSPRAW, UWAGI, KWOTA) VALUES (:IDD, :IDSPRAW, :UWAGI, :KWOTA)");
        SqlQuery q(m_db.get());
        q.SetSQL(sql);
        RowInserter wstawianie(m_db.get(), sql);
        QCOMPARE(wstawianie.parameterNames(), (QStringList{"IDD", "IDSPRAW", "UWAGI", "KWOTA"}));
        auto wstaw = [&](int idd, const QVariantList& wiersz, bool tekstBajtami, bool typowo) {
            const QVariantList wartosci{idd, wiersz[2], wiersz[0], wiersz[1]};
            for (int i = 0; i < wartosci.size(); ++i) {
                const int p = wstawianie.indexOf(wstawianie.parameterNames()[i].toLower());
                const QVariant& v = wartosci[i];
                if (inserter && tekstBajtami && i == 2 && !values::isNull(v))
                    wstawianie.setUtf8Text(p, v.toString().toUtf8());
                else if (inserter && typowo && !v.isValid())
                    wstawianie.setNull(p);
                else if (inserter && typowo && v.typeId() == QMetaType::Double && !v.isNull())
                    wstawianie.setDouble(p, v.toDouble());
                else if (inserter)
                    wstawianie.setValue(p, wartosci[i]);
                else
                    q.Params(i).SetValue(wartosci[i]);
            }
            inserter ? wstawianie.exec() : q.ExecSQL();
        };
        for (int i = 0; i < wiersze.size(); ++i) {
            wstaw(i + 1, wiersze[i], utf8 && bajtami[i], typed && typami[i]);
            if (i == 2)   // the same key again: refused, and the statement goes on
                QVERIFY_THROWS_EXCEPTION(Error, wstaw(i + 1, wiersze[0], utf8, typed));
        }
        SqlQuery s(m_db.get());
        s.SetSQL(QStringLiteral("SELECT UWAGI, KWOTA, IDSPRAW FROM WIERSZE ORDER BY IDD"));
        s.Open();
        QCOMPARE(s.RecordCount(), wiersze.size());
        for (int i = 0; i < wiersze.size(); ++i, s.Next()) {
            const QVariantList& w = wiersze[i];
            const QString gdzie = QStringLiteral("row %1").arg(i + 1);
            QVERIFY2(s.Fields(0).IsNull() == values::isNull(w[0]), qPrintable(gdzie));
            QCOMPARE(s.Fields(0).AsString(), w[0].toString());
            QVERIFY2(s.Fields(1).IsNull() == values::isNull(w[1]), qPrintable(gdzie));
            QCOMPARE(s.Fields(1).AsFloat(), w[1].toDouble());
            QVERIFY2(s.Fields(2).IsNull() == values::isNull(w[2]), qPrintable(gdzie));
            QCOMPARE(s.Fields(2).AsInteger(), w[2].toInt());
        }
        // A parameter never given a value is refused, not sent as anything.
        RowInserter bezWartosci(m_db.get(), sql);
        QVERIFY_THROWS_EXCEPTION(Error, bezWartosci.exec());
    }

    // The row inserter stores on SQLite exactly what the SQL driver stores for every kind of value
    // the program passes: each value goes through a query prepared once and bound in full every
    // run, as the driver binds, and through one row inserter, in the same order (so a value that
    // repeats, returns or changes only its type is seen by the inserter's binding of only what
    // changed), into an untyped, a text and a numeric column at once (one name in three places).
    // A second inserter is given every text UTF-8 can hold as its UTF-8 bytes.
    void inserterStoresWhatTheDriverStores()
    {
        otworz(QStringLiteral("sqlite"));
        m_db->exec(QStringLiteral("CREATE TABLE V (ID INTEGER PRIMARY KEY, A, T TEXT, N NUMERIC(15,2))"));
        const QString tekstWstawienia = QStringLiteral("INSERT INTO V (ID, A, T, N) VALUES (:ID, :W, :W, :W)");
        const QList<QPair<const char*, QVariant>> wartosci = wartosciDoWiazania();
        const int odInsertera = 1000;
        QSqlQuery sterownik(m_db->database());
        QVERIFY(sterownik.prepare(QStringLiteral("INSERT INTO V (ID, A, T, N) VALUES (?, ?, ?, ?)")));
        RowInserter wstaw(m_db.get(), tekstWstawienia);
        RowInserter wstawBajty(m_db.get(), tekstWstawienia);
        const int zBajtow = 2000;
        for (int i = 0; i < wartosci.size(); ++i) {
            const QVariant& wartosc = wartosci[i].second;
            const QVariant w = m_db->toEngineValue(wartosc);
            sterownik.bindValue(0, i);
            for (int k = 1; k <= 3; ++k)
                sterownik.bindValue(k, w);
            QVERIFY2(sterownik.exec(), qPrintable(sterownik.lastError().text()));
            wstaw.setValue(0, odInsertera + i);
            wstaw.setValue(1, wartosc);
            wstaw.exec();
            wstawBajty.setValue(0, zBajtow + i);
            const QString* tekst = wartosc.typeId() == QMetaType::QString ? static_cast<const QString*>(wartosc.constData()) : nullptr;
            if (tekst && !tekst->isNull() && QString::fromUtf8(tekst->toUtf8()) == *tekst)
                wstawBajty.setUtf8Text(1, tekst->toUtf8());
            else
                wstawBajty.setValue(1, wartosc);
            wstawBajty.exec();
        }
        for (const int od : {odInsertera, zBajtow}) {
            QSqlQuery porownanie = m_db->exec(QStringLiteral(
                "SELECT a.ID, typeof(a.A) || ' ' || quote(a.A) || ' ' || hex(a.A) || ' | ' || typeof(a.T) || ' ' || hex(a.T) "
                "|| ' | ' || typeof(a.N) || ' ' || quote(a.N), "
                "typeof(b.A) || ' ' || quote(b.A) || ' ' || hex(b.A) || ' | ' || typeof(b.T) || ' ' || hex(b.T) "
                "|| ' | ' || typeof(b.N) || ' ' || quote(b.N), (a.A IS b.A) AND (a.N IS b.N) "
                "FROM V a JOIN V b ON b.ID = a.ID + %1 WHERE a.ID < 1000 ORDER BY a.ID").arg(od));
            int n = 0;
            while (porownanie.next()) {
                const int i = porownanie.value(0).toInt();
                const QString gdzie = QStringLiteral("%1 (from %2)").arg(QString::fromLatin1(wartosci[i].first)).arg(od);
                QVERIFY2(porownanie.value(2).toString() == porownanie.value(1).toString() && porownanie.value(3).toInt() == 1,
                         qPrintable(gdzie + QStringLiteral(": ") + porownanie.value(1).toString() + QStringLiteral(" / ") +
                                    porownanie.value(2).toString()));
                ++n;
            }
            QCOMPARE(n, wartosci.size());
        }
    }

    // A stream's parameters reach the engine as the driver's: for every kind of value the engine
    // is given the same (its kind, text and bytes as it holds them), by a stream of its own and by
    // one kept statement bound again and again, and a table's rows are selected by it as the
    // driver selects them.
    void streamBindsWhatTheDriverBinds()
    {
        otworz(QStringLiteral("sqlite"));
        m_db->exec(QStringLiteral("CREATE TABLE V (ID INTEGER PRIMARY KEY, A)"));
        const QString tekst = QStringLiteral("SELECT typeof(:W) || ' ' || quote(:W) || ' ' || hex(:W), (SELECT COUNT(*) FROM V WHERE A IS :W)");
        const QString tekstSterownika = QStringLiteral("SELECT typeof(?) || ' ' || quote(?) || ' ' || hex(?), (SELECT COUNT(*) FROM V WHERE A IS ?)");
        const QList<QPair<const char*, QVariant>> wartosci = wartosciDoWiazania();
        for (int i = 0; i < wartosci.size(); ++i)
            m_db->exec(QStringLiteral("INSERT INTO V (ID, A) VALUES (?, ?)"), {i, wartosci[i].second});
        KeptStream kept;
        for (int i = 0; i < wartosci.size(); ++i) {
            const QString gdzie = QString::fromLatin1(wartosci[i].first);
            QSqlQuery sterownik(m_db->database());
            QVERIFY(sterownik.prepare(tekstSterownika));
            const QVariant w = m_db->toEngineValue(wartosci[i].second);
            for (int k = 0; k < 4; ++k)
                sterownik.bindValue(k, w);
            QVERIFY2(sterownik.exec() && sterownik.next(), qPrintable(sterownik.lastError().text()));
            const QString oczekiwane = sterownik.value(0).toString() + QStringLiteral(" / ") + sterownik.value(1).toString();
            for (KeptStream* k : {static_cast<KeptStream*>(nullptr), &kept}) {
                RowStream strumien(m_db.get(), k, tekst, {{QStringLiteral("W"), wartosci[i].second}});
                QVERIFY2(strumien.next(), qPrintable(gdzie));
                const QString odczytane = strumien.driverValue(0).toString() + QStringLiteral(" / ") + strumien.value(1).toString();
                QVERIFY2(odczytane == oczekiwane, qPrintable(gdzie + QStringLiteral(": ") + odczytane + QStringLiteral(" / ") + oczekiwane));
            }
        }
    }

    // A failure reads as the driver's: the same message and engine code, a duplicate key as
    // db::KeyViolation; after one the statement is prepared again and goes on.
    void inserterFailsAsTheDriverFails_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("row");
        const QString wstaw = QStringLiteral("INSERT INTO WIERSZE (IDD, IDSPRAW, UWAGI) VALUES (:IDD, :IDSPRAW, :UWAGI)");
        QTest::newRow("duplicate key") << wstaw << QVariantList{1, 7, QStringLiteral("x")};
        QTest::newRow("NOT NULL") << QStringLiteral("INSERT INTO N (A) VALUES (:A)") << QVariantList{QVariant()};
        QTest::newRow("CHECK") << QStringLiteral("INSERT INTO N (A) VALUES (:A)") << QVariantList{-1};
        QTest::newRow("no table") << QStringLiteral("INSERT INTO BRAK (A) VALUES (:A)") << QVariantList{1};
        QTest::newRow("no column") << QStringLiteral("UPDATE WIERSZE SET BRAK = :A WHERE IDD = :IDD") << QVariantList{1, 1};
        QTest::newRow("two statements") << QStringLiteral("INSERT INTO N (A) VALUES (:A); DELETE FROM N") << QVariantList{1};
    }
    void inserterFailsAsTheDriverFails()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, row);
        otworz(QStringLiteral("sqlite"));
        m_db->exec(QStringLiteral("CREATE TABLE N (A INTEGER NOT NULL CHECK (A >= 0))"));
        m_db->exec(QStringLiteral("INSERT INTO WIERSZE (IDD, IDSPRAW) VALUES (1, 7)"));
        auto bladSterownika = [&]() -> Error {
            QSqlQuery q(m_db->database());
            if (q.prepare(sqltext::toPositional(sql).sql)) {
                for (int i = 0; i < row.size(); ++i)
                    q.bindValue(i, m_db->toEngineValue(row[i]));
                if (q.exec())
                    return Error(QStringLiteral("accepted"));
            }
            return Connection::errorFrom(q.lastError(), sql, m_db->subject());
        };
        const Error oczekiwany = bladSterownika();
        RowInserter wstaw(m_db.get(), sql);
        for (int proba = 0; proba < 2; ++proba) {
            for (int i = 0; i < row.size(); ++i)
                wstaw.setValue(i, row[i]);
            try {
                wstaw.exec();
                QFAIL("accepted");
            } catch (const Error& e) {
                QCOMPARE(e.message(), oczekiwany.message());
                QCOMPARE(e.code(), oczekiwany.code());
                QCOMPARE(e.nativeCode(), oczekiwany.nativeCode());
                QCOMPARE(dynamic_cast<const KeyViolation*>(&e) != nullptr, Connection::isKeyViolationCode(oczekiwany.code()));
            }
        }
        if (QTest::currentDataTag() == QLatin1String("duplicate key")) {
            wstaw.setValue(0, 2);
            wstaw.exec();
            QCOMPARE(testdb::rows(m_db.get(), QStringLiteral("SELECT IDD, UWAGI FROM WIERSZE ORDER BY IDD")),
                     (QStringList{"1/null", "2/x"}));
        }
    }

    // Values as the engines return them, taken into fields of the catalogue's types.
    void engineValuesTakeFieldTypes_data()
    {
        QTest::addColumn<QVariant>("surowa");
        QTest::addColumn<int>("typ");
        QTest::addColumn<QVariant>("oczekiwana");
        QTest::newRow("ISO date text") << QVariant(QStringLiteral("2011-04-01")) << int(FieldType::Date) << QVariant(QDate(2011, 4, 1));
        QTest::newRow("date-time text") << QVariant(QStringLiteral("2011-04-01 13:45:10")) << int(FieldType::Date)
                                        << QVariant(QDate(2011, 4, 1));
        QTest::newRow("padded date text") << QVariant(QStringLiteral(" 2011-04-01")) << int(FieldType::Date)
                                          << QVariant(QDate(2011, 4, 1));
        QTest::newRow("no date") << QVariant(QStringLiteral("2011-13-01")) << int(FieldType::Date) << QVariant();
        QTest::newRow("server date") << QVariant(QDate(2011, 4, 1)) << int(FieldType::Date) << QVariant(QDate(2011, 4, 1));
        QTest::newRow("whole amount") << QVariant(qlonglong(100)) << int(FieldType::Float) << QVariant(100.0);
        QTest::newRow("amount") << QVariant(20.25) << int(FieldType::Float) << QVariant(20.25);
        QTest::newRow("amount as text") << QVariant(QStringLiteral("20,25")) << int(FieldType::Float) << QVariant(20.25);
        QTest::newRow("engine integer") << QVariant(qlonglong(7)) << int(FieldType::Integer) << QVariant(7);
        QTest::newRow("integer") << QVariant(7) << int(FieldType::Integer) << QVariant(7);
        QTest::newRow("integer from amount") << QVariant(6.6) << int(FieldType::Integer) << QVariant(7);
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << int(FieldType::Float) << QVariant();
    }
    void engineValuesTakeFieldTypes()
    {
        QFETCH(QVariant, surowa);
        QFETCH(int, typ);
        QFETCH(QVariant, oczekiwana);
        const QVariant wynik = values::toFieldType(surowa, FieldType(typ));
        QCOMPARE(wynik.metaType(), oczekiwana.metaType());
        QCOMPARE(wynik, oczekiwana);
    }
};

TERAVO_TEST_MAIN(TestBulkRows, Core);
#include "tst_bulk_rows.moc"
