// The drop-down list of code and name: placed over a grid's column header, selecting by typed code,
// writing the chosen code into the bound record, and leaving it alone on Esc.

#include "TestMain.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/LookupList.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <stdexcept>

using namespace db;

namespace {

// A window with a grid over the report rows, the sections' look-up and the list bound to DZIAL.
struct LookupFixture {
    // The tables and their sources are declared before the window, so they are destroyed after it,
    // and the grid and the list never outlive the data they show.
    MemTable rows;
    MemTable sections;
    DataSource rowSource{&rows};
    DataSource sectionSource{&sections};
    QWidget window;
    QTableView* grid = nullptr;
    DataSetModel* model = nullptr;
    ui::LookupList* list = nullptr;
    QList<bool> closeUps;
    // Grows in step with droppedAtKey: the same index in both describes one key event.
    QList<int> keys;
    QList<bool> droppedAtKey;   // the key event comes while the list is still open
    QStringList failures;

    explicit LookupFixture(const QString& dzial = QStringLiteral("600"))
    {
        rows.AddField(QStringLiteral("KOD"), FieldType::String, 2);
        rows.AddField(QStringLiteral("DZIAL"), FieldType::String, 3);
        rows.AddField(QStringLiteral("R1"), FieldType::Float);
        rows.CreateTable();
        // The single record is posted here, so a test starts in Browse, and an Edit state seen
        // later comes from the list's own write.
        rows.Append();
        rows.FieldByName(QStringLiteral("KOD")).SetAsString(QStringLiteral("G"));
        rows.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        rows.FieldByName(QStringLiteral("R1")).SetAsFloat(125.5);
        rows.Post();

        sections.AddField(QStringLiteral("DZIAL"), FieldType::String, 3);
        sections.AddField(QStringLiteral("NAZWA"), FieldType::String, 80);
        sections.CreateTable();
        // The codes ascend, and the tests count on that order: "7" finds 700 before 710, and row 3
        // is 710.
        const std::pair<const char*, const char*> codes[] = {
            {"010", "Rolnictwo i łowiectwo"}, {"600", "Transport i łączność"}, {"700", "Gospodarka mieszkaniowa"},
            {"710", "Działalność usługowa"},  {"750", "Administracja publiczna"},
            {"751", "Urzędy naczelnych organów władzy państwowej"}, {"754", "Bezpieczeństwo publiczne"},
        };
        for (const auto& [code, name] : codes) {
            sections.Append();
            sections.FieldByName(QStringLiteral("DZIAL")).SetAsString(QString::fromUtf8(code));
            sections.FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(name));
            sections.Post();
        }
        // The appends leave the cursor on the last section, 754. Going back to 010 fixes the row
        // the list opens on when the field's code is not among the sections.
        sections.First();

        window.resize(640, 400);
        auto* layout = new QVBoxLayout(&window);
        grid = new QTableView(&window);
        model = new DataSetModel(&rows, grid);
        grid->setModel(model);
        layout->addWidget(grid);

        list = new ui::LookupList(&window);
        list->hide();
        list->setMinimumWidth(300);
        list->setDataSource(&rowSource);
        list->setDataField(QStringLiteral("DZIAL"));
        list->setListSource(&sectionSource);
        // These names differ from the fields DZIAL and NAZWA in letter case only, and must still
        // give both columns.
        list->setDisplayFields(QStringLiteral("Dzial;Nazwa"));
        list->setKeyField(QStringLiteral("DZIAL"));
        list->OnCloseUp = [this](ui::LookupList&, bool accepted) { closeUps << accepted; };
        // Runs before the list acts on the key. The key comes by reference, so a handler can
        // consume it by setting 0; this one only records.
        list->OnKeyDown = [this](ui::LookupList& l, int& key, Qt::KeyboardModifiers) {
            keys << key;
            droppedAtKey << l.isDroppedDown();
        };
        // The handler must be called while an exception is being handled: the bare throw raises
        // that exception again to get at its text, and with none in flight it would end the
        // program.
        ui::setFailureHandler([this] {
            try {
                throw;
            } catch (const std::exception& e) {
                failures << QString::fromUtf8(e.what());
            }
        });

        window.show();
        // The header has its final geometry only once the window is laid out and shown, so the
        // list is placed and dropped after this. A test therefore begins with the list already
        // open.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        list->placeOverHeader(grid, 1);
        list->dropDown();
    }

    // The handler holds a pointer to this fixture and is set outside it, so it has to be removed
    // before the fixture goes.
    ~LookupFixture() { ui::setFailureHandler(nullptr); }

    // Reads the current record's value, including one written in Edit and not yet posted.
    QString dzial() const { return rows.FieldByName(QStringLiteral("DZIAL")).AsString(); }
};

} // namespace

