/*
 * Drives the application's wait and progress windows through free functions and checks what the
 * user would see: texts, percentages, cursor, disabled controls, position and the reply to a
 * cancel question. The windows outlive a single call and are reached again through accessor
 * functions, so they are state shared between tests, and cleanup() takes them down after each one.
 * A typical test creates a window, sets it up, then steps or shows it, and finally checks that
 * closing it puts the owner, the status bar or the cursor back. Questions are answered by a
 * ScriptedResponder, which has to exist before the question is raised.
 */
#include "TestMain.h"
#include "ScriptedResponder.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PleaseWait2.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/ProgressDlg.h"
#include "core/ui/fmCzekajObliczenia.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QtTest>

class tst_WaitWindows : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, even when a failed check has
    // returned early. Without it a window left open by one test would be found by the next one.
    void cleanup()
    {
        PleaseWait2Zamknij();
        PleaseWaitPokaz(false);
        ZwolnijCzekajObliczenia();
        // Override cursors form a stack and each restore pops one entry, so the loop runs until
        // overrideCursor() returns null.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void percentages_data()
    {
        QTest::addColumn<int>("maksimum");
        QTest::addColumn<int>("kroki");
        QTest::addColumn<QString>("procent");
        // Expected texts are whole percents: 1 of 3 is 33.3, shown as 33%, and 2 of 3 is 66.7,
        // shown as 67%.
        QTest::newRow("1 of 3") << 3 << 1 << "33%";
        QTest::newRow("2 of 3") << 3 << 2 << "67%";
        // Exact halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5
        // and gives 38. Plain rounding up would show 13% in the first case.
        QTest::newRow("1 of 8, half to even") << 8 << 1 << "12%";
        QTest::newRow("3 of 8, half to even") << 8 << 3 << "38%";
        QTest::newRow("all done") << 5 << 5 << "100%";
        // A maximum of 0 must give 0% even after a step, with no division by zero.
        QTest::newRow("maximum 0") << 0 << 1 << "0%";
    }
    void percentages()
    {
        QFETCH(int, maksimum);
        QFETCH(int, kroki);
        QFETCH(QString, procent);
        PleaseWait2Utworz();
        PleaseWait2UstawMax(maksimum);
        PleaseWait2PokazProcenty();
        for (int i = 0; i < kroki; ++i)
            PleaseWait2Krok(false);
        QCOMPARE(PleaseWait2Frm()->ProcentPostepu->text(), procent);
    }

    void secondPercentOnlyWithSecondBar()
    {
        PleaseWait2Utworz();
        PleaseWait2SchowajPasek2();
        PleaseWait2PokazProcenty();
        // The window is never shown here, so isVisible() would be false for both labels.
        // isHidden() reports the label's own state and tells them apart.
        QVERIFY(!PleaseWait2Frm()->ProcentPostepu->isHidden());
        QVERIFY(PleaseWait2Frm()->ProcentPostepu2->isHidden());
    }

    void ownerControlsDisabledForTheWindowsLife()
    {
        QWidget forma;
        auto* edycja = new QLineEdit(&forma);
        auto* przycisk = new QPushButton(&forma);
        // Disabled before the wait window opens, so the test can tell restoring the earlier state
        // from simply enabling every control on close.
        przycisk->setEnabled(false);
        forma.show();

        PleaseWait2Utworz(nullptr, &forma);
        PleaseWait2Wyswietl();
        QVERIFY(!edycja->isEnabled());
        // The wait window must stay usable while its owner's controls are locked.
        QVERIFY(PleaseWait2Frm()->isEnabled());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Hiding does not give the controls back, but the cursor.
        PleaseWait2Ukryj();
        QVERIFY(!edycja->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());

        PleaseWait2Zamknij();
        QVERIFY(!PleaseWait2Frm());
        QVERIFY(edycja->isEnabled());
        QVERIFY(!przycisk->isEnabled());
    }

    void nonFormOwnerFreesTheWindow()
    {
        QWidget forma;
        auto* edycja = new QLineEdit(&forma);
        // The owner here is a plain QObject and the form is passed separately. In this case the
        // form's controls stay enabled, but the wait window still ends with its owner.
        auto* modul = new QObject;
        PleaseWait2Utworz(nullptr, modul, &forma);
        QVERIFY(PleaseWait2Frm());
        QVERIFY(edycja->isEnabled());
        // The window must be gone as soon as delete returns; no event loop runs before the next
        // check.
        delete modul;
        QVERIFY(!PleaseWait2Frm());
    }

    void cancelQuestionAndItsLatch()
    {
        // With no window open a step reports true, which means carry on, so callers can step
        // without checking for a window.
        QVERIFY(PleaseWait2Krok());
        // The first question is answered with mrNie and the second with mrTak.
        ScriptedResponder odpowiedzi({mrNie, mrTak});
        PleaseWait2Utworz();
        PleaseWait2PokazCzyPrzerwac();
        PleaseWait2UstawKomentarz(QStringLiteral("  Liczenie sum  "));
        PleaseWait2Wyswietl();
        QToolButton* anuluj = PleaseWait2Frm()->ButtonCzyPrzerwac;

        anuluj->click();
        // The comment is set with spaces around it, but the question shows it trimmed, on a line
        // above the fixed text.
        QCOMPARE(odpowiedzi.last().tekst, QStringLiteral("Liczenie sum\r\nCzy przerwać?"));
        QCOMPARE(odpowiedzi.last().rodzaj, 0x8);
        QCOMPARE(odpowiedzi.last().przyciski, (QList<int>{mrTak, mrNie}));
        // Answering no releases the button again, and steps keep returning true.
        QVERIFY(!anuluj->isChecked());
        QVERIFY(PleaseWait2Krok());

        anuluj->click();
        QVERIFY(anuluj->isChecked());
        // After a yes each further step returns false; reading the answer does not clear it.
        QVERIFY(!PleaseWait2Krok());
        QVERIFY(!PleaseWait2Krok());
        // Once cancelled, another click neither asks again nor releases the button, so the count
        // of questions stays at 2.
        anuluj->click();
        QCOMPARE(odpowiedzi.count(), 2);
        QVERIFY(anuluj->isChecked());

        PleaseWait2Zamknij();
        // The cancel answer belongs to the closed window: neither a step without a window nor a
        // step in a new one sees it.
        QVERIFY(PleaseWait2Krok());
        PleaseWait2Utworz();
        QVERIFY(PleaseWait2Krok());
    }

    void statusBarEchoesAndComesBack()
    {
        QMainWindow okno;
        // This message is in place before the wait window takes over the bar, and closing must
        // bring it back.
        okno.statusBar()->showMessage(QStringLiteral("Gotowe"));
        PleaseWait2Utworz(okno.statusBar(), &okno);
        PleaseWait2PokazKomentarz(QStringLiteral("Import"));
        // The status bar gets the comment with a prefix, while the window's own label shows it
        // bare.
        QCOMPARE(okno.statusBar()->currentMessage(), QStringLiteral("Proszę czekać - Import"));
        QCOMPARE(PleaseWait2Frm()->LabelKomentarz->text(), QStringLiteral("Import"));
        PleaseWait2Zamknij();
        QCOMPARE(okno.statusBar()->currentMessage(), QStringLiteral("Gotowe"));
    }

    void errorReportClosesWaitWindows()
    {
        // Takes the place of the error message box, so the report can be counted and the test does
        // not block.
        ScriptedResponder odpowiedzi;
        PleaseWaitPokaz(true);
        PleaseWait2Utworz();
        ZglosBladKomunikat(QStringLiteral("Test.Blad"), QStringLiteral("Coś poszło nie tak"));
        QVERIFY(!PleaseWaitFrm());
        QVERIFY(!PleaseWait2Frm());
        QCOMPARE(odpowiedzi.count(), 1);
    }

    void simpleWaitWindowKeepsItsFirstShow()
    {
        PleaseWaitPokaz(true, 4);
        TPleaseWaitFrm* okno = PleaseWaitFrm();
        // A second show while the window is open changes nothing: the same object stays and the
        // maximum remains 4, not 50.
        PleaseWaitPokaz(true, 50);
        QCOMPARE(PleaseWaitFrm(), okno);
        QCOMPARE(okno->pbWait->maximum(), 4);
        PleaseWaitInfo(QStringLiteral("Rb-27S"));
        // The label text gets one leading space.
        QCOMPARE(okno->LabelInfo->text(), QStringLiteral(" Rb-27S"));
        for (int i = 0; i < 3; ++i)
            PleaseWaitKrok(false);
        QCOMPARE(okno->pbWait->value(), 3);
        PleaseWaitZeruj();
        QCOMPARE(okno->pbWait->value(), 0);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        PleaseWaitPokaz(false);
        QVERIFY(!PleaseWaitFrm());
        // Two shows are undone by one hide, so the second show must not leave another cursor on
        // the stack.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Each wait window opens centred over the window the clerk works in: the active window, else
    // the main window; with no window at all, on the screen.
    void centredOverTheWindow_data()
    {
        QTest::addColumn<int>("okno");
        QTest::addColumn<QString>("pod");
        // The index into this array is the test's okno column and must match the case numbers in
        // centredOverTheWindow(). Four windows in three situations give 12 rows.
        const char* okna[] = {"simple wait", "progress", "calculations", "progress form"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("%s over the main window", okna[i]) << i << "main";
            QTest::addRow("%s over the active dialog", okna[i]) << i << "dialog";
            QTest::addRow("%s without a window", okna[i]) << i << "none";
        }
    }

    void centredOverTheWindow()
    {
        QFETCH(int, okno);
        QFETCH(QString, pod);
        QMainWindow glowne;
        // Declared after its parent, so it is destroyed first and detaches itself; in the other
        // order the parent would try to delete an object on the stack.
        QDialog dialog(&glowne);
        if (pod != QLatin1String("none")) {
            glowne.setGeometry(300, 260, 500, 320);
            glowne.show();
            glowne.activateWindow();
            // Activation is asynchronous, and the position under test depends on which window is
            // active, so wait for it.
            QVERIFY(QTest::qWaitForWindowActive(&glowne));
        }
        if (pod == QLatin1String("dialog")) {
            // The dialog's centre lies about 100 pixels left of and 230 above the main window's,
            // far beyond the tolerance of 8, so centring over the wrong window fails.
            dialog.setGeometry(260, 40, 380, 300);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QCOMPARE(QApplication::activeWindow(), &dialog);
        }
        // Declared outside the switch because the progress form has no global accessor here and
        // must live until the checks are done.
        std::unique_ptr<TfrmProgress> forma;
        QWidget* czekanie = nullptr;
        switch (okno) {
        case 0: PleaseWaitPokaz(true); czekanie = PleaseWaitFrm(); break;
        case 1: PleaseWait2Utworz(); PleaseWait2Wyswietl(); czekanie = PleaseWait2Frm(); break;
        case 2: PokazCzekajObliczenia(QStringLiteral("Sumy")); czekanie = frmCzekajObliczenia(); break;
        default: forma = std::make_unique<TfrmProgress>(); forma->show(); czekanie = forma.get(); break;
        }
        QVERIFY(czekanie && czekanie->isVisible());
        const QPoint srodek = pod == QLatin1String("main")     ? glowne.frameGeometry().center()
                              : pod == QLatin1String("dialog") ? dialog.frameGeometry().center()
                                                               : QGuiApplication::primaryScreen()->availableGeometry().center();
        const QPoint roznica = czekanie->frameGeometry().center() - srodek;
        // Within the frame the window system draws around a window.
        QVERIFY2(roznica.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2 instead of %3,%4")
                                                                 .arg(czekanie->frameGeometry().center().x())
                                                                 .arg(czekanie->frameGeometry().center().y())
                                                                 .arg(srodek.x())
                                                                 .arg(srodek.y())));
        // Pops the level pushed in case 2.
        if (okno == 2)
            UkryjCzekajObliczenia();
    }

    void calculationsTextStack()
    {
        // Hiding before anything was shown returns true, unlike the call further down, where the
        // window exists but its stack is empty.
        QVERIFY(UkryjCzekajObliczenia());
        QVERIFY(PokazCzekajObliczenia(QStringLiteral("Sumy")));
        // A show without text pushes a level with the default sentence; the next hide pops it and
        // brings back "Sumy".
        QVERIFY(PokazCzekajObliczenia());
        TfrmCzekajObliczenia* okno = frmCzekajObliczenia();
        QCOMPARE(okno->lbl->text(), QStringLiteral("Proszę czekać na zakończenie obliczeń."));
        QVERIFY(UkryjCzekajObliczenia());
        QCOMPARE(okno->lbl->text(), QStringLiteral("Sumy"));
        QVERIFY(okno->isVisible());
        QVERIFY(UkryjCzekajObliczenia());
        // Popping the last level hides the form but does not delete it, as okno is used again
        // below.
        QVERIFY(!okno->isVisible());
        QVERIFY(!UkryjCzekajObliczenia());

        // Closed by the user: no level is left to pop.
        PokazCzekajObliczenia(QStringLiteral("A"));
        okno->close();
        QVERIFY(!UkryjCzekajObliczenia());
    }
};

TERAVO_TEST_MAIN(tst_WaitWindows, Widgets);
#include "tst_wait_windows.moc"
