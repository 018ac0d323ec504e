// The small shared widgets: the navigator following its data set's state and asking before a
// delete, the band that a handler may keep open, and the field binders writing typed text back.

#include "KolumnyKwot.h"
#include "TestMain.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/BandPanel.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/Prompt.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTest>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

using namespace db;
using ui::NavButton;

namespace {

// Builds the table the data-set tests share: four fields and `rows` posted records, then a return
// to the first one. Record i holds "Jednostka i" and 125.5 * i, so record 1 has 125.5 and record 3
// has 376.5; the date is the same throughout. Tests further down compare against these values, so
// changing them here breaks expectations there. With 0 rows the loop is skipped and the table is
// left open but empty.
void defineUnits(MemTable& t, int rows)
{
    t.AddField(QStringLiteral("ID"), FieldType::Integer);
    t.AddField(QStringLiteral("NAZWA"), FieldType::String, 40);
    t.AddField(QStringLiteral("KWOTA"), FieldType::Float);
    t.AddField(QStringLiteral("DAT_SKW"), FieldType::Date);
    t.CreateTable();
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("ID")).SetAsInteger(i);
        t.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Jednostka %1").arg(i));
        t.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(125.5 * i);
        t.FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(2006, 3, 31));
        t.Post();
    }
    // Appending leaves the cursor on the newest record; the tests that bind a widget straight away
    // expect "Jednostka 1".
    t.First();
}

