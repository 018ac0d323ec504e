/*
 * Shows a data set as a table and keeps its cursor, a column held here and a row held by the data
 * set, in step with it. Cell moves go through moveTo, which commits the editor, asks the column's
 * exit handler and finishes the record before the new cell counts. In the other direction the data
 * set's signals lead to placeCursor, which only moves the view. The view's own navigation and edit
 * triggers are switched off, so that neither can bypass these steps. Column widths are recomputed
 * by fitColumns whenever the font, the viewport or the columns change.
 */
#include "DataGrid.h"

#include "DataGridAmounts.h"
#include "DataGridState.h"
#include "Prompt.h"

#include "platform/db/datasets/Field.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ui {

using gridstate::editing;

namespace {

// Registered once for the process, so that the number cannot clash with another custom event.
const QEvent::Type ReselectRowEvent = QEvent::Type(QEvent::registerEventType());

// A handler calling a move from inside a move could otherwise loop for ever; a real form needs a
// handful of nested moves at most.
constexpr int MaxDeferredMoves = 1000;

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), d(std::make_unique<State>())
{
    d->delegate = new DataGridDelegate(this);
    setItemDelegate(d->delegate);
    // The view never opens an editor by itself; openEditor does, after its own checks.
    setEditTriggers(NoEditTriggers);
    // The highlight is worked out in paintCell from the cursor, not from the view's selection;
    // setOptions turns selection on for MultiSelect.
    setSelectionMode(NoSelection);
    // Without this the view would scroll by itself when its current index changes; placeCursor
    // decides that instead.
    setAutoScroll(false);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    setFocusPolicy(Qt::StrongFocus);
    // The signal is application-wide, so the connection is kept for the destructor to cut first.
    d->focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                 [this](QWidget* old, QWidget* now) { onFocusChanged(old, now); });
}

DataGrid::~DataGrid()
{
    // Focus moves while the children go away; the grid must not hear of them half destroyed. Nor
    // may anyone hear of the grid's own teardown: dropping the model moves its scroll bars.
    disconnect(d->focusConnection);
    blockSignals(true);
    horizontalScrollBar()->blockSignals(true);
    verticalScrollBar()->blockSignals(true);
    // Also takes back the hook in the data set, whose lambda captures this grid.
    detachDataSet();
}

// --- data source and columns ------------------------------------------------------------------

void DataGrid::setDataSource(db::DataSource* source)
{
    if (d->source == source)
        return;
    if (d->source)
        disconnect(d->sourceConnection);
    d->source = source;
    if (source)
        d->sourceConnection = connect(source, &db::DataSource::dataSetChanged, this, [this] { attachDataSet(); });
    // Runs for a null source too, and then only detaches.
    attachDataSet();
}

db::DataSource* DataGrid::dataSource() const
{
    return d->source;
}

db::DataSet* DataGrid::dataSet() const
{
    return d->dataSet;
}

db::DataSetModel* DataGrid::dataModel() const
{
    return d->model;
}

void DataGrid::detachDataSet()
{
    // Closes the editor while its model still exists; the text in it is discarded, not written.
    dropEditor();
    for (const QMetaObject::Connection& c : std::as_const(d->connections))
        disconnect(c);
    d->connections.clear();
    if (d->dataSet && d->hookId)
        d->dataSet->removeUpdateRecordHook(d->hookId);
    d->hookId = 0;
    d->dataSet = nullptr;
    if (d->model) {
        // QAbstractItemView::setModel replaces the selection model without deleting the old one,
        // so it is fetched here and deleted below, after the view has let go of it.
        QItemSelectionModel* selection = selectionModel();
        DataGridModel* model = d->model;
        // Cleared before setModel, so that whatever the view calls meanwhile finds no model and
        // returns early.
        d->model = nullptr;
        setModel(nullptr);
        delete selection;
        delete model;
    }
}

