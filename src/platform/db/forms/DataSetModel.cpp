/*
 * Presents a data set as a Qt table model and turns its row signals into the matching begin and
 * end calls, so that views keep their place. m_rows and m_pendingRow hold the layout last
 * announced to the views and change only between such a pair or in a reset, except when a posted
 * insert hands its row over through m_postedRow. Handlers translate the data set's view rows into
 * model rows, which are one higher from the pending row on. Signals that do not fit the known
 * layout end in resetAll, which reads everything anew.
 */
#include "platform/db/forms/DataSetModel.h"

#include "platform/db/datasets/DataSet.h"

namespace db {

namespace {
// Must differ from -1, which valueOf takes for the pending row and answers from the edit buffer; a
// row that is gone reads as empty.
constexpr int kGone = -2;   // a row that left the data set
} // namespace

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    rebuildColumns();
    m_pendingRow = dataSet ? dataSet->pendingInsertRow() : -1;
    m_rows = expectedRows();
    if (!dataSet)
        return;
    connect(dataSet, &DataSet::contentReset, this, [this] { resetAll(); });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        emitRowChanged(modelRowOfView(row));
        checkInStep();
    });
    connect(dataSet, &DataSet::fieldChanged, this, [this](int) {
        // Calculated fields may follow the one assigned: the whole row is shown again.
        emitRowChanged(currentModelRow());
    });
    connect(dataSet, &DataSet::pendingRowStarted, this, [this](int row) { onPendingRowStarted(row); });
    connect(dataSet, &DataSet::pendingRowEnded, this, [this](int row) { onPendingRowEnded(row); });
    connect(dataSet, &DataSet::rowInserted, this, [this](int row) { onRowInserted(row); });
    connect(dataSet, &DataSet::rowRemoved, this, [this](int row) { onRowRemoved(row); });
    connect(dataSet, &DataSet::rowMoved, this, [this](int from, int to) { onRowMoved(from, to); });
    connect(dataSet, &DataSet::fieldsShownChanged, this, [this](bool columns) { onFieldsShownChanged(columns); });
}

void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet || !m_dataSet->Active())
        return;
    if (!m_columnFields.isEmpty()) {
        // Every name keeps its column, even one that yields no field, so column numbers match the
        // positions in the list given.
        for (const QString& name : m_columnFields)
            m_columns << m_dataSet->fieldIndex(name);
        return;
    }
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i).Visible())
            m_columns << i;
}

void DataSetModel::setColumnFields(const QStringList& fieldNames)
{
    beginResetModel();
    m_columnFields = fieldNames;
    rebuildColumns();
    endResetModel();
}

int DataSetModel::expectedRows() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    // A record being inserted is not in RecordCount yet: 5 records and a pending insert make 6
    // rows.
    return m_dataSet->RecordCount() + (m_dataSet->pendingInsertRow() >= 0 ? 1 : 0);
}

void DataSetModel::resetAll()
{
    beginResetModel();
    rebuildColumns();
    m_pendingRow = m_dataSet ? m_dataSet->pendingInsertRow() : -1;
    m_postedRow = -1;
    m_rows = expectedRows();
    endResetModel();
}

// A safety net: should the rows the views know ever differ from the data set's, the views are
// reset rather than left showing wrong records.
void DataSetModel::checkInStep()
{
    // Between the end of a pending row and the rowInserted that settles its place the layout is in
    // transit, so the comparison waits.
    if (m_postedRow < 0 && m_rows != expectedRows())
        resetAll();
}

void DataSetModel::emitRowChanged(int modelRow)
{
    if (modelRow >= 0 && modelRow < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(modelRow, 0), index(modelRow, int(m_columns.size()) - 1));
}

void DataSetModel::onPendingRowStarted(int row)
{
    if (m_pendingRow >= 0 || row < 0 || row > m_rows) {
        resetAll();
        return;
    }
    // The old layout needs no mapping here: the records have not shifted, and until m_pendingRow
    // is set model rows and view rows are the same. A row equal to m_rows appends at the end.
    beginInsertRows(QModelIndex(), row, row);
    m_pendingRow = row;
    ++m_rows;
    endInsertRows();
    checkInStep();
}

