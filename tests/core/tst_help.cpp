/*
 * Checks the help window against the manual pages shipped with the program: how a topic becomes a
 * page address, what happens without a manual, whether pages open and link to each other, and how
 * the window ends with the program. The help path set by UstawPlikPomocy and the window returned
 * by OknoPomocy are shared by the whole process, so a test that shows help sets the path first. A
 * ScriptedResponder created before ShowHelp catches any message, which the test then counts or
 * reads.
 */
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "core/ui/uPomoc.h"
#include "schema/creation/DaneStartowe.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

class tst_Help : public QObject {
    Q_OBJECT

    static QString Pomoc() { return QDir(KatalogDanychProgramu()).filePath(QStringLiteral("help")); }

private slots:
    // Qt Test calls this after each test and each data row, even when a check failed, so help is
    // ended before the next row starts.
    void cleanup() { ZakonczPomoc(); }

    // With bezNumeru the leading chapter number and the blanks after it are cut off. A slash or a
    // quote becomes one blank each, so "Kontrola "Zip"" gives two blanks before Zip and one after
    // it.
    void topicAddress_data()
    {
        QTest::addColumn<QString>("temat");
        QTest::addColumn<bool>("bezNumeru");
        QTest::addColumn<QString>("strona");
        QTest::newRow("two blanks after the number") << "2.1.2.2  Dane o użytkowniku" << true << "Dane o użytkowniku.html";
        QTest::newRow("slash") << "2.5 Wysyłanie/odbiór" << true << "Wysyłanie odbiór.html";
        QTest::newRow("quotes") << "4.2.5.2 Kontrola \"Zip\"" << true << "Kontrola  Zip .html";
        QTest::newRow("number kept") << "3.3 Użytkownicy" << false << "3.3 Użytkownicy.html";
        QTest::newRow("whole manual") << "" << true << "index.html";
        // Only the number at the start goes: "2.3.4 " is cut and the 27 in "Rb-27S" stays.
        QTest::newRow("digits inside stay") << "2.3.4 Rb-27S" << true << "Rb-27S.html";
    }
    void topicAddress()
    {
        QFETCH(QString, temat);
        QFETCH(bool, bezNumeru);
        QFETCH(QString, strona);
        // The test creates no such folder: the address is expected from the topic's text alone,
        // whether or not the page exists.
        UstawPlikPomocy(QStringLiteral("/pomoc"));
        QCOMPARE(AdresTematuPomocy(temat, bezNumeru), QStringLiteral("/pomoc/") + strona);
    }

    void withoutTheManualSaysSo()
    {
        QTemporaryDir katalog;
        ScriptedResponder odpowiedzi;
        // Two ways of having no manual: no path at all, and a folder never created inside the
        // temporary one. Both must give the same message and no window.
        for (const QString& sciezka : {QString(), katalog.filePath(QStringLiteral("brak"))}) {
            UstawPlikPomocy(sciezka);
            ShowHelp(QStringLiteral("3.3 Dodawanie użytkowników i ustawianie uprawnień"));
            QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Brak zainstalowanego HTML Help"));
            QVERIFY(!OknoPomocy());
        }
        QCOMPARE(odpowiedzi.count(), 2);
    }

    // The chapters of the features the program has open their own pages; a chapter without a page
    // opens the contents.
    void shippedPagesOpen_data()
    {
        QTest::addColumn<QString>("temat");
        QTest::addColumn<QString>("tytul");
        QTest::newRow("parameters") << "2.1.2.2  Dane o użytkowniku" << "Dane o użytkowniku";
        QTest::newRow("users") << "3.3 Dodawanie użytkowników i ustawianie uprawnień"
                               << "Dodawanie użytkowników i ustawianie uprawnień";
        QTest::newRow("main window") << "" << "Teravo - pomoc";
        QTest::newRow("archive control") << "4.2.5.2 Kontrola pliku Zip" << "Kontrola pliku Zip";
        QTest::newRow("no such page") << "9.9.9 Rozdział bez strony" << "Teravo - pomoc";
    }
    // The title comes from the loaded document, so it shows which page was really opened. Falling
    // back to the contents must happen without a message.
    void shippedPagesOpen()
    {
        QFETCH(QString, temat);
        QFETCH(QString, tytul);
        ScriptedResponder odpowiedzi;
        UstawPlikPomocy(Pomoc());
        ShowHelp(temat);
        QVERIFY(OknoPomocy());
        QVERIFY(OknoPomocy()->isVisible());
        QCOMPARE(OknoPomocy()->Przegladarka->documentTitle(), tytul);
        QCOMPARE(odpowiedzi.count(), 0);
    }

