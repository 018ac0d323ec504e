// A fresh database made by the program itself, in both storage modes: the whole catalogue, the seed
// dictionaries and the version rows; two computers starting at once on one empty data folder.

#include "LogCapture.h"
#include "NarzedzieSqlite.h"
#include "TestDatabases.h"

#include "schema/creation/DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/creation/WersjaBazy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString seed()
{
    // Creation reads its seed from this folder and csvRows counts the files in it, so both sides
    // of the row comparisons come from the same data.
    return KatalogDanychProgramu() + QStringLiteral("/seed");
}

// Returns the first column of the first row, or an invalid QVariant when no row matches. toInt()
// turns that into 0, so a check that must tell a missing row from a zero cannot use it alone.
QVariant single(db::Connection* c, const QString& sql, const QVariantList& values = {})
{
    db::SqlQuery q(c);
    QString text = sql;
    // Rewrites positional marks as the named parameters bound below: "A = ? AND B = ?" with two
    // values becomes "A = :P0 AND B = :P1". The inserted name holds no question mark, so the next
    // pass finds the next one. A question mark inside a quoted literal would be taken too.
    for (int i = 0; i < values.size(); ++i)
        text.replace(text.indexOf(QLatin1Char('?')), 1, QStringLiteral(":P%1").arg(i));
    q.SetSQL(text);
    for (int i = 0; i < values.size(); ++i)
        q.ParamByName(QStringLiteral("P%1").arg(i)).SetValue(values[i]);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

int csvRows(const QString& table)
{
    QFile f(QDir(seed()).filePath(table + QStringLiteral(".csv")));
    // No COUNT(*) equals -1, so an unreadable seed file fails the comparison instead of passing as
    // an empty table.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Trimming drops the final line break, so the breaks left are one fewer than the lines: a
    // header and 16 rows give 16. A line break inside a quoted field would be counted as a row.
    return int(f.readAll().trimmed().count('\n'));
}

} // namespace

class TestFreshDatabase : public QObject {
    Q_OBJECT

private slots:
    void catalogueAndSeedInBothModes_data() { testdb::addEngineRows(); }
    void catalogueAndSeedInBothModes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Set up before the database is opened, so the box count at the end covers the creation as
        // well.
        LogCapture capture;
        auto c = testdb::open(engine);
        QCOMPARE(UtworzBazeJesliPusta(c.get(), seed()), WynikTworzeniaBazy::Utworzona);
        // The second call on the same connection must recognise the finished database and leave it
        // alone.
        QCOMPARE(UtworzBazeJesliPusta(c.get(), seed()), WynikTworzeniaBazy::Istniala);

