#pragma once
// A named link from the controls of a form to a data set: the forms and data modules find a data
// set through it by the link's name ("SrcD2"), as the controls bind to it.

#include "DataSet.h"

#include <QObject>
#include <QPointer>

namespace db {

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr) : QObject(parent), m_dataSet(dataSet) {}

    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet) { m_dataSet = dataSet; }

private:
    QPointer<DataSet> m_dataSet;
};

} // namespace db
