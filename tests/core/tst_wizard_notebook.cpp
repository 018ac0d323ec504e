/*
 * Exercises a notebook that acts as a wizard, moving between pages with Next and Back and closing
 * its form after the last one. Each test builds a fresh form through a small fixture, attaches
 * handlers to the notebook and then clicks the buttons or calls the step methods directly. A step
 * lets a "before" handler change the target page, and the page reached decides the button
 * captions, the labels and whether the next click finishes. The tests also pin down what is left
 * when a handler throws or clicks again.
 */
#include "TestMain.h"
#include "core/ui/WizardNotebook.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

namespace {

// A wizard form: a notebook of named pages with its buttons and labels, shown non-modally.
struct Kreator {
    // Owns the widgets below: adding them to the layout installed on it makes them its children,
    // so the raw pointers stay valid as long as this object lives.
    QDialog forma;
    TWizardNotebook* notebook;
    QPushButton* dalej;
    QPushButton* wstecz;
    QLabel* naglowek;
    QLabel* info;

    explicit Kreator(int strony, const QStringList& naglowki = {"N0", "N1", "N2"})
    {
        auto* uklad = new QVBoxLayout(&forma);
        // A text that matches no caption, so finding "N0" later proves that the notebook wrote it.
        naglowek = new QLabel(QStringLiteral("start"));
        info = new QLabel;
        notebook = new TWizardNotebook;
        for (int i = 0; i < strony; ++i) {
            auto* strona = new QWidget;
            strona->setObjectName(QStringLiteral("Strona%1").arg(i));
            notebook->addWidget(strona);
        }
        dalej = new QPushButton(QStringLiteral("Dalej"));
        wstecz = new QPushButton(QStringLiteral("Wstecz"));
        // The casts give the braced list one element type; with mixed pointer types the loop would
        // not compile.
        for (QWidget* w : {static_cast<QWidget*>(naglowek), static_cast<QWidget*>(info),
                           static_cast<QWidget*>(notebook), static_cast<QWidget*>(wstecz),
                           static_cast<QWidget*>(dalej)})
            uklad->addWidget(w);
        notebook->setHeaderCaption(naglowki);
        notebook->setInfoCaption({"I0", "I1", "I2"});
        notebook->setBtnNext(dalej);
        notebook->setBtnBack(wstecz);
        notebook->setLblHeader(naglowek);
        notebook->setLblInfo(info);
        notebook->setStartPage(0);
        // Called after pages, captions, buttons and labels are in place, since it applies the
        // starting state to them.
        notebook->Loaded();
        forma.show();
    }
};

} // namespace

class tst_WizardNotebook : public QObject {
    Q_OBJECT

private slots:
    void walksForwardAndFinishes()
    {
        Kreator k(3);
        QList<bool> koncowe;
        // Records the flag of each Next click: false for the steps from 0 to 1 and from 1 to 2,
        // true for the click made on the last page.
        k.notebook->OnButtonNextClick = [&](QObject*, bool FinalState) { koncowe.append(FinalState); };

        QVERIFY(k.wstecz->isHidden());
        QCOMPARE(k.naglowek->text(), QStringLiteral("N0"));

        k.dalej->click();
        QCOMPARE(k.notebook->currentIndex(), 1);
        QVERIFY(!k.wstecz->isHidden());
        QCOMPARE(k.info->text(), QStringLiteral("I1"));

        k.dalej->click();
        QCOMPARE(k.notebook->currentIndex(), 2);
        // The caption changes on arrival at the last page, before the click that finishes.
        QCOMPARE(k.dalej->text(), QStringLiteral("&Zakończ"));
        QVERIFY(k.forma.isVisible());

        k.dalej->click();
        QCOMPARE(koncowe, (QList<bool>{false, false, true}));
        // The finishing click closes the form as accepted and leaves the page where it is.
        QCOMPARE(k.notebook->currentIndex(), 2);
        QVERIFY(!k.forma.isVisible());
        QCOMPARE(k.forma.result(), int(QDialog::Accepted));
    }

    void finishHandlerCanKeepTheFormOpen()
    {
        Kreator k(2);
        k.notebook->OnButtonNextClick = [&](QObject*, bool FinalState) {
            if (FinalState)
                k.forma.setResult(0);
        };
        k.dalej->click();
        k.dalej->click();
        QVERIFY(k.forma.isVisible());
    }

    void singlePageIsFinalAtOnce()
    {
        Kreator k(1);
        // With one page the first is also the last, so Next already carries the finishing caption
        // and Back stays hidden.
        QCOMPARE(k.dalej->text(), QStringLiteral("&Zakończ"));
        bool koncowy = false;
        k.notebook->OnButtonNextClick = [&](QObject*, bool FinalState) { koncowy = FinalState; };
        k.notebook->setStartPage(0);
        k.dalej->click();
        QVERIFY(koncowy);
        QVERIFY(k.wstecz->isHidden());
    }

