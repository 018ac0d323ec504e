// The whole start of the program against a fixture installation, in both storage modes: a first
// start on an empty database, a second start that finds everything made, and the fatal stops.

#include "TestMain.h"
#include "BezPrawAdministratora.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/errors/Appex.h"
#include "core/errors/BladKrytyczny.h"
#include "core/data/DBPing.h"
#include "core/errors/Wyjatki.h"
#include "core/data/MemMain.h"
#include "core/users/Poswiadczenia.h"
#include "core/data/dmMainQV.h"
#include "mainform/StartProgramu.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

const QString kAdres = QStringLiteral("0A1B2C3D4E5F");

// The steps of the start that reach the window or the user, in the order they happened.
struct Przebieg {
    QStringList kroki;
    QString lblVer, lblVerB;
    bool anulujLogowanie = false;
    WyborUstawienSieci odpowiedzSieci = WyborUstawienSieci::Zamknieto;

    OknoStartu Okno()
    {
        OknoStartu o;
        o.Odswiez = [this] { kroki << QStringLiteral("odśwież"); };
        o.UstawEtykietyWersji = [this](const QString& v, const QString& b, bool) {
            kroki << QStringLiteral("wersja");
            lblVer = v;
            lblVerB = b;
        };
        o.PokazSprawozdania = [this] { kroki << QStringLiteral("sprawozdania"); };
        o.PytajIZaloguj = [this] {
            kroki << QStringLiteral("logowanie");
            return !anulujLogowanie;
        };
        o.PoZalogowaniu = [this] { kroki << QStringLiteral("jednostki"); };
        o.OstrzezenieSieci = [this](const QString&, const QString&) {
            kroki << QStringLiteral("ostrzeżenie sieci");
            return odpowiedzSieci;
        };
        o.PierwszyAdministrator = [this](QString* login, QString* haslo) {
            kroki << QStringLiteral("administrator");
            *login = QStringLiteral("admin");
            *haslo = QStringLiteral("Tajne-haslo1");
            return true;
        };
        return o;
    }
};

} // namespace

