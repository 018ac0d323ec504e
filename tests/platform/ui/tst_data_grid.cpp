// The entry grid as the clerks use it: typing, leaving cells and rows, Esc, new and deleted rows,
// the form's handlers refusing or moving the cursor, and the grid following its data set.

#include "ScriptedResponder.h"
#include "TestMain.h"
#include "core/errors/ZglosBlad.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>
#include <functional>

using db::DataSetState;

// Named, so that nothing clashes with the suites compiled in the same unit.
namespace gridtest {

enum Col { DZIAL, ROZDZIAL, PAR, R1, R2 };

// A classification table (dział, rozdział, paragraph) with two amounts, under a grid in a form
// that has one more control to move the focus to.
struct Form {
    db::MemTable table;
    db::DataSource source{&table};
    ScriptedResponder responder;
    QWidget window;   // goes first, with the grid, while the table still stands
    ui::DataGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    int posts = 0;

    explicit Form(int rows = 3)
    {
        table.SetName(QStringLiteral("memPozycje"));
        table.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        table.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
        table.AddField(QStringLiteral("PAR"), db::FieldType::String, 3);
        table.AddField(QStringLiteral("R1"), db::FieldType::Float);
        table.AddField(QStringLiteral("R2"), db::FieldType::Float);
        table.CreateTable();
        table.DisableControls();
        for (int i = 0; i < rows; ++i) {
            table.Append();
            table.FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("750"));
            table.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75011"));
            table.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')));
            table.FieldByName(QStringLiteral("R1")).SetAsFloat(100 + i);
            table.FieldByName(QStringLiteral("R2")).SetAsFloat(0);
            table.Post();
        }
        table.First();
        table.EnableControls();
        table.AfterPost = [this](db::DataSet&) { ++posts; };

        auto* layout = new QHBoxLayout(&window);
        grid = new ui::DataGrid(&window);
        other = new QLineEdit(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setDataSource(&source);
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        QCoreApplication::processEvents();
    }

    db::Field& field(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }

    // Keys go where the user's keys go: to the focused widget (the grid, or its open editor).
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers);
    }
    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    int rows() const { return grid->dataModel()->rowCount(); }
};

using Scenario = std::function<void(Form&)>;

// Skips read-only columns in the direction of travel, and from the last one goes on to the next
// row's first column, as the entry forms do in their column-enter handler.
void skipReadOnlyColumns(ui::DataGrid& g, int previous)
{
    const int here = g.selectedIndex();
    if (g.columnEditable(here))
        return;
    const int step = previous < here ? 1 : -1;
    const int next = here + step;
    if (next >= 0 && next < g.columnCount())
        g.setSelectedIndex(next);
    else
        g.queueNextRowFirstColumn();
}

} // namespace gridtest

Q_DECLARE_METATYPE(gridtest::Scenario)

namespace gridtest {

class TestDataGrid : public QObject {
    Q_OBJECT

private slots:
    void entry_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<Scenario>("scenario");

        QTest::newRow("typing edits the record, posted only when the row is left") << 3 << Scenario([](Form& f) {
            f.grid->setSelectedIndex(R1);
            f.type(QStringLiteral("12,5"));
            QVERIFY(f.grid->isEditing());
            QCOMPARE(f.grid->editText(), QStringLiteral("12,5"));
            QCOMPARE(f.table.State(), DataSetState::Edit);
            QCOMPARE(f.field("R1").AsFloat(), 100.0);   // still in the editor
            f.key(Qt::Key_Right);
            QVERIFY(!f.grid->isEditing());
            QCOMPARE(f.grid->selectedIndex(), int(R2));
            QCOMPARE(f.field("R1").AsFloat(), 12.5);
            QCOMPARE(f.table.State(), DataSetState::Edit);
            QCOMPARE(f.posts, 0);
            f.key(Qt::Key_Down);
            QCOMPARE(f.posts, 1);
            QCOMPARE(f.table.State(), DataSetState::Browse);
            QCOMPARE(f.grid->currentRow(), 1);
            QCOMPARE(f.table.RecNo(), 2);
            f.table.First();
            QCOMPARE(f.field("R1").AsFloat(), 12.5);
        });

