// The start's checks of this computer's folders against the shared database, and the group-sums and
// signature settings, on a fresh database.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/errors/BladKrytyczny.h"
#include "core/services/SprawdzenieKatalogow.h"
#include "core/errors/Wyjatki.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QTest>

class TestFolderChecks : public QObject {
    Q_OBJECT

    std::unique_ptr<db::Connection> m_db;

    QStringList rows(const QString& kod)
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT Opis, ParStr FROM CONF WHERE Kod = ? ORDER BY Idpar"), {kod});
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }
    // Runs a check as the start does; false when it made the fatal stop.
    template <typename F>
    bool run(F&& check)
    {
        try {
            check();
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }

private slots:
    void init()
    {
        WyczyscBladKrytyczny();
        m_db = testdb::open(QStringLiteral("sqlite"));
        UtworzBazeJesliPusta(m_db.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
    }
    void cleanup() { m_db.reset(); }

    void dataFolder()
    {
        LogCapture capture;
        int warnings = 0;
        WyborUstawienSieci answer = WyborUstawienSieci::Zamknieto;
        QString writtenToIni;
        SprawdzenieKataloguBazy ui;
        ui.pokazOstrzezenie = [&](const QString& wBazie, const QString& wKomputerze) {
            ++warnings;
            [&] {
                QCOMPARE(wBazie, QStringLiteral("/srv/dane"));
                QCOMPARE(wKomputerze, QStringLiteral("/mnt/inne"));
            }();
            return answer;
        };
        ui.zapiszWIni = [&](const QString& k) { writtenToIni = k; };
        // The first computer records its folder; another in other letter case passes.
        QVERIFY(run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/srv/dane"), ui); }));
        QVERIFY(run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/SRV/DANE"), ui); }));
        QCOMPARE(warnings, 0);
        QCOMPARE(rows(QStringLiteral("DBDir")), QStringList{"Położenie bazy danych=/srv/dane"});

        // Closed without a button: nothing changes, the start goes on.
        QVERIFY(run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/mnt/inne"), ui); }));
        QCOMPARE(warnings, 1);
        // "Ustaw w bazie jak w komputerze" and Nie: the fatal stop with an empty message.
        answer = WyborUstawienSieci::UstawWBazieJakWKomputerze;
        capture.boxes().queue(mrNie);
        QVERIFY(!run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/mnt/inne"), ui); }));
        QCOMPARE(capture.boxes().last().tekst, QStringLiteral("\r\r Program zakończy teraz pracę!"));
        // "Ustaw jak w bazie danych" and Tak: the INI gets the database's folder, then the stop.
        WyczyscBladKrytyczny();
        answer = WyborUstawienSieci::UstawJakWBazie;
        capture.boxes().queue(mrTak);
        QVERIFY(!run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/mnt/inne"), ui); }));
        QCOMPARE(writtenToIni, QStringLiteral("/srv/dane"));
        QVERIFY(capture.boxes().last().tekst.startsWith(QStringLiteral("Jeśli na komputerze są uruchomione inne programy")));
        // "Ustaw w bazie jak w komputerze" and Tak: the database takes this computer's folder.
        WyczyscBladKrytyczny();
        answer = WyborUstawienSieci::UstawWBazieJakWKomputerze;
        capture.boxes().queue(mrTak);
        QVERIFY(run([&] { SprawdzKatalogBazy(m_db.get(), QStringLiteral("/mnt/inne"), ui); }));
        QCOMPARE(rows(QStringLiteral("DBDir")), QStringList{"Położenie bazy danych=/mnt/inne"});
    }

    void bufferAndTemporaryFolders()
    {
        LogCapture capture;
        SprawdzKatalogBufora(m_db.get(), QStringLiteral("000000000000"), QStringLiteral("/b"));
        SprawdzKatalogBufora(m_db.get(), QString(), QStringLiteral("/b"));
        QVERIFY(rows(QStringLiteral("Bufor")).isEmpty());

        SprawdzKatalogBufora(m_db.get(), QStringLiteral("AAAAAAAAAAAA"), QStringLiteral("/bufor/a"));
        SprawdzKatalogBufora(m_db.get(), QStringLiteral("AAAAAAAAAAAA"), QStringLiteral("/bufor/a2")); // own row in place
        QCOMPARE(rows(QStringLiteral("Bufor")), QStringList{"AAAAAAAAAAAA=/bufor/a2"});
        QCOMPARE(capture.boxes().count(), 0);
        // Another computer with the same folder: a box naming the first, and the start goes on.
        SprawdzKatalogBufora(m_db.get(), QStringLiteral("BBBBBBBBBBBB"), QStringLiteral("/BUFOR/A2"));
        QCOMPARE(capture.boxes().count(), 1);
        QVERIFY(capture.boxes().last().tekst.startsWith(
            QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu Bufor take same jak komputer z kartą sieciową o adresie AAAAAAAAAAAA.")));
        SprawdzKatalogTemp(m_db.get(), QStringLiteral("AAAAAAAAAAAA"), QStringLiteral("/tmp/a"));
        SprawdzKatalogTemp(m_db.get(), QStringLiteral("BBBBBBBBBBBB"), QStringLiteral("/tmp/a"));
        QVERIFY(capture.boxes().last().tekst.contains(QStringLiteral("katalogu tymczasowego takie same")));
        QCOMPARE(rows(QStringLiteral("Temp")).size(), 2);
    }

    void groupSumsAndSignature()
    {
        QCOMPARE(CzytajStanSumGrupowych(m_db.get(), QStringLiteral("nie")), -1);
        QCOMPARE(CzytajStanSumGrupowych(m_db.get(), QStringLiteral("tak")), 0);
        QCOMPARE(rows(QStringLiteral("PokazSumyGrupowych")), QStringList{"Pokaz sumy grupowych dla QV=0"});
        QCOMPARE(CzytajStanSumGrupowych(m_db.get(), QString()), 0);
        m_db->exec(QStringLiteral("UPDATE CONF SET ParStr = 'x' WHERE Kod = 'PokazSumyGrupowych'"));
        QCOMPARE(CzytajStanSumGrupowych(m_db.get(), QString()), -1);

        QCOMPARE(CzytajStanPodpisu(m_db.get(), QStringLiteral("nie")), 1);
        QCOMPARE(rows(QStringLiteral("Podpis")), QStringList{"Obsługa podpisu=1"});
        m_db->exec(QStringLiteral("UPDATE CONF SET ParStr = '0' WHERE Kod = 'Podpis'"));
        QCOMPARE(CzytajStanPodpisu(m_db.get(), QStringLiteral("nie")), 0); // the database allows it
        QCOMPARE(CzytajStanPodpisu(m_db.get(), QStringLiteral("tak")), 0);
    }
};

TERAVO_TEST_MAIN(TestFolderChecks, Widgets);
#include "tst_folder_checks.moc"
