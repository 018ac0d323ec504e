/*
 * Checks three separate things: the timer that keeps the database connection in use, the version
 * text of the About window, and the answer codes of the network warning. The keep-alive module is
 * one for the whole process, reached through DBPingQVDataModule(), and lives as long as the owner
 * given at its start. Its main test is one sequence of start, restart, tick, lost connection and
 * release, in which each step relies on the state left by the one before.
 */
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "TestDatabases.h"
#include "core/data/DBPing.h"
#include "core/errors/Wyjatki.h"
#include "core/data/dmMainQV.h"
#include "core/ui/fmAbout.h"
#include "core/ui/fmNetWarning.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class tst_KeepAliveAboutWarning : public QObject {
    Q_OBJECT

private slots:
    void keepAlive_data() { testdb::addEngineRows(); }
    void keepAlive()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        auto baza = testdb::open(engine);
        baza->exec(QStringLiteral("create table PARAMS (ID integer)"));
        // Three rows give the tick a result to recognise: OstatniaIlosc() reaches 3 below only
        // once the query has counted them.
        for (int i = 1; i <= 3; ++i)
            baza->exec(QStringLiteral("insert into PARAMS (ID) values (?)"), {i});

        // The owner is held by a pointer so that the test can destroy it at a chosen moment and
        // see the module go with it.
        auto wlasciciel = std::make_unique<QObject>();
        // No interval, no module.
        UruchomDBPing(0, baza.get(), wlasciciel.get());
        QVERIFY(!DBPingQVDataModule());

        UruchomDBPing(5, baza.get(), wlasciciel.get());
        TDBPingQVDataModule* modul = DBPingQVDataModule();
        QVERIFY(modul);
        QCOMPARE(modul->parent(), wlasciciel.get());
        // The start takes minutes and the timer milliseconds: 5 becomes 300000.
        QCOMPARE(modul->Stoper()->interval(), 5 * 60000);
        QVERIFY(modul->Stoper()->isActive());
        // The second start keeps the module and takes the new interval.
        UruchomDBPing(7, baza.get(), wlasciciel.get());
        QCOMPARE(DBPingQVDataModule(), modul);
        QCOMPARE(modul->Stoper()->interval(), 7 * 60000);

        // One tick on a short interval runs the query and closes it again.
        ScriptedResponder odpowiedzi;
        // Changing the interval of a running QTimer restarts it, so the tick comes after 5 ms
        // instead of 7 minutes.
        modul->Stoper()->setInterval(5);
        QTRY_COMPARE(modul->OstatniaIlosc(), 3);
        QVERIFY(!modul->UserCount()->Active());

        // An unreachable database: the ticks fail silently and the timer keeps running.
        modul->Stoper()->stop();
        baza->close();
        // Called directly first, so that an exception leaving the tick would show up here and not
        // inside the event loop. The wait below then lets several real 5 ms ticks fail as well.
        modul->StoperTimer();
        modul->Stoper()->start();
        QTest::qWait(30);
        QVERIFY(modul->Stoper()->isActive());
        QCOMPARE(odpowiedzi.count(), 0);

        // Freed with its owner.
        wlasciciel.reset();
        // The accessor must return null once the module is destroyed, or later callers would get a
        // dangling pointer.
        QVERIFY(!DBPingQVDataModule());
    }

    // A start without a connection must throw with the fixed identifier, a colon and a line break
    // in front of the message, and leave no module behind.
    void keepAliveFailureIsTagged()
    {
        try {
            UruchomDBPing(5, nullptr, nullptr);
            QFAIL("no error");
        } catch (const Exception& e) {
            QVERIFY(e.Message().startsWith(QLatin1String("4a4d4836-00be-439c-bcc1-3eb723d4cfe1:\r\n")));
        }
        QVERIFY(!DBPingQVDataModule());
    }

    // An empty database address gives the suffix "/p", a server address "/i". The other parts of
    // the text are the same in both rows.
    void aboutVersion_data()
    {
        QTest::addColumn<QString>("gdb");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paradox") << "" << "3.10.4.12/p\nBaza: 4.0.8\n(2018-07-02)";
        QTest::newRow("server") << "srv:/qv.fdb" << "3.10.4.12/i\nBaza: 4.0.8\n(2018-07-02)";
    }
    void aboutVersion()
    {
        QFETCH(QString, gdb);
        QFETCH(QString, expected);
        QCoreApplication::setApplicationVersion(QStringLiteral("3.10.4.12"));
        // The mode belongs to the class, not to the form, so it is set before the form is built.
        TdtmMainQV::UstalTrybInterbase(gdb);
        TAboutForm okno(QStringLiteral("4.0.8"), QStringLiteral("2018-07-02"));
        QCOMPARE(okno.windowTitle(), QStringLiteral("O programie ..."));
        QCOMPARE(okno.lblWersjaTekst()->text(), expected);
        // The mode is static and would carry over into later tests, so it is emptied again.
        TdtmMainQV::UstalTrybInterbase(QString());
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));
        QCOMPARE(WersjaPliku(), QStringLiteral("2.1.0.0"));
    }

    // Enter answers like the button that takes the database's setting, Esc like the one that ends
    // the program. Closing from the title bar has a code of its own, so the caller can tell it
    // from Esc; a plain QDialog ends both in reject().
    void netWarningAnswers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        QTest::newRow("as in the database") << "jakWBazie" << int(mrTak);
        QTest::newRow("end the program") << "zakoncz" << int(mrPrzerwij);
        QTest::newRow("into the database") << "wBazie" << int(mrNie);
        QTest::newRow("Enter") << "enter" << int(mrTak);
        QTest::newRow("Esc") << "esc" << int(mrPrzerwij);
        QTest::newRow("title bar close") << "close" << int(mrAnuluj);
    }
    void netWarningAnswers()
    {
        QFETCH(QString, action);
        QFETCH(int, result);
        TfrmNetWarning okno;
        QCOMPARE(okno.windowTitle(), QStringLiteral("!! BŁĄD USTAWIEŃ W DOSTĘPIE PRZEZ SIEĆ KOMPUTEROWĄ !!"));
        okno.lblDBInDB()->setText(QStringLiteral("/srv/dane"));
        okno.lblDBInComp()->setText(QStringLiteral("/home/dane"));
        // Starting from -1 shows that the code read at the end was set by the action and is not
        // left over from construction.
        okno.setResult(-1);
        okno.show();
        // The window is shown without exec(), so the test keeps control and can send the click or
        // key itself.
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        if (action == QLatin1String("jakWBazie"))
            okno.btnJakWBazie()->click();
        else if (action == QLatin1String("zakoncz"))
            okno.btnZakoncz()->click();
        else if (action == QLatin1String("wBazie"))
            okno.btnWBazie()->click();
        else if (action == QLatin1String("enter"))
            QTest::keyClick(&okno, Qt::Key_Return);
        else if (action == QLatin1String("esc"))
            QTest::keyClick(&okno, Qt::Key_Escape);
        else
            okno.close();
        QCOMPARE(okno.result(), result);
        QVERIFY(!okno.isVisible());
    }
};

TERAVO_TEST_MAIN(tst_KeepAliveAboutWarning, Widgets);
#include "tst_keepalive_about_warning.moc"