void DataGrid::attachDataSet()
{
    db::DataSet* ds = d->source ? d->source->dataSet() : nullptr;
    // Nothing to do when this data set already has its model, or when there was none and still is
    // none.
    if (ds == d->dataSet && (d->model || !ds))
        return;
    detachDataSet();
    if (!ds)
        return;
    d->dataSet = ds;
    d->model = new DataGridModel(ds, this);
    // The column list goes to the model before the view sees it; with automatic columns the model
    // keeps its own choice.
    if (!d->autoColumns) {
        QStringList names;
        for (const GridColumn& c : std::as_const(d->columns))
            names << c.fieldName;
        d->model->setColumnFields(names);
    }
    QItemSelectionModel* oldSelection = selectionModel();
    setModel(d->model);
    delete oldSelection;

    // The reset takes the view's editors with it, so the pointer is dropped beforehand.
    connect(d->model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { d->editor = nullptr; });
    connect(d->model, &QAbstractItemModel::modelReset, this, [this] { onModelReset(); });
    // The model heard the data set first (it connected first): the rows are in place by now.
    auto follow = [this] { onDataSetChanged(); };
    d->connections << connect(ds, &db::DataSet::currentRowChanged, this, follow)
                   << connect(ds, &db::DataSet::stateChanged, this, follow)
                   << connect(ds, &db::DataSet::rowChanged, this, follow)
                   << connect(ds, &db::DataSet::rowInserted, this, follow)
                   << connect(ds, &db::DataSet::rowRemoved, this, follow)
                   << connect(ds, &db::DataSet::rowMoved, this, follow)
                   << connect(ds, &db::DataSet::pendingRowStarted, this, follow)
                   << connect(ds, &db::DataSet::pendingRowEnded, this, follow)
                   << connect(ds, &QObject::destroyed, this, [this] { detachDataSet(); });
    // A Post from anywhere (a navigator, the form) takes the text still in the cell editor.
    d->hookId = ds->addUpdateRecordHook([this] {
        // Uses writeEditor, not commitEdit: a refused text leaves the hook as an exception instead
        // of being reported here.
        if (isEditing())
            writeEditor();
    });
    // The new model was filled before its reset signal was connected, so the first pass is made by
    // hand.
    onModelReset();
}

void DataGrid::onModelReset()
{
    d->editor = nullptr;
    // Has to come first: the field indexes, the widths and the cursor's range below all follow
    // from the column list.
    if (d->autoColumns)
        mergeAutoColumns();
    d->fieldIndexes.clear();
    db::DataSet* ds = dataSet();
    // The index list runs parallel to the columns; -1 stands for every column while the data set
    // is closed.
    for (const GridColumn& c : std::as_const(d->columns))
        d->fieldIndexes << (ds && ds->Active() ? ds->fieldIndex(c.fieldName) : -1);
    applyColumns();
    // With no columns at all the cursor column becomes 0, not -1.
    d->column = std::clamp(d->column, 0, std::max(0, columnCount() - 1));
    placeCursor(false);
}

// Without a column list every visible field is a column; what a form set on a column (read-only,
// width) stays with the column's field across reopenings.
void DataGrid::mergeAutoColumns()
{
    db::DataSet* ds = dataSet();
    // A closed data set leaves the list alone, so the settings are still there to be found when it
    // opens again.
    if (!ds || !ds->Active())
        return;
    // Rebuilt in field order; a column whose field is gone or no longer visible drops out along
    // with its settings.
    QList<GridColumn> columns;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const db::Field& f = ds->Fields(i);
        if (!f.Visible())
            continue;
        const int known = columnOfField(f.FieldName());
        if (known >= 0) {
            columns << d->columns[known];
        } else {
            GridColumn c;
            c.fieldName = f.FieldName();
            columns << c;
        }
    }
    d->columns = columns;
}

void DataGrid::applyColumns()
{
    horizontalHeader()->setVisible(d->options.testFlag(GridOption::Titles));
    if (!d->model)
        return;
    // The list and the model may differ in length for a while, so only columns known to both are
    // touched.
    const int n = std::min(columnCount(), d->model->columnCount());
    for (int i = 0; i < n; ++i)
        setColumnHidden(i, !d->columns[i].visible);
    fitColumns();
}

// The width a column takes before the spare width is shared: the form's width or the field's, and
// for an amount at least what the largest amount needs.
int DataGrid::baseWidth(int index) const
{
    // A width of zero or more was set by the form; a negative one means the default.
    const int declared = d->columns[index].width >= 0 ? d->columns[index].width : defaultWidth(index);
    const db::Field* f = columnField(index);
    if (!isAmountField(f))
        return declared;
    return std::max(declared, amountTextWidth(fontMetrics(), f) + 2 * CellTextMargin);
}