void DataSetModel::onPendingRowEnded(int row)
{
    if (m_pendingRow < 0 || row != m_pendingRow) {
        resetAll();
        return;
    }
    // A post has already put the record into the view (rowInserted follows): the pending row
    // becomes that record's row instead of vanishing and coming back.
    if (m_dataSet && m_dataSet->Active() && m_dataSet->RecordCount() == m_rows) {
        // With 5 records and a pending insert m_rows is 6. A post raises RecordCount to 6, so the
        // row stays and waits for onRowInserted; a cancel leaves it at 5, and the row is removed
        // below.
        m_postedRow = m_pendingRow;
        m_pendingRow = -1;
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_pendingRow = -1;
    --m_rows;
    endRemoveRows();
    checkInStep();
}

void DataSetModel::onRowInserted(int row)
{
    if (m_postedRow >= 0) {
        const int from = m_postedRow;
        m_postedRow = -1;
        // Example: the pending row is 2 and the record lands at 4. Model row 2 then reads view row
        // 4, row 3 reads 2, and row 5 reads 5. Qt counts the destination before the move, as the
        // row to insert in front of, hence 5 for a move down to 4. A record landing where the
        // pending row stood needs no move, only a repaint.
        if (row != from && row >= 0 && row < m_rows) {
            // Until the move is done, the rows are as they were: the new record at the pending
            // row's place, the records after it one lower.
            withOldLayout([from, row](int m) {
                if (m == from)
                    return row;
                const int old = m < from ? m : m - 1;
                return old >= row ? old + 1 : old;
            }, [&] { beginMoveRows(QModelIndex(), from, from, QModelIndex(), row > from ? row + 1 : row); });
            endMoveRows();
        }
        emitRowChanged(row);
        checkInStep();
        return;
    }
    const int at = modelRowOfView(row);
    if (at < 0 || at > m_rows) {
        resetAll();
        return;
    }
    // The data set already holds the new record, so old rows from its place on are read one
    // further down. A pending row maps to -1, stays below any inserted row, and so still reads the
    // edit buffer.
    withOldLayout([this, row](int m) {
        const int old = viewRowOfModel(m);
        return old >= row ? old + 1 : old;
    }, [&] { beginInsertRows(QModelIndex(), at, at); });
    ++m_rows;
    // True only for a record that came in above the pending row. It has to shift before
    // endInsertRows, since views may read rows by the new layout during that call.
    if (m_pendingRow >= at)
        ++m_pendingRow;
    endInsertRows();
    checkInStep();
}

void DataSetModel::onRowRemoved(int row)
{
    const int at = modelRowOfView(row);
    if (at < 0 || at >= m_rows || at == m_pendingRow) {
        resetAll();
        return;
    }
    // The record has already left the data set: its own row has nothing to read, and the rows
    // after it are found one higher up.
    withOldLayout([this, row](int m) {
        const int old = viewRowOfModel(m);
        return old == row ? kGone : old > row ? old - 1 : old;
    }, [&] { beginRemoveRows(QModelIndex(), at, at); });
    --m_rows;
    if (m_pendingRow > at)
        --m_pendingRow;
    endRemoveRows();
    checkInStep();
}

void DataSetModel::onRowMoved(int from, int to)
{
    // The mapping below takes model rows and view rows as equal, which holds only without a
    // pending insert.
    if (m_pendingRow >= 0 || from < 0 || to < 0 || from >= m_rows || to >= m_rows) {
        resetAll();
        return;
    }
    if (from != to) {
        // A move from 1 to 3 turns A B C D into A C D B. Until the views are told, row 1 must
        // still show B, now at 3, row 2 shows C from 1, and row 3 shows D from 2.
        withOldLayout([from, to](int m) {
            if (m == from)
                return to;
            if (from < to && m > from && m <= to)
                return m - 1;
            if (to < from && m >= to && m < from)
                return m + 1;
            return m;
        }, [&] { beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to); });
        endMoveRows();
    }
    checkInStep();
}

