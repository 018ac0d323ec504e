// The schema version in CONF and the two upgrade passes: text order of versions, the row WerPl,
// the refusal of a newer database, steps that fail, the restart request and the shared installation.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/ladder/UpgradeDATA.h"
#include "schema/creation/WersjaBazy.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

// Drives the two upgrade passes over one complete sqlite database. A test writes the version rows
// with conf(), replaces routines of single steps by lambdas under their registered names, reads
// the version, and calls start(); the stored rows and captured boxes then tell how far it got. The
// registered routines are not part of the fixture object, so cleanup() has to undo them.
class TestUpgradeDriver : public QObject {
    Q_OBJECT

    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<db::Connection> m_db;
    // Holds plain pointers into m_db, so it is filled anew in init() after each open.
    KontekstAktualizacji m_k;

    // Inserts without looking for an existing row, so call it once per code. The default date
    // differs from the dates the tests check.
    void conf(const QString& kod, const QVariant& wersja, const QDate& data = QDate(2010, 1, 1))
    {
        m_db->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr, ParDat) VALUES (?, 'x', ?, ?)"), {kod, wersja, data});
    }
    QString stored(const QString& kod)
    {
        bool jest = false;
        const QString w = WersjaZapisana(m_db.get(), kod, &jest);
        // A missing row shows as "(brak)", so it cannot be mistaken for a row that holds an empty
        // version.
        return jest ? w : QStringLiteral("(brak)");
    }
    // Runs both passes as the start does; false when the start was stopped.
    bool start(QString& wersja)
    {
        // Both passes work on the same wersja, which the caller sees changed afterwards. EAbort
        // alone means a stopped start; any other exception goes on to the test framework and fails
        // the test.
        try {
            UpgradeDATAInterbase(m_k, wersja);
            UpgradeDATA(m_k, wersja);
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }

private slots:
    void init()
    {
        // The critical error state is not held by the fixture, so one left by a failing-step test
        // would reach the next.
        WyczyscBladKrytyczny();
        // A complete database whose version rows each test writes itself: the registered routines
        // of the steps find their tables. Boxes are answered, never left waiting.
        m_log = std::make_unique<LogCapture>();
        m_db = testdb::open(QStringLiteral("sqlite"));
        UtworzBazeJesliPusta(m_db.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
        m_db->exec(QStringLiteral("DELETE FROM CONF"));
        // Starts from defaults, so a WspolnaInstalacja set by one test does not carry over.
        m_k = KontekstAktualizacji();
        m_k.DB_QV = m_db.get();
        m_k.DBi_QV = m_db.get();
    }
    void cleanup()
    {
        // Lists each name registered by the tests above and below. The lambdas capture locals by
        // reference, so one left registered would be called after those locals are gone; a test
        // that replaces another routine must add its name here.
        for (const QString& n : {QStringLiteral("UpgradeDATA 4.0.8"), QStringLiteral("UpgradeDATA 2.6.1"),
                                 QStringLiteral("DodajLoginUzytkownika"), QStringLiteral("UpgradeDATA 4.0.3"),
                                 QStringLiteral("SBledy_ST_SUM_III_nieaktualne"), QStringLiteral("SBledy_P_UUU5R")})
            ZarejestrujRutyneAktualizacji(n, nullptr);
        // Closed while the capture still stands, so anything logged during closing is still
        // caught.
        m_db.reset();
        m_log.reset();
    }

    void versionsCompareAsText_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The fifth character decides: '8' is below '9', although 83 is more than 9 as a number.
        QTest::newRow("longer last part") << "3.9.83" << "3.9.9" << -1;
        QTest::newRow("prefix is lower") << "3.9.9" << "3.9.90" << -1;
        // The third character decides, '1' against '9', so a two-digit middle part sorts below
        // 3.9.
        QTest::newRow("no numbers") << "3.10.4" << "3.9" << -1;
        QTest::newRow("4.0.10 below 4.0.7") << "4.0.10" << "4.0.7" << -1;
        QTest::newRow("empty below all") << "" << "2.6.1" << -1;
        QTest::newRow("equal") << "3.9.7" << "3.9.7" << 0;
        QTest::newRow("4.0.71 above") << "4.0.71" << "4.0.7" << 1;
    }
    void versionsCompareAsText()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(PorownajWersje(a, b), order);
        // Swapping the arguments must turn the sign exactly, so the result is -1, 0 or 1. An equal
        // version is not below the gate: 3.9.7 against 3.9.7 answers false.
        QCOMPARE(PorownajWersje(b, a), -order);
        QCOMPARE(PonizejBramki(a, b), order < 0);
    }

    void werPlComesFromWerPWhenMissing()
    {
        conf(QStringLiteral("WerP"), QStringLiteral("3.9.0"), QDate(2013, 5, 6));
        QCOMPARE(OdczytajWersjeBazy(m_db.get()), QStringLiteral("3.9.0"));
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("3.9.0"));
        QCOMPARE(OdczytajWersjeBazy(m_db.get()), QStringLiteral("3.9.0"));
        QCOMPARE(m_db->exec(QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = 'WerPl'")).next(), true);
        db::SqlQuery q(m_db.get());
        q.SetSQL(QStringLiteral("SELECT ParDat FROM CONF WHERE Kod = 'WerPl'"));
        q.Open();
        // One row after two reads: the second read found the row that the first had added and did
        // not insert again. Its date is that of WerP, not the day of the test.
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.Fields(0).AsDate(), QDate(2013, 5, 6));
        // Neither row: an empty version, so every step would run.
        m_db->exec(QStringLiteral("DELETE FROM CONF"));
        QCOMPARE(OdczytajWersjeBazy(m_db.get()), QString());
    }

    void newerDatabaseIsRefused_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("refused");
        QTest::newRow("4.0.71") << "4.0.71" << true;
        QTest::newRow("4.0.8") << "4.0.8" << true;
        QTest::newRow("4.0.7") << "4.0.7" << false;
        // Not refused, because '1' sorts below the '7' of 4.0.7. 4.0.71 is refused since it
        // continues 4.0.7 with one more character.
        QTest::newRow("4.0.10") << "4.0.10" << false;
    }
    void newerDatabaseIsRefused()
    {
        QFETCH(QString, version);
        QFETCH(bool, refused);
        QCOMPARE(BazaNowszaNizProgram(version), refused);
    }

    void currentDatabaseRunsOnlyEveryStartSteps()
    {
        conf(QStringLiteral("WerPl"), QStringLiteral("4.0.7"), QDate(2018, 7, 2));
        QStringList ran;
        // Expected to run even though the stored 4.0.7 is the program's own version. The 4.0.3
        // routine below must stay silent, as 4.0.7 is already above it.
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 4.0.8"), [&](KontekstAktualizacji&) { ran << "4.0.8"; return true; });
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 4.0.3"), [&](KontekstAktualizacji&) { ran << "4.0.3"; return true; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        // A marker date set after the version was read: a pass that wrote the row again would
        // replace 2000-01-01.
        m_db->exec(QStringLiteral("UPDATE CONF SET ParDat = '2000-01-01'"));
        QVERIFY(start(wersja));
        QCOMPARE(ran, QStringList{"4.0.8"});
        // Nothing is written for a database already at the program's version.
        QCOMPARE(m_db->exec(QStringLiteral("SELECT ParDat FROM CONF WHERE Kod='WerPl'")).next(), true);
        db::SqlQuery q(m_db.get());
        q.SetSQL(QStringLiteral("SELECT ParDat FROM CONF WHERE Kod = 'WerPl'"));
        q.Open();
        QCOMPARE(q.Fields(0).AsDate(), QDate(2000, 1, 1));
    }

    void olderDatabaseIsRecordedAndWerPRaised()
    {
        // 4.0.4 is above 4.0.3, so that routine must not run. Had the version been taken from
        // WerP, 4.0.1 would have let it in.
        conf(QStringLiteral("WerPl"), QStringLiteral("4.0.4"));
        conf(QStringLiteral("WerP"), QStringLiteral("4.0.1"));
        QStringList ran;
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 4.0.3"), [&](KontekstAktualizacji&) { ran << "4.0.3"; return true; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(start(wersja));
        QVERIFY(ran.isEmpty());
        QCOMPARE(wersja, QStringLiteral("4.0.7"));
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("4.0.7"));
        QCOMPARE(stored(QStringLiteral("WerP")), QStringLiteral("4.0.7"));
    }

    void failingStepStopsAndKeepsTheVersion()
    {
        // A capture of the test's own, so the box count below covers just this start.
        LogCapture capture;
        conf(QStringLiteral("WerPl"), QStringLiteral("4.0.2"));
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 4.0.3"), [](KontekstAktualizacji&) { return false; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(!start(wersja));
        QVERIFY(JestBladKrytyczny());
        QCOMPARE(capture.boxes().count(), 1);
        QCOMPARE(capture.boxes().last().tekst, kKomunikatNieudanaAktualizacja + QStringLiteral("\r\r Program zakończy teraz pracę!"));
        // The version is recorded after the steps, so a failed one leaves 4.0.2 and the next start
        // tries again.
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("4.0.2"));
    }

    // The routines of a step after one that answered false are not run.
    void falseAnswerEndsItsStepAtOnce()
    {
        LogCapture capture;
        conf(QStringLiteral("WerPl"), QStringLiteral("3.8.1"));
        int nastepne = 0;
        ZarejestrujRutyneAktualizacji(QStringLiteral("SBledy_ST_SUM_III_nieaktualne"), [](KontekstAktualizacji&) { return false; });
        // Counts the call and answers true in one expression; the count must stay 0.
        ZarejestrujRutyneAktualizacji(QStringLiteral("SBledy_P_UUU5R"), [&](KontekstAktualizacji&) { return ++nastepne > 0; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(!start(wersja));
        QCOMPARE(nastepne, 0);
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("3.8.1"));
    }

    void ignoredAnswerGoesOn()
    {
        conf(QStringLiteral("WerPl"), QStringLiteral("3.9.6"));
        // This routine's false does not stop the start, unlike that of the 4.0.3 step: the version
        // still reaches 4.0.7.
        ZarejestrujRutyneAktualizacji(QStringLiteral("DodajLoginUzytkownika"), [](KontekstAktualizacji&) { return false; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(start(wersja));
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("4.0.7"));
    }

    void emptyVersionAsksForRestartAfterRecording()
    {
        LogCapture capture;
        // The row exists but holds no version. Empty text sorts below "2.6.1", so that step runs.
        conf(QStringLiteral("WerPl"), QString());
        bool ran261 = false;
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 2.6.1"), [&](KontekstAktualizacji&) { ran261 = true; return true; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        // Stopped although no step failed: the request for a restart comes after 4.0.7 was stored,
        // and ends the start the same way as a failure.
        QVERIFY(!start(wersja));
        QVERIFY(ran261);
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("4.0.7"));
        QCOMPARE(capture.boxes().last().tekst, kKomunikatRestart + QStringLiteral("\r\r Program zakończy teraz pracę!"));
        // The next start runs only what runs at every start.
        WyczyscBladKrytyczny();
        ran261 = false;
        wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(start(wersja));
        QVERIFY(!ran261);
    }

    void sharedInstallationStopsBeforeTheSecondPass()
    {
        LogCapture capture;
        conf(QStringLiteral("WerPl"), QStringLiteral("2.6.0"));
        m_k.WspolnaInstalacja = true;
        bool ran261 = false;
        ZarejestrujRutyneAktualizacji(QStringLiteral("UpgradeDATA 2.6.1"), [&](KontekstAktualizacji&) { ran261 = true; return true; });
        QString wersja = OdczytajWersjeBazy(m_db.get());
        QVERIFY(!start(wersja));
        QVERIFY(!ran261);
        // Compares the beginning alone, since the box text goes on after this message.
        QVERIFY(capture.boxes().last().tekst.startsWith(kKomunikatWspolnaInstalacja));
        QCOMPARE(stored(QStringLiteral("WerPl")), QStringLiteral("2.6.0"));
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a source file needs
// its generated code in the same translation unit.
TERAVO_TEST_MAIN(TestUpgradeDriver, Widgets);
#include "tst_upgrade_driver.moc"
