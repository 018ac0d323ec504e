/*
 * Exercises the helper functions and small classes for widgets with real Qt widgets: enabling and
 * disabling, freeing pointers, wait cursor, window dragging, silent setters, fonts, memo text and
 * grid columns. Each private slot builds its own widgets on the stack, so the tests share no
 * members. Cursor overrides are application-wide, however, and the cursor test has to leave that
 * stack empty. The column tests share one fixture, which sends keys to the navigation helper and
 * reads the scroll position back from the view.
 */
#include "TestMain.h"
#include "core/ui/FQutilsKontrolki.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

namespace {

// Ten columns of 100 pixels in a grid 350 pixels wide: three whole columns at once.
struct ReportGrid {
    // The model is declared before the view, so it is destroyed after it and outlives the view
    // that points to it.
    QStandardItemModel model{3, 10};
    QTableView view;

    explicit ReportGrid(QAbstractItemView::ScrollMode mode)
    {
        // The model has to be set before the widths below, because the header has no sections to
        // resize until then.
        view.setModel(&model);
        // Without frame, row header and scroll bars the whole 350 pixels belong to the columns,
        // which the expected column numbers depend on.
        view.setFrameShape(QFrame::NoFrame);
        view.verticalHeader()->hide();
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollMode(mode);
        view.horizontalHeader()->setMinimumSectionSize(10);
        for (int c = 0; c < model.columnCount(); ++c)
            view.setColumnWidth(c, 100);
        view.resize(350, 200);
        view.show();
        view.setCurrentIndex(model.index(0, 0));
    }

    // Presses the key through the handler; true when it was consumed.
    bool press(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        // The helper takes the key by reference and sets it to 0 when it has used it. Here it
        // changes only this function's own copy.
        NawigacjaKolumnGrida(&view, key, shift);
        return key == 0;
    }

    // The first column shown whole at the left edge.
    int leftMost() const
    {
        // A column cut off at the left has a negative position and is passed over. Scrolled by 650
        // pixels, column 6 lies at -50 and column 7 at 50, so the answer is 7. The loop runs in
        // model order, so it suits only grids whose columns have not been moved.
        for (int c = 0; c < model.columnCount(); ++c)
            if (!view.isColumnHidden(c) && view.columnViewportPosition(c) >= 0)
                return c;
        return -1;
    }
};

} // namespace

class TestControlUtilities : public QObject {
    Q_OBJECT

private slots:
    void enableWszystkieKeepsWhatWasDisabledBefore()
    {
        QWidget form;
        auto* first = new QLineEdit(&form);
        auto* second = new QPushButton(&form);
        auto* third = new QCheckBox(&form);
        auto* inner = new QLabel(second);
        third->setEnabled(false);
        form.show();

        // Three rows, one for each direct child. The label inside the button gets no row: it is
        // disabled and enabled along with its parent.
        TTabelaStanuKontrolek* stan = DisableWszystkie(&form);
        QVERIFY(stan);
        QCOMPARE(stan->parent(), &form);
        QCOMPARE(stan->wiersze.size(), 3);
        QVERIFY(!first->isEnabled() && !second->isEnabled() && !third->isEnabled());
        QVERIFY(form.isEnabled());

        // Qt reorders the children of a widget when one is raised: the states must still go back
        // to the right children.
        first->raise();
        // After the raise the widgets stand as second, third, first. States given back by position
        // would put the disabled state of third on first.
        EnableWszystkie(stan);
        QCOMPARE(stan, nullptr);
        QVERIFY(first->isEnabled());
        QVERIFY(second->isEnabled());
        QVERIFY(inner->isEnabled());
        QVERIFY(!third->isEnabled());
        QVERIFY(form.findChildren<TTabelaStanuKontrolek*>().isEmpty());

        // A null table is accepted and stays null.
        TTabelaStanuKontrolek* pusta = nullptr;
        EnableWszystkie(pusta);
        QCOMPARE(pusta, nullptr);
    }

    void podrzedneReachEveryDescendantButNotTheControl()
    {
        QWidget form;
        auto* panel = new QWidget(&form);
        auto* nested = new QWidget(panel);
        auto* edit = new QLineEdit(nested);
        // A child with the Dialog flag is a window of its own, and the helper must leave it
        // enabled.
        auto* dialog = new QWidget(&form, Qt::Dialog);

        DisablePodrzedne(&form);
        QVERIFY(form.isEnabled());
        for (QWidget* w : {panel, nested, static_cast<QWidget*>(edit)})
            QVERIFY(w->testAttribute(Qt::WA_Disabled));
        QVERIFY(!dialog->testAttribute(Qt::WA_Disabled));

        EnablePodrzedne(&form);
        for (QWidget* w : {panel, nested, static_cast<QWidget*>(edit)})
            QVERIFY(w->isEnabled());
    }

