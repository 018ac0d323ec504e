// Opening reporting periods: the suggestion of the wizard, the period rows and the supervising unit
// written in one transaction, the period made current, the unit list of the period, and the wizard
// itself driven as the clerk drives it.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"

#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "registers/periods/dmMainQVOkresy.h"
#include "registers/periods/fmNowyOkres.h"
#include "registers/StanRejestrow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/sqlite/SqlitePolish.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace rejestrytest;

namespace {

// Today fixed for one test; the system clock again afterwards.
struct UstalonyDzien {
    explicit UstalonyDzien(const QDate& d) { UstawDzisiaj(d); }
    ~UstalonyDzien() { UstawDzisiaj(QDate()); }
};

// The child that opens a period: the database folder and the statement before which it dies
// (0: none; it then prints how many statements the opening ran).
const char* const kKatalogDziecka = "TERAVO_TEST_OKRES_KATALOG";
const char* const kZabijPrzed = "TERAVO_TEST_OKRES_ZABIJ";

int g_polecen = 0;
int g_zabijPrzed = 0;

int SledzPolecenie(unsigned, void*, void*, void*)
{
    if (++g_polecen == g_zabijPrzed)
        ::_exit(75);
    return 0;
}

// How much of a period the database holds: the row counts of the tables opening it writes.
QString StanOkresu(db::Connection* c)
{
    QStringList w;
    for (const char* t : {"OKRES", "OKRESD", "VEKOBS", "QVOBS", "QVSPRAWAKT", "QVSPRAWOZD"})
        w << QString::number(testdb::count(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))));
    return w.join(u' ');
}

} // namespace

class tst_NewPeriod : public QObject {
    Q_OBJECT

    // Runs the wizard; krok drives it once it is shown.
    bool Kreator(bool start, const std::function<void(TfrmNowyOkres*)>& krok)
    {
        QTimer::singleShot(0, this, [krok] {
            auto* w = qobject_cast<TfrmNowyOkres*>(QApplication::activeModalWidget());
            QVERIFY(w);
            krok(w);
            if (w->isVisible())
                w->reject();
        });
        return OtworzNowyOkres(start);
    }

    // Opens the period 11/2 on the embedded database of a folder another run of this suite made.
    QString Dziecko(const QString& katalog, int zabijPrzed)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKatalogDziecka), katalog);
        env.insert(QString::fromLatin1(kZabijPrzed), QString::number(zabijPrzed));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_new_period"), QStringLiteral("openInAChild")});
        if (!p.waitForFinished(120000))
            return QStringLiteral("no end");
        const QString out = QString::fromUtf8(p.readAll());
        if (p.exitCode() == 75)
            return QStringLiteral("killed");
        const auto it = QRegularExpression(QStringLiteral("polecen=(\\d+)")).match(out);
        return it.hasMatch() ? it.captured(1) : out;
    }