        for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele())
            QVERIFY2(c->hasTable(schema::NazwaWTrybie(t.nazwa, c->engine())), qPrintable(t.nazwa));
        QCOMPARE(single(c.get(), QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), kWersjaProgramu);
        QCOMPARE(single(c.get(), QStringLiteral("SELECT ParDat FROM CONF WHERE Kod = 'WerPl'")).toDate(), QDate(2018, 7, 2));
        QCOMPARE(single(c.get(), QStringLiteral("SELECT COUNT(*) FROM PARAMS")).toInt(), 0);

        // Generated keys, yes/no flags and Polish text.
        c->exec(QStringLiteral("INSERT INTO QVNWS (IDSPRAW) VALUES (1)"));
        // The INSERT gives no IDD, so a positive value can only come from the database. A missing
        // row would read as 0 and fail too.
        QVERIFY(single(c.get(), QStringLiteral("SELECT IDD FROM QVNWS WHERE IDSPRAW = 1")).toInt() > 0);
        c->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (ID_QV, ROK, OKRES, TYPSPR, NoData) VALUES (1, '18', '4', 'D', 'T')"));
        QVERIFY(single(c.get(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE ID_QV = 1")).toInt() > 0);
        c->exec(QStringLiteral("INSERT INTO QVOBS (ID_QV, ROK, OKRES, OKRES2, NAZWA) VALUES (5, '18', '4', 0, ?)"), {QStringLiteral("Żłobek Łódź-Śródmieście")});
        QCOMPARE(single(c.get(), QStringLiteral("SELECT NAZWA FROM QVOBS WHERE ID_QV = 5")).toString(), QStringLiteral("Żłobek Łódź-Śródmieście"));
        if (engine == QLatin1String("firebird")) {
            QCOMPARE(single(c.get(), QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'T_YESNO'")).toInt(), 1);
            // Firebird pads the names in its system tables with spaces, hence the TRIM.
            QCOMPARE(single(c.get(), QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")).toString(), QStringLiteral("WIN1250"));
        } else {
            // The stock tool reads, counts and checks the whole file.
            QCOMPARE(narzedzie::BledyPliku(c->filePath()), QString());
        }

        // The seed: the whole territorial register and the classification.
        QCOMPARE(single(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_VEKWYK WHERE TYPVEK = 'W'")).toInt(), 16);
        QCOMPARE(single(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_VEKWYK")).toInt(), csvRows(QStringLiteral("S_VEKWYK")));
        QCOMPARE(single(c.get(), QStringLiteral("SELECT DZIAL FROM S_ROZDZ WHERE ROZDZIAL = '75621'")).toString(), QStringLiteral("756"));
        for (const char* t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARW", "S_TYPSPR", "RIGHPAT"})
            QCOMPARE(single(c.get(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).toInt(), csvRows(QLatin1String(t)));
        QCOMPARE(capture.boxes().count(), 0);
    }

    // Run as a child process: creates the database in the folder given.
    void createInFolder()
    {
        const QString folder = qEnvironmentVariable("TERAVO_TEST_CREATE_IN");
        // Being a private slot, this also comes up in an ordinary run of all tests, where no
        // folder is set.
        if (folder.isEmpty())
            QSKIP("run by twoComputersStartAtOnce");
        LogCapture capture;
        db::Connection c(QStringLiteral("DB_QV"));
        c.openSqlite(QDir(folder).filePath(QStringLiteral("teravo.sqlite")));
        const WynikTworzeniaBazy wynik = UtworzBazeJesliPusta(&c, seed());
        // The parent finds this mark among QtTest's own output and reads one character after it,
        // so the value must stay a single digit.
        std::printf("wynik=%d\n", int(wynik));
    }

    void twoComputersStartAtOnce()
    {
        QTemporaryDir dir;
        QList<QProcess*> procesy;
        // Both children are started before either is waited for; waiting inside this loop would
        // run them one after the other and test no race.
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TERAVO_TEST_CREATE_IN"), dir.path());
            p->setProcessEnvironment(env);
            // The function name as argument makes QtTest run that function alone, so a child does
            // not start children of its own.
            p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("createInFolder")});
            procesy << p;
        }
        QStringList wyniki;
        for (QProcess* p : procesy) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
            const QString out = QString::fromUtf8(p->readAllStandardOutput());
            // The mark is 6 characters long: found at position 40, the digit is at 46.
            wyniki << out.mid(out.indexOf(QStringLiteral("wynik=")) + 6, 1);
        }
        // Either child may win, so the order of the results is not fixed.
        wyniki.sort();
        QCOMPARE(wyniki, (QStringList{"0", "1"})); // one created, the other found it made
        db::Connection c(QStringLiteral("DB_QV"));
        c.openSqlite(dir.filePath(QStringLiteral("teravo.sqlite")));
        // A second row here would mean that both children had written the starting data.
        QCOMPARE(single(&c, QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = 'WerPl'")).toInt(), 1);
        QCOMPARE(single(&c, QStringLiteral("SELECT COUNT(*) FROM S_DZIAL")).toInt(), csvRows(QStringLiteral("S_DZIAL")));
    }
};

QTEST_MAIN(TestFreshDatabase)
#include "tst_fresh_database.moc"