// Every column at its base width; the width the view has beyond them goes to the shown amount
// columns in equal shares, so that a larger window widens the amounts instead of leaving it empty.
void DataGrid::fitColumns()
{
    // Setting a width can resize the viewport, for instance when a scroll bar appears, and the
    // resize calls this method again; the flag stops that recursion.
    if (!d->model || d->fittingColumns)
        return;
    d->fittingColumns = true;
    const int n = std::min(columnCount(), d->model->columnCount());
    QList<int> widths;
    QList<int> amounts;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        widths << baseWidth(i);
        // A hidden column keeps its base width but takes no room and gets no share.
        if (isColumnHidden(i))
            continue;
        total += widths[i];
        if (isAmountField(columnField(i)))
            amounts << i;
    }
    const int spare = viewport()->width() - total;
    if (d->amountsTakeSpareWidth && spare > 0 && !amounts.isEmpty()) {
        // The remainder goes out a pixel at a time from the left: 100 spare pixels over three
        // amounts give 34, 33 and 33.
        const int share = spare / int(amounts.size());
        int rest = spare % int(amounts.size());
        for (int i : std::as_const(amounts))
            widths[i] += share + (rest-- > 0 ? 1 : 0);
    }
    // Unchanged widths are skipped, which spares the header needless layout.
    for (int i = 0; i < n; ++i)
        if (columnWidth(i) != widths[i])
            setColumnWidth(i, widths[i]);
    d->fittingColumns = false;
}

bool DataGrid::viewportEvent(QEvent* event)
{
    // The base class handles the resize first, so fitColumns measures the new viewport.
    const bool done = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        fitColumns();
    return done;
}

int DataGrid::defaultWidth(int index) const
{
    int chars = 10;
    if (const db::Field* f = columnField(index)) {
        switch (f->DataType()) {
        case db::FieldType::String:
            // A text field counts its own size up to 40 characters, so a long one cannot fill the
            // window; an unknown size counts as 10.
            chars = f->Size() > 0 ? std::min(f->Size(), 40) : 10;
            break;
        case db::FieldType::Float:
            chars = 15;
            break;
        case db::FieldType::Integer:
        case db::FieldType::LargeInt:
        case db::FieldType::AutoInc:
            chars = 8;
            break;
        case db::FieldType::Boolean:
            chars = 3;
            break;
        case db::FieldType::DateTime:
            chars = 16;
            break;
        default:
            break;
        }
    }
    const QFontMetrics fm = fontMetrics();
    const QString title = d->model ? d->model->headerData(index, Qt::Horizontal).toString() : QString();
    // The wider of content and title: 15 characters with a zero 7 pixels wide give 113, and a
    // title of 120 pixels raises that to 136.
    return std::max(fm.horizontalAdvance(QLatin1Char('0')) * chars + 8, fm.horizontalAdvance(title) + 16);
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    dropEditor();
    d->columns = columns;
    // An empty list switches back to a column for each visible field.
    d->autoColumns = columns.isEmpty();
    // Without a model the list just waits; attachDataSet hands it over later.
    if (!d->model)
        return;
    QStringList names;
    if (!d->autoColumns)
        for (const GridColumn& c : columns)
            names << c.fieldName;
    d->model->setColumnFields(names);   // resets the model: onModelReset applies the columns
}

int DataGrid::columnCount() const
{
    return int(d->columns.size());
}

const GridColumn& DataGrid::column(int index) const
{
    // The index must be in range: at() does not tolerate another one.
    return d->columns.at(index);
}

void DataGrid::setColumnReadOnly(int index, bool readOnly)
{
    if (index >= 0 && index < columnCount())
        d->columns[index].readOnly = readOnly;
}

void DataGrid::setColumnVisible(int index, bool visible)
{
    if (index < 0 || index >= columnCount())
        return;
    d->columns[index].visible = visible;
    setColumnHidden(index, !visible);
    fitColumns();
}

void DataGrid::setColumnWidthPx(int index, int width)
{
    setColumnWidthsPx({{index, width}});
}

// Takes pairs of column and width and lays out once for the whole batch. Indexes out of range are
// skipped, and a negative width returns the column to its default.
void DataGrid::setColumnWidthsPx(const QList<std::pair<int, int>>& widths)
{
    bool changed = false;
    for (const auto& [index, width] : widths)
        if (index >= 0 && index < columnCount()) {
            d->columns[index].width = width;
            changed = true;
        }
    if (changed)
        fitColumns();
}

void DataGrid::setAmountsTakeSpareWidth(bool take)
{
    d->amountsTakeSpareWidth = take;
    fitColumns();
}