    void freeAndNil()
    {
        QObject* empty = nullptr;
        // A null pointer counts as success.
        QVERIFY(FreeAndNilJesliJest(empty));

        auto* object = new QObject;
        // QPointer clears itself when its object is destroyed, so the check below proves that the
        // object is already gone on return, not merely that the pointer was reset.
        QPointer<QObject> watch(object);
        QVERIFY(FreeAndNilJesliJest(object));
        QCOMPARE(object, nullptr);
        QVERIFY(watch.isNull());

        auto* other = new QObject;
        watch = other;
        FreeAndNilX(other);
        QCOMPARE(other, nullptr);
        QVERIFY(watch.isNull());
    }

    void zapiszKursorRestoresTheCursorOfBefore()
    {
        QStatusBar bar;
        // An outer override gives the helper something to return to other than the default cursor.
        QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
        {
            TZapiszKursor kursor(&bar);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
            kursor.UstawKlepsydre();
            // The second call must not leave an extra wait cursor on Qt's override stack, or the
            // I-beam would not be back after the scope ends.
            kursor.UstawKlepsydre();
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QCOMPARE(bar.currentMessage(), QStringLiteral("Proszę czekać..."));
        }
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        QVERIFY(bar.currentMessage().isEmpty());
        // Removes the test's own override; the null check then shows that nothing else was left on
        // the stack.
        QGuiApplication::restoreOverrideCursor();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        {
            // The status bar is optional.
            TZapiszKursor bezPaska;
            bezPaska.UstawKlepsydre();
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void przesunOknoFollowsTheHeldLeftButton()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.move(100, 100);
        TPrzesunOkno przesun(&window);
        // A call without the left button only records the reference point. From (10, 20) to (15,
        // 17) is +5, -3, so the window goes from (100, 100) to (105, 97).
        przesun.PrzesunMysza(&window, Qt::NoButton, 10, 20);
        przesun.PrzesunMysza(&window, Qt::LeftButton, 15, 17);
        QCOMPARE(window.pos(), QPoint(105, 97));
        // The right button also sets a new reference point: from (40, 40) to (30, 50) is -10, +10,
        // giving (95, 107).
        przesun.PrzesunMysza(&window, Qt::RightButton, 40, 40);
        przesun.PrzesunMysza(&window, Qt::LeftButton, 30, 50);
        QCOMPARE(window.pos(), QPoint(95, 107));
    }

    void settersDoNotRunHandlers()
    {
        QCheckBox box;
        QRadioButton radio;
        QSignalSpy boxToggled(&box, &QCheckBox::toggled);
        QSignalSpy boxState(&box, &QCheckBox::stateChanged);
        QSignalSpy radioToggled(&radio, &QRadioButton::toggled);
        UstawCheckBoxBezOnClick(&box, true);
        UstawRadioButtonBezOnClick(&radio, true);
        QVERIFY(box.isChecked());
        QVERIFY(radio.isChecked());
        QCOMPARE(boxToggled.count() + boxState.count() + radioToggled.count(), 0);
        // Signals must work again afterwards: the ordinary setChecked below is reported once.
        QVERIFY(!box.signalsBlocked());
        box.setChecked(false);
        QCOMPARE(boxToggled.count(), 1);
    }

    void pogrubZaznaczony()
    {
        QCheckBox box;
        QFont font = box.font();
        font.setItalic(true);
        box.setFont(font);
        box.setChecked(true);
        PogrubZaznaczony(&box);
        QVERIFY(box.font().bold());
        // The helper replaces the style instead of adding bold to it, so italic is lost.
        QVERIFY(!box.font().italic());
        box.setChecked(false);
        PogrubZaznaczony(&box);
        QVERIFY(!box.font().bold());

        // A label cannot be checked, so its italic font stays as it was.
        QLabel label;
        label.setFont(font);
        PogrubZaznaczony(&label);
        QCOMPARE(label.font(), font);
    }

    void tekstZMemo()
    {
        QPlainTextEdit memo;
        memo.setPlainText(QStringLiteral("750\n\n75023\n \n§ 4010"));
        // The empty line is dropped, but the line holding one space is kept, hence the two spaces
        // between the commas.
        QCOMPARE(TekstZMemo(&memo, QStringLiteral(", ")), QStringLiteral("750, 75023,  , § 4010"));
        QCOMPARE(TekstZMemo(nullptr, QStringLiteral(", ")), QString());
    }

    void visibleColumns()
    {
        ReportGrid grid(QAbstractItemView::ScrollPerItem);
        // Counts columns that are not hidden, including those scrolled out of view.
        QCOMPARE(LiczbaWidocznychKolumn(&grid.view), 10);
        grid.view.setColumnHidden(0, true);
        grid.view.setColumnHidden(4, true);
        QCOMPARE(LiczbaWidocznychKolumn(&grid.view), 8);
        QCOMPARE(PierwszaWidocznaKolumna(&grid.view), 1);
        // Positions count from 0 among the shown columns: 1, 2, 3, 5 puts column 5 at 3. A hidden
        // or nonexistent column gives -1.
        QCOMPARE(NumerWidocznejKolumny(&grid.view, 5), 3);
        QCOMPARE(NumerWidocznejKolumny(&grid.view, 4), -1);
        QCOMPARE(NumerWidocznejKolumny(&grid.view, 12), -1);
        // Order on screen, not in the model.
        grid.view.horizontalHeader()->moveSection(9, 1);
        QCOMPARE(NumerWidocznejKolumny(&grid.view, 9), 0);
        QCOMPARE(PierwszaWidocznaKolumna(&grid.view), 9);
        for (int c = 0; c < 10; ++c)
            grid.view.setColumnHidden(c, true);
        QCOMPARE(PierwszaWidocznaKolumna(&grid.view), -1);
    }

    void columnNavigation_data()
    {
        QTest::addColumn<int>("mode");
        // The scroll bar counts columns in one mode and pixels in the other; the same expectations
        // must hold for both.
        QTest::newRow("per item") << int(QAbstractItemView::ScrollPerItem);
        QTest::newRow("per pixel") << int(QAbstractItemView::ScrollPerPixel);
    }

    void columnNavigation()
    {
        QFETCH(int, mode);
        ReportGrid grid{QAbstractItemView::ScrollMode(mode)};
        QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
        QCOMPARE(grid.leftMost(), 0);

        // At the left end nothing can move, yet the key is still consumed.
        QVERIFY(grid.press(Qt::Key_Left));
        QCOMPARE(grid.leftMost(), 0);
        QVERIFY(grid.press(Qt::Key_Right));
        QCOMPARE(grid.leftMost(), 1);
        QVERIFY(grid.press(Qt::Key_End, Qt::ControlModifier));
        QCOMPARE(grid.leftMost(), 7);
        // The last columns are shown: nothing changes, the key is still consumed.
        QVERIFY(grid.press(Qt::Key_Right));
        QCOMPARE(grid.leftMost(), 7);
        QVERIFY(grid.press(Qt::Key_Left));
        QCOMPARE(grid.leftMost(), 6);
        QVERIFY(grid.press(Qt::Key_Home, Qt::ControlModifier));
        QCOMPARE(grid.leftMost(), 0);
        // With Ctrl the arrow goes straight to the end, not one column on.
        QVERIFY(grid.press(Qt::Key_Right, Qt::ControlModifier));
        QCOMPARE(grid.leftMost(), 7);
        QVERIFY(grid.press(Qt::Key_Left, Qt::ControlModifier));
        QCOMPARE(grid.leftMost(), 0);
        // The current cell does not move.
        QCOMPARE(grid.view.currentIndex(), grid.model.index(0, 0));

        // Home and End without Ctrl, and Down, are not consumed, so the key keeps its value.
        QVERIFY(!grid.press(Qt::Key_Home));
        QVERIFY(!grid.press(Qt::Key_End));
        QVERIFY(!grid.press(Qt::Key_Down));

        // Hidden columns are skipped: with two hidden, the last three visible ones are 6, 8 and 9.
        grid.view.setColumnHidden(1, true);
        grid.view.setColumnHidden(7, true);
        QVERIFY(grid.press(Qt::Key_End, Qt::ControlModifier));
        QCOMPARE(grid.leftMost(), 6);

        // For a control that is not a grid the key stays unchanged.
        QLineEdit notAGrid;
        int key = Qt::Key_Right;
        NawigacjaKolumnGrida(&notAGrid, key, Qt::NoModifier);
        QCOMPARE(key, int(Qt::Key_Right));
    }

    void uchwytAktywnegoOkna()
    {
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        // Activation may arrive later through the event loop, so the comparison is retried until
        // it holds or times out.
        QTRY_COMPARE(UchwytAktywnegoOkna(), &window);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file, not
// in a header.
TERAVO_TEST_MAIN(TestControlUtilities, Widgets);
#include "tst_control_utilities.moc"
