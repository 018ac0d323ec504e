// The numbered start statements on a fresh database in both modes: OKRESD completed from OKRES with
// its closing codes, twice without change; the first-run row of PARAMS; the reset of folder checks.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/data/dmMainQV.h"
#include "core/data/sqlMain.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTemporaryDir>
#include <QTest>

// Each test drives a real TdtmMainQV over a database of its own. Connections handed out by open()
// come from m_modul, so they are to be used only until cleanup() destroys the module. The storage
// mode and the first-run wizard are static in TdtmMainQV and outlive an instance, which is why the
// tests put them back.
class TestStartStatements : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmMainQV> m_modul;

    // The test database is opened once just to learn its file path, then closed and opened again
    // through the module, so the statements run on the connection the program itself would use.
    db::Connection* open(const QString& engine)
    {
        std::unique_ptr<db::Connection> fresh = testdb::open(engine);
        const QString path = fresh->filePath();
        // The first connection has to go before the module opens the same file; otherwise two
        // connections would hold it at once.
        fresh.reset();
        m_modul = std::make_unique<TdtmMainQV>();
        // The mode is static and is set before the module connects: the Firebird path for the
        // server, an empty text for SQLite.
        TdtmMainQV::UstalTrybInterbase(engine == QLatin1String("firebird") ? path : QString());
        if (engine == QLatin1String("firebird"))
            m_modul->DB_QV()->openFirebird(testdb::firebirdSettings(path));
        else
            m_modul->DB_QV()->openSqlite(path);
        // The tables and the seed are put in through the module's own connection; the tests below
        // rely on OKRES, OKRESD, PARAMS and CONF being there.
        UtworzBazeJesliPusta(m_modul->DB_QV(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        return m_modul->DB_QV();
    }

    // Gives each OKRESD row as one text, for example 1/-200/1200, so a single list comparison
    // catches a missing row, a wrong code and a duplicate alike. Rok is not part of the text.
    QStringList okresyD(db::Connection* c)
    {
        db::SqlQuery q(c);
        // The explicit order makes the list comparable on both engines; Okres2 sorts as a number,
        // so -200 comes before -50 and 0 last.
        q.SetSQL(QStringLiteral("SELECT Okres, Okres2, OpZam FROM OKRESD ORDER BY Okres, Okres2"));
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << QStringLiteral("%1/%2/%3").arg(q.Fields(0).AsString()).arg(q.Fields(1).AsInteger()).arg(q.Fields(2).AsString());
        return out;
    }

private slots:
    // QtTest calls this after each data row, also when a check failed and left the test early, so
    // neither the module nor the server mode leaks into the next row.
    void cleanup()
    {
        m_modul.reset();
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    void periodsAreCompletedWithTheirClosingCodes_data() { testdb::addEngineRows(); }
    void periodsAreCompletedWithTheirClosingCodes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // Set up before open(), so that a message box raised while connecting or creating the
        // database would be counted too.
        LogCapture capture;
        db::Connection* c = open(engine);
        // Quarter 1 of 2010 and its three months, kept in OKRES only.
        for (int okres2 : {0, -200, -100, -50})
            c->exec(QStringLiteral("INSERT INTO OKRES (Rok, Okres, Okres2, TypOkresu) VALUES ('10', '1', ?, 'K')"), {okres2});
        // This period is in OKRESD but not in OKRES and carries a wrong code. It has to survive,
        // with its code rewritten to 4000.
        c->exec(QStringLiteral("INSERT INTO OKRESD (Rok, Okres, Okres2, OpZam) VALUES ('09', '4', 0, 'x')"));
        m_modul->UruchomInstrukcjeStartowe();
        // In these rows the code equals Okres * 1000 - Okres2: quarter 1 with -200 gives 1000 +
        // 200 = 1200, and quarter 4 with 0 gives 4000.
        const QStringList expected{"1/-200/1200", "1/-100/1100", "1/-50/1050", "1/0/1000", "4/0/4000"};
        QCOMPARE(okresyD(c), expected);
        m_modul->UruchomInstrukcjeStartowe(); // a second start changes nothing
        QCOMPARE(okresyD(c), expected);
        QCOMPARE(capture.boxes().count(), 0);
    }

    void paramsRowAndFolderChecks_data() { testdb::addEngineRows(); }
    // Runs single statements by their number: 0 writes the PARAMS row, 28 clears folder entries
    // from CONF, and 7 must raise an error instead of being passed over.
    void paramsRowAndFolderChecks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        db::Connection* c = open(engine);
        const TSqlMain skrypt(c);
        skrypt.Wykonaj(0, {{"typuzytk", "J"}, {"idvek", 1465011}, {"typvek", "G"}, {"jedb", "T"}, {"regon", "015259640"},
                           {"wk", "14"}, {"pk", "65"}, {"gk", "01"}, {"gt", "1"}, {"pt", "2"}, {"nazwa", "Gmina Warszawa"},
                           {"wojewodztwo", "MAZOWIECKIE"}, {"powiat", "Warszawa"}, {"gmina", "Warszawa"}, {"typgminy", "miejska"}});
        QSqlQuery p = c->exec(QStringLiteral("SELECT nazwa, idvek FROM PARAMS"));
        QVERIFY(p.next());
        QCOMPARE(p.value(0).toString(), QStringLiteral("Gmina Warszawa"));
        QCOMPARE(p.value(1).toInt(), 1465011);
        // Ends the SELECT before the same connection goes on to write; a query left active can
        // keep its locks.
        p.finish();
        // Two of these codes are to disappear and DBDir is to stay, which shows that statement 28
        // picks rows by code and does not empty CONF.
        for (const char* kod : {"Bufor", "Temp", "DBDir"})
            c->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr) VALUES (?, 'x', 'y')"), {QString::fromLatin1(kod)});
        skrypt.Wykonaj(28);
        QSqlQuery k = c->exec(QStringLiteral("SELECT Kod FROM CONF WHERE Kod IN ('Bufor', 'Temp', 'DBDir')"));
        QStringList zostaly;
        while (k.next())
            zostaly << k.value(0).toString();
        QCOMPARE(zostaly, QStringList{"DBDir"});
        QVERIFY_THROWS_EXCEPTION(db::Error, skrypt.Wykonaj(7));
    }

    void storageModeFromGDBPath()
    {
        QString host, path;
        // Outer blanks are dropped and the colon splits host from path.
        TdtmMainQV::RozdzielGDBPath(QStringLiteral(" serwer:/dane/teravo.fdb "), &host, &path);
        QCOMPARE(host, QStringLiteral("serwer"));
        QCOMPARE(path, QStringLiteral("/dane/teravo.fdb"));
        // The variables still hold the previous result, so an empty host here proves that the call
        // clears it.
        TdtmMainQV::RozdzielGDBPath(QStringLiteral("/dane/teravo.fdb"), &host, &path);
        QVERIFY(host.isEmpty());
        QCOMPARE(path, QStringLiteral("/dane/teravo.fdb"));
        // A single letter before the colon is a drive and not a host.
        TdtmMainQV::RozdzielGDBPath(QStringLiteral("C:/dane/teravo.fdb"), &host, &path);
        QVERIFY(host.isEmpty());

        TdtmMainQV modul;
        UstawieniaBazy u;
        u.GDBPath = QStringLiteral("localhost:/nie/ma.fdb");
        // No password anywhere: refused before any attempt, never a built-in one.
        QVERIFY_THROWS_EXCEPTION(db::Error, modul.PolaczBazy(u));
        // The refusal leaves the server mode set: the mode follows from GDBPath, not from a
        // successful connection.
        QVERIFY(TdtmMainQV::JestInterbase());
        // A path of blanks counts as none, so the same module now opens a local database in the
        // given directory, even after the failed attempt.
        u.GDBPath = QStringLiteral("   ");
        QTemporaryDir dir;
        u.KatalogDanych = dir.path();
        modul.PolaczBazy(u);
        QVERIFY(!TdtmMainQV::JestInterbase());
        QVERIFY(modul.DB_QV()->isOpen());
        // The local half is already checked, so without a configured server the test ends as
        // passed and is not skipped.
        if (!testdb::firebirdConfigured())
            return;
        const QString fdb = testdb::createFirebirdDatabase(QStringLiteral("gdbpath"));
        const db::FirebirdSettings s = testdb::firebirdSettings(fdb);
        u.GDBPath = QStringLiteral("localhost:") + fdb;
        u.SerwerUzytkownik = s.user;
        // A wrong password has to surface as an error and must not stop the same module from
        // connecting once the password is corrected.
        u.SerwerHaslo = QStringLiteral("zle-haslo");
        QVERIFY_THROWS_EXCEPTION(db::Error, modul.PolaczBazy(u));
        u.SerwerHaslo = s.password;
        modul.PolaczBazy(u);
        QVERIFY(TdtmMainQV::JestInterbase());
        QVERIFY(modul.DB_QV()->isServer());
        QVERIFY(modul.DBi_QV()->isOpen());
    }

    void firstRunCheck()
    {
        LogCapture capture;
        open(QStringLiteral("sqlite"));
        // A start can be refused by returning false or by EAbort; both count as false here.
        auto check = [&](bool shared) {
            try {
                return m_modul->PierwszeUruchomienie(shared);
            } catch (const EAbort&) {
                return false;
            }
        };
        // Inside the sibling's installation the sibling sets the database up first.
        WyczyscBladKrytyczny();
        // Counts the wizard's runs across the four starts: 0 when shared, 1 when cancelled, 2 when
        // completed, and still 2 once PARAMS is filled.
        int wizard = 0;
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia([&] { ++wizard; return false; });
        QVERIFY(!check(true));
        QCOMPARE(wizard, 0);
        QCOMPARE(capture.boxes().count(), 1);
        QVERIFY(capture.boxes().last().tekst.startsWith(QStringLiteral("Przed pierwszym uruchomieniem programu <Teravo")));
        // A cancelled wizard stops the start; the next start runs it again.
        WyczyscBladKrytyczny();
        QVERIFY(!check(false));
        QCOMPARE(wizard, 1);
        QVERIFY(capture.boxes().last().tekst.startsWith(QStringLiteral("Czynności związane z pierwszym uruchomieniem programu")));
        WyczyscBladKrytyczny();
        // This wizard does what a completed one must: it writes the PARAMS row through statement 0
        // before returning true. The next check finds that row and does not call it.
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia([&] {
            ++wizard;
            TSqlMain(m_modul->DB_QV()).Wykonaj(0, {{"typuzytk", "J"}, {"idvek", 1}, {"typvek", "G"}, {"jedb", "T"}});
            return true;
        });
        QVERIFY(check(false));
        QCOMPARE(wizard, 2);
        // PARAMS filled: no wizard at all.
        QVERIFY(check(false));
        QCOMPARE(wizard, 2);
        // The stored callback refers to the local counter, so it is removed before that counter
        // goes out of scope.
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia(nullptr);
    }
};

TERAVO_TEST_MAIN(TestStartStatements, Widgets);
#include "tst_start_statements.moc"
