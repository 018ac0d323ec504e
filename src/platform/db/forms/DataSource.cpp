#include "platform/db/forms/DataSource.h"

namespace db {

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent), m_dataSet(dataSet)
{
    connectDataSet();
}

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    m_dataSet = dataSet;
    connectDataSet();
    if (m_enabled)
        emit dataSetChanged();
    else
        m_dataSetMissed = true;
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        return;
    // Controls of a source switched back on show what happened meanwhile.
    if (m_dataSetMissed) {
        m_dataSetMissed = false;
        emit dataSetChanged();
    }
    if (m_dataSet && !m_dataSet->ControlsDisabled()) {
        m_stateMissed = false;
        emit stateChange();
        emit dataChange(nullptr);
    }
}

void DataSource::connectDataSet()
{
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_stateMissed = false;
    if (!m_dataSet)
        return;
    m_connections << connect(m_dataSet, &DataSet::dataChange, this, [this](Field* field) {
        if (!m_enabled)
            return;
        if (m_stateMissed) {
            m_stateMissed = false;
            emit stateChange();
        }
        emit dataChange(field);
    });
    // The data set tells of its state even while its controls are disabled; the controls hear
    // of it with the data change of the last EnableControls.
    m_connections << connect(m_dataSet, &DataSet::stateChanged, this, [this] {
        if (!m_enabled)
            return;
        if (m_dataSet && m_dataSet->ControlsDisabled())
            m_stateMissed = true;
        else
            emit stateChange();
    });
}

} // namespace db
