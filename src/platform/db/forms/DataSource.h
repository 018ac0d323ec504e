#pragma once
// A named link from the controls of a form to a data set: the forms and data modules find a data
// set through it by the link's name ("SrcD2"), as the controls bind to it. The controls follow the
// data set through its events.

#include "platform/db/datasets/DataSet.h"

#include <QObject>
#include <QPointer>

namespace db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet);

    // A disabled source sends nothing.
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    // field: the field whose value changed in the current record's edit buffer; nullptr: the whole
    // record changed or another record is current (open, close, scroll, post, cancel, insert,
    // delete, refresh, EnableControls after changes).
    void dataChange(db::Field* field);
    // The data set's state changed.
    void stateChange();
    // setDataSet gave another data set.
    void dataSetChanged();

private:
    void connectDataSet();

    QPointer<DataSet> m_dataSet;
    bool m_enabled = true;
    bool m_stateMissed = false;   // a state change while the data set's controls were disabled
    bool m_dataSetMissed = false;   // setDataSet while the source was disabled
    QList<QMetaObject::Connection> m_connections;
};

} // namespace db