// Typed as the keyboard types it; QTest::keyClicks knows no Polish letters.
void typeText(QWidget* widget, const QString& text)
{
    // The key code is 0 and only the event's text carries the character, which is what a line edit
    // inserts. sendEvent delivers directly and synchronously, so the widget needs no keyboard
    // focus and has handled the whole text when this returns.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// The order here is the order in which enabledButtons lists names, so the expected strings in the
// data rows must follow it. A button missing from this table would go unchecked.
const std::pair<NavButton, const char*> kButtonNames[] = {
    {NavButton::First, "First"}, {NavButton::Prior, "Prior"},   {NavButton::Next, "Next"},
    {NavButton::Last, "Last"},   {NavButton::Insert, "Insert"}, {NavButton::Delete, "Delete"},
    {NavButton::Edit, "Edit"},   {NavButton::Post, "Post"},     {NavButton::Cancel, "Cancel"},
    {NavButton::Refresh, "Refresh"},
};

// Joins the names of the enabled buttons with single spaces, for example "Insert Refresh"; with
// none enabled the result is an empty string, which is what the "closed" row expects.
QString enabledButtons(const ui::DataNavigator& navigator)
{
    QStringList names;
    for (const auto& [which, name] : kButtonNames)
        if (navigator.button(which)->isEnabled())
            names << QString::fromLatin1(name);
    return names.join(QLatin1Char(' '));
}

// Records the questions and failures the widgets report, answering questions from a queue.
struct Prompts {
    QStringList asked;
    QStringList failures;
    // Used up from the front, one per question. Once the queue is empty a question is answered
    // with no, so an unexpected delete prompt keeps the record.
    QList<bool> answers;

    // The handlers are set through free functions and capture this object, so two of these must
    // not be alive at once: the second would replace the first one's handlers. Tests declare it
    // ahead of their tables and widgets, so it is destroyed after them and still hears a report
    // made while they go.
    Prompts()
    {
        ui::setAskHandler([this](const QString& question) {
            asked << question;
            return answers.isEmpty() ? false : answers.takeFirst();
        });
        // The handler receives no argument and rethrows the exception in flight to read its
        // message. It must therefore run inside a catch block; a bare throw with no active
        // exception ends the program. The message is read as UTF-8 so that Polish letters survive
        // the comparison.
        ui::setFailureHandler([this] {
            try {
                throw;
            } catch (const std::exception& e) {
                failures << QString::fromUtf8(e.what());
            }
        });
    }
    ~Prompts()
    {
        // Both lambdas hold a pointer to this object, so they have to be removed before it is
        // gone.
        ui::setAskHandler(nullptr);
        ui::setFailureHandler(nullptr);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Tests share no members: each builds its own objects. Where a table is
// used, it is declared first, then the source, then the widgets, so that destruction runs the
// other way and no widget outlives the source it is bound to.
class TestUiWidgets : public QObject {
    Q_OBJECT

private slots:
    void navigatorFollowsTheDataSetsState_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("closed") << "closed" << "";
        // With no record there is nothing to move to, edit or delete, yet a new one can still be
        // inserted.
        QTest::newRow("empty") << "empty" << "Insert Refresh";
        QTest::newRow("first record") << "first" << "Next Last Insert Delete Edit Refresh";
        QTest::newRow("middle record") << "middle" << "First Prior Next Last Insert Delete Edit Refresh";
        QTest::newRow("last record") << "last" << "First Prior Insert Delete Edit Refresh";
        // Edit gives way to Post and Cancel while a change is pending. The moves stay enabled
        // because record 2 of 3 has neighbours on both sides.
        QTest::newRow("editing") << "editing" << "First Prior Next Last Insert Delete Post Cancel Refresh";
        QTest::newRow("inserting") << "inserting" << "First Prior Next Last Insert Delete Post Cancel Refresh";
        // A read-only table keeps the moves and Refresh and loses whatever would change a record.
        QTest::newRow("read-only") << "read-only" << "First Prior Next Last Refresh";
    }

    // Brings the table into the named situation only after the navigator is attached, so that the
    // buttons have to follow a change and not just an initial state. For "first" the cursor goes
    // to record 2 and back, since the table already stands on the first record.
    void navigatorFollowsTheDataSetsState()
    {
        QFETCH(QString, situation);
        QFETCH(QString, enabled);
        MemTable table;
        // Three records are the fewest that give a middle one with both directions open.
        defineUnits(table, situation == QStringLiteral("empty") ? 0 : 3);
        DataSource source(&table);
        ui::DataNavigator navigator;
        navigator.setDataSource(&source);
        // Changed behind the navigator's back: it hears of it through the source.
        if (situation == QStringLiteral("closed"))
            table.Close();
        else if (situation == QStringLiteral("first"))
            table.SetRecNo(2), table.First();
        else if (situation == QStringLiteral("middle"))
            table.SetRecNo(2);
        else if (situation == QStringLiteral("last"))
            table.Last();
        else if (situation == QStringLiteral("editing"))
            table.SetRecNo(2), table.Edit();
        else if (situation == QStringLiteral("inserting"))
            table.SetRecNo(2), table.Insert();
        else if (situation == QStringLiteral("read-only"))
            table.SetReadOnly(true), table.SetRecNo(2);
        // Compared at once, without running the event loop, so the navigator has to update its
        // buttons synchronously.
        QCOMPARE(enabledButtons(navigator), enabled);
    }

    void navigatorButtonsRunTheirActions()
    {
        Prompts prompts;
        MemTable table;
        defineUnits(table, 3);
        DataSource source(&table);
        ui::DataNavigator navigator;
        navigator.setDataSource(&source);
        navigator.click(NavButton::Last);
        QCOMPARE(table.RecNo(), 3);
        navigator.click(NavButton::Next);   // disabled on the last record: nothing
        QCOMPARE(table.RecNo(), 3);
        navigator.click(NavButton::Edit);
        // Written straight into the field, with no edit widget involved; Cancel must bring back
        // the stored "Jednostka 3".
        table.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zmieniona"));
        navigator.click(NavButton::Cancel);
        QCOMPARE(table.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Jednostka 3"));

        // A refused post is reported and leaves the record in edit.
        table.BeforePost = [](DataSet&) { throw std::runtime_error("Kwota nie może być ujemna"); };
        navigator.click(NavButton::Edit);
        // The exception from BeforePost must be caught inside click and handed to the failure
        // handler. If it escaped, it would leave this test before the checks below.
        navigator.click(NavButton::Post);
        QCOMPARE(prompts.failures, QStringList{QStringLiteral("Kwota nie może być ujemna")});
        QCOMPARE(table.State(), DataSetState::Edit);
        // Post stays available so that the user can correct the record and try again.
        QVERIFY(navigator.button(NavButton::Post)->isEnabled());
    }

    void navigatorAsksBeforeDeleting_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("left");
        QTest::newRow("no keeps the record") << true << false << 1 << 3;
        QTest::newRow("yes deletes") << true << true << 1 << 2;
        // The queued answer is no, yet the record goes: with confirmation off the queue is never
        // consulted, so 3 records become 2 with 0 questions.
        QTest::newRow("without confirmation") << false << false << 0 << 2;
    }

    void navigatorAsksBeforeDeleting()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(int, left);
        Prompts prompts;
        prompts.answers << answer;
        MemTable table;
        defineUnits(table, 3);
        DataSource source(&table);
        ui::DataNavigator navigator;
        navigator.setDataSource(&source);
        navigator.setConfirmDelete(confirm);
        table.SetRecNo(2);
        navigator.click(NavButton::Delete);
        QCOMPARE(prompts.asked.size(), questions);
        // Without this condition first() would be called on an empty list in the row that asks
        // nothing.
        if (questions)
            QCOMPARE(prompts.asked.first(), QStringLiteral("Usunąć rekord?"));
        QCOMPARE(table.RecordCount(), left);
    }

    // Typed text lives only in the edit until something writes it to the field. This follows it
    // from the keystrokes through the navigator's Post, which has to collect it before the record
    // is posted.
    void navigatorPostTakesTheTextStillInAnEdit()
    {
        MemTable table;
        defineUnits(table, 2);
        DataSource source(&table);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The edit and the navigator are children of the same window, which also deletes them.
        auto* edit = new ui::FieldLineEdit(&window);
        auto* navigator = new ui::DataNavigator(&window);
        layout->addWidget(edit);
        layout->addWidget(navigator);
        edit->bind(&source, QStringLiteral("NAZWA"));
        navigator->setDataSource(&source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(edit->text(), QStringLiteral("Jednostka 1"));

        // Selected first so that the typing replaces "Jednostka 1" and is not added to it.
        edit->selectAll();
        typeText(edit, QStringLiteral("Urząd Gminy"));
        // The first keystroke put the record in edit; the text is not in the field yet.
        QCOMPARE(table.State(), DataSetState::Edit);
        QVERIFY(navigator->button(NavButton::Post)->isEnabled());
        QCOMPARE(table.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Jednostka 1"));

        navigator->click(NavButton::Post);
        QCOMPARE(table.State(), DataSetState::Browse);
        QCOMPARE(table.FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("Urząd Gminy"));
        // Moving on shows that the edit follows the cursor again and does not hold on to the text
        // just posted.
        navigator->click(NavButton::Next);
        QCOMPARE(edit->text(), QStringLiteral("Jednostka 2"));
    }

    // Walks the band through opening, a refused closing and an allowed closing while the handlers
    // log their calls, then makes the opening handler throw.
    void bandOpensAndAHandlerMayKeepItOpen()
    {
        Prompts prompts;
        ui::BandPanel band(QStringLiteral("&Wybierz sprawozdanie"));
        band.setExpandedHeight(280);
        QStringList events;
        // Captured by reference, so flipping it later changes the handler's answer without
        // installing a new one.
        bool mayCollapse = false;
        // Leaves its flag untouched, which has to count as permission: the band opens below.
        band.OnCanExpand = [&](ui::BandPanel&, bool&) { events << QStringLiteral("can expand"); };
        band.OnExpand = [&](ui::BandPanel&) { events << QStringLiteral("expand"); };
        band.OnCanCollapse = [&](ui::BandPanel&, bool& allow) {
            events << QStringLiteral("can collapse");
            allow = mayCollapse;
        };
        band.OnCollapse = [&](ui::BandPanel&) { events << QStringLiteral("collapse"); };
        band.show();
        // Measured while closed and kept, because the band must return to exactly this height
        // after collapsing.
        const int closedHeight = band.height();
        QVERIFY(closedHeight < 280);
        QVERIFY(band.content()->isHidden());

        band.captionButton()->click();
        QVERIFY(band.isExpanded());
        QCOMPARE(band.height(), 280);
        QVERIFY(!band.content()->isHidden());

        // Collapsing from code asks the same handler as a click on the caption, so it can be
        // refused too.
        band.collapse();   // refused
        QVERIFY(band.isExpanded());
        QCOMPARE(band.height(), 280);

        mayCollapse = true;
        band.captionButton()->click();
        QVERIFY(!band.isExpanded());
        QCOMPARE(band.height(), closedHeight);
        // The refused attempt leaves a lone "can collapse"; the second "can collapse" is followed
        // by "collapse". OnCollapse thus runs only when the band really closes.
        QCOMPARE(events, (QStringList{"can expand", "expand", "can collapse", "can collapse", "collapse"}));

        // A handler that throws refuses too, and its failure is reported.
        band.OnCanExpand = [](ui::BandPanel&, bool&) { throw std::runtime_error("Zapis nie powiódł się"); };
        // The exception must not reach this caller: the band stays closed and the message arrives
        // at the failure handler.
        band.expand();
        QVERIFY(!band.isExpanded());
        QCOMPARE(prompts.failures, QStringList{QStringLiteral("Zapis nie powiódł się")});
    }

    void dropDownButtonFillsItsMenuBeforeItShows()
    {
        ui::DropDownToolButton button(QStringLiteral("&Zamknij"));
        int drops = 0;
        // Clears the menu before filling it. Without that the second drop would list four entries,
        // and the total below would be 2 + 4 = 6 and not 2 + 2 = 4.
        button.OnBeforeDropDown = [&](ui::DropDownToolButton& b) {
            ++drops;
            b.menu()->clear();
            b.menu()->addAction(QStringLiteral("Zamknij i zapisz zmiany"));
            b.menu()->addAction(QStringLiteral("Zamknij bez zapisywania zmian"));
        };
        button.show();
        QStringList shown;
        for (int i = 0; i < 2; ++i) {
            // showMenu does not return until the menu is closed, so the look at its entries has to
            // be queued beforehand. The timer fires inside the menu's own event loop, and closing
            // the menu there lets the loop go on.
            QTimer::singleShot(0, &button, [&] {
                for (const QAction* action : button.menu()->actions())
                    shown << action->text();
                button.menu()->close();
            });
            button.showMenu();
        }
        QCOMPARE(drops, 2);
        QCOMPARE(shown.size(), 4);   // filled anew each time, not added to
        QCOMPARE(shown.first(), QStringLiteral("Zamknij i zapisz zmiany"));
    }

    void dateEditShowsFourDigitYearsAndWritesBack()
    {
        MemTable table;
        defineUnits(table, 2);
        // Gives record 2 a date from another century, so that a two-digit year or one stuck on
        // 20xx would show.
        table.SetRecNo(2);
        table.Edit();
        table.FieldByName(QStringLiteral("DAT_SKW")).SetAsDate(QDate(1999, 1, 1));
        table.Post();
        table.First();
        DataSource source(&table);
        ui::FieldDateEdit edit;
        QVERIFY(edit.isEmptyDate());   // no made-up date before a record shows
        edit.bind(&source, QStringLiteral("DAT_SKW"));
        QCOMPARE(edit.text(), QStringLiteral("31.03.2006"));   // the Polish way, whatever the locale
        table.Next();
        QCOMPARE(edit.text(), QStringLiteral("01.01.1999"));

        // Typed year by year as a clerk types it: the year is taken whole, not as 20xx of two digits.
        edit.setFocus();
        edit.setSelectedSection(QDateTimeEdit::YearSection);
        // Only the year section is typed over; day and month stay at 01.01 from the record shown,
        // hence 1 January 2007 below.
        QTest::keyClicks(&edit, QStringLiteral("2007"));
        QCOMPARE(table.State(), DataSetState::Edit);
        // Return writes the typed date into the field; until then typing has only put the record
        // in edit.
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(table.FieldByName(QStringLiteral("DAT_SKW")).AsDate(), QDate(2007, 1, 1));

        // Wiping the whole date empties the field.
        edit.findChild<QLineEdit*>()->selectAll();
        QTest::keyClick(&edit, Qt::Key_Delete);
        QVERIFY(edit.isEmptyDate());
        // Writes the emptied date without a key press and reports success; the field must become
        // null, not some minimum date.
        QVERIFY(edit.commit());
        QVERIFY(table.FieldByName(QStringLiteral("DAT_SKW")).IsNull());
        table.Post();
        // Checked again because posting must not put a date back.
        QVERIFY(table.FieldByName(QStringLiteral("DAT_SKW")).IsNull());
    }

    void refusedBinderWriteKeepsTheField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("refused");
        // The decimal separator typed is a comma: "250,75" is stored as 250.75.
        QTest::newRow("accepted") << "250,75" << 250.75 << false;
        QTest::newRow("not a number") << "12a" << 125.5 << true;
        QTest::newRow("out of range") << "5000" << 125.5 << true;
        // -1 lies within the range of -1000 to 1000 set below, so only OnValidate can refuse it.
        // That is why the lower limit is negative.
        QTest::newRow("validation refuses") << "-1" << 125.5 << true;
    }

    // Types a value over the stored 125.5 and presses Return. A refused value must leave the field
    // as it was, be reported exactly once and disappear from the edit.
    void refusedBinderWriteKeepsTheField()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, refused);
        Prompts prompts;
        MemTable table;
        defineUnits(table, 1);
        Field& kwota = table.FieldByName(QStringLiteral("KWOTA"));
        kwota.SetMinValue(-1000);
        kwota.SetMaxValue(1000);
        kwota.OnValidate = [](Field& f) {
            if (f.AsFloat() < 0)
                throw std::runtime_error("Kwota nie może być ujemna");
        };
        DataSource source(&table);
        ui::FieldLineEdit edit;
        edit.bind(&source, QStringLiteral("KWOTA"));
        edit.selectAll();
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Return);

        QCOMPARE(kwota.AsFloat(), stored);
        QCOMPARE(prompts.failures.size(), refused ? 1 : 0);
        if (typed == QStringLiteral("12a"))
            QCOMPARE(prompts.failures.first(), QStringLiteral("'12a' nie jest poprawną wartością pola 'KWOTA'."));
        // The edit shows what the field holds, typed text or not.
        QCOMPARE(edit.text(), edit.hasFocus() ? kwota.EditText() : kwota.DisplayText());
        // A modified mark left after a refusal would mean the bad text is still waiting, to be
        // written at the next post.
        QVERIFY(!edit.isModified());
        // Nothing is left to write when the record is posted.
        table.Post();
        QCOMPARE(kwota.AsFloat(), stored);
    }

    // A sum edit laid out narrow still shows the largest amount whole; an edit of a name keeps the
    // width its form gave it.
    void amountEditShowsTheLargestAmountWhole()
    {
        MemTable table;
        defineUnits(table, 1);
        // The long run of # groups leaves room for the thousands spacing, and the last three #
        // digits appear only when needed, so two decimals are shown here.
        table.FieldByName(QStringLiteral("KWOTA")).SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
        table.Edit();
        table.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(-9999999999.99);
        table.Post();
        DataSource source(&table);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* focused = new QLineEdit(&window);   // the amount shows its display text, not its edit text
        layout->addWidget(focused);
        auto* amount = new ui::FieldLineEdit(&window);
        auto* name = new ui::FieldLineEdit(&window);
        // Both edits start at the same 64 pixels, so a difference afterwards comes from what they
        // are bound to.
        for (ui::FieldLineEdit* e : {amount, name}) {
            e->setFixedWidth(64);
            layout->addWidget(e);
        }
        // Takes up the spare width, so the layout has no reason to spread the edits themselves.
        layout->addStretch(1);
        amount->bind(&source, QStringLiteral("KWOTA"));
        name->bind(&source, QStringLiteral("NAZWA"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        focused->setFocus();
        QCOMPARE(amount->text(), QStringLiteral("-9 999 999 999,99"));
        // Compares the room for text with the width of the text in the edit's own font; a failure
        // prints the widget's whole width.
        QVERIFY2(kolumny_kwot::MiejsceNaTekst(amount) >= QFontMetrics(amount->font()).horizontalAdvance(amount->text()),
                 qPrintable(QString::number(amount->width())));
        QCOMPARE(name->width(), 64);
    }

    // Checks two sources of the read-only state in turn: the field's own flag, then the table's.
    void bindersAreReadOnlyWhereTheRecordCannotChange()
    {
        MemTable table;
        defineUnits(table, 1);
        DataSource source(&table);
        ui::FieldLineEdit name;
        ui::FieldMemo memo;
        name.bind(&source, QStringLiteral("NAZWA"));
        memo.bind(&source, QStringLiteral("NAZWA"));
        QVERIFY(!name.isReadOnly());
        QVERIFY(!memo.isReadOnly());
        table.FieldByName(QStringLiteral("NAZWA")).SetReadOnly(true);
        // Bound again so that the edit takes up the flag just set on the field.
        name.bind(&source, QStringLiteral("NAZWA"));
        QVERIFY(name.isReadOnly());
        // Lifted before the table is locked, so that the table alone accounts for what follows.
        // The memo was not bound again in between and was last seen writable.
        table.FieldByName(QStringLiteral("NAZWA")).SetReadOnly(false);
        table.SetReadOnly(true);
        table.Refresh();
        QVERIFY(name.isReadOnly());
        QVERIFY(memo.isReadOnly());
    }
};

TERAVO_TEST_MAIN(TestUiWidgets, Widgets);
#include "tst_ui_widgets.moc"