class TestLookupList : public QObject {
    Q_OBJECT

private slots:
    void opensOverTheColumnHeaderOnTheFieldsCode()
    {
        LookupFixture f;
        QHeaderView* header = f.grid->horizontalHeader();
        // The section position is relative to the header's viewport and allows for scrolling, so
        // it is mapped through the viewport. Global coordinates make it comparable with the list,
        // which is a child of the window and not of the grid.
        const QPoint sectionTopLeft = header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(1), 0));
        QCOMPARE(f.list->mapToGlobal(QPoint(0, 0)), sectionTopLeft);
        QCOMPARE(f.list->height(), header->height());
        QCOMPARE(f.list->width(), 300);   // wider than the section: the form's own width

        QVERIFY(f.list->isDroppedDown());
        QTableView* drop = f.list->listView();
        QVERIFY(drop->isVisible());
        // The drop-down hangs below the control, over the grid's rows, with the code and the name.
        QCOMPARE(drop->mapToGlobal(QPoint(0, 0)), f.list->mapToGlobal(QPoint(0, f.list->height())));
        QCOMPARE(drop->model()->columnCount(), 2);
        QCOMPARE(drop->model()->data(drop->model()->index(1, 1)).toString(), QStringLiteral("Transport i łączność"));
        QCOMPARE(f.list->text(), QStringLiteral("600"));
    }

    // 999 matches no section, so the list falls back on the row where the look-up stands: first
    // 010, then 754 after Last(). The row is taken when the list opens, hence the close and the
    // new dropDown().
    void opensOnTheLookupsCurrentRowForAnUnknownCode()
    {
        LookupFixture f(QStringLiteral("999"));
        QCOMPARE(f.list->text(), QStringLiteral("010"));
        f.list->closeUp(false);
        f.sections.Last();
        f.list->dropDown();
        QCOMPARE(f.list->text(), QStringLiteral("754"));
    }

    // Unlike an unknown code, an empty field chooses no row at all. Enter then closes as not
    // accepted, and the first Down after reopening goes to the first row, 010.
    void opensWithNothingChosenForAnEmptyField()
    {
        LookupFixture f{QString()};
        QCOMPARE(f.list->text(), QString());
        QTest::keyClick(f.list, Qt::Key_Return);   // nothing to write
        QCOMPARE(f.closeUps, QList<bool>{false});
        QVERIFY(f.dzial().isEmpty());
        f.list->dropDown();
        QTest::keyClick(f.list, Qt::Key_Down);
        QCOMPARE(f.list->text(), QStringLiteral("010"));
    }

    void typingSelectsByCodeAndEnterWritesIt_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("prefix") << "75" << "750";
        QTest::newRow("whole code") << "751" << "751";
        QTest::newRow("first digit") << "7" << "700";
        // Typed text builds up: 7 gives 700, 75 gives 750. 758 fits nothing, nor does 8 on its
        // own, so 750 stays chosen.
        QTest::newRow("misfit keeps the choice") << "758" << "750";
        // 7 gives 700, 76 fits nothing, so the search begins again with the 6 alone and finds 600.
        QTest::newRow("misfit starts anew") << "76" << "600";
    }

    void typingSelectsByCodeAndEnterWritesIt()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        LookupFixture f;
        QTest::keyClicks(f.list, typed);
        QCOMPARE(f.list->text(), written);
        QCOMPARE(f.dzial(), QStringLiteral("600"));   // nothing written while choosing

        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(f.dzial(), written);
        // Holds for "76" too, where the code written equals the 600 already in the field:
        // accepting puts the record in edit even when the value stays the same.
        QCOMPARE(f.rows.State(), DataSetState::Edit);   // in edit, not posted
        QCOMPARE(f.closeUps, QList<bool>{true});
        QVERIFY(!f.list->isDroppedDown());
        QVERIFY(!f.list->listView()->isVisible());
        // The look-up stands on the chosen code, for handlers that read its name.
        QCOMPARE(f.sections.FieldByName(QStringLiteral("DZIAL")).AsString(), written);
    }

    // A code is looked for first, then the start of a name in any letter case; Enter writes the
    // row found.
    void typingFindsByTheStartOfAName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("name") << QStringLiteral("Rolnictwo") << "010";
        QTest::newRow("lower case") << QStringLiteral("gosp") << "700";
        // Ignoring case has to cover letters outside ASCII as well: Ł, Ś and Ć must match the
        // small letters in "Działalność usługowa".
        QTest::newRow("Polish letters") << QStringLiteral("DZIAŁALNOŚĆ") << "710";
        QTest::newRow("code before name") << QStringLiteral("7") << "700";
        QTest::newRow("longest start wins") << QStringLiteral("Urzę") << "751";
    }
    void typingFindsByTheStartOfAName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        LookupFixture f;
        for (const QChar c : typed) {
            // Key events that carry the text: non-ASCII characters cannot go through keyClicks.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // Sent straight to the list and handled before the call returns, so the event can live
            // on the stack. Its key code is unknown, which leaves the text as the only thing to
            // search by.
            QApplication::sendEvent(f.list, &press);
        }
        QCOMPARE(f.list->text(), written);
        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(f.dzial(), written);
    }

    // The list dropped while a message box held the window (the window not active) takes the
    // focus when the window is active again, though the grid took the window's focus meanwhile:
    // the clerk's keys then choose in the list, and Enter writes the row chosen.
    void droppedBehindAMessageTakesTheFocusBack()
    {
        LookupFixture f;
        f.list->closeUp(false);
        // Drops the entry made by the close above, so the last check sees only the close caused by
        // Enter.
        f.closeUps.clear();
        QWidget komunikat;
        komunikat.show();
        komunikat.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&komunikat));
        f.list->dropDown();
        f.list->setFocus();
        // In an inactive window setFocus() only notes which widget gets the focus on activation.
        // The grid asks last, so it would receive the keys if the list did not take the focus
        // back.
        f.grid->setFocus();
        komunikat.close();
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCOMPARE(QApplication::focusWidget(), f.list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The list reopened on 600, the field's code, and one Down moves to the next section, 700.
        QCOMPARE(f.dzial(), QStringLiteral("700"));
        QCOMPARE(f.closeUps, QList<bool>{true});
    }

    void clickOnARowWritesItsCode()
    {
        LookupFixture f;
        QTableView* drop = f.list->listView();
        // Rows count from zero: 010, 600, 700, 710. The rectangle is in viewport coordinates, so
        // the click goes to the viewport.
        const QRect cell = drop->visualRect(drop->model()->index(3, 1));
        QTest::mouseClick(drop->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.dzial(), QStringLiteral("710"));
        QCOMPARE(f.closeUps, QList<bool>{true});
    }

    void escapeRunsTheKeyEventAndLeavesTheField()
    {
        LookupFixture f;
        // Moves the choice to 750 first, so that the unchanged 600 below shows Esc discarding a
        // real choice.
        QTest::keyClicks(f.list, QStringLiteral("75"));
        QTest::keyClick(f.list, Qt::Key_Escape);
        QCOMPARE(f.keys.last(), int(Qt::Key_Escape));
        QVERIFY(f.droppedAtKey.last());
        QCOMPARE(f.closeUps, QList<bool>{false});
        QVERIFY(!f.list->isDroppedDown());
        QCOMPARE(f.dzial(), QStringLiteral("600"));
        QCOMPARE(f.rows.State(), DataSetState::Browse);
    }

    void aConsumedKeyIsNotTheListsOwn()
    {
        LookupFixture f;
        // Replaces the fixture's recording handler, so keys and droppedAtKey stay empty in this
        // test. Down passes through and moves 600 to 700; Enter is zeroed, so the list neither
        // closes nor writes.
        f.list->OnKeyDown = [](ui::LookupList&, int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return)
                key = 0;
        };
        QTest::keyClick(f.list, Qt::Key_Down);
        QTest::keyClick(f.list, Qt::Key_Return);
        QVERIFY(f.list->isDroppedDown());
        QCOMPARE(f.list->text(), QStringLiteral("700"));
        QCOMPARE(f.dzial(), QStringLiteral("600"));
    }

    void aRefusedCodeKeepsTheFieldAndIsReported()
    {
        LookupFixture f;
        // The validator runs when the list writes the code. Its exception must not leave the key
        // event, since Qt does not support exceptions passing through its event loop; it goes to
        // the failure handler, which records the text.
        f.rows.FieldByName(QStringLiteral("DZIAL")).OnValidate = [](Field& field) {
            if (field.AsString() == QStringLiteral("750"))
                throw std::runtime_error("Dział zamknięty");
        };
        QTest::keyClicks(f.list, QStringLiteral("75"));
        QTest::keyClick(f.list, Qt::Key_Return);
        QCOMPARE(f.dzial(), QStringLiteral("600"));
        QCOMPARE(f.failures, QStringList{QStringLiteral("Dział zamknięty")});
        // Enter was pressed, but the close counts as not accepted because the field refused the
        // code.
        QCOMPARE(f.closeUps, QList<bool>{false});
    }
};

TERAVO_TEST_MAIN(TestLookupList, Widgets);
#include "tst_lookup_list.moc"
