#pragma once
// The grid's model: the data set model with the grid's own column titles, alignments and editable
// cells (the grid's column list decides them, not only the fields).

#include "platform/db/forms/DataSetModel.h"

namespace ui {

class DataGrid;

class DataGridModel : public db::DataSetModel {
    Q_OBJECT
public:
    DataGridModel(db::DataSet* dataSet, DataGrid* grid);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    DataGrid* m_grid;
};

} // namespace ui