void DataGrid::setColumnTitle(int index, const QString& title)
{
    if (index < 0 || index >= columnCount())
        return;
    d->columns[index].title = title;
    // Makes the header read its titles again; the rest of the model is unaffected.
    if (d->model)
        emit d->model->headerDataChanged(Qt::Horizontal, index, index);
}

int DataGrid::columnOfField(const QString& fieldName) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (d->columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

db::Field* DataGrid::columnField(int index) const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->Active() || index < 0 || index >= columnCount())
        return nullptr;
    // Falls back to a search by name where the index list is shorter than the columns, as it can
    // be between a new list and the model's reset.
    const int field = index < d->fieldIndexes.size() ? d->fieldIndexes[index] : ds->fieldIndex(d->columns[index].fieldName);
    // A remembered index may have outlived the fields it was taken from, so its range is checked
    // again.
    return field >= 0 && field < ds->FieldCount() ? &ds->Fields(field) : nullptr;
}

bool DataGrid::editingAllowed() const
{
    const db::DataSet* ds = dataSet();
    // RowSelect rules editing out even when Editing is set, as there is then no single current
    // cell to edit.
    return d->options.testFlag(GridOption::Editing) && !d->options.testFlag(GridOption::RowSelect) && ds &&
           ds->Active() && ds->CanModify();
}

bool DataGrid::columnEditable(int index) const
{
    if (!editingAllowed() || index < 0 || index >= columnCount() || d->columns[index].readOnly)
        return false;
    const db::Field* f = columnField(index);
    return f && !f->ReadOnly() && !f->Calculated();
}

bool DataGrid::cellEditable(int column, int row) const
{
    // The handler is asked last, only about a cell that could be edited anyway.
    return columnEditable(column) && (!OnCellEditable || OnCellEditable(*this, column, row));
}

int DataGrid::selectedIndex() const
{
    return d->column;
}

void DataGrid::setSelectedIndex(int index)
{
    // Asked from inside a handler or a running move: the column is only noted, and a later request
    // replaces an earlier one.
    if (d->busy > 0) {
        d->deferredColumn = index;
        return;
    }
    // A row of -1 means the row stays.
    moveTo(-1, index);
}

db::Field* DataGrid::selectedField() const
{
    return columnField(d->column);
}

bool DataGrid::movingByMouse() const
{
    return d->mouseMove;
}

int DataGrid::currentRow() const
{
    return d->model ? d->model->currentModelRow() : -1;
}

GridOptions DataGrid::options() const
{
    return d->options;
}

void DataGrid::setOptions(GridOptions options)
{
    d->options = options;
    horizontalHeader()->setVisible(options.testFlag(GridOption::Titles));
    if (options.testFlag(GridOption::MultiSelect)) {
        setSelectionMode(ExtendedSelection);
        setSelectionBehavior(SelectRows);
    }
    // The new options may forbid the cell being edited; its text is then discarded.
    if (isEditing() && !cellEditable(d->column, currentRow()))
        dropEditor();
    viewport()->update();
}

// --- moves ------------------------------------------------------------------------------------

bool DataGrid::fire(const std::function<void()>& handler)
{
    // While a handler runs under this guard, a column it selects is put off rather than moved to
    // in the middle of the current move.
    Busy busy(*this);
    try {
        handler();
    } catch (...) {
        ui::reportFailure();
        return false;
    }
    return true;
}

// Moves a handler asked for run once it has returned, each with its own exit and enter events.
void DataGrid::runDeferredMoves()
{
    // The second test keeps the moves made by the loop below from starting a loop of their own.
    if (d->busy > 0 || d->runningDeferred)
        return;
    d->runningDeferred = true;
    for (int i = 0; d->deferredColumn && i < MaxDeferredMoves; ++i) {
        const int column = *d->deferredColumn;
        // Cleared before the move, so that a request made by the move's own handlers is seen as
        // new on the next turn.
        d->deferredColumn.reset();
        moveTo(-1, column);
    }
    // A request still waiting after the last allowed turn is dropped.
    d->deferredColumn.reset();
    d->runningDeferred = false;
}

