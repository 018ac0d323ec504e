// The start against a database that another start left behind or is working on, in both storage
// modes: a creation killed at chosen points is made again equal to an undisturbed one; two
// computers starting at once on one database write the first-run and the configuration rows once,
// and make one first administrator;
// the lock of a dead program holds nobody; a newer or a damaged database is refused untouched.
// The other computers are child processes of this executable.

#include "LogCapture.h"
#include "NarzedzieSqlite.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "fixtures/StaraBaza.h"

#include "core/data/BlokadaBazy.h"
#include "core/data/dmMainQV.h"
#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/services/SprawdzenieKatalogow.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/ui/fmCzekajObliczenia.h"
#include "schema/creation/BlokadaAktualizacji.h"
#include "schema/creation/PierwszyAdministrator.h"
#include "schema/creation/PrzygotowanieBazy.h"
#include "schema/creation/TworzenieBazy.h"
#include "schema/ladder/KolacjaWbudowana.h"
#include "schema/ladder/UpgradeDATA.h"

#include "platform/db/sqlite/SqlitePolish.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <unistd.h>

namespace {

const QString kSilnik = QStringLiteral("TERAVO_TEST_SILNIK");
const QString kBaza = QStringLiteral("TERAVO_TEST_BAZA");
const QString kKarta = QStringLiteral("TERAVO_TEST_KARTA");

std::unique_ptr<db::Connection> polacz(const QString& engine, const QString& path)
{
    auto c = std::make_unique<db::Connection>(QStringLiteral("DB_QV"));
    if (engine == QLatin1String("firebird"))
        c->openFirebird(testdb::firebirdSettings(path));
    else
        c->openSqlite(path);
    return c;
}

// A new empty database of the engine; SQLite gets the program's file name in a folder of its own.
QString nowaBaza(const QString& engine, QTemporaryDir& dir, const QString& nazwa)
{
    if (engine == QLatin1String("firebird"))
        return testdb::createFirebirdDatabase(nazwa);
    QDir(dir.path()).mkpath(nazwa);
    return QDir(dir.filePath(nazwa)).filePath(TdtmMainQV::NazwaPlikuBazy());
}

// A closed copy of the database of the version (empty: a fresh complete one) where a start finds
// it: on the server, the copy itself; SQLite, the program's file name in a folder of its own.
QString kopiaBazy(const QString& engine, QTemporaryDir& dir, const QString& nazwa, const QString& wersja)
{
    const QString plik = starabaza::otworz(engine, wersja)->filePath();
    if (engine == QLatin1String("firebird"))
        return plik;
    const QString path = nowaBaza(engine, dir, nazwa);
    QFile::remove(path);
    if (!QFile::copy(plik, path))
        qFatal("cannot copy the test database %s", qPrintable(plik));
    return path;
}

// Every table's row count and a digest of its rows.
QMap<QString, QString> odcisk(db::Connection* c)
{
    QMap<QString, QString> out;
    const QMap<QString, QByteArray> zawartosc = starabaza::zawartosc(c);
    for (auto it = zawartosc.begin(); it != zawartosc.end(); ++it)
        out.insert(it.key(), QStringLiteral("%1 %2")
                                 .arg(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(it.key())))
                                 .arg(QString::fromLatin1(it.value().toHex())));
    return out;
}

QByteArray bajty(const QString& plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another computer: this executable again, running one test function with the environment given.
QProcess* dziecko(QObject* wlasciciel, const QString& funkcja, const QMap<QString, QString>& zmienne)
{
    auto* p = new QProcess(wlasciciel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = zmienne.begin(); it != zmienne.end(); ++it)
        env.insert(it.key(), it.value());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(), {funkcja});
    return p;
}

QString czekajNa(QProcess* p, int ms = 180000)
{
    // A child may have ended already while this process kept its events going.
    if (p->state() != QProcess::NotRunning && !p->waitForFinished(ms)) {
        p->kill();
        p->waitForFinished();
        return QStringLiteral("(did not end in time)");
    }
    return QString::fromUtf8(p->readAll());
}