private slots:
    void cleanupTestCase() { Zakoncz(); }

    // Run by the test below in a child process only.
    void openInAChild()
    {
        const QString katalog = qEnvironmentVariable(kKatalogDziecka);
        if (katalog.isEmpty())
            QSKIP("the child of killedOpeningIsWholeOrNothing");
        TdtmMainQV modul;
        UstawieniaBazy u;
        u.KatalogDanych = katalog;
        modul.PolaczBazy(u);
        TdtmMainQV::UstalTrybInterbase(QString());
        dtmMainQV = &modul;
        UstawBazeUprawnien(C());
        UtworzMemMain(*dtmMainQV->MemMain());
        UstawBiezacyMemMain(dtmMainQV->MemMain());
        g_zabijPrzed = qEnvironmentVariableIntValue(kZabijPrzed);
        for (db::Connection* c : {modul.DB_QV(), modul.DBi_QV()})
            sqlite3_trace_v2(db::sqliteHandle(c->database()), SQLITE_TRACE_STMT, SledzPolecenie, nullptr);
        LogCapture log;
        const bool otwarto = OtworzOkres(QStringLiteral("11"), QStringLiteral("2"), 0, false, false);
        std::printf("polecen=%d\n", otwarto ? g_polecen : -1);
        std::fflush(stdout);
        UstawBiezacyMemMain(nullptr);
        UstawBazeUprawnien(nullptr);
        dtmMainQV = nullptr;
    }

    // Opening a period for 60 units killed before any of its statements, in a child process:
    // the database then holds the whole period or nothing of it, and a later opening makes it
    // whole.
    void killedOpeningIsWholeOrNothing()
    {
        if (!qEnvironmentVariableIsEmpty(kKatalogDziecka))
            QSKIP("in the child");
        Przygotuj(QStringLiteral("sqlite"));
        for (int id = 1; id <= 60; ++id)
            Wpis(id, QStringLiteral("Jednostka %1").arg(id), QDate(2003, 1, 1), kOtwarty);
        const QString zrodlo = C()->filePath();
        const QString nic = StanOkresu(C());
        QTemporaryDir katalogi;
        const auto kopia = [&](const QString& nazwa) {
            const QString k = katalogi.filePath(nazwa);
            QDir().mkpath(k);
            QFile::copy(zrodlo, QDir(k).filePath(QFileInfo(zrodlo).fileName()));
            return k;
        };
        // The undisturbed opening: how many statements it runs and what it leaves.
        const QString wzor = kopia(QStringLiteral("wzor"));
        const int polecen = Dziecko(wzor, 0).toInt();
        QVERIFY2(polecen > 100, qPrintable(QString::number(polecen)));
        const auto stan = [&](const QString& katalog) {
            db::Connection c(QStringLiteral("STAN"));
            c.openSqlite(QDir(katalog).filePath(QFileInfo(zrodlo).fileName()));
            return StanOkresu(&c);
        };
        const QString calosc = stan(wzor);
        QVERIFY2(calosc != nic && !calosc.contains(QStringLiteral(" 0")), qPrintable(calosc));
        // Kills spread over the whole opening, the first and the last statements among them.
        QSet<int> wybrane{1, 2, 3, 5, 8, polecen - 2, polecen - 1, polecen};
        for (int i = 1; i <= 8; ++i)
            wybrane << polecen * i / 9;
        QList<int> punkty(wybrane.cbegin(), wybrane.cend());
        std::sort(punkty.begin(), punkty.end());
        int zabitych = 0;
        for (int punkt : punkty) {
            const QString katalog = kopia(QStringLiteral("zabite-%1").arg(punkt));
            const QString wynik = Dziecko(katalog, punkt);
            zabitych += wynik == QLatin1String("killed");
            const QString jest = stan(katalog);
            QVERIFY2(jest == nic || jest == calosc, qPrintable(QStringLiteral("przed poleceniem %1: %2").arg(punkt).arg(jest)));
            if (jest == nic) {
                QVERIFY(Dziecko(katalog, 0).toInt() > 0);
                QCOMPARE(stan(katalog), calosc);
            }
        }
        QCOMPARE(zabitych, int(punkty.size()));
    }

    // With no period opened the period that ended last before today is suggested (a quarter when
    // its last month ended the same day); otherwise the one after the last opened, whatever today.
    void suggestion_data()
    {
        QTest::addColumn<QStringList>("otwarte");  // "rok kwartał okres2"
        QTest::addColumn<QDate>("dzisiaj");
        QTest::addColumn<int>("rok");
        QTest::addColumn<QString>("pozycja");
        const QDate dzien(2026, 5, 15);
        QTest::newRow("none, mid-May") << QStringList{} << dzien << 2026 << "04 Kwiecień";
        QTest::newRow("none, first of May") << QStringList{} << QDate(2026, 5, 1) << 2026 << "04 Kwiecień";
        QTest::newRow("none, April: the I quarter") << QStringList{} << QDate(2026, 4, 10) << 2026 << "I kwartał";
        QTest::newRow("none, December") << QStringList{} << QDate(2026, 12, 31) << 2026 << "11 Listopad";
        QTest::newRow("none, January: the IV quarter before") << QStringList{} << QDate(2027, 1, 1) << 2026 << "IV kwartał";
        QTest::newRow("December") << QStringList{"10 4 -200", "10 4 -100", "10 4 -50"} << dzien << 2010 << "IV kwartał";
        QTest::newRow("IV quarter") << QStringList{"10 4 -50", "10 4 0"} << dzien << 2011 << "01 Styczeń";
        QTest::newRow("January") << QStringList{"11 1 -200"} << dzien << 2011 << "02 Luty";
        QTest::newRow("February") << QStringList{"11 1 -100"} << dzien << 2011 << "03 Marzec";
        QTest::newRow("II quarter") << QStringList{"11 2 0"} << dzien << 2011 << "07 Lipiec";
        QTest::newRow("sibling's later row") << QStringList{"11 1 0", "12 1 0 K"} << dzien << 2011 << "04 Kwiecień";
    }
    void suggestion()
    {
        QFETCH(QStringList, otwarte);
        QFETCH(QDate, dzisiaj);
        Przygotuj(QStringLiteral("sqlite"));
        const UstalonyDzien dzien(dzisiaj);
        for (const QString& o : otwarte) {
            const QStringList c = o.split(u' ');
            Okres(c[0], c[1], c[2].toInt(), QDate(2000, 1, 1), QDate(2000, 1, 31), c.size() > 3 ? c[3] : QStringLiteral("B"));
        }
        int rok = 0, pozycja = -1;
        ProponowanyOkres(C(), &rok, &pozycja);
        QTEST(rok, "rok");
        QTEST(PozycjeOkresow().value(pozycja), "pozycja");
    }

    // A month writes only OKRESD with its marker; a quarter both tables; the supervising commune's
    // names come from itself, its county and voivodeship; the period becomes the current one.
    void openingWritesThePeriodRows_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kwartal");
        QTest::addColumn<int>("okres2");
        QTest::addColumn<QString>("okresD");
        QTest::addColumn<QStringList>("okres");
        QTest::addColumn<QString>("kod");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s March", e) << e << "1" << -50 << "11|1|-50|M|1050|B|2011-03-01|2011-03-31" << QStringList{} << "C";
            QTest::addRow("%s II quarter", e) << e << "2" << 0 << "11|2|0|K|2000|B|2011-04-01|2011-06-30"
                                              << QStringList{"11|2|0|K|2000|B|2011-04-01|2011-06-30"} << "2";
        }
    }
    void openingWritesThePeriodRows()
    {
        QFETCH(QString, engine);
        QFETCH(QString, kwartal);
        QFETCH(int, okres2);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        LogCapture log;
        QVERIFY(OtworzOkres(QStringLiteral("11"), kwartal, okres2, false, false));
        UstawOkresBiezacyRejestrow(C(), QStringLiteral("11"), kwartal, okres2);
        const QString kolumny = QStringLiteral("SELECT Rok, Okres, Okres2, TypOkresu, OpZam, OpOtw, DPOCZ, DKON FROM %1");
        QFETCH(QString, okresD);
        QCOMPARE(Wiersze(kolumny.arg(QStringLiteral("OKRESD"))), QStringList{okresD});
        QTEST(Wiersze(kolumny.arg(QStringLiteral("OKRES"))), "okres");
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE Otwarcie IS NULL")), 0);
        QTEST(dtmMainQV->MemMain()->FieldByName(QStringLiteral("OKRES")).AsString(), "kod");
        QCOMPARE(dtmMainQV->MemMain()->FieldByName(QStringLiteral("ROK")).AsString(), QStringLiteral("11"));
        QFETCH(QString, kod);
        QCOMPARE(Wiersze(QStringLiteral("SELECT ROK, OKRES, OKRES2, ID_VEK, NAZWA, TYPVEK, GMINA, POWIAT, WOJEWODZTWO FROM VEKOBS")),
                 QStringList{QStringLiteral("11|%1|0|201011|Bolesławiec|G|Bolesławiec|bolesławiecki|DOLNOŚLĄSKIE").arg(kod)});
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // A period the sibling made keeps its dates, gets "B" and no VEKOBS row from this program.
    void siblingsPeriodKeepsItsDates_data() { testdb::addEngineRows(); }
    void siblingsPeriodKeepsItsDates()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        Okres(QStringLiteral("11"), QStringLiteral("1"), -200, QDate(2011, 1, 2), QDate(2011, 1, 30), QStringLiteral("K"));
        QVERIFY(OtworzOkres(QStringLiteral("11"), QStringLiteral("1"), -200, false, false));
        QCOMPARE(Wiersze(QStringLiteral("SELECT OpOtw, DPOCZ, DKON FROM OKRESD")), QStringList{QStringLiteral("KB|2011-01-02|2011-01-30")});
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM VEKOBS")), 0);
    }

    // A refusal anywhere in the opening (the supervising unit's row, a unit of the list, the third
    // placeholder): nothing of the period is kept, neither its rows nor its units nor any
    // placeholder; the error is reported, the current period stays.
    void failedOpeningKeepsNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("przepuszczone");
        for (const char* e : {"sqlite", "firebird"}) {
            QTest::addRow("%s VEKOBS", e) << e << "VEKOBS" << 0;
            QTest::addRow("%s unit list", e) << e << "QVOBS" << 1;
            QTest::addRow("%s third placeholder", e) << e << "QVSPRAWOZD" << 2;
        }
    }
    void failedOpeningKeepsNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, tabela);
        QFETCH(int, przepuszczone);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        Wpis(1, QStringLiteral("Szkoła"), QDate(2003, 1, 1), kOtwarty);
        Wpis(2, QStringLiteral("Przedszkole"), QDate(2003, 1, 1), kOtwarty);
        const bool fb = engine == QLatin1String("firebird");
        // The table takes `przepuszczone` rows, then refuses the next.
        const QString warunek = QStringLiteral("(SELECT COUNT(*) FROM %1) >= %2").arg(tabela).arg(przepuszczone);
        if (fb) {
            C()->exec(QStringLiteral("CREATE EXCEPTION E_OKRES_TEST 'odmowa'"));
            C()->exec(QStringLiteral("CREATE TRIGGER OKRES_TEST FOR %1 BEFORE INSERT AS BEGIN IF (%2) THEN EXCEPTION E_OKRES_TEST; END")
                          .arg(tabela, warunek));
        } else {
            C()->exec(QStringLiteral("CREATE TRIGGER OKRES_TEST BEFORE INSERT ON %1 WHEN %2 BEGIN SELECT RAISE(ABORT, 'odmowa'); END")
                          .arg(tabela, warunek));
        }
        LogCapture log;
        const bool otwarto = OtworzOkres(QStringLiteral("11"), QStringLiteral("2"), 0, false, false);
        C()->exec(QStringLiteral("DROP TRIGGER OKRES_TEST"));
        if (fb)
            C()->exec(QStringLiteral("DROP EXCEPTION E_OKRES_TEST"));
        QVERIFY(!otwarto);
        for (const char* t : {"OKRES", "OKRESD", "VEKOBS", "QVOBS", "QVSPRAWAKT", "QVSPRAWOZD"})
            QVERIFY2(Ile(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))) == 0, t);
        QCOMPARE(log.boxes().count(), 1);
        QVERIFY(log.log().contains(QStringLiteral("TdtmMainQV.OtworzOkres")));
        QCOMPARE(dtmMainQV->MemMain()->FieldByName(QStringLiteral("ROK")).AsString(), QString());
        // Opened again once the refusal is gone, the period is whole.
        QVERIFY(OtworzOkres(QStringLiteral("11"), QStringLiteral("2"), 0, false, false));
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = '11' AND OKRES = '2'")), 2);
        QVERIFY(Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")) > 2);
    }

    // The unit list of a period, rebuilt twice: one row per complete entry in force on the last
    // day, groups included; an entry still in a wizard gets none; a kept row takes the short name;
    // a new entry joins a list already made.
    void unitListOfAPeriod_data() { testdb::addEngineRows(); }
    void unitListOfAPeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        Okres(QStringLiteral("11"), QStringLiteral("2"), 0, QDate(2011, 4, 1), QDate(2011, 6, 30));
        const QDate otwarty = kOtwarty;
        Wpis(1, QStringLiteral("Szkoła"), QDate(2003, 1, 1), otwarty);
        Wpis(2, QStringLiteral("Przedszkole stare"), QDate(2003, 1, 1), QDate(2011, 6, 29), QStringLiteral("123456785"));
        Wpis(2, QStringLiteral("Przedszkole nowe"), QDate(2011, 6, 30), otwarty, QStringLiteral("123456785"), QStringLiteral("J"),
             QStringLiteral("T"), 1);
        Wpis(3, QStringLiteral("W kreatorze"), QDate(2003, 1, 1), otwarty, QStringLiteral("123456785"), QStringLiteral("J"), QVariant());
        Wpis(90000, QStringLiteral("Grupa"), QDate(2003, 1, 1), otwarty, QString(), QStringLiteral("G"));
        LogCapture log;
        for (int i = 0; i < 2; ++i)
            QVERIFY(PrzepiszJednostkiDoOkresu(QStringLiteral("11"), QStringLiteral("2"), QString(), false, false, QDate(2011, 6, 30), 0));
        const QString sql = QStringLiteral("SELECT ID_QV, NAZWA, NAZWA_S, TYP_QV FROM QVOBS WHERE ROK = '11' AND OKRES = '2' ORDER BY ID_QV");
        QCOMPARE(Wiersze(sql), (QStringList{QStringLiteral("1|Szkoła|Szkoła|J"), QStringLiteral("2|Przedszkole nowe|Przedszkol|J"),
                                            QStringLiteral("90000|Grupa|Grupa|G")}));
        C()->exec(QStringLiteral("UPDATE QVDOP SET NAZWA_S = 'SP', URZAD = 'Szkoła nr 1' WHERE ID_QV = 1"));
        QVERIFY(PrzepiszJednostkiDoOkresu(QStringLiteral("11"), QStringLiteral("2"), QString(), false, false, QDate(2011, 6, 30), 0));
        QCOMPARE(Wiersze(sql).first(), QStringLiteral("1|Szkoła|SP|J"));
        // A list already there gets the one entry it lacks, and nothing else changes.
        Wpis(4, QStringLiteral("Żłobek"), QDate(2003, 1, 1), otwarty);
        QVERIFY(PrzepiszJednostkiDoOkresu(QStringLiteral("11"), QStringLiteral("2"), QString(), false, false, QDate(2011, 6, 30), 0));
        QCOMPARE(Wiersze(sql), (QStringList{QStringLiteral("1|Szkoła|SP|J"), QStringLiteral("2|Przedszkole nowe|Przedszkol|J"),
                                            QStringLiteral("4|Żłobek|Żłobek|J"), QStringLiteral("90000|Grupa|Grupa|G")}));
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The placeholders of the reports due, made once however often the list is rebuilt: an ordinary
    // unit gets the period's types of its kind without subtypes and without "R", a balance-only unit
    // only BILJ, a group only the types marked "R", an entry still in a wizard nothing; a list of
    // identifiers restricts them.
    void placeholdersOfAPeriod_data() { testdb::addEngineRows(); }
    void placeholdersOfAPeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        Okres(QStringLiteral("10"), QStringLiteral("4"), 0, QDate(2010, 10, 1), QDate(2010, 12, 31));
        Wpis(1, QStringLiteral("Szkoła"), QDate(2003, 1, 1), kOtwarty);
        Wpis(2, QStringLiteral("Zakład"), QDate(2003, 1, 1), kOtwarty, QStringLiteral("630000009"), QStringLiteral("B"), QStringLiteral("N"));
        Wpis(3, QStringLiteral("W kreatorze"), QDate(2003, 1, 1), kOtwarty, QStringLiteral("690000000"), QStringLiteral("J"), QVariant());
        Wpis(90000, QStringLiteral("Grupa"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        LogCapture log;
        QVERIFY(PrzepiszJednostkiDoOkresu(QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("1"), false, false,
                                          QDate(2010, 12, 31), 0));
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ID_QV <> 1")), 0);
        for (int i = 0; i < 2; ++i)
            QVERIFY(PrzepiszJednostkiDoOkresu(QStringLiteral("10"), QStringLiteral("4"), QString(), false, false, QDate(2010, 12, 31), 0));
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_QV, COUNT(*) FROM QVOBS GROUP BY ID_QV ORDER BY ID_QV")),
                 (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1"), QStringLiteral("90000|1")}));
        const QStringList jednostka{"D", "F", "FJ", "N", "NWS", "P", "ST", "UN", "UZ", "W", "WS", "Z", "ZS", "BILJ"};
        QStringList oczekiwane;
        for (const QString& t : jednostka)
            oczekiwane << QStringLiteral("1|%1|J").arg(t);
        oczekiwane << QStringLiteral("2|BILJ|J") << QStringLiteral("90000|BILL|G");
        oczekiwane.sort();
        QStringList jest = Wiersze(QStringLiteral("SELECT ID_QV, TYPSPR, RODZSPR FROM QVSPRAWAKT"));
        jest.sort();
        QCOMPARE(jest, oczekiwane);
        QCOMPARE(Wiersze(QStringLiteral("SELECT DISTINCT WERSJA, NoData, Stamp FROM QVSPRAWOZD")),
                 QStringList{QStringLiteral("-1|T|wersja robocza")});
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZD")), oczekiwane.size());
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT A JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW AND S.WERSJA = A.WERSJA")),
                 oczekiwane.size());
        QVERIFY2(log.empty(), qPrintable(log.log()));
    }

    // The wizard as the clerk meets it at the first start: the month ended last suggested; a year
    // out of range and a period opened already keep page 1; cancelling opens nothing; finishing
    // opens the period and makes it current.
    void wizardFromTheStart_data() { testdb::addEngineRows(); }
    void wizardFromTheStart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        LogCapture log;
        const UstalonyDzien dzien(QDate(2011, 3, 20));
        QVERIFY(!Kreator(true, [](TfrmNowyOkres* w) {
            QCOMPARE(w->eRok()->text(), QStringLiteral("2011"));
            QCOMPARE(w->cOkres()->currentText(), QStringLiteral("02 Luty"));
            QVERIFY(w->ChkPrzepiszPlan()->isHidden());
            QVERIFY(w->chkPlanRb()->isHidden());
            w->btnAnuluj()->click();
        }));
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM OKRESD")), 0);

        Okres(QStringLiteral("11"), QStringLiteral("1"), -200, QDate(2011, 1, 1), QDate(2011, 1, 31));
        QVERIFY(Kreator(true, [&log](TfrmNowyOkres* w) {
            QVERIFY(w->Notatnik()->InfoCaption().value(1).startsWith(
                QStringLiteral("Sprawdź poprawność danych do otwarcia nowego okresu sprawozdawczego i kliknij")));
            w->eRok()->setText(QStringLiteral("1999"));
            w->btnNext()->click();
            QCOMPARE(w->Notatnik()->currentIndex(), 0);
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Rok musi być liczbą czterocyfrową z zakresu 2000 - 2099."));
            w->eRok()->setText(QStringLiteral("2011"));
            w->cOkres()->setCurrentIndex(4);
            w->btnNext()->click();
            QCOMPARE(w->Notatnik()->currentIndex(), 0);
            QCOMPARE(log.boxes().last().tekst, QStringLiteral("Wybrany okres sprawozdawczy jest już zainicjalizowany"));
            w->cOkres()->setCurrentIndex(5);
            w->btnNext()->click();
            QCOMPARE(w->Notatnik()->currentIndex(), 1);
            QCOMPARE(w->lblPotwierdzenie(1)->text(), QStringLiteral("02 Luty"));
            w->btnNext()->click();
        }));
        QCOMPARE(Wiersze(QStringLiteral("SELECT Rok, Okres, Okres2, OpOtw FROM OKRESD ORDER BY Okres2")),
                 (QStringList{QStringLiteral("11|1|-200|B"), QStringLiteral("11|1|-100|B")}));
        QCOMPARE(dtmMainQV->MemMain()->FieldByName(QStringLiteral("OKRES")).AsString(), QStringLiteral("B"));
        QCOMPARE(dtmMainQV->MemMain()->FieldByName(QStringLiteral("OkresOkres2")).AsString(), QStringLiteral("1100"));
    }

    // From the main window the right is checked again; inside the sibling's installation a period
    // the sibling has not made is refused and the wizard closes as cancelled.
    void wizardFromTheMainWindow_data() { testdb::addEngineRows(); }
    void wizardFromTheMainWindow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przygotuj(engine);
        LogCapture log;
        QVERIFY(!OtworzNowyOkres(false));
        QCOMPARE(log.boxes().count(), 0);
        Uzytkownik({QStringLiteral("Inicjalizacja okresu spr.")});
        UstawWspolnaInstalacjeRejestrow(true);
        const bool wynik = Kreator(false, [](TfrmNowyOkres* w) {
            QVERIFY(!w->ChkPrzepiszPlan()->isHidden());
            w->btnNext()->click();
            w->btnNext()->click();
        });
        UstawWspolnaInstalacjeRejestrow(false);
        QVERIFY(!wynik);
        QCOMPARE(log.boxes().last().tekst,
                 QStringLiteral("Wybrany okres sprawozdawczy musi być wcześniej zainicjalizowany w programie Kalmeno"));
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM OKRESD")), 0);
    }
};

TERAVO_TEST_MAIN(tst_NewPeriod, Widgets);
#include "tst_new_period.moc"