        QTest::newRow("a refusing column exit keeps the cursor") << 3 << Scenario([](Form& f) {
            f.grid->OnColExit = [](ui::DataGrid& g) {
                if (g.selectedField()->AsString().isEmpty())
                    RaiseAbort(QString());
            };
            f.type(QStringLiteral("x"));
            f.key(Qt::Key_Backspace);
            f.key(Qt::Key_Right);   // the empty dział reaches the field, and the column refuses
            QCOMPARE(f.grid->selectedIndex(), int(DZIAL));
            QVERIFY(f.field("DZIAL").AsString().isEmpty());
            QCOMPARE(f.responder.count(), 0);   // the silent abort shows nothing
            int clicks = 0;
            f.grid->OnCellClick = [&clicks](ui::DataGrid&) { ++clicks; };
            const QPoint elsewhere = f.grid->visualRect(f.grid->dataModel()->index(1, R1)).center();
            QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, elsewhere);   // a click is refused alike
            QCOMPARE(f.grid->selectedIndex(), int(DZIAL));
            QCOMPARE(f.grid->currentRow(), 0);
            QCOMPARE(clicks, 0);
            f.type(QStringLiteral("801"));
            QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, elsewhere);
            QCOMPARE(f.grid->selectedIndex(), int(R1));
            QCOMPARE(f.grid->currentRow(), 1);
            QCOMPARE(clicks, 1);
            QCOMPARE(f.posts, 1);
        });

        QTest::newRow("a refused post on a row change keeps the row and the cell") << 3 << Scenario([](Form& f) {
            f.table.BeforePost = [](db::DataSet& ds) {
                if (ds.FieldByName(QStringLiteral("R1")).AsFloat() > 1000)
                    throw db::Error(QStringLiteral("Kwota planu za duża."));
            };
            f.grid->setSelectedIndex(R1);
            f.type(QStringLiteral("5000"));
            f.key(Qt::Key_Down);
            QVERIFY(f.responder.last().tekst.contains(QStringLiteral("Kwota planu za duża.")));
            QCOMPARE(f.grid->currentRow(), 0);
            QCOMPARE(f.grid->selectedIndex(), int(R1));
            QCOMPARE(f.table.State(), DataSetState::Edit);
            QCOMPARE(f.field("R1").AsFloat(), 5000.0);
            QCOMPARE(f.posts, 0);
        });

        QTest::newRow("the first Esc restores the text, the second cancels an insert") << 3 << Scenario([](Form& f) {
            f.grid->setSelectedIndex(R1);
            f.type(QStringLiteral("99"));
            f.key(Qt::Key_Escape);
            QVERIFY(!f.grid->isEditing());
            QCOMPARE(f.field("R1").AsFloat(), 100.0);
            QCOMPARE(f.grid->dataModel()->index(0, R1).data().toString(), f.field("R1").DisplayText());

            f.key(Qt::Key_Down);
            f.key(Qt::Key_Insert);   // a new row before the second one
            QCOMPARE(f.table.State(), DataSetState::Insert);
            QCOMPARE(f.rows(), 4);
            QCOMPARE(f.grid->currentRow(), 1);
            f.type(QStringLiteral("7"));
            f.key(Qt::Key_Escape);
            QVERIFY(!f.grid->isEditing());
            QVERIFY(f.field("R1").IsNull());
            QCOMPARE(f.table.State(), DataSetState::Insert);
            f.key(Qt::Key_Escape);
            QCOMPARE(f.table.State(), DataSetState::Browse);
            QCOMPARE(f.rows(), 3);
            QCOMPARE(f.table.RecordCount(), 3);
            QCOMPARE(f.posts, 0);
        });

        QTest::newRow("Down on the last row appends, Up drops it untouched") << 3 << Scenario([](Form& f) {
            f.key(Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(f.grid->currentRow(), 2);
            f.key(Qt::Key_Down);
            QCOMPARE(f.table.State(), DataSetState::Insert);
            QCOMPARE(f.rows(), 4);
            QCOMPARE(f.grid->currentRow(), 3);
            f.key(Qt::Key_Down);   // nothing below an untouched new row
            QCOMPARE(f.rows(), 4);
            f.key(Qt::Key_Up);
            QCOMPARE(f.table.State(), DataSetState::Browse);
            QCOMPARE(f.rows(), 3);
            QCOMPARE(f.grid->currentRow(), 2);
            QCOMPARE(f.table.RecNo(), 3);

            f.key(Qt::Key_Down);   // a row typed in is kept
            f.type(QStringLiteral("801"));
            f.key(Qt::Key_Up);
            QCOMPARE(f.table.RecordCount(), 4);
            QCOMPARE(f.grid->currentRow(), 2);
            QCOMPARE(f.posts, 1);
        });

        QTest::newRow("Ctrl+Del asks, No keeps the row") << 3 << Scenario([](Form& f) {
            f.responder.queue(mrNie);
            f.key(Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(f.responder.count(), 1);
            QCOMPARE(f.responder.last().tekst, QStringLiteral("Usunąć rekord?"));
            QCOMPARE(f.table.RecordCount(), 3);
            f.responder.queue(mrTak);
            f.key(Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(f.table.RecordCount(), 2);
            QCOMPARE(f.rows(), 2);
            QCOMPARE(f.field("PAR").AsString(), QStringLiteral("001"));
        });

        QTest::newRow("read-only columns are skipped, ending on the next row's first column") << 3 << Scenario([](Form& f) {
            f.grid->setColumnReadOnly(ROZDZIAL, true);
            f.grid->setColumnReadOnly(R1, true);
            f.grid->setColumnReadOnly(R2, true);
            QList<QPair<int, int>> entered;
            f.grid->OnColEnter = [&entered](ui::DataGrid& g, int previous) {
                entered << qMakePair(previous, g.selectedIndex());
                skipReadOnlyColumns(g, previous);
            };
            f.key(Qt::Key_Right);   // DZIAL -> past ROZDZIAL -> PAR
            QCOMPARE(f.grid->selectedIndex(), int(PAR));
            f.key(Qt::Key_Left);    // PAR -> past ROZDZIAL -> DZIAL
            QCOMPARE(f.grid->selectedIndex(), int(DZIAL));
            f.grid->setSelectedIndex(PAR);
            entered.clear();
            f.key(Qt::Key_Right);   // PAR -> R1 -> R2, the last: Home and Down follow
            QTRY_COMPARE(f.grid->currentRow(), 1);
            QCOMPARE(f.grid->selectedIndex(), int(DZIAL));
            const QList<QPair<int, int>> expected{{PAR, R1}, {R1, R2}, {R2, DZIAL}};
            QCOMPARE(entered, expected);
        });

        QTest::newRow("an insert into an empty table shows a row") << 0 << Scenario([](Form& f) {
            QCOMPARE(f.rows(), 0);
            f.key(Qt::Key_Insert);
            QCOMPARE(f.rows(), 1);
            QCOMPARE(f.grid->currentRow(), 0);
            f.type(QStringLiteral("750"));
            QCOMPARE(f.grid->cellRect(DZIAL, 0).isValid(), true);
            f.key(Qt::Key_Escape);
            f.key(Qt::Key_Escape);
            QCOMPARE(f.rows(), 0);
            f.type(QStringLiteral("7"));   // typing alone starts the new row too
            QCOMPARE(f.table.State(), DataSetState::Insert);
            QCOMPARE(f.rows(), 1);
            QCOMPARE(f.grid->editText(), QStringLiteral("7"));
            QVERIFY(f.grid->post());
            QCOMPARE(f.table.RecordCount(), 1);
            QCOMPARE(f.field("DZIAL").AsString(), QStringLiteral("7"));
        });

        QTest::newRow("rows loaded with the controls disabled: the grid waits, then follows") << 200 << Scenario([](Form& f) {
            QCOMPARE(f.grid->currentRow(), 0);
            const int scroll = f.grid->verticalScrollBar()->value();
            f.table.DisableControls();
            f.table.SetRecNo(150);
            for (int i = 0; i < 5; ++i) {
                f.table.Append();
                f.field("DZIAL").SetAsString(QStringLiteral("801"));
                f.table.Post();
            }
            f.table.Edit();
            f.field("R1").SetAsFloat(1);
            f.table.Post();
            QCOMPARE(f.grid->currentIndex().row(), 0);
            QCOMPARE(f.grid->verticalScrollBar()->value(), scroll);
            f.table.EnableControls();
            QCOMPARE(f.rows(), 205);
            QCOMPARE(f.grid->currentIndex().row(), 204);
            QCOMPARE(f.table.RecNo(), 205);
            QVERIFY(f.grid->rect().contains(f.grid->cellRect(f.grid->selectedIndex(), 204).center()));
        });

        QTest::newRow("a post in row 4,000 of 5,000 keeps the scroll and the cell") << 5000 << Scenario([](Form& f) {
            f.table.SetRecNo(4000);   // the grid follows the data set
            QCOMPARE(f.grid->currentRow(), 3999);
            f.grid->setSelectedIndex(R1);
            const QRect cell = f.grid->cellRect(R1, 3999);
            QVERIFY(f.grid->rect().contains(cell.center()));
            const int scroll = f.grid->verticalScrollBar()->value();
            const int across = f.grid->horizontalPosition();
            QSignalSpy resets(f.grid->dataModel(), &QAbstractItemModel::modelReset);
            f.type(QStringLiteral("5"));
            QVERIFY(f.grid->post());
            QCOMPARE(f.table.State(), DataSetState::Browse);
            QCOMPARE(resets.count(), 0);
            QCOMPARE(f.grid->verticalScrollBar()->value(), scroll);
            QCOMPARE(f.grid->horizontalPosition(), across);
            QCOMPARE(f.grid->currentRow(), 3999);
            QCOMPARE(f.grid->selectedIndex(), int(R1));
            QCOMPARE(f.table.RecNo(), 4000);
            QCOMPARE(f.field("R1").AsFloat(), 5.0);
        });
    }

    void entry()
    {
        QFETCH(int, rows);
        QFETCH(Scenario, scenario);
        Form f(rows);
        if (QTest::currentTestFailed())
            return;
        scenario(f);
    }

    // The form's key handlers: key down first (a consumed key does nothing more), then every typed
    // character, replaced or rejected, in the cell and in its editor.
    void keyHandlersReplaceAndConsume()
    {
        Form f;
        QList<int> downs;
        f.grid->OnKeyDown = [&downs](ui::DataGrid&, int& key, Qt::KeyboardModifiers modifiers) {
            downs << key;
            if (key == Qt::Key_F5 || (key == Qt::Key_Delete && modifiers == Qt::ShiftModifier))
                key = 0;
        };
        f.grid->OnKeyPress = [](ui::DataGrid&, QChar& ch) {
            if (ch == QLatin1Char('.'))
                ch = QLatin1Char(',');
            else if (ch.isLetter())
                ch = QChar();
        };
        f.grid->setSelectedIndex(R1);
        f.type(QStringLiteral("x"));   // rejected in the cell: no editor, no edit
        QVERIFY(!f.grid->isEditing());
        QCOMPARE(f.table.State(), DataSetState::Browse);
        f.type(QStringLiteral(".5x"));
        QCOMPARE(f.grid->editText(), QStringLiteral(",5"));
        f.key(Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(f.grid->editText(), QStringLiteral(",5"));
        f.key(Qt::Key_F5);
        QVERIFY(downs.contains(Qt::Key_F5));
        QVERIFY(f.grid->commitEdit());
        QCOMPARE(f.field("R1").AsFloat(), 0.5);
    }

    // A refused value keeps the editor with the typed text; a Post from outside the grid (a
    // navigator, the form) takes the text still in the editor, or is refused with it.
    void editorTextReachesFieldOrStays()
    {
        Form f;
        f.field("R1").OnValidate = [](db::Field& field) {
            if (field.AsFloat() < 0)
                throw db::Error(QStringLiteral("Kwota ujemna."));
        };
        f.grid->setSelectedIndex(R1);
        f.type(QStringLiteral("-3"));
        f.key(Qt::Key_Right);
        QVERIFY(f.responder.last().tekst.contains(QStringLiteral("Kwota ujemna.")));
        QVERIFY(f.grid->isEditing());
        QCOMPARE(f.grid->editText(), QStringLiteral("-3"));
        QCOMPARE(f.grid->selectedIndex(), int(R1));
        QVERIFY_THROWS_EXCEPTION(db::Error, f.table.Post());
        QCOMPARE(f.table.State(), DataSetState::Edit);
        QVERIFY(f.grid->isEditing());

        f.grid->setEditText(QStringLiteral("42"));
        f.table.Post();
        QVERIFY(!f.grid->isEditing());
        QCOMPARE(f.field("R1").AsFloat(), 42.0);
        QCOMPARE(f.table.State(), DataSetState::Browse);
    }

    // Moving the data set from outside (a navigator's Next) posts the text still in the editor
    // rather than dropping it with the unmodified record.
    void dataSetMoveTakesEditorText()
    {
        Form f;
        f.grid->setSelectedIndex(R1);
        f.type(QStringLiteral("17"));
        QCOMPARE(f.table.Modified(), false);   // only the editor has it so far
        f.table.Next();
        QVERIFY(!f.grid->isEditing());
        QCOMPARE(f.grid->currentRow(), 1);
        f.table.First();
        QCOMPARE(f.field("R1").AsFloat(), 17.0);
    }

    // Leaving the grid: the editor's text is written, an untouched new row is dropped (cancel on
    // exit), and the exit handler learns where the focus went.
    void leavingTheGrid()
    {
        Form f;
        QWidget* wentTo = nullptr;
        int entered = 0;
        f.grid->OnExit = [&wentTo](ui::DataGrid&, QWidget* now) { wentTo = now; };
        f.grid->OnEnter = [&entered](ui::DataGrid&) { ++entered; };
        f.grid->setSelectedIndex(R2);
        f.type(QStringLiteral("8"));
        f.other->setFocus();
        QCOMPARE(wentTo, f.other);
        QCOMPARE(f.field("R2").AsFloat(), 8.0);
        QCOMPARE(f.table.State(), DataSetState::Edit);   // written, not posted

        f.grid->setFocus();
        QCOMPARE(entered, 1);
        f.key(Qt::Key_Insert);
        QCOMPARE(f.rows(), 4);
        f.other->setFocus();
        QCOMPARE(f.rows(), 3);
        QCOMPARE(f.table.RecordCount(), 3);
        QCOMPARE(f.posts, 1);   // the edited row was posted by the insert
    }

    // Cells: display formats in the cell, edit formats in the editor (F2), cell colours from the
    // handler, column titles and order independent of the fields.
    void cellsShowFormatsAndParams()
    {
        Form f;
        f.field("R1").SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
        f.field("R1").SetEditFormat(QStringLiteral("#0.00###"));
        f.table.Edit();
        f.field("R1").SetAsFloat(1234567.5);
        f.table.Post();
        ui::GridColumn amount, section;
        amount.fieldName = QStringLiteral("R1");
        amount.title = QStringLiteral("4 (R1)");
        section.fieldName = QStringLiteral("DZIAL");
        f.grid->setColumns({amount, section});
        QCOMPARE(f.grid->columnCount(), 2);
        QCOMPARE(f.grid->dataModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("4 (R1)"));
        QCOMPARE(f.grid->dataModel()->index(0, 0).data().toString(), QStringLiteral("1 234 567,50"));
        QCOMPARE(f.grid->columnOfField(QStringLiteral("dzial")), 1);

        const QColor error(220, 40, 40);
        f.grid->OnGetCellParams = [error](ui::DataGrid& g, db::Field* field, int row, ui::CellParams& params, bool) {
            if (row == 1 && field == g.columnField(1))
                params.background = error;
        };
        f.grid->viewport()->update();
        const QImage shot = f.grid->grab().toImage();
        QCOMPARE(shot.pixelColor(f.grid->cellRect(1, 1).topLeft() + QPoint(1, 1)), error);
        QVERIFY(shot.pixelColor(f.grid->cellRect(1, 2).topLeft() + QPoint(1, 1)) != error);

        f.grid->setSelectedIndex(0);
        f.key(Qt::Key_F2);
        QCOMPARE(f.grid->editText(), QStringLiteral("1234567,50"));
    }

    // Amount columns a form declares narrow still show the largest amount whole in the grid's font;
    // the width a larger window gives goes to the shown amounts in equal shares, the other columns
    // keep theirs, and a narrower window never squeezes an amount below what it needs; a grid told
    // not to share the width keeps the amounts at what they need.
    void amountColumnsShowTheLargestAmountAndShareTheWidth()
    {
        Form f;
        for (const char* pole : {"R1", "R2"})
            f.field(pole).SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
        f.table.Edit();
        f.field("R1").SetAsFloat(-9999999999.99);
        f.table.Post();
        f.grid->setColumns({ui::GridColumn::of(QStringLiteral("DZIAL"), QStringLiteral("1"), 30),
                            ui::GridColumn::of(QStringLiteral("ROZDZIAL"), QStringLiteral("2"), 45),
                            ui::GridColumn::of(QStringLiteral("PAR"), QStringLiteral("3"), 32),
                            ui::GridColumn::of(QStringLiteral("R1"), QStringLiteral("4 (R1)"), 80),
                            ui::GridColumn::of(QStringLiteral("R2"), QStringLiteral("5 (R2)"), 80)});
        const QString largest = f.grid->dataModel()->index(f.grid->currentRow(), R1).data().toString();
        QCOMPARE(largest, QStringLiteral("-9 999 999 999,99"));
        const int needed = f.grid->fontMetrics().horizontalAdvance(largest) + 2 * ui::DataGrid::CellTextMargin;
        const auto shownWidth = [&] {
            int w = 0;
            for (int k = 0; k < f.grid->columnCount(); ++k)
                w += f.grid->isColumnHidden(k) ? 0 : f.grid->columnWidth(k);
            return w;
        };

        struct Case { int windowWidth; bool r2Hidden; };
        for (const Case c : {Case{300, false}, Case{700, false}, Case{1400, false}, Case{1400, true}}) {
            f.grid->setColumnVisible(R2, !c.r2Hidden);
            f.window.resize(c.windowWidth, 400);
            QCoreApplication::processEvents();
            const QString tag = QStringLiteral("%1 px%2").arg(c.windowWidth).arg(c.r2Hidden ? QStringLiteral(", R2 hidden") : QString());
            QVERIFY2(f.grid->columnWidth(R1) >= needed, qPrintable(tag));
            QCOMPARE(f.grid->columnWidth(DZIAL), 30);
            QCOMPARE(f.grid->columnWidth(PAR), 32);
            const int room = f.grid->viewport()->width();
            if (30 + 45 + 32 + (c.r2Hidden ? 1 : 2) * needed <= room) {
                QVERIFY2(shownWidth() == room, qPrintable(tag));
                if (!c.r2Hidden)
                    QVERIFY2(std::abs(f.grid->columnWidth(R1) - f.grid->columnWidth(R2)) <= 1, qPrintable(tag));
            } else {
                QVERIFY2(f.grid->columnWidth(R2) >= needed, qPrintable(tag));
                QVERIFY2(f.grid->horizontalScrollBar()->maximum() > 0, qPrintable(tag));
            }
        }
        // A grid its form sizes to its columns keeps the amounts at what they need.
        f.grid->setAmountsTakeSpareWidth(false);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->columnWidth(R1), needed);
    }

    // The column and row lines are the pixels of each painted cell's right and bottom edge, drawn
    // after the cells: a grid scrolled sideways to mid-column, with a hidden column, the current
    // cell and a coloured cell, is compared with the same grid painted without lines and its
    // visible cells' edges drawn one by one.
    void linesAreEachCellsEdges()
    {
        Form f(60);
        f.grid->setColumnVisible(ROZDZIAL, false);
        f.grid->setSelectedIndex(PAR);
        f.grid->OnGetCellParams = [](ui::DataGrid&, db::Field*, int row, ui::CellParams& params, bool) {
            if (row % 7 == 3)
                params.background = QColor(128, 128, 0);
        };
        f.grid->scrollToPosition(17);
        f.grid->verticalScrollBar()->setValue(5);
        QCoreApplication::processEvents();
        const ui::GridOptions all = f.grid->options();
        for (const ui::GridOptions lines : {ui::GridOptions(ui::GridOption::ColLines) | ui::GridOption::RowLines,
                                            ui::GridOptions(ui::GridOption::ColLines), ui::GridOptions(ui::GridOption::RowLines)}) {
            f.grid->setOptions((all & ~(ui::GridOptions(ui::GridOption::ColLines) | ui::GridOption::RowLines)) | lines);
            const QImage shot = f.grid->viewport()->grab().toImage();
            f.grid->setOptions(all & ~(ui::GridOptions(ui::GridOption::ColLines) | ui::GridOption::RowLines));
            QImage expected = f.grid->viewport()->grab().toImage();
            QPainter painter(&expected);
            painter.setPen(f.grid->palette().color(QPalette::Mid));
            const QRect shown = f.grid->viewport()->rect();
            int cells = 0;
            for (int row = 0; row < f.rows(); ++row)
                for (int col = 0; col < f.grid->columnCount(); ++col) {
                    const QRect r = f.grid->visualRect(f.grid->dataModel()->index(row, col));
                    if (f.grid->isColumnHidden(col) || !r.intersects(shown))
                        continue;
                    ++cells;
                    if (lines.testFlag(ui::GridOption::ColLines))
                        painter.drawLine(r.topRight(), r.bottomRight());
                    if (lines.testFlag(ui::GridOption::RowLines))
                        painter.drawLine(r.bottomLeft(), r.bottomRight());
                }
            painter.end();
            QVERIFY(cells > 20);
            QCOMPARE(shot, expected);
        }
        f.grid->setOptions(all);
    }
};

TERAVO_TEST_MAIN(TestDataGrid, Widgets);

} // namespace gridtest

#include "tst_data_grid.moc"