// The start of one computer in the start's own order: the data module (connection, creation, the
// first-run check, the start statements), the configuration rows, the folder rows, the upgrade.
// False when it ended in a fatal stop.
bool startKomputera(const QString& engine, const QString& path, const QString& karta)
{
    UstawieniaBazy u;
    const QString folder = QFileInfo(path).absolutePath();
    if (engine == QLatin1String("firebird")) {
        const db::FirebirdSettings s = testdb::firebirdSettings(path);
        u.GDBPath = QStringLiteral("localhost:") + path;
        u.SerwerUzytkownik = s.user;
        u.SerwerHaslo = s.password;
    } else {
        u.KatalogDanych = folder;
    }
    const QString seed = starabaza::seed();
    TdtmMainQV::UstawTworzenieBazy([seed](db::Connection* b) { PrzygotujPolaczonaBaze(b, seed); });
    // The first-run wizard's stand-in: the clerk takes a while, then PARAMS is filled.
    TdtmMainQV::UstawKreatorPierwszegoUruchomienia([] {
        QThread::msleep(500);
        dtmMainQV->DB_QV()->exec(QStringLiteral("INSERT INTO PARAMS (typuzytk, idvek, nazwa) VALUES ('J', 1, 'Gmina Testowa')"));
        return true;
    });
    WyczyscBladKrytyczny();
    QObject wlasciciel;
    try {
        TdtmMainQV* modul = CreateDtmMainIB(&wlasciciel, u, false, 0);
        if (JestBladKrytyczny())
            return false;
        db::Connection* baza = modul->DB_QV();
        CzytajStanSumGrupowych(baza, QStringLiteral("tak"));
        CzytajStanPodpisu(baza, QStringLiteral("tak"));
        SprawdzKatalogBazy(baza, folder, {});
        SprawdzKatalogBufora(baza, karta, folder + QStringLiteral("/bufor-") + karta);
        SprawdzKatalogTemp(baza, karta, folder + QStringLiteral("/temp-") + karta);
        KontekstAktualizacji k;
        k.DB_QV = baza;
        k.DBi_QV = modul->DBi_QV();
        k.JestInterbase = TdtmMainQV::JestInterbase();
        k.PathData = folder;
        k.PathBufor = k.PathBuforIni = folder + QStringLiteral("/bufor-") + karta;
        k.PolaczPonownieDBi = [modul] { modul->PolaczPonownieDBi(); };
        UruchomAktualizacje(k);
    } catch (const EAbort&) {
        return false;
    }
    return !JestBladKrytyczny();
}

// One start's upgrade on the connection alone, in the mode of its engine.
void aktualizuj(db::Connection* c)
{
    TdtmMainQV::UstalTrybInterbase(c->isServer() ? QStringLiteral("x") : QString());
    KontekstAktualizacji k;
    k.DB_QV = k.DBi_QV = c;
    k.JestInterbase = c->isServer();
    UruchomAktualizacje(k);
    TdtmMainQV::UstalTrybInterbase(QString());
}

} // namespace

class TestInterruptedStart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static bool wDziecku() { return !qEnvironmentVariableIsEmpty("TERAVO_TEST_BAZA"); }