// The one way the cursor moves between cells: the editor's text reaches its field, the column
// may refuse to be left, the record is posted when the row changes; any refusal keeps the cell.
bool DataGrid::moveTo(int modelRow, int column)
{
    if (columnCount() == 0)
        return false;
    Busy busy(*this);
    column = std::clamp(column, 0, columnCount() - 1);
    const int oldColumn = d->column;
    // A negative row, or the row the cursor is on, is no row change; the record then stays in
    // edit.
    const bool rowChange = modelRow >= 0 && modelRow != currentRow();
    const bool columnChange = column != oldColumn;
    bool moved = true;
    if (rowChange || columnChange) {
        // The text goes first, so the exit handler and the post both see the field's new value.
        moved = commitEdit();
        if (moved && columnChange && OnColExit)
            moved = fire([this] { OnColExit(*this); });
        if (moved && rowChange)
            moved = goToModelRow(modelRow);
        if (moved) {
            // Changed only now that every step has agreed; until here a refusal leaves the old
            // cell current.
            d->column = column;
            placeCursor(true);
            if (columnChange) {
                if (OnColEnter)
                    fire([this, oldColumn] { OnColEnter(*this, oldColumn); });
                emit columnEntered(d->column);
            }
        }
    }
    return moved;
}

bool DataGrid::goToModelRow(int modelRow)
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->Active() || !d->model)
        return false;
    // Model rows and view rows are separate numberings; the target is turned into a view row
    // before the post, and finishRecord then corrects it if records shift.
    int viewRow = d->model->viewRowOfModel(modelRow);
    if (!finishRecord(&viewRow))
        return false;
    if (viewRow >= 0 && viewRow < ds->RecordCount() && viewRow != ds->RecNo() - 1) {
        try {
            // RecNo counts from 1 and view rows from 0. A target outside the records, or already
            // current, needs no call.
            ds->SetRecNo(viewRow + 1);
        } catch (...) {
            ui::reportFailure();
            return false;
        }
    }
    return true;
}

// Leaving a record: a changed one is posted, an untouched one (an empty new row included) dropped.
// trackedViewRow, a view row of before the post, is moved with the records the post moved.
bool DataGrid::finishRecord(int* trackedViewRow)
{
    db::DataSet* ds = dataSet();
    if (!editing(ds))
        return true;
    const bool inserting = ds->State() == db::DataSetState::Insert;
    const int before = ds->RecordCount();
    // A row being inserted has no earlier place among the records, hence -1.
    const int from = inserting ? -1 : ds->RecNo() - 1;
    try {
        if (ds->Modified())
            ds->Post();
        else
            ds->Cancel();
    } catch (...) {
        ui::reportFailure();
        return false;
    }
    if (!trackedViewRow || *trackedViewRow < 0)
        return true;
    int& v = *trackedViewRow;
    const int after = ds->RecordCount();
    const int to = ds->RecNo() - 1;
    if (inserting) {
        // The new record pushes down those from its place on: posted at 2, it turns a target of 2
        // into 3.
        if (after > before && v >= to)
            ++v;
    } else if (after == before) {
        // The edited record may have moved in the order. Taking it out lowers the rows after it,
        // putting it back raises those from its new place: with from 1 and to 4 a target of 3
        // becomes 2; with from 4 and to 1 a target of 2 becomes 3.
        if (v == from) {
            v = to;
        } else {
            if (v > from)
                --v;
            if (v >= to)
                ++v;
        }
    } else if (after < before && v > from) {
        // The edited record is no longer among the rows, so those after it move up by one.
        --v;
    }
    return true;
}

// Puts the view's current index on the data set's record and the grid's column, without events.
void DataGrid::placeCursor(bool scrollColumn)
{
    if (!d->model || !selectionModel())
        return;
    const int row = d->model->currentModelRow();
    // Without a current row or column the index is invalid, which clears the view's current cell.
    const QModelIndex index = row >= 0 && row < d->model->rowCount() && d->column < d->model->columnCount()
                                  ? d->model->index(row, d->column)
                                  : QModelIndex();
    // NoUpdate moves the current index and leaves the selected rows of MultiSelect as they are.
    if (index != currentIndex())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    if (index.isValid() && isVisible()) {
        if (scrollColumn) {
            scrollTo(index);
        } else {
            // The data set moved: follow its row, leave the horizontal position to the form.
            const int x = horizontalScrollBar()->value();
            scrollTo(index);
            horizontalScrollBar()->setValue(x);
        }
    }
    viewport()->update();
}

// Skips hidden and fixed columns in the direction of step; returns from itself when there is none
// to go to.
int DataGrid::nextVisibleColumn(int from, int step) const
{
    for (int c = from + step; c >= 0 && c < columnCount(); c += step)
        if (d->columns[c].visible && c >= d->fixedColumns)
            return c;
    return from;
}

