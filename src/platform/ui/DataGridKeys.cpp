// The grid's keyboard and mouse: the form's key handlers first, then the grid's own keys, every
// move going through the grid's one way of moving (DataGrid::moveTo) or of leaving a record.

#include "DataGrid.h"

#include "DataGridState.h"
#include "Prompt.h"

#include "platform/db/datasets/Field.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace ui {

using gridstate::appendedAtEnd;
using gridstate::editing;

// --- keys -------------------------------------------------------------------------------------

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event, false))
        event->accept();
    else
        event->ignore();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == d->editor && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event), true);
    return QTableView::eventFilter(watched, event);
}

// inEditor: the key reached the open cell editor, which keeps its own text keys (Home, End, Left
// and Right inside the text, Backspace, Delete). Returns whether the grid used the key.
bool DataGrid::handleKey(QKeyEvent* event, bool inEditor)
{
    Busy busy(*this);
    int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown && (!fire([this, &key, modifiers] { OnKeyDown(*this, key, modifiers); }) || key == 0))
        return true;
    db::DataSet* ds = dataSet();
    if (!ds || !ds->Active() || !d->model)
        return false;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    bool used = true;
    switch (key) {
    case Qt::Key_Up:
        keyUp();
        break;
    case Qt::Key_Down:
        keyDown();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
        moveRowsBy(key == Qt::Key_PageUp ? -page : page);
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = key == Qt::Key_Left;
        if (inEditor && (d->editor->hasSelectedText() ||
                         (left ? d->editor->cursorPosition() > 0 : d->editor->cursorPosition() < d->editor->text().size()))) {
            used = false;
            break;
        }
        moveTo(-1, nextVisibleColumn(d->column, left ? -1 : 1));
        break;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        used = false;   // Tab goes on to the form's next control, as in the view
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (inEditor && !ctrl) {
            used = false;
        } else if (ctrl) {
            moveToEnd(key == Qt::Key_End);
        } else {
            moveTo(-1, key == Qt::Key_Home ? nextVisibleColumn(-1, 1) : nextVisibleColumn(columnCount(), -1));
        }
        break;
    case Qt::Key_Insert:
        if (modifiers == Qt::NoModifier)
            insertRecord();
        else
            used = false;
        break;
    case Qt::Key_Delete:
        if (ctrl)
            deleteRecord();
        else
            used = false;
        break;
    case Qt::Key_Escape:
        used = escape();   // nothing to undo: a dialog's Esc still closes it
        break;
    case Qt::Key_F2:
        if (!inEditor && cellEditable(d->column, currentRow())) {
            const db::Field* f = selectedField();
            openEditor(f ? f->EditText() : QString());
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        used = typeCharacter(QLatin1Char('\r'), inEditor);
        break;
    case Qt::Key_Backspace:
        used = typeCharacter(QLatin1Char('\b'), inEditor);
        break;
    default: {
        // Ctrl or Alt alone make a shortcut; both together (AltGr) type Polish letters.
        const QString text = event->text();
        const bool shortcut = ctrl != modifiers.testFlag(Qt::AltModifier);
        if (!text.isEmpty() && text.at(0).isPrint() && !shortcut)
            used = typeCharacter(text.at(0), inEditor);
        else
            used = false;
    }
    }
    return used;
}

// A character typed in the cell or its editor, after the form's key-press handler saw it.
bool DataGrid::typeCharacter(QChar ch, bool inEditor)
{
    const QChar typed = ch;
    if (OnKeyPress && !fire([this, &ch] { OnKeyPress(*this, ch); }))
        return true;
    if (ch.isNull())
        return true;
    if (ch == QLatin1Char('\r')) {
        if (isEditing())
            commitEdit();
        return true;
    }
    if (ch == QLatin1Char('\b')) {
        if (inEditor)
            return false;   // the editor deletes the character itself
        if (!isEditing())
            openEditor(QString());
        return true;
    }
    if (isEditing()) {
        if (inEditor && ch == typed)
            return false;   // the editor types it, over a selection as usual
        d->editor->insert(QString(ch));
        return true;
    }
    openEditor(QString(ch));
    return true;
}