private slots:
    // A child runs only the function it was started for; the parent runs the cases only.
    void init()
    {
        const bool funkcjaDziecka = QByteArray(QTest::currentTestFunction()).endsWith("WDziecku");
        if (funkcjaDziecka != wDziecku())
            QSKIP(funkcjaDziecka ? "run by the cases below" : "child");
    }

    // --- run as the other computers ---------------------------------------------------------

    // Creates the database as the start does (killed at TERAVO_PRZERWIJ_TWORZENIE when set).
    void tworzWDziecku()
    {
        LogCapture capture;
        auto c = polacz(qEnvironmentVariable("TERAVO_TEST_SILNIK"), qEnvironmentVariable("TERAVO_TEST_BAZA"));
        PrzygotujPolaczonaBaze(c.get(), starabaza::seed());
        std::printf("tworz=ok\n");
    }

    void startWDziecku()
    {
        LogCapture capture;
        const bool ok = startKomputera(qEnvironmentVariable("TERAVO_TEST_SILNIK"), qEnvironmentVariable("TERAVO_TEST_BAZA"),
                                       qEnvironmentVariable("TERAVO_TEST_KARTA"));
        for (const auto& b : capture.boxes().asked())
            std::printf("box: %s\n", qPrintable(b.tekst));
        std::printf(ok ? "start=ok\n" : "start=fatal\n");
    }

    // Takes the lock and dies holding it.
    void trzymajBlokadeWDziecku()
    {
        auto c = polacz(qEnvironmentVariable("TERAVO_TEST_SILNIK"), qEnvironmentVariable("TERAVO_TEST_BAZA"));
        BlokadaBazy blokada(c.get());
        std::printf("blokada=mam\n");
        std::fflush(stdout);
        ::_exit(0);
    }

    // Creates the database slowly: holds the lock and the file (as the engine does while it
    // writes) for TERAVO_TEST_MS milliseconds before the creation itself.
    void tworzPowoliWDziecku()
    {
        LogCapture capture;
        auto c = polacz(QStringLiteral("sqlite"), qEnvironmentVariable("TERAVO_TEST_BAZA"));
        BlokadaBazy blokada(c.get());
        {
            db::Transaction plik(c.get(), db::Transaction::Exclusive);
            std::printf("tworze\n");
            std::fflush(stdout);
            QThread::msleep(qEnvironmentVariableIntValue("TERAVO_TEST_MS"));
        }
        PrzygotujPolaczonaBaze(c.get(), starabaza::seed());
        std::printf("tworz=ok\n");
    }

    // Brings the file to the built-in collation and dies after TERAVO_TEST_KROKI thousand of the
    // engine's steps, in the middle of the work.
    void zmienKolacjeWDziecku()
    {
        auto c = polacz(QStringLiteral("sqlite"), qEnvironmentVariable("TERAVO_TEST_BAZA"));
        static int pozostalo = 0;
        pozostalo = qEnvironmentVariableIntValue("TERAVO_TEST_KROKI");
        sqlite3_progress_handler(db::sqliteHandle(c->database()), 1000, [](void*) {
            if (--pozostalo <= 0)
                ::_exit(3);
            return 0;
        }, nullptr);
        ZamienKolacjeNaWbudowana(c.get());
        std::printf("kolacja=gotowa\n");
    }

    // Upgrades the database (killed at TERAVO_PRZERWIJ_AKTUALIZACJE when set).
    void aktualizujWDziecku()
    {
        LogCapture capture;
        auto c = polacz(qEnvironmentVariable("TERAVO_TEST_SILNIK"), qEnvironmentVariable("TERAVO_TEST_BAZA"));
        aktualizuj(c.get());
        std::printf("aktualizacja=ok\n");
    }

    // --- the cases --------------------------------------------------------------------------

    // An upgrade killed after a column change of a step that adds, moves or rebuilds columns (the
    // points: the n-th change within the step): the next start leaves every table with the
    // columns, in their order, of an undisturbed upgrade, and a start after that changes no order.
    void killedUpgradeEndsInTheUndisturbedOrder_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("rutyna");
        QTest::addColumn<QList<int>>("punkty");
        // Liabilities: 1-18 the appended credit columns, then the seventh amount of UZ and QVUZ
        // (server: with their buffers, each added and moved), then the buffers' credit columns.
        QTest::newRow("sqlite liabilities") << "sqlite" << "AktualizujTabeleZobowiazan" << QList<int>{1, 5, 19, 20, 21, 25};
        QTest::newRow("firebird liabilities") << "firebird" << "AktualizujTabeleZobowiazan"
                                              << QList<int>{5, 19, 20, 21, 22, 23, 24, 25, 26, 29};
    }
    void killedUpgradeEndsInTheUndisturbedOrder()
    {
        QFETCH(QString, engine);
        QFETCH(QString, rutyna);
        QFETCH(QList<int>, punkty);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        const QString wersja = QStringLiteral("4.0.2");
        QMap<QString, QStringList> oczekiwane;
        {
            auto c = starabaza::otworz(engine, wersja);
            aktualizuj(c.get());
            oczekiwane = starabaza::kolumnyWKolejnosci(c.get());
            aktualizuj(c.get());
            QCOMPARE(starabaza::kolumnyWKolejnosci(c.get()), oczekiwane);
        }
        QCOMPARE(oczekiwane.value(QStringLiteral("QVUZ")).indexOf(QStringLiteral("KWOTA7")), 26);
        QStringList bazy;
        for (int i = 0; i < punkty.size(); ++i)
            bazy << starabaza::otworz(engine, wersja)->filePath(); // closed before a child opens it
        // Four children at a time: killed at their points, then started again.
        auto wszystkie = [&](const QString& przerwij, int kodWyjscia) {
            for (int od = 0; od < bazy.size(); od += 4) {
                QList<QProcess*> procesy;
                for (int i = od; i < qMin(od + 4, int(bazy.size())); ++i)
                    procesy << dziecko(this, QStringLiteral("aktualizujWDziecku"),
                                       {{kSilnik, engine}, {kBaza, bazy[i]},
                                        {QStringLiteral("TERAVO_PRZERWIJ_AKTUALIZACJE"),
                                         przerwij.isEmpty() ? QString() : przerwij.arg(punkty[i])}});
                for (int i = 0; i < procesy.size(); ++i) {
                    const QString out = czekajNa(procesy[i]);
                    const QString punkt = QStringLiteral("%1:%2: ").arg(rutyna).arg(punkty[od + i]);
                    QVERIFY2(procesy[i]->exitStatus() == QProcess::NormalExit, qPrintable(punkt + out));
                    QVERIFY2(procesy[i]->exitCode() == kodWyjscia, qPrintable(punkt + out));
                }
            }
        };
        wszystkie(rutyna + QStringLiteral(":%1"), 75);
        if (QTest::currentTestFailed())
            return;
        wszystkie(QString(), 0);
        if (QTest::currentTestFailed())
            return;
        for (int i = 0; i < bazy.size(); ++i) {
            auto c = polacz(engine, bazy[i]);
            for (int start = 0; start < 2; ++start) {
                const QMap<QString, QStringList> jest = starabaza::kolumnyWKolejnosci(c.get());
                QCOMPARE(jest.keys(), oczekiwane.keys());
                for (auto it = oczekiwane.cbegin(); it != oczekiwane.cend(); ++it)
                    QVERIFY2(jest.value(it.key()) == it.value(),
                             qPrintable(QStringLiteral("%1:%2: %3: ").arg(rutyna).arg(punkty[i]).arg(it.key()) +
                                        jest.value(it.key()).join(u',')));
                if (start == 0 && i == 0)
                    aktualizuj(c.get());
                else
                    break;
            }
        }
    }

    void killedCreationIsMadeAgain_data() { testdb::addEngineRows(); }
    void killedCreationIsMadeAgain()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // The server commits the domain, the DDL and the data apart; the embedded file makes all in
        // one transaction, so its points are one case in two places.
        const QStringList punkty = engine == QLatin1String("firebird")
                                       ? QStringList{"domena", "conf", "ddl", "seed"}
                                       : QStringList{"conf", "seed"};
        const QString wzor = nowaBaza(engine, m_dir, QStringLiteral("wzor-") + engine);
        QList<QProcess*> procesy{dziecko(this, QStringLiteral("tworzWDziecku"), {{kSilnik, engine}, {kBaza, wzor}})};
        QStringList bazy;
        for (const QString& punkt : punkty) {
            bazy << nowaBaza(engine, m_dir, QStringLiteral("zabita-%1-%2").arg(engine, punkt));
            procesy << dziecko(this, QStringLiteral("tworzWDziecku"),
                               {{kSilnik, engine}, {kBaza, bazy.last()}, {QStringLiteral("TERAVO_PRZERWIJ_TWORZENIE"), punkt}});
        }
        for (int i = 0; i < procesy.size(); ++i) {
            const QString out = czekajNa(procesy[i]);
            QVERIFY2(procesy[i]->exitStatus() == QProcess::NormalExit, qPrintable(out));
            QCOMPARE(procesy[i]->exitCode(), i == 0 ? 0 : 75);
        }
        // The next start on each: complete, equal to the undisturbed one.
        procesy.clear();
        for (const QString& b : bazy)
            procesy << dziecko(this, QStringLiteral("tworzWDziecku"), {{kSilnik, engine}, {kBaza, b}});
        for (int i = 0; i < procesy.size(); ++i) {
            const QString out = czekajNa(procesy[i]);
            QVERIFY2(out.contains(QStringLiteral("tworz=ok")), qPrintable(punkty[i] + QStringLiteral(": ") + out));
        }
        const QMap<QString, QString> oczekiwany = odcisk(polacz(engine, wzor).get());
        QVERIFY(oczekiwany.value(QStringLiteral("S_VEKWYK")).split(u' ').first().toInt() > 0);
        for (int i = 0; i < bazy.size(); ++i) {
            auto c = polacz(engine, bazy[i]);
            QVERIFY(BazaUtworzona(c.get()));
            const QMap<QString, QString> jest = odcisk(c.get());
            QCOMPARE(jest.keys(), oczekiwany.keys());
            for (auto it = oczekiwany.begin(); it != oczekiwany.end(); ++it)
                QVERIFY2(jest.value(it.key()) == it.value(), qPrintable(punkty[i] + QStringLiteral(": ") + it.key()));
        }
    }

    // A database that holds data but no version rows is somebody's: never cleared.
    void databaseWithDataButNoVersionIsKept_data() { testdb::addEngineRows(); }
    void databaseWithDataButNoVersionIsKept()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        auto c = polacz(engine, nowaBaza(engine, m_dir, QStringLiteral("bez-wersji-") + engine));
        QCOMPARE(UtworzBazeJesliPusta(c.get(), starabaza::seed()), WynikTworzeniaBazy::Utworzona);
        c->exec(QStringLiteral("DELETE FROM CONF WHERE Kod IN ('WerPl', 'WerP')"));
        const int regiony = testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_VEKWYK"));
        QCOMPARE(UtworzBazeJesliPusta(c.get(), starabaza::seed()), WynikTworzeniaBazy::Istniala);
        QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM S_VEKWYK")), regiony);
    }

    void twoStartsAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("wersja");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s-empty", e) << QString::fromLatin1(e) << QString();
            QTest::addRow("%s-old", e) << QString::fromLatin1(e) << QStringLiteral("4.0.4");
        }
    }
    void twoStartsAtOnce()
    {
        QFETCH(QString, engine);
        QFETCH(QString, wersja);
        TESTDB_SKIP_UNAVAILABLE(engine);
        // TERAVO_TEST_POWTORZENIA repeats the case (run by hand with 10).
        const int powtorzenia = qMax(1, qEnvironmentVariableIntValue("TERAVO_TEST_POWTORZENIA"));
        for (int run = 0; run < powtorzenia; ++run) {
            const QString nazwa = QStringLiteral("razem-%1-%2-%3").arg(engine, wersja.isEmpty() ? QStringLiteral("pusta") : wersja).arg(run);
            // Empty, or an old database without PARAMS, where the start's own file name is.
            const QString path = wersja.isEmpty() ? nowaBaza(engine, m_dir, nazwa) : kopiaBazy(engine, m_dir, nazwa, wersja);
            QProcess* a = dziecko(this, QStringLiteral("startWDziecku"), {{kSilnik, engine}, {kBaza, path}, {kKarta, QStringLiteral("0A0000000001")}});
            QProcess* b = dziecko(this, QStringLiteral("startWDziecku"), {{kSilnik, engine}, {kBaza, path}, {kKarta, QStringLiteral("0B0000000002")}});
            const QString outA = czekajNa(a), outB = czekajNa(b);
            QVERIFY2(outA.contains(QStringLiteral("start=ok")), qPrintable(outA));
            QVERIFY2(outB.contains(QStringLiteral("start=ok")), qPrintable(outB));
            auto c = polacz(engine, path);
            QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM PARAMS")), 1);
            QSqlQuery dwa = c->exec(QStringLiteral("SELECT Kod, Opis, COUNT(*) FROM CONF GROUP BY Kod, Opis HAVING COUNT(*) > 1"));
            if (dwa.next())
                QFAIL(qPrintable(QStringLiteral("CONF twice: ") + dwa.value(0).toString() + QLatin1Char(' ') + dwa.value(1).toString()));
            for (const char* kod : {"Bufor", "Temp"})
                QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = ?"), {QString::fromLatin1(kod)}), 2);
            for (const char* kod : {"DBDir", "Podpis", "PokazSumyGrupowych", "WerPl"})
                QCOMPARE(testdb::count(c.get(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = ?"), {QString::fromLatin1(kod)}), 1);
            QCOMPARE(testdb::value(c.get(), QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'WerPl'")).toString(), kWersjaProgramu);
        }
    }

    // Two computers find the database without users and both ask for the first administrator: the
    // second computer's answer comes while the first one is still asking. The first keeps what the
    // second made, and says so; nothing of its own answer is written.
    void firstAdministratorIsMadeOnce_data() { testdb::addEngineRows(); }
    void firstAdministratorIsMadeOnce()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const QString path = kopiaBazy(engine, m_dir, QStringLiteral("administrator-") + engine, QString());
        auto pierwszy = polacz(engine, path);
        auto drugi = polacz(engine, path);
        QVERIFY(BazaBezUzytkownikow(pierwszy.get()));
        ScriptedResponder odpowiedzi;
        int pytanDrugi = 0;
        ZapewnijAdministratora(pierwszy.get(), [&](QString* login, QString* haslo) {
            ZapewnijAdministratora(drugi.get(), [&](QString* l, QString* h) {
                ++pytanDrugi;
                *l = QStringLiteral("drugi");
                *h = QStringLiteral("hasło drugiego");
                return true;
            });
            *login = QStringLiteral("pierwszy");
            *haslo = QStringLiteral("hasło pierwszego");
            return true;
        });
        QCOMPARE(pytanDrugi, 1);
        const QString uzytkownicy = TabelaUzytkownikow(pierwszy->isServer());
        QCOMPARE(testdb::rows(pierwszy.get(), QStringLiteral("SELECT LOGIN FROM %1").arg(uzytkownicy)),
                 QStringList{QStringLiteral("drugi")});
        QCOMPARE(testdb::count(pierwszy.get(), QStringLiteral("SELECT COUNT(DISTINCT UserID) FROM RIGHTS")), 1);
        QCOMPARE(odpowiedzi.texts(), QStringList{kAdministratorInnegoKomputera});
        // The lock was given back: a later start takes it at once.
        BlokadaBazy teraz(drugi.get(), 0);
    }

    // The lock of a program that died (here, or recorded by another computer) holds a start for
    // no longer than the start itself takes.
    void deadHoldersLockDoesNotHoldTheStart_data() { testdb::addEngineRows(); }
    void deadHoldersLockDoesNotHoldTheStart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        const QString path = nowaBaza(engine, m_dir, QStringLiteral("martwa-") + engine);
        auto c = polacz(engine, path);
        QCOMPARE(UtworzBazeJesliPusta(c.get(), starabaza::seed()), WynikTworzeniaBazy::Utworzona);
        KontekstAktualizacji k;
        k.DB_QV = k.DBi_QV = c.get();
        k.JestInterbase = c->isServer();
        QElapsedTimer czas;
        czas.start();
        UruchomAktualizacje(k);
        const qint64 bezBlokady = czas.elapsed();

        // Same computer: a child takes the lock and dies.
        QProcess* p = dziecko(this, QStringLiteral("trzymajBlokadeWDziecku"), {{kSilnik, engine}, {kBaza, path}});
        const QString out = czekajNa(p, 60000);
        QVERIFY2(out.contains(QStringLiteral("blokada=mam")), qPrintable(out));
        czas.restart();
        UruchomAktualizacje(k);
        QVERIFY2(czas.elapsed() < bezBlokady + 5000, qPrintable(QString::number(czas.elapsed())));

        // Another computer's lock left behind: the old lock file of an earlier program version and
        // the lock file naming another host, or on the server a holder whose attachment is gone.
        if (c->isServer()) {
            c->exec(QStringLiteral("UPDATE BLOKADA_BAZY SET POLACZENIE = 2000000000, OPIS = 'komputer inny-komputer, proces 4242'"));
        } else {
            for (const QString& plik : {path + QStringLiteral(".aktualizacja.lock"), BlokadaBazy::PlikBlokady(path)}) {
                QFile f(plik);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("4242\nteravo\ninny-komputer\n");
            }
        }
        czas.restart();
        UruchomAktualizacje(k);
        QVERIFY2(czas.elapsed() < bezBlokady + 5000, qPrintable(QString::number(czas.elapsed())));
    }

    // A live holder is waited for, and the wait is bounded with its message.
    void liveHolderIsWaitedForWithABound_data() { testdb::addEngineRows(); }
    void liveHolderIsWaitedForWithABound()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const QString path = nowaBaza(engine, m_dir, QStringLiteral("zywa-") + engine);
        auto pierwszy = polacz(engine, path);
        auto drugi = polacz(engine, path);
        auto blokada = std::make_unique<BlokadaBazy>(pierwszy.get());
        {
            BlokadaBazy zagniezdzona(pierwszy.get()); // the holder may take it again
        }
        QElapsedTimer czas;
        czas.start();
        try {
            BlokadaBazy czeka(drugi.get(), 1500);
            QFAIL("taken while held");
        } catch (const Exception& e) {
            QVERIFY(czas.elapsed() >= 1400);
            QVERIFY2(e.Message().startsWith(QStringLiteral("Baza danych jest nadal tworzona lub aktualizowana na innym komputerze")),
                     qPrintable(e.Message()));
        }
        blokada.reset();
        czas.restart();
        BlokadaBazy teraz(drugi.get(), 1500);
        QVERIFY(czas.elapsed() < 1000);
    }

    // Another computer's creation of the embedded database keeps the file locked longer than the
    // engine's own short wait: the start waits for its lock in the wait window, saying so, and then
    // opens the database made; a creation beyond the wait limit ends the start with that message.
    void startWaitsForAnotherComputersCreation_data()
    {
        QTest::addColumn<int>("trzymaMs");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("otwiera");
        QTest::newRow("within the limit") << 3000 << 60000 << true;
        QTest::newRow("beyond the limit") << 4000 << 1000 << false;
    }
    void startWaitsForAnotherComputersCreation()
    {
        QFETCH(int, trzymaMs);
        QFETCH(int, limitMs);
        QFETCH(bool, otwiera);
        const QString path = nowaBaza(QStringLiteral("sqlite"), m_dir, QStringLiteral("powolna-%1").arg(limitMs));
        QProcess* tworca = dziecko(this, QStringLiteral("tworzPowoliWDziecku"),
                                   {{kBaza, path}, {QStringLiteral("TERAVO_TEST_MS"), QString::number(trzymaMs)}});
        QString wyjscie;
        while (!wyjscie.contains(QStringLiteral("tworze")) && tworca->waitForReadyRead(60000))
            wyjscie += QString::fromUtf8(tworca->readAll());
        QVERIFY2(wyjscie.contains(QStringLiteral("tworze")), qPrintable(wyjscie));

        // What the wait window says while the start waits.
        QStringList linie;
        QTimer podglad;
        connect(&podglad, &QTimer::timeout, [&linie] {
            if (TfrmCzekajObliczenia* okno = frmCzekajObliczenia(); okno && okno->isVisible())
                linie << okno->Teksty;
        });
        podglad.start(100);
        LogCapture capture;
        UstawCzasCzekaniaNaBlokade(limitMs);
        QElapsedTimer czas;
        czas.start();
        const bool ok = startKomputera(QStringLiteral("sqlite"), path, QStringLiteral("0A0000000001"));
        const qint64 czekal = czas.elapsed();
        UstawCzasCzekaniaNaBlokade(0);
        podglad.stop();
        QVERIFY2(linie.join(u'\n').contains(QStringLiteral("na innym komputerze")), qPrintable(linie.join(u'\n')));
        if (otwiera) {
            QVERIFY2(ok, qPrintable(capture.boxes().asked().isEmpty() ? QString() : capture.boxes().asked().first().tekst));
            QVERIFY2(czekal >= trzymaMs - 1000, qPrintable(QString::number(czekal)));
            QCOMPARE(testdb::count(polacz(QStringLiteral("sqlite"), path).get(), QStringLiteral("SELECT COUNT(*) FROM PARAMS")), 1);
        } else {
            QVERIFY(!ok);
            QVERIFY2(czekal < trzymaMs, qPrintable(QString::number(czekal)));
            QVERIFY(!capture.boxes().asked().isEmpty());
            QVERIFY2(capture.boxes().asked().first().tekst.startsWith(
                         QStringLiteral("Baza danych jest nadal tworzona lub aktualizowana na innym komputerze")),
                     qPrintable(capture.boxes().asked().first().tekst));
        }
        const QString koniec = czekajNa(tworca);
        QVERIFY2(koniec.contains(QStringLiteral("tworz=ok")), qPrintable(koniec));
        QVERIFY(BazaUtworzona(polacz(QStringLiteral("sqlite"), path).get()));
    }

    void newerDatabaseIsRefusedUntouched_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("wersja");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* w : {"4.0.8", "5.0"})
                QTest::addRow("%s-%s", e, w) << QString::fromLatin1(e) << QString::fromLatin1(w);
    }
    void newerDatabaseIsRefusedUntouched()
    {
        QFETCH(QString, engine);
        QFETCH(QString, wersja);
        TESTDB_SKIP_UNAVAILABLE(engine);
        LogCapture capture;
        // A fresh database, made once and copied.
        const QString path = kopiaBazy(engine, m_dir, QStringLiteral("nowsza-%1-%2").arg(engine, wersja), QString());
        QMap<QString, QString> przed;
        {
            auto c = polacz(engine, path);
            // No PARAMS row and no folder rows: a start that wrote before refusing would add them.
            c->exec(QStringLiteral("UPDATE CONF SET ParStr = ? WHERE Kod = 'WerPl'"), {wersja});
            przed = odcisk(c.get());
        }
        const QByteArray plik = engine == QLatin1String("sqlite") ? bajty(path) : QByteArray();
        capture.boxes().queue(mrNie);
        QVERIFY(!startKomputera(engine, path, QStringLiteral("0A0000000001")));
        UstawBazeNowsza(false);
        QVERIFY(!capture.boxes().asked().isEmpty());
        QVERIFY2(capture.boxes().asked().first().tekst.startsWith(kKomunikatBazaNowsza),
                 qPrintable(capture.boxes().asked().first().tekst));
        if (engine == QLatin1String("sqlite"))
            QVERIFY(bajty(path) == plik);
        else
            QCOMPARE(odcisk(polacz(engine, path).get()), przed);
    }

    void damagedEmbeddedFileIsRefusedUntouched()
    {
        LogCapture capture;
        const QString path = nowaBaza(QStringLiteral("sqlite"), m_dir, QStringLiteral("uszkodzona"));
        int korzen = 0;
        {
            auto c = polacz(QStringLiteral("sqlite"), path);
            UtworzBazeJesliPusta(c.get(), starabaza::seed());
            // A page of rows that the start does not read before its check: the root of the
            // territorial register. A page of the schema would fail the opening itself.
            korzen = testdb::value(c.get(), QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = 'S_VEKWYK'")).toInt();
        }
        QByteArray zawartosc = bajty(path);
        const int strona = (quint8(zawartosc[16]) << 8 | quint8(zawartosc[17])) == 1 ? 65536
                                                                                    : (quint8(zawartosc[16]) << 8 | quint8(zawartosc[17]));
        const int stron = int(zawartosc.size() / strona);
        QVERIFY(stron > 10);
        QVERIFY(korzen > 1 && korzen <= stron);
        // That page overwritten.
        zawartosc.replace(qsizetype(korzen - 1) * strona, strona, QByteArray(strona, char(0x5A)));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(zawartosc);
        }
        QVERIFY(!startKomputera(QStringLiteral("sqlite"), path, QStringLiteral("0A0000000001")));
        QVERIFY(!capture.boxes().asked().isEmpty());
        QVERIFY2(capture.boxes().asked().first().tekst.startsWith(KomunikatUszkodzonejBazy(path)),
                 qPrintable(capture.boxes().asked().first().tekst));
        QVERIFY(bajty(path) == zawartosc);
    }
};

QTEST_MAIN(TestInterruptedStart)
#include "tst_interrupted_start.moc"