void DataGrid::setFixedColumns(int count)
{
    d->fixedColumns = std::max(0, count);
    // The search starts one before the first free column: with two fixed columns it begins at 1
    // and tries 2 first.
    if (d->column < d->fixedColumns)
        setSelectedIndex(nextVisibleColumn(d->fixedColumns - 1, 1));
}

int DataGrid::fixedColumns() const
{
    return d->fixedColumns;
}

// Answers the view's built-in key navigation with the present cell, so that it cannot move past
// moveTo.
QModelIndex DataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    Q_UNUSED(cursorAction);
    Q_UNUSED(modifiers);
    return currentIndex();
}

// Refuses the view's own attempts to edit; openEditor calls the base class method by name to get
// around this.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    Q_UNUSED(index);
    Q_UNUSED(trigger);
    Q_UNUSED(event);
    return false;
}

// The posted key is handled once control is back in the event loop, so a handler may call this
// while a move is still running.
void DataGrid::queueNextColumn()
{
    queueKey(Qt::Key_Right);
}

void DataGrid::queueNextRowFirstColumn()
{
    // Posted events keep their order: the first column is reached before the next row.
    queueKey(Qt::Key_Home);
    queueKey(Qt::Key_Down);
}

void DataGrid::queueReselectRow()
{
    QCoreApplication::postEvent(this, new QEvent(ReselectRowEvent));
}

void DataGrid::queueKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The event must come from new, as Qt's queue takes ownership and deletes it.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, modifiers));
}

void DataGrid::scrollToLeftEdge()
{
    horizontalScrollBar()->setValue(0);
}

void DataGrid::scrollToPosition(int x)
{
    horizontalScrollBar()->setValue(x);
}

int DataGrid::horizontalPosition() const
{
    return horizontalScrollBar()->value();
}

QRect DataGrid::cellRect(int column, int row) const
{
    if (!d->model)
        return {};
    // visualRect answers in viewport coordinates; the shift below turns them into the grid's own,
    // which include the header.
    const QRect r = visualRect(d->model->index(row, column));
    return r.isValid() ? r.translated(viewport()->mapTo(this, QPoint(0, 0))) : QRect();
}

bool DataGrid::event(QEvent* event)
{
    if (event->type() == ReselectRowEvent) {
        placeCursor(false);
        return true;
    }
    const bool done = QTableView::event(event);
    // Default widths and amount widths are measured with the font, so a new one makes them stale.
    if (event->type() == QEvent::FontChange)
        fitColumns();
    return done;
}

// --- following the data set -------------------------------------------------------------------

void DataGrid::onDataSetChanged()
{
    // The record was posted, cancelled or left by someone else: the editor's cell is gone.
    if (isEditing() && (!editing(dataSet()) || d->editorIndex.row() != currentRow()))
        dropEditor();
    // While the data set's controls are disabled the grid still shows the rows of before: it
    // follows the record when they are enabled again, which tells of every state change meanwhile.
    if (dataSet() && dataSet()->ControlsDisabled())
        return;
    placeCursor(false);
}

// --- focus ------------------------------------------------------------------------------------

// A widget of the grid's own form, a drop-down of the form included; a message box or another
// window taking the focus is not the grid being left.
bool DataGrid::belongsToForm(QWidget* widget) const
{
    QWidget* form = window();
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // Tested before the window check, because the form is itself a window.
        if (w == form)
            return true;
        // Pop-ups and tool windows are passed through to their parent; another kind of window ends
        // the search.
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::Tool)
            return false;
    }
    return false;
}

void DataGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old);
    // The cell editor is a descendant of the grid, so moving into it does not count as leaving.
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside) {
        if (!d->focused) {
            d->focused = true;
            viewport()->update();
            if (OnEnter)
                fire([this] { OnEnter(*this); });
        }
        return;
    }
    // A null widget means the application itself has lost the focus, which is not leaving the grid
    // either.
    if (!d->focused || !now || !belongsToForm(now))
        return;
    Busy busy(*this);
    d->focused = false;
    if (!commitEdit()) {
        // Set back before the focus returns, so the grid does not take that return for a new entry
        // and fire OnEnter.
        d->focused = true;
        if (d->editor)
            d->editor->setFocus();
        return;
    }
    db::DataSet* ds = dataSet();
    // Only a new row nobody has typed into is dropped; a modified one stays pending.
    if (d->options.testFlag(GridOption::CancelOnExit) && ds && ds->State() == db::DataSetState::Insert && !ds->Modified()) {
        try {
            ds->Cancel();
        } catch (...) {
            ui::reportFailure();
        }
    }
    viewport()->update();
    if (OnExit)
        fire([this, now] { OnExit(*this, now); });
}

