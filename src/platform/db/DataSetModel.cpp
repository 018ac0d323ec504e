/*
 * Presents a data set to Qt's item views as a flat table and writes cell edits back into it. The
 * column list is rebuilt whenever the data set reports a reset; reading, headers, flags and
 * editing go through that list to find the field behind a column. An edit makes its row the data
 * set's current record and posts at once, and a refusal goes out as a signal.
 */
#include "DataSetModel.h"

#include "DataSet.h"

#include <QDateTime>

namespace db {

DataSetModel::DataSetModel(DataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    rebuildColumns();
    connect(dataSet, &DataSet::contentReset, this, [this] {
        // The column list changes between the begin and end calls, so attached views drop their
        // old indexes before the columns differ.
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

// Each entry holds a field number: with fields 0, 1, 2 and field 1 hidden the list is {0, 2}, so
// column 1 shows field 2. A field hidden or shown later counts from the next reset.
void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet || !m_dataSet->Active())
        return;
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (m_dataSet->Fields(i).Visible())
            m_columns << i;
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return m_columns.value(column, -1);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->Active())
        return 0;
    return m_dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int field = fieldIndexOfColumn(index.column());
    if (field < 0)
        return {};
    const QVariant value = m_dataSet->valueAt(index.row(), field);
    return role == Qt::DisplayRole ? displayed(value) : value;
}

// Grids show dates as a Polish clerk writes them, whatever the system's locale.
QVariant DataSetModel::displayed(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // A time of exactly midnight is taken as no time: 5 March 2024 00:00 gives "05.03.2024",
        // 14:30 gives "05.03.2024 14:30".
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("dd.MM.yyyy"))
                                            : moment.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    default:
        return value;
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

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_dataSet)
        return false;
    const int field = fieldIndexOfColumn(index.column());
    if (field < 0)
        return false;
    try {
        // RecNo counts from 1 and model rows from 0, so row 4 is record 5.
        if (m_dataSet->RecNo() != index.row() + 1)
            m_dataSet->SetRecNo(index.row() + 1);
        m_dataSet->Edit();
        m_dataSet->Fields(field).SetValue(value);
        m_dataSet->Post();
    } catch (const std::exception& e) {
        // The failure may come before the record entered an edit state, so Cancel runs only when
        // there is an edit to undo.
        if (m_dataSet->State() == DataSetState::Edit || m_dataSet->State() == DataSetState::Insert)
            m_dataSet->Cancel();
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

} // namespace db
