#pragma once
// A grid's view of any data set: one row per visible record, one column per visible field. Edits go
// through the data set's own states and events (Edit, field value, Post), so its handlers see them.

#include <QAbstractTableModel>
#include <QPointer>

namespace db {

class DataSet;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    // The field shown in a column.
    int fieldIndexOfColumn(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // An edit the data set refused (its message); the record is back as it was.
    void editFailed(const QString& message);

private:
    void rebuildColumns();
    static QVariant displayed(const QVariant& value);

    QPointer<DataSet> m_dataSet;
    QList<int> m_columns;
};

} // namespace db