class tst_ProgramStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // The fixture's folder: a new one per case, or in a child start the parent's.
    QString m_katalog;
    QStringList m_kreatory;
    QObject* m_wlasciciel = nullptr;

    static bool WDziecku() { return !qEnvironmentVariableIsEmpty("TERAVO_TEST_KATALOG"); }

    QString Plik(const QString& nazwa) const { return QDir(m_katalog).filePath(nazwa); }
    QString Ini() const { return Plik(QStringLiteral("Teravo.ini")); }
    QString Dane() const { return Plik(QStringLiteral("dane")); }

    void Instalacja(const QString& engine)
    {
        QVERIFY(ini::writeString(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("teravo"), Ini()));
        const auto wpisz = [this](const char* sekcja, const char* klucz, const QString& wartosc) {
            QVERIFY(ini::writeString(Ini(), QString::fromLatin1(sekcja), QString::fromLatin1(klucz), wartosc));
        };
        wpisz("configQV", "PathData", Dane());
        wpisz("configQV", "PathBufor", Plik(QStringLiteral("bufor")));
        wpisz("configQV", "PathTemp", Plik(QStringLiteral("temp")));
        wpisz("Settings", "timeoutMins", QStringLiteral("5"));
        wpisz("SumyGrupowych", "PokazSumyGrupowych", QStringLiteral("tak"));
        wpisz("PodpisElektroniczny", "PokazPodpis", QStringLiteral("tak"));
        if (engine == QLatin1String("firebird")) {
            const QString baza = testdb::createFirebirdDatabase(QStringLiteral("start_programu"));
            const db::FirebirdSettings s = testdb::firebirdSettings(baza);
            wpisz("configQV", "GDBPath", QStringLiteral("localhost:") + baza);
            wpisz("configQV", "UserInterbase", s.user);
            QVERIFY(ZapiszHasloSerwera(Ini(), s.password));
        }
    }

    // One start as the program makes it; the data module lives until the next start.
    bool Start(Przebieg& p, StanStartu& stan, LogCapture& log)
    {
        delete m_wlasciciel;
        m_wlasciciel = new QObject;
        TAppException reporter;
        OknoStartu okno = p.Okno();
        ZrodloKonfiguracji zrodlo;
        zrodlo.SciezkaProgramu = Plik(QStringLiteral("bin/teravo"));
        zrodlo.AdresKarty = kAdres;
        zrodlo.Podany = true;
        const bool wynik = FormCreate(reporter, stan, okno, m_wlasciciel, zrodlo);
        UstawAppException(nullptr);
        Q_UNUSED(log);
        return wynik;
    }

    QStringList Wiersze(const QString& sql)
    {
        QStringList w;
        QSqlQuery q = dtmMainQV->DB_QV()->exec(sql);
        while (q.next()) {
            QStringList kolumny;
            for (int i = 0; i < q.record().count(); ++i)
                kolumny << q.value(i).toString().trimmed();
            w << kolumny.join(QLatin1Char('|'));
        }
        return w;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale::c());
        // The first-run wizard and the new-period wizard as the fixture's stand-ins: they record
        // their turn and fill PARAMS and the first period.
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia([this] {
            m_kreatory << QStringLiteral("pierwsze uruchomienie");
            dtmMainQV->DB_QV()->exec(QStringLiteral("INSERT INTO PARAMS (regon, nazwa, idvek, RIOw) VALUES "
                                                    "('123456785', 'Gmina Testowa', 1, 'Gdańsk')"));
            return true;
        });
        UstawOtworzNowyOkres([this](bool bezPlanow) {
            m_kreatory << QStringLiteral("nowy okres %1").arg(bezPlanow);
            db::Connection* c = dtmMainQV->DB_QV();
            c->exec(QStringLiteral("INSERT INTO OKRES (Rok, Okres, Okres2, OpOtw, DPOCZ, DKON) VALUES "
                                   "('18', '1', 0, 'B', ?, ?)"),
                    {QDate(2018, 1, 1), QDate(2018, 3, 31)});
            c->exec(QStringLiteral("INSERT INTO OKRESD (Rok, Okres, Okres2, OpOtw, DPOCZ, DKON) VALUES "
                                   "('18', '1', 0, 'B', ?, ?)"),
                    {QDate(2018, 1, 1), QDate(2018, 3, 31)});
            return true;
        });
    }
    void cleanupTestCase()
    {
        TdtmMainQV::UstawKreatorPierwszegoUruchomienia({});
        UstawOtworzNowyOkres({});
    }

    // A child runs only the function it was started for; the parent runs the cases only.
    void init()
    {
        const bool funkcjaDziecka = QByteArray(QTest::currentTestFunction()).endsWith("WDziecku");
        if (funkcjaDziecka != WDziecku())
            QSKIP(funkcjaDziecka ? "run by the cases below" : "child");
        if (WDziecku()) {
            m_katalog = qEnvironmentVariable("TERAVO_TEST_KATALOG");
        } else {
            m_dir = std::make_unique<QTemporaryDir>();
            QVERIFY(m_dir->isValid());
            m_katalog = m_dir->path();
        }
        qputenv("WENDRAL_WININI", Plik(QStringLiteral("win.ini")).toUtf8());
        m_kreatory.clear();
    }
    void cleanup()
    {
        delete m_wlasciciel;
        m_wlasciciel = nullptr;
        qunsetenv("WENDRAL_WININI");
        WyczyscBladKrytyczny();
    }

    void everyStepInOrder_data() { testdb::addEngineRows(); }
    void everyStepInOrder()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Instalacja(engine);
        LogCapture log;

        // First start: the database is made, the first-run wizard fills PARAMS before the settings
        // and checks, the administrator comes after the upgrade, the first period after the labels.
        Przebieg p1;
        StanStartu s1;
        QVERIFY2(Start(p1, s1, log), qPrintable(log.log() + log.boxes().last().tekst));
        QCOMPARE(m_kreatory, (QStringList{QStringLiteral("pierwsze uruchomienie"), QStringLiteral("nowy okres 1")}));
        QCOMPARE(p1.kroki, (QStringList{QStringLiteral("odśwież"), QStringLiteral("administrator"), QStringLiteral("wersja"),
                                        QStringLiteral("sprawozdania"), QStringLiteral("logowanie"),
                                        QStringLiteral("jednostki")}));
        QCOMPARE(TdtmMainQV::JestInterbase(), engine == QLatin1String("firebird"));
        QCOMPARE(s1.WersjaBazy, QStringLiteral("4.0.7"));
        QVERIFY2(p1.lblVer.startsWith(engine == QLatin1String("firebird") ? QStringLiteral("Wersja: 3.10.4i build: ")
                                                                           : QStringLiteral("Wersja: 3.10.4p build: ")),
                 qPrintable(p1.lblVer));
        QVERIFY(p1.lblVer.endsWith(QLatin1Char('(') + s1.DataWersjiProgramu + QLatin1Char(')')));
        // Under a foreign locale (initTestCase) the version's date still reads the Polish way.
        QCOMPARE(s1.DataWersjiProgramu, QStringLiteral("02.07.2018"));
        // The group pseudo-units are there after the first start, the same rows in either mode.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_QV, ID_VEK, URZAD, TYP_QV, EDYCJA, HISTORIA, DPOCZ, DKON FROM QVDOP "
                                        "WHERE ID_QV >= 90000 ORDER BY ID_QV")),
                 (QStringList{QStringLiteral("90000|1|jednostki budżetowe|G|T|0|2002-12-31|2080-12-31"),
                              QStringLiteral("90001|1|zakłady budżetowe|G|T|0|2002-12-31|2080-12-31"),
                              QStringLiteral("90002|1|gospodarstwa pomocnicze jednostek budżetowych|G|T|0|2002-12-31|2080-12-31")}));
        QCOMPARE(p1.lblVerB, QStringLiteral("baza: 4.0.7"));
        QCOMPARE(s1.StanSumGrupowych, 0);
        QCOMPARE(s1.StanPodpisu, 0);
        QCOMPARE(Wiersze(QStringLiteral("SELECT Kod, Opis, ParStr FROM CONF WHERE Kod IN ('DBDir', 'Bufor', 'Temp', "
                                        "'PokazSumyGrupowych', 'Podpis') ORDER BY Kod")),
                 (QStringList{QStringLiteral("Bufor|%1|%2").arg(kAdres, Plik(QStringLiteral("bufor"))),
                              QStringLiteral("DBDir|Położenie bazy danych|") + Dane(),
                              QStringLiteral("Podpis|Obsługa podpisu|0"),
                              QStringLiteral("PokazSumyGrupowych|Pokaz sumy grupowych dla QV|0"),
                              QStringLiteral("Temp|%1|%2").arg(kAdres, Plik(QStringLiteral("temp")))}));
        QVERIFY(dtmMainQV->tblQVSprawozd()->Active());
        QVERIFY(dtmMainQV->tblQVSprawAkt()->Active());
        QVERIFY(DBPingQVDataModule());
        QCOMPARE(DBPingQVDataModule()->Stoper()->interval(), 5 * 60 * 1000);
        QVERIFY(!JestBladKrytyczny());

        // Second start: nothing to make; a data folder recorded differently is set to this
        // computer's on "Ustaw w bazie jak w komputerze" + Tak; the period of the first start is
        // the current one.
        dtmMainQV->DB_QV()->exec(QStringLiteral("UPDATE CONF SET ParStr = '/inny/katalog' WHERE Kod = 'DBDir'"));
        m_kreatory.clear();
        Przebieg p2;
        p2.odpowiedzSieci = WyborUstawienSieci::UstawWBazieJakWKomputerze;
        log.boxes().queue(mrTak);
        StanStartu s2;
        QVERIFY2(Start(p2, s2, log), qPrintable(log.log()));
        QVERIFY(m_kreatory.isEmpty());
        QCOMPARE(p2.kroki, (QStringList{QStringLiteral("odśwież"), QStringLiteral("ostrzeżenie sieci"), QStringLiteral("wersja"),
                                        QStringLiteral("sprawozdania"), QStringLiteral("logowanie"),
                                        QStringLiteral("jednostki")}));
        QCOMPARE(Wiersze(QStringLiteral("SELECT ParStr FROM CONF WHERE Kod = 'DBDir'")), QStringList{Dane()});
        QCOMPARE(dtmMainQV->MemMain()->FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("18"));

        // Third start: the sign-in cancelled ends the program with its message.
        Przebieg p3;
        p3.anulujLogowanie = true;
        StanStartu s3;
        QVERIFY(!Start(p3, s3, log));
        QVERIFY(JestBladKrytyczny());
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("Rezygnacja z użytkowania programu.")));
        WyczyscBladKrytyczny();

        // Fourth start: a database of a newer program is refused right after connecting, before
        // anything is written into it, with the question about updates, and nothing after it runs.
        dtmMainQV->DB_QV()->exec(QStringLiteral("UPDATE CONF SET ParStr = '4.0.8' WHERE Kod = 'WerPl'"));
        Przebieg p4;
        StanStartu s4;
        log.boxes().queue(mrNie);
        QVERIFY(!Start(p4, s4, log));
        QVERIFY(log.boxes().last().tekst.contains(QStringLiteral("Czy chcesz sprawdzić dostępne aktualizacje?")));
        QCOMPARE(p4.kroki, QStringList{});
    }

    // The start as another process, ended at TERAVO_PRZERWIJ_TWORZENIE.
    void startWDziecku()
    {
        LogCapture log;
        Przebieg p;
        StanStartu s;
        std::printf(Start(p, s, log) ? "start=ok\n" : "start=fatal\n");
    }

    // A first start killed before its database was made (right after it wrote this computer's INI
    // section, or inside the creation) leaves no sign that this computer has a database here: the
    // next start makes it. Once a start has finished, a database gone from the folder stops the
    // start, untouched, until the sign is removed.
    void killedFirstStartStartsAgain_data()
    {
        QTest::addColumn<QString>("punkt");
        for (const char* punkt : {"ini", "conf", "seed"})
            QTest::newRow(punkt) << QString::fromLatin1(punkt);
    }
    void killedFirstStartStartsAgain()
    {
        QFETCH(QString, punkt);
        Instalacja(QStringLiteral("sqlite"));
        QProcess dziecko;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TERAVO_TEST_KATALOG"), m_katalog);
        env.insert(QStringLiteral("TERAVO_PRZERWIJ_TWORZENIE"), punkt);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        dziecko.setProcessEnvironment(env);
        dziecko.setProcessChannelMode(QProcess::MergedChannels);
        dziecko.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_program_start"), QStringLiteral("startWDziecku")});
        QVERIFY(dziecko.waitForFinished(120000));
        QVERIFY2(dziecko.exitCode() == 75, dziecko.readAll().constData());
        QVERIFY(!ini::readString(Ini(), kAdres, QStringLiteral("PathData")).isEmpty());

        const QString baza = QDir(Dane()).filePath(TdtmMainQV::NazwaPlikuBazy());
        LogCapture log;
        Przebieg p1;
        StanStartu s1;
        QVERIFY2(Start(p1, s1, log), qPrintable(log.boxes().asked().isEmpty() ? log.log() : log.boxes().last().tekst));
        QCOMPARE(s1.WersjaBazy, QStringLiteral("4.0.7"));
        QCOMPARE(m_kreatory, (QStringList{QStringLiteral("pierwsze uruchomienie"), QStringLiteral("nowy okres 1")}));

        delete m_wlasciciel;
        m_wlasciciel = nullptr;
        QVERIFY(QFile::remove(baza));
        const qsizetype pytan = log.boxes().count();
        Przebieg p2;
        StanStartu s2;
        QVERIFY(!Start(p2, s2, log));
        QCOMPARE(log.boxes().count(), pytan + 1);
        QVERIFY2(log.boxes().last().tekst.contains(QStringLiteral("nie ma bazy danych")), qPrintable(log.boxes().last().tekst));
        QVERIFY(!QFileInfo::exists(baza));

        WyczyscBladKrytyczny();
        QVERIFY(ini::writeString(Ini(), kAdres, QStringLiteral("BazaUzywana"), QString()));
        Przebieg p3;
        StanStartu s3;
        QVERIFY2(Start(p3, s3, log), qPrintable(log.boxes().last().tekst));
        QVERIFY(QFileInfo::exists(baza));
    }

    // A fresh installation names only its data folder: the first start makes the temporary and
    // buffer folders under it and the workstation's buffer file in the buffer folder.
    void defaultWorkFolders()
    {
        QVERIFY(ini::writeString(QStringLiteral("WIN.INI"), QStringLiteral("WENDRAL"), QStringLiteral("teravo"), Ini()));
        QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), Dane()));
        LogCapture log;
        Przebieg p;
        StanStartu s;
        QVERIFY2(Start(p, s, log), qPrintable(log.log()));
        QVERIFY(QFileInfo(QDir(Dane()).filePath(QStringLiteral("Temp"))).isDir());
        QVERIFY(QFileInfo::exists(QDir(Dane()).filePath(QStringLiteral("Bufor/") + TdtmMainQV::NazwaPlikuBufora())));
        // The program's connection reads the buffered tables from that file.
        QSqlQuery bazy = dtmMainQV->DBi_QV()->exec(QStringLiteral("PRAGMA database_list"));
        QStringList nazwy;
        while (bazy.next())
            nazwy << bazy.value(1).toString().toUpper();
        QVERIFY2(nazwy.contains(QStringLiteral("BUFOR")), qPrintable(nazwy.join(u',')));
    }

    // A damaged file, or one that is no database, ends the start with a sentence the clerk can act
    // on; the engine's own English words go to the log only.
    void damagedDatabaseFile_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("truncated");
        QTest::newRow("sqlite garbage") << QStringLiteral("sqlite") << false;
        QTest::newRow("sqlite truncated") << QStringLiteral("sqlite") << true;
        QTest::newRow("firebird garbage") << QStringLiteral("firebird") << false;
    }
    void damagedDatabaseFile()
    {
        QFETCH(QString, engine);
        QFETCH(bool, truncated);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Instalacja(engine);
        LogCapture log;
        QString plik = Dane() + QStringLiteral("/teravo.sqlite");
        if (truncated) {
            Przebieg p;
            StanStartu s;
            QVERIFY2(Start(p, s, log), qPrintable(log.log()));
            delete m_wlasciciel;
            m_wlasciciel = nullptr;
            QFile f(plik);
            QVERIFY(f.resize(f.size() / 3));
        } else {
            if (engine == QLatin1String("firebird")) {
                plik = qEnvironmentVariable("TERAVO_TEST_FIREBIRD") + QStringLiteral("/nie_baza.fdb");
                QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("GDBPath"),
                                         QStringLiteral("localhost:") + plik));
            }
            QVERIFY(QDir().mkpath(Dane()));
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("To nie jest baza danych.\n").repeated(400));
            f.close();
            f.setPermissions(f.permissions() | QFile::ReadOther | QFile::WriteOther);
        }
        const qsizetype przed = log.boxes().count();
        Przebieg p;
        StanStartu s;
        QVERIFY(!Start(p, s, log));
        QVERIFY(JestBladKrytyczny());
        QStringList pokazane;
        for (qsizetype i = przed; i < log.boxes().count(); ++i)
            pokazane << log.boxes().asked().at(i).tekst;
        QVERIFY2(pokazane.join(QLatin1Char('\n')).contains(QStringLiteral("jest uszkodzony lub nie jest bazą programu. Zakończ pracę programu na wszystkich komputerach i "
                                                                                   "odtwórz bazę z ostatniej kopii zapasowej.")),
                 qPrintable(pokazane.join(QLatin1Char('\n'))));
        // The sentence names the file to restore.
        QVERIFY2(pokazane.join(QLatin1Char('\n')).contains(plik + QStringLiteral("”")), qPrintable(pokazane.join(QLatin1Char('\n'))));
        for (const QString& t : pokazane)
            QVERIFY2(!t.contains(QLatin1String("database"), Qt::CaseInsensitive) && !t.contains(QLatin1String("malformed")),
                     qPrintable(t));
        QFile wpisy(Dane() + QStringLiteral("/except.log"));
        QVERIFY(wpisy.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(wpisy.readAll());
        QVERIFY2(tresc.contains(QLatin1String("Error.EDatabaseError: ")), qPrintable(tresc));
        QVERIFY2(tresc.contains(QRegularExpression(QStringLiteral("not a (valid )?database|malformed|corrupt"))), qPrintable(tresc));
    }

    // The faults of reaching the database end the start with a Polish sentence naming the file or
    // the server; no box holds a statement or the engine's English, which the log keeps.
    void engineFaultsAtStart_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("usterka");
        QTest::addColumn<QString>("zdanie");
        QTest::addColumn<QString>("wLogu");
        QTest::newRow("sqlite data folder cannot be made")
            << "sqlite" << "folder" << "Brak dostępu do pliku bazy danych" << "unable to open database file";
        QTest::newRow("sqlite read-only database file")
            << "sqlite" << "readonly" << "jest tylko do odczytu" << "readonly database";
        QTest::newRow("firebird garbage server path")
            << "firebird" << "path" << "Serwer baz danych „localhost” nie ma bazy danych" << "I/O error during";
        QTest::newRow("firebird host does not answer")
            << "firebird" << "host" << "Serwer baz danych „127.0.0.1/1” nie odpowiada." << "network request to host";
    }
    void engineFaultsAtStart()
    {
        QFETCH(QString, engine);
        QFETCH(QString, usterka);
        QFETCH(QString, zdanie);
        QFETCH(QString, wLogu);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Instalacja(engine);
        LogCapture log;
        QString nazwany;
        QString plikLogu = Dane() + QStringLiteral("/except.log");
        std::optional<BezPrawAdministratora> bezPraw;
        if (usterka == QLatin1String("folder")) {
            // The data folder lies under a file: it can be neither found nor made.
            QFile zwykly(Plik(QStringLiteral("zwykly")));
            QVERIFY(zwykly.open(QIODevice::WriteOnly));
            zwykly.close();
            QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("PathData"), zwykly.fileName() + "/dane"));
            nazwany = zwykly.fileName() + QStringLiteral("/dane/teravo.sqlite");
            plikLogu = TAppException::ZapasowyErrorLog();
            QFile::remove(plikLogu);
        } else if (usterka == QLatin1String("readonly")) {
            Przebieg p;
            StanStartu s;
            QVERIFY2(Start(p, s, log), qPrintable(log.log()));
            delete m_wlasciciel;
            m_wlasciciel = nullptr;
            nazwany = Dane() + QStringLiteral("/teravo.sqlite");
            QVERIFY(QFile::setPermissions(nazwany, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            bezPraw.emplace();
        } else {
            nazwany = usterka == QLatin1String("path") ? QStringLiteral("śmieci ?*| ścieżka") : QStringLiteral("127.0.0.1/1");
            const QString gdbPath = usterka == QLatin1String("path") ? QStringLiteral("localhost:") + nazwany
                                                                     : nazwany + QStringLiteral(":/dane/teravo.fdb");
            QVERIFY(ini::writeString(Ini(), QStringLiteral("configQV"), QStringLiteral("GDBPath"), gdbPath));
        }
        const qsizetype przed = log.boxes().count();
        Przebieg p;
        StanStartu s;
        QVERIFY(!Start(p, s, log));
        bezPraw.reset();
        QVERIFY(JestBladKrytyczny());
        QStringList pokazane;
        for (qsizetype i = przed; i < log.boxes().count(); ++i)
            pokazane << log.boxes().asked().at(i).tekst;
        const QString wszystkie = pokazane.join(QLatin1Char('\n'));
        QVERIFY2(wszystkie.contains(zdanie), qPrintable(wszystkie));
        QVERIFY2(wszystkie.contains(QStringLiteral("„") + nazwany + QStringLiteral("”")), qPrintable(wszystkie));
        for (const QString& t : pokazane)
            for (const char* slowo : {"INSERT", "SELECT", "UPDATE", "database", "unable", "attempt", "readonly", "network",
                                      "I/O", "Cannot", "Error while"})
                QVERIFY2(!t.contains(QLatin1String(slowo), Qt::CaseInsensitive), qPrintable(t));
        QFile wpisy(plikLogu);
        QVERIFY2(wpisy.open(QIODevice::ReadOnly), qPrintable(plikLogu));
        const QString tresc = QString::fromUtf8(wpisy.readAll());
        QVERIFY2(tresc.contains(QLatin1String("Error.EDatabaseError: ")), qPrintable(tresc));
        QVERIFY2(tresc.contains(wLogu, Qt::CaseInsensitive), qPrintable(tresc));
    }

    // A configuration that cannot be read ends the start before any database is touched.
    void unreadableConfiguration()
    {
        Instalacja(QStringLiteral("sqlite"));
        QVERIFY(ini::writeString(Ini(), QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), QStringLiteral("abc")));
        LogCapture log;
        Przebieg p;
        StanStartu s;
        QVERIFY(!Start(p, s, log));
        QVERIFY(log.boxes().last().tekst.startsWith(QStringLiteral("Błąd w odczycie konfiguracji systemu.")));
        QVERIFY(p.kroki.isEmpty());
        QVERIFY(!QFile::exists(Dane() + QStringLiteral("/teravo.sqlite")));
    }

    // FormClose: after a fatal stop the window closes at once; otherwise "Koniec programu ?" decides.
    void closingAsks()
    {
        LogCapture log;
        log.boxes().queue(mrNie);
        QVERIFY(!MoznaZamknacProgram());
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Koniec programu ?"));
        log.boxes().queue(mrTak);
        QVERIFY(MoznaZamknacProgram());
        try {
            BladKrytyczny(QStringLiteral("x"));
        } catch (const EAbort&) {
        }
        const qsizetype pytan = log.boxes().count();
        QVERIFY(MoznaZamknacProgram());
        QCOMPARE(log.boxes().count(), pytan);
    }
};

TERAVO_TEST_MAIN(tst_ProgramStart, Widgets);
#include "tst_program_start.moc"
