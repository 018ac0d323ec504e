#pragma once
// A grid's view of any data set: one row per visible record (and one more for a record being
// inserted, at the place it is inserted), one column per visible field or per named field. Edits go
// through the data set's own states and events (Edit, field value, Post), so its handlers see them.
// Posts, inserts and deletes arrive as row changes, so a grid keeps its scroll and cell.

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace db {

class DataSet;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* dataSet, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    // The field shown in a column; -1 for none (an unknown name).
    int fieldIndexOfColumn(int column) const;
    // The columns by field name; empty: one column per visible field in field order.
    void setColumnFields(const QStringList& fieldNames);
    const QStringList& columnFields() const { return m_columnFields; }

    // Model rows and view rows (RecNo - 1) differ only around a pending insert: the view row of a
    // model row is -1 for the pending row.
    int modelRowOfView(int viewRow) const;
    int viewRowOfModel(int modelRow) const;
    // The model row of the current record (the pending row during an insert); -1 when empty.
    int currentModelRow() const;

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
    void resetAll();
    int expectedRows() const;
    void checkInStep();
    void emitRowChanged(int modelRow);
    void onPendingRowStarted(int row);
    void onPendingRowEnded(int row);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowMoved(int from, int to);
    void onFieldsShownChanged(bool columns);
    QVariant valueOf(int modelRow, int fieldIndex) const;
    void withOldLayout(std::function<int(int)> oldViewRow, const std::function<void()>& begin);

    QPointer<DataSet> m_dataSet;
    QStringList m_columnFields;
    QList<int> m_columns;
    int m_pendingRow = -1;   // the model row shown for a pending insert, -1 when none
    int m_postedRow = -1;    // the pending row of an insert being posted, until its record's row is known
    int m_rows = 0;          // rows as the views know them
    std::function<int(int)> m_oldViewRow;   // while views hear of a change: model row -> view row before it
};

} // namespace db