    void redirectSkipsPagesAndShortCaptionsKeepLabels()
    {
        // Two header captions for three pages leave page 2 without one.
        Kreator k(3, {"N0", "N1"});
        // NewPageIndex is passed by reference, so the handler replaces the usual target: from page
        // 0 the step lands on 2 instead of 1.
        k.notebook->OnButtonBeforeNextClick = [](QObject*, bool, int& NewPageIndex) { NewPageIndex = 2; };
        k.dalej->click();
        QCOMPARE(k.notebook->currentIndex(), 2);
        // No header line for page 2: the header keeps page 0's text, the info follows.
        QCOMPARE(k.naglowek->text(), QStringLiteral("N0"));
        QCOMPARE(k.info->text(), QStringLiteral("I2"));
        QCOMPARE(k.dalej->text(), QStringLiteral("&Zakończ"));

        int wstecz = 0;
        // The same redirect works backwards: from page 2 the step goes to 0 instead of 1.
        k.notebook->OnButtonBeforeBackClick = [](QObject*, int& NewPageIndex) { NewPageIndex = 0; };
        k.notebook->OnButtonBackClick = [&](QObject*) { ++wstecz; };
        k.wstecz->click();
        QCOMPARE(k.notebook->currentIndex(), 0);
        // Leaving the last page writes the notebook's own Next caption, not the "Dalej" the button
        // was created with, and clears the pending result.
        QCOMPARE(k.dalej->text(), QStringLiteral("&Dalej >>"));
        QCOMPARE(k.notebook->NextModalResult(), TWizardNotebook::mrNone);
        QVERIFY(k.wstecz->isHidden());
        QCOMPARE(wstecz, 1);
    }

    void backFromLastPageReopensNext()
    {
        Kreator k(3);
        k.notebook->setStartPage(2);
        QCOMPARE(k.notebook->NextModalResult(), TWizardNotebook::mrOk);
        // Back is hidden after starting on the last page, as the "last" row of startPage_data()
        // shows. click() still works, because it needs the button enabled, not visible.
        k.wstecz->click();
        QCOMPARE(k.notebook->currentIndex(), 1);
        QCOMPARE(k.naglowek->text(), QStringLiteral("N1"));
        k.dalej->click();
        // The click that reached the last page does not close the form; the next one does.
        QVERIFY(k.forma.isVisible());
        k.dalej->click();
        QVERIFY(!k.forma.isVisible());
    }

    void failingBeforeBackStillMovesThePage()
    {
        Kreator k(3);
        k.notebook->setStartPage(2);
        // The exception does not stop the move: the page still goes from 2 to 1 and the caller
        // receives the exception.
        k.notebook->OnButtonBeforeBackClick = [](QObject*, int&) { throw std::runtime_error("veto"); };
        // The step is called directly rather than by a click, since exceptions must not travel
        // through Qt's signal delivery.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, k.notebook->KrokWstecz());
        QCOMPARE(k.notebook->currentIndex(), 1);
        // The guard came back: the next step runs.
        k.notebook->OnButtonBeforeBackClick = nullptr;
        k.notebook->KrokWstecz();
        QCOMPARE(k.notebook->currentIndex(), 0);
    }

    void failingNextHandlerLeavesStepsUsable()
    {
        Kreator k(3);
        k.notebook->OnButtonBeforeNextClick = [](QObject*, bool, int&) { throw std::runtime_error("x"); };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, k.notebook->KrokDalej());
        k.notebook->OnButtonBeforeNextClick = nullptr;
        // Ending on page 1 shows two things: the failed step left the page at 0, unlike a failed
        // step back, and it did not block the next one.
        k.notebook->KrokDalej();
        QCOMPARE(k.notebook->currentIndex(), 1);
    }

    void startPage_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("strona");
        QTest::addColumn<bool>("wsteczWidoczny");
        QTest::addColumn<QString>("dalej");
        // Valid pages are 0 to 2 here; both -1 and 3 fall back to page 0.
        QTest::newRow("negative") << -1 << 0 << false << "&Dalej >>";
        QTest::newRow("page count") << 3 << 0 << false << "&Dalej >>";
        QTest::newRow("middle") << 1 << 1 << true << "&Dalej >>";
        // Starting on the last page hides Back, although starting in the middle shows it.
        QTest::newRow("last") << 2 << 2 << false << "&Zakończ";
    }
    void startPage()
    {
        QFETCH(int, start);
        QFETCH(int, strona);
        QFETCH(bool, wsteczWidoczny);
        QFETCH(QString, dalej);
        Kreator k(3);
        k.notebook->setStartPage(start);
        // StartPage() returns the corrected index, not the value passed in: 3 reads back as 0.
        QCOMPARE(k.notebook->StartPage(), strona);
        QCOMPARE(k.notebook->currentIndex(), strona);
        QCOMPARE(!k.wstecz->isHidden(), wsteczWidoczny);
        QCOMPARE(k.dalej->text(), dalej);
    }

    void defaultPageAppliedOnLoad()
    {
        Kreator k(3);
        k.notebook->DefaultPage = 1;
        k.notebook->DefaultPageActive = true;
        // The fixture has already called this once and left page 0 open. The second call applies
        // the default page, and the header follows it.
        k.notebook->Loaded();
        QCOMPARE(k.notebook->currentIndex(), 1);
        QCOMPARE(k.naglowek->text(), QStringLiteral("N1"));
    }

    void secondClickDuringHandlerIsIgnored()
    {
        Kreator k(3);
        int zdarzenia = 0;
        k.notebook->OnButtonNextClick = [&](QObject*, bool) {
            ++zdarzenia;
            // click() runs its handlers at once, so this second step begins while the first is
            // still in progress. It must be ignored: one event and page 1, instead of endless
            // nesting.
            k.dalej->click();
        };
        k.dalej->click();
        QCOMPARE(zdarzenia, 1);
        QCOMPARE(k.notebook->currentIndex(), 1);
    }
};

TERAVO_TEST_MAIN(tst_WizardNotebook, Widgets);
#include "tst_wizard_notebook.moc"