// --- the cell editor --------------------------------------------------------------------------

bool DataGrid::isEditing() const
{
    // A closed editor is hidden first and destroyed later, so the pointer alone does not tell.
    return d->editor && !d->editor->isHidden();
}

QString DataGrid::editText() const
{
    return isEditing() ? d->editor->text() : QString();
}

void DataGrid::setEditText(const QString& text)
{
    if (isEditing())
        d->editor->setText(text);
    else
        openEditor(text);
}

bool DataGrid::openEditor(const QString& text)
{
    db::DataSet* ds = dataSet();
    if (!ds || !cellEditable(d->column, currentRow()))
        return false;
    if (isEditing()) {
        d->editor->setText(text);
        return true;
    }
    try {
        if (!editing(ds))
            ds->Edit();   // an empty data set inserts: the new row becomes current
    } catch (...) {
        ui::reportFailure();
        return false;
    }
    // Edit may have created the row, so the cursor is placed again before its index is taken.
    placeCursor(true);
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return false;
    // AllEditTriggers makes the base class edit in spite of NoEditTriggers. The editor pointer is
    // filled by editorCreated and must be there afterwards.
    if (!QTableView::edit(index, AllEditTriggers, nullptr) || !d->editor)
        return false;
    d->editorIndex = index;
    d->editor->setText(text);
    // The caret goes to the end with nothing selected, so further typing adds to the text instead
    // of replacing it.
    d->editor->deselect();
    d->editor->end(false);
    // An editor opened from code while the focus is elsewhere does not pull it into the grid.
    if (d->focused || hasFocus())
        d->editor->setFocus();
    return true;
}

void DataGrid::editorCreated(QLineEdit* editor)
{
    d->editor = editor;
    editor->installEventFilter(this);
}

// Throws what the field refused; the editor then stays with the text.
void DataGrid::writeEditor()
{
    if (!isEditing())
        return;
    // The column comes from the editor's own index, which stays with its cell whatever the cursor
    // column is.
    if (db::Field* field = columnField(d->editorIndex.column())) {
        const QString text = d->editor->text();
        // Text left as it was is not set again, so opening a cell and leaving it does not count as
        // a change.
        if (text != field->EditText())
            field->SetText(text);
    }
    dropEditor();
}

// Does what writeEditor does, but reports a refusal and returns false; callers must then stay on
// the cell.
bool DataGrid::commitEdit()
{
    if (!isEditing())
        return true;
    Busy busy(*this);
    try {
        writeEditor();
    } catch (...) {
        ui::reportFailure();
        if (d->editor) {
            // Marks the grid as focused beforehand, so that OnEnter does not fire when the editor
            // gets the focus back.
            d->focused = true;
            d->editor->setFocus();
        }
        return false;
    }
    return true;
}

