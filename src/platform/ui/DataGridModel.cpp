/*
 * Answers the view's questions about cells and headers from the grid's column list first, then
 * from the column's field, and leaves the rest to the data set model. The overrides ask the grid
 * on every call and keep no copy, so a change to its columns or options shows at the next query.
 */
#include "DataGridModel.h"

#include "DataGrid.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

namespace ui {

DataGridModel::DataGridModel(db::DataSet* dataSet, DataGrid* grid) : db::DataSetModel(dataSet, grid), m_grid(grid) {}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::TextAlignmentRole && index.isValid() && index.column() < m_grid->columnCount()) {
        const GridColumn& column = m_grid->column(index.column());
        // An alignment of zero counts as not set, so the field's own is taken next, and left only
        // when the column has no field.
        if (column.alignment)
            return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
        if (const db::Field* field = m_grid->columnField(index.column()))
            return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return db::DataSetModel::data(index, role);
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section outside the grid's columns, or another role, goes to the base model.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_grid->columnCount()) {
        const GridColumn& column = m_grid->column(section);
        if (!column.title.isEmpty())
            return column.title;
        if (const db::Field* field = m_grid->columnField(section))
            return field->DisplayLabel();
        return column.fieldName;
    }
    return db::DataSetModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    // Not selectable unless several rows may be chosen: the grid paints its current cell or row
    // itself, and a mouse drag must not move the view's cursor behind the grid's events.
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (m_grid->options().testFlag(GridOption::MultiSelect))
        f |= Qt::ItemIsSelectable;
    // cellEditable takes the column before the row.
    if (index.isValid() && m_grid->cellEditable(index.column(), index.row()))
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace ui
