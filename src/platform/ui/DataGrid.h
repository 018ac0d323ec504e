#pragma once
// The program's data grid: a table view over a data set in which the clerks type. Columns are chosen
// independently of the field order; the cell editor opens on the first typed character, the value
// reaches its field when the cell is left, and the record is posted when the row is left. Every
// event a form hooks (column exit/enter, grid exit, keys, cell colours) is one handler; a handler
// refuses by throwing.

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <utility>

class QLineEdit;

namespace db {
class DataSet;
class DataSetModel;
class DataSource;
class Field;
} // namespace db

namespace ui {

struct GridColumn {
    QString fieldName;
    QString title;            // empty: the field's DisplayLabel
    int width = -1;           // pixels; -1: from the field's size
    bool visible = true;
    bool readOnly = false;
    Qt::Alignment alignment;  // empty: the field's

    static GridColumn of(const QString& field, const QString& title, int width, bool readOnly = false)
    {
        GridColumn c;
        c.fieldName = field;
        c.title = title;
        c.width = width;
        c.readOnly = readOnly;
        return c;
    }
};

enum class GridOption : unsigned { Editing = 0x1, Titles = 0x2, ColLines = 0x4, RowLines = 0x8, RowSelect = 0x10,
                                   AlwaysShowSelection = 0x20, ConfirmDelete = 0x40, CancelOnExit = 0x80,
                                   // Several rows can be selected (the selection model holds them).
                                   MultiSelect = 0x100 };
Q_DECLARE_FLAGS(GridOptions, GridOption)

struct CellParams { QColor background; QColor text; QFont font; };

class DataGridDelegate;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The blank a cell keeps left and right of its text.
    static constexpr int CellTextMargin = 3;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    db::DataSet* dataSet() const;            // the source's data set, or nullptr
    db::DataSetModel* dataModel() const;

    // Columns are the model's columns, independent of the field order.
    void setColumns(const QList<GridColumn>& columns);   // empty: every visible field in field order
    int columnCount() const;
    const GridColumn& column(int index) const;
    void setColumnReadOnly(int index, bool readOnly);
    void setColumnVisible(int index, bool visible);
    // The leading columns that only label their rows (a position's name): the keys and clicks put
    // the cursor on the first visible column after them.
    void setFixedColumns(int count);
    int fixedColumns() const;
    // The form's width of a column; an amount column is never narrower than the largest amount
    // needs, and the shown amount columns share the width the view has beyond all columns.
    void setColumnWidthPx(int index, int width);
    // The same for several columns (index, width), the columns fitted once after all of them.
    void setColumnWidthsPx(const QList<std::pair<int, int>>& widths);
    // Off for a grid its form sizes to its columns: the amounts keep what they need.
    void setAmountsTakeSpareWidth(bool take);
    void setColumnTitle(int index, const QString& title);
    int columnOfField(const QString& fieldName) const;   // case-insensitive; -1 when none
    db::Field* columnField(int index) const;              // nullptr when closed or missing
    bool columnEditable(int index) const;                 // Editing option, data set modifiable, column and field not read-only
    bool cellEditable(int column, int row) const;         // columnEditable, and OnCellEditable (row: model row) allows it

    int selectedIndex() const;                 // the current column
    void setSelectedIndex(int index);          // moves like the user: column exit/enter run
    db::Field* selectedField() const;
    int currentRow() const;                    // model row of the current record (a pending insert's row included)
    bool movingByMouse() const;                // a click is moving the cursor (its exit and enter events run)

    GridOptions options() const;
    void setOptions(GridOptions options);

    // The cell editor.
    bool isEditing() const;
    QString editText() const;
    void setEditText(const QString& text);    // opens the editor when closed, putting the record in edit
    bool commitEdit();                        // editor text -> field (range, validation); false: refused, editor stays with the text
    void cancelCellEdit();                    // the first Esc: the cell's text back
    bool post();                              // commitEdit, then the data set's Post; false when refused

    // Moves a form queues from a handler; they run after the handler returns (posted events).
    void queueNextColumn();                   // as Right (Enter in a cell)
    void queueNextRowFirstColumn();           // as Home then Down
    void queueReselectRow();                  // re-selects the data set's current row (what Down then Up did), without posting or appending
    void queueKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void scrollToLeftEdge();
    void scrollToPosition(int x);             // horizontal scroll position in pixels
    int horizontalPosition() const;
    QRect cellRect(int column, int row) const; // in the grid widget's coordinates

    // Events, one handler each. A handler refuses by throwing (the silent abort or any exception;
    // a non-silent one is reported through ui::reportFailure). Handlers may move the grid
    // (setSelectedIndex) without recursion trouble: a move asked for inside a handler runs, with
    // its own exit and enter events, once the handler has returned.
    std::function<void(DataGrid&)> OnColExit;                             // refuse: the cursor stays
    std::function<void(DataGrid&, int previousColumn)> OnColEnter;
    std::function<void(DataGrid&)> OnEnter;
    std::function<void(DataGrid&, QWidget* newFocus)> OnExit;             // newFocus may be a LookupList
    std::function<void(DataGrid&, int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown; // key = 0 consumes; before the grid's keys
    std::function<void(DataGrid&, QChar& ch)> OnKeyPress;                 // ch = QChar() rejects; in the cell or its editor
    std::function<void(DataGrid&, db::Field* field, int row, CellParams& params, bool selected)> OnGetCellParams; // row: model row
    std::function<void(DataGrid&)> OnCellClick;
    // A cell of an editable column that stays read-only on some rows (row: model row); unset: editable.
    std::function<bool(const DataGrid&, int column, int row)> OnCellEditable;
    std::function<void(DataGrid&)> OnDblClick;

signals:
    void columnEntered(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The grid moves its cursor itself (events, posting); the view's own moves and editing are off.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    friend class DataGridDelegate;
    struct State;
    struct Busy;

    void attachDataSet();
    void detachDataSet();
    void onModelReset();
    void onDataSetChanged();
    void onFocusChanged(QWidget* old, QWidget* now);
    void mergeAutoColumns();
    void applyColumns();
    int defaultWidth(int index) const;
    int baseWidth(int index) const;
    void fitColumns();
    bool belongsToForm(QWidget* widget) const;

    bool fire(const std::function<void()>& handler);
    void runDeferredMoves();
    bool moveTo(int modelRow, int column);
    bool goToModelRow(int modelRow);
    bool finishRecord(int* trackedViewRow);
    void placeCursor(bool scrollColumn);
    int nextVisibleColumn(int from, int step) const;
    bool editingAllowed() const;

    bool handleKey(QKeyEvent* event, bool inEditor);
    bool typeCharacter(QChar ch, bool inEditor);
    void keyUp();
    void keyDown();
    void moveRowsBy(int distance);
    void moveToEnd(bool last);
    bool escape();
    void insertRecord();
    void deleteRecord();

    bool openEditor(const QString& text);
    void editorCreated(QLineEdit* editor);
    void writeEditor();
    void dropEditor();
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    std::unique_ptr<State> d;
};

} // namespace ui

Q_DECLARE_OPERATORS_FOR_FLAGS(ui::GridOptions)