void DataSetModel::onFieldsShownChanged(bool columns)
{
    // Columns chosen by name do not depend on which fields are visible, so for them only the
    // headers and cells are shown again.
    if (columns && m_columnFields.isEmpty()) {
        resetAll();
        return;
    }
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
    if (m_rows > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
}

int DataSetModel::modelRowOfView(int viewRow) const
{
    if (viewRow < 0)
        return -1;
    // With the pending row at 2, view row 1 stays model row 1 and view row 2 becomes model row 3;
    // viewRowOfModel is the way back.
    return m_pendingRow >= 0 && viewRow >= m_pendingRow ? viewRow + 1 : viewRow;
}

int DataSetModel::viewRowOfModel(int modelRow) const
{
    if (modelRow < 0 || m_pendingRow < 0 || modelRow < m_pendingRow)
        return modelRow;
    return modelRow == m_pendingRow ? -1 : modelRow - 1;
}

int DataSetModel::currentModelRow() const
{
    // The order matters: during an insert the current record is the pending row, and right after a
    // post RecNo may already point at a place the views have not been told of.
    if (m_pendingRow >= 0)
        return m_pendingRow;
    if (m_postedRow >= 0)
        return m_postedRow;   // a posted insert whose row has not moved yet
    if (!m_dataSet || !m_dataSet->Active() || m_dataSet->IsEmpty())
        return -1;
    return modelRowOfView(m_dataSet->RecNo() - 1);
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return m_columns.value(column, -1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    return m_rows;
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The data set changes first and tells after; views asking for rows while they hear of the change
// (begin of an insert, removal or move) must still see the rows as they were.
void DataSetModel::withOldLayout(std::function<int(int)> oldViewRow, const std::function<void()>& begin)
{
    m_oldViewRow = std::move(oldViewRow);
    try {
        begin();
    } catch (...) {
        // A mapping left behind after a throw would misplace the values of later reads.
        m_oldViewRow = nullptr;
        throw;
    }
    m_oldViewRow = nullptr;
}

QVariant DataSetModel::valueOf(int modelRow, int fieldIndex) const
{
    const int view = m_oldViewRow ? m_oldViewRow(modelRow) : viewRowOfModel(modelRow);
    if (view == -1)
        return m_dataSet->editValue(fieldIndex);
    if (view < 0)
        return {};
    return m_dataSet->valueAt(view, fieldIndex);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || !m_dataSet->Active() || index.row() >= m_rows)
        return {};
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (fieldIndex < 0)
        return {};
    const Field& field = m_dataSet->Fields(fieldIndex);
    switch (role) {
    case Qt::DisplayRole:
        return field.displayTextOf(valueOf(index.row(), fieldIndex));
    case Qt::EditRole:
        return field.editTextOf(valueOf(index.row(), fieldIndex));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field.Alignment());
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = fieldIndexOfColumn(section);
    return field < 0 ? QVariant() : QVariant(m_dataSet->Fields(field).DisplayLabel());
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = fieldIndexOfColumn(index.column());
    if (m_dataSet && field >= 0 && m_dataSet->CanModify() && !m_dataSet->Fields(field).ReadOnly() &&
        !m_dataSet->Fields(field).Calculated())
        f |= Qt::ItemIsEditable;
    return f;
}

// One cell, one post: simple grids edit this way; the entry grid keeps the record open instead.
bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_dataSet)
        return false;
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (fieldIndex < 0)
        return false;
    try {
        // The pending row is already open for input. Any other row is made current first, and
        // RecNo counts from 1: with the pending row at 2, model row 5 is view row 4 and record 5.
        if (index.row() != m_pendingRow) {
            const int recNo = viewRowOfModel(index.row()) + 1;
            if (m_dataSet->RecNo() != recNo)
                m_dataSet->SetRecNo(recNo);
            m_dataSet->Edit();
        }
        Field& field = m_dataSet->Fields(fieldIndex);
        // Editors give text as the user typed it; formats and "," decimals are the field's to read.
        if (value.typeId() == QMetaType::QString)
            field.SetText(value.toString());
        else
            field.SetValue(value);
        m_dataSet->Post();
    } catch (const std::exception& e) {
        // The failure may come before Edit has opened the record, for example while moving to it,
        // and then there is nothing to cancel. On a pending row Cancel gives up the whole insert,
        // not just this cell.
        if (m_dataSet->State() == DataSetState::Edit || m_dataSet->State() == DataSetState::Insert)
            m_dataSet->Cancel();
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace db