    // A link is percent-decoded and must then equal a file name in the folder, so
    // "Dane%20o%20u%C5%BCytkowniku.html" matches "Dane o użytkowniku.html". A link to a web
    // address or with an anchor would fail here.
    void linksLeadToShippedPages()
    {
        const QDir katalog(Pomoc());
        const QStringList strony = katalog.entryList({QStringLiteral("*.html")}, QDir::Files);
        // Without this an empty or wrong folder would pass, as the loop below would have no page
        // to check.
        QVERIFY(strony.contains(QStringLiteral("index.html")));
        static const QRegularExpression odnosnik(QStringLiteral("href=\"([^\"]+)\""));
        for (const QString& strona : strony) {
            QFile plik(katalog.filePath(strona));
            QVERIFY(plik.open(QIODevice::ReadOnly));
            const QString tekst = QString::fromUtf8(plik.readAll());
            for (auto m = odnosnik.globalMatch(tekst); m.hasNext();) {
                const QString cel = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
                QVERIFY2(strony.contains(cel), qPrintable(strona + QStringLiteral(" -> ") + cel));
            }
        }
    }

    // The sign-in looks a login up as typed, then in upper case: the manual must not promise that
    // letter case does not matter.
    void signInPageTellsHowLetterCaseCounts()
    {
        QFile plik(QDir(Pomoc()).filePath(QStringLiteral("index.html")));
        QVERIFY(plik.open(QIODevice::ReadOnly));
        // simplified() turns line breaks and runs of blanks into one blank, so a sentence wrapped
        // in the HTML source is still found.
        const QString tekst = QString::fromUtf8(plik.readAll()).simplified();
        QVERIFY(!tekst.contains(QStringLiteral("Wielkość liter w identyfikatorze nie ma znaczenia")));
        QVERIFY(tekst.contains(QStringLiteral("identyfikator zapisany małymi literami trzeba wpisać małymi literami")));
        QVERIFY(tekst.contains(QStringLiteral("Nie ma użytkownika o takim identyfikatorze.")));
    }

    // Closing the main window ends the program though the help window is open; the help window
    // then closes with it.
    void openHelpDoesNotKeepTheProgramRunning()
    {
        UstawPlikPomocy(Pomoc());
        QWidget glowne;
        glowne.show();
        ShowHelp(QString());
        QVERIFY(OknoPomocy() && OknoPomocy()->isVisible());
        // The program's loop hears that its last window closed (what ends it) only while it runs.
        QSignalSpy ostatnie(qApp, &QGuiApplication::lastWindowClosed);
        // Stays -1 if the timer's function never ran, which keeps that case apart from a signal
        // that did not come (0).
        int poZamknieciu = -1;
        QTimer::singleShot(0, &glowne, [&] {
            glowne.close();
            poZamknieciu = int(ostatnie.count());
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        // One signal while the help window was still open means that window does not count among
        // those that keep the program running.
        QCOMPARE(poZamknieciu, 1);
        QVERIFY(QTest::qWaitFor([] { return OknoPomocy() == nullptr; }));
    }

    void oneWindowClosedAtProgramEnd()
    {
        UstawPlikPomocy(Pomoc());
        ShowHelp(QStringLiteral("2.1.2.2  Dane o użytkowniku"));
        // The second ShowHelp must reuse this window and only change its page, hence the
        // comparison of pointers.
        TOknoPomocy* okno = OknoPomocy();
        ShowHelp(QString());
        QCOMPARE(OknoPomocy(), okno);
        QCOMPARE(okno->Przegladarka->documentTitle(), QStringLiteral("Teravo - pomoc"));
        // aboutToQuit is a private signal that cannot be emitted directly, so it is invoked by
        // name. The handlers for the program's end run while the test goes on.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
        QVERIFY(QTest::qWaitFor([] { return OknoPomocy() == nullptr; }));
        // With an empty path ShowHelp gives only the message, so no new window can open after the
        // end.
        QVERIFY(PlikPomocy().isEmpty());
    }
};

TERAVO_TEST_MAIN(tst_Help, Widgets);
#include "tst_help.moc"