void DataGrid::keyDown()
{
    db::DataSet* ds = dataSet();
    if (!commitEdit())
        return;
    if (ds->State() == db::DataSetState::Insert && !ds->Modified()) {
        if (appendedAtEnd(ds))
            return;   // an untouched new last row: there is nothing further down
        // The record the new row stood before is the one below it.
        finishRecord(nullptr);
        placeCursor(false);
        return;
    }
    if (!finishRecord(nullptr))
        return;
    try {
        if (ds->IsEmpty() || ds->RecNo() == ds->RecordCount()) {
            if (editingAllowed())
                ds->Append();
        } else {
            ds->MoveBy(1);
        }
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
}

void DataGrid::keyUp()
{
    db::DataSet* ds = dataSet();
    if (!commitEdit())
        return;
    if (ds->State() == db::DataSetState::Insert && !ds->Modified()) {
        const bool atEnd = appendedAtEnd(ds);
        if (!finishRecord(nullptr))
            return;
        try {
            if (atEnd)
                ds->Last();
            else
                ds->MoveBy(-1);
        } catch (...) {
            ui::reportFailure();
        }
        placeCursor(false);
        return;
    }
    moveRowsBy(-1);
}

void DataGrid::moveRowsBy(int distance)
{
    db::DataSet* ds = dataSet();
    if (!commitEdit() || !finishRecord(nullptr))
        return;
    try {
        ds->MoveBy(distance);
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
}

void DataGrid::moveToEnd(bool last)
{
    db::DataSet* ds = dataSet();
    if (!commitEdit() || !finishRecord(nullptr))
        return;
    try {
        last ? ds->Last() : ds->First();
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
}

// The first Esc gives the cell its text back; the next one cancels the record's edit or insert.
bool DataGrid::escape()
{
    if (isEditing()) {
        cancelCellEdit();
        return true;
    }
    db::DataSet* ds = dataSet();
    if (!editing(ds))
        return false;
    try {
        ds->Cancel();
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
    return true;
}

void DataGrid::insertRecord()
{
    if (!editingAllowed() || !commitEdit())
        return;
    try {
        dataSet()->Insert();   // posts a changed record first; a refusal keeps it
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
}

void DataGrid::deleteRecord()
{
    db::DataSet* ds = dataSet();
    if (!editingAllowed() || (ds->IsEmpty() && ds->State() != db::DataSetState::Insert))
        return;
    if (d->options.testFlag(GridOption::ConfirmDelete) && !ui::ask(QStringLiteral("Usunąć rekord?")))
        return;
    dropEditor();
    try {
        ds->Delete();   // a new row is only dropped
    } catch (...) {
        ui::reportFailure();
    }
    placeCursor(false);
}

// --- mouse ------------------------------------------------------------------------------------

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    Busy busy(*this);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (focusPolicy() != Qt::NoFocus && !(d->editor && d->editor->hasFocus()))
        setFocus(Qt::MouseFocusReason);
    if (!index.isValid() || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton))
        return;
    // The move's exit and enter handlers may ask whether a click set it off.
    const auto restore = qScopeGuard([this, was = std::exchange(d->mouseMove, true)] { d->mouseMove = was; });
    // A click on a row's label keeps the cursor in the columns it may stand on.
    const int column = index.column() < d->fixedColumns
                           ? (d->column >= d->fixedColumns ? d->column : nextVisibleColumn(d->fixedColumns - 1, 1))
                           : index.column();
    const bool moved = moveTo(index.row(), column);
    if (moved && event->button() == Qt::LeftButton && OnCellClick)
        fire([this] { OnCellClick(*this); });
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid() && OnDblClick)
        fire([this] { OnDblClick(*this); });
}

} // namespace ui