void DataGrid::dropEditor()
{
    // The member is cleared before closing, so calls that arrive meanwhile see no open editor and
    // do not close it twice.
    QPointer<QLineEdit> editor = d->editor;
    d->editor = nullptr;
    d->editorIndex = QPersistentModelIndex();
    // NoHint closes without the view going on to another cell.
    if (editor && !editor->isHidden())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::cancelCellEdit()
{
    dropEditor();
}

// Unlike finishRecord, posts a record in edit even when nothing in it has changed. True also when
// there was nothing to post.
bool DataGrid::post()
{
    Busy busy(*this);
    if (!commitEdit())
        return false;
    db::DataSet* ds = dataSet();
    if (!editing(ds))
        return true;
    try {
        ds->Post();
    } catch (...) {
        ui::reportFailure();
        return false;
    }
    return true;
}

// --- painting ---------------------------------------------------------------------------------

void DataGrid::paintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int col = index.column();
    // With RowSelect every cell of the current row counts as current, otherwise only the one in
    // the cursor's column.
    const bool current = row == currentRow() && (d->options.testFlag(GridOption::RowSelect) || col == d->column);
    const bool selected = (current && (d->focused || d->options.testFlag(GridOption::AlwaysShowSelection))) ||
                          (d->options.testFlag(GridOption::MultiSelect) && selectionModel() && selectionModel()->isRowSelected(row, QModelIndex()));
    const QPalette& pal = palette();
    db::Field* field = columnField(col);
    // Starts from the palette and the grid's font; the handler may change any of them for this
    // cell.
    CellParams params{selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
                      selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text), font()};
    if (OnGetCellParams) {
        // A handler failing while painting must not open a box in the middle of a paint.
        try {
            OnGetCellParams(const_cast<DataGrid&>(*this), field, row, params, selected);
        } catch (...) {
        }
    }
    const QRect r = option.rect;
    painter->fillRect(r, params.background);
    const QString text = d->model ? d->model->data(index, Qt::DisplayRole).toString() : QString();
    if (!text.isEmpty()) {
        // The column's alignment wins when set, then the field's; without a field the text goes
        // left.
        Qt::Alignment align = col < columnCount() ? d->columns[col].alignment : Qt::Alignment();
        if (!align)
            align = field ? field->Alignment() : Qt::AlignLeft;
        painter->save();
        painter->setClipRect(r);
        painter->setPen(params.text);
        painter->setFont(params.font);
        painter->drawText(r.adjusted(CellTextMargin, 0, -CellTextMargin, 0), int(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
        painter->restore();
    }
    const bool colLines = d->options.testFlag(GridOption::ColLines);
    const bool rowLines = d->options.testFlag(GridOption::RowLines);
    // Inside paintEvent the lines are only collected, to be joined and drawn at the end; a cell
    // painted at another time draws its own.
    if (d->gatheringLines) {
        if (colLines)
            d->colLines.append(QLine(r.topRight(), r.bottomRight()));
        if (rowLines)
            d->rowLines.append(QLine(r.bottomLeft(), r.bottomRight()));
    } else if (colLines || rowLines) {
        const QPen saved = painter->pen();
        painter->setPen(pal.color(QPalette::Mid));
        if (colLines)
            painter->drawLine(r.topRight(), r.bottomRight());
        if (rowLines)
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->setPen(saved);
    }
}

namespace {

// Lines of one direction joined where one goes on where another ends or overlaps it: a row's
// bottom lines become one line across the row, a column's right lines one down the column. Each
// runs from its lower to its higher end, as the cells' edges do.
QList<QLine> joinedLines(QList<QLine> lines, bool horizontal)
{
    const auto along = [horizontal](const QPoint& p) { return horizontal ? p.x() : p.y(); };
    const auto across = [horizontal](const QPoint& p) { return horizontal ? p.y() : p.x(); };
    // Sorted by line and then by start, so a piece need only be compared with the last joined one.
    std::sort(lines.begin(), lines.end(), [&](const QLine& a, const QLine& b) {
        return across(a.p1()) != across(b.p1()) ? across(a.p1()) < across(b.p1()) : along(a.p1()) < along(b.p1());
    });
    QList<QLine> joined;
    for (const QLine& l : lines) {
        if (!joined.isEmpty()) {
            QLine& last = joined.last();
            // Pixel ends are inclusive, hence the + 1: cells from 0 to 79 and from 80 to 159 touch
            // and become 0 to 159, while one starting at 82 would begin a new line.
            if (across(last.p1()) == across(l.p1()) && along(l.p1()) <= along(last.p2()) + 1) {
                // A piece lying wholly inside the joined line must not shorten it.
                if (along(l.p2()) > along(last.p2()))
                    last.setP2(l.p2());
                continue;
            }
        }
        joined.append(l);
    }
    return joined;
}

} // namespace

void DataGrid::paintEvent(QPaintEvent* event)
{
    d->gatheringLines = true;
    d->rowLines.clear();
    d->colLines.clear();
    // The cells painted in here add their edges to the two lists.
    QTableView::paintEvent(event);
    d->gatheringLines = false;
    if (d->rowLines.isEmpty() && d->colLines.isEmpty())
        return;
    // A line one pixel wide is the rectangle of its pixels; a fill is the cheap way to draw it.
    QPainter painter(viewport());
    const QColor colour = palette().color(QPalette::Mid);
    // The corners of a QRect are both inclusive: from (0, 20) to (159, 20) it fills 160 pixels by
    // 1.
    for (const QList<QLine>* lines : {&d->colLines, &d->rowLines})
        for (const QLine& l : joinedLines(*lines, lines == &d->rowLines))
            painter.fillRect(QRect(l.p1(), l.p2()), colour);
}

} // namespace ui
