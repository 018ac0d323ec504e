#pragma once
// A data set's controls told nothing while the guard lives (DisableControls on construction,
// EnableControls on destruction: they then hear once of what changed meanwhile). A null data set
// is allowed and left alone. Guards made one after another end in the reverse order.

#include "platform/db/datasets/DataSet.h"

namespace db {

class DisabledControls {
public:
    explicit DisabledControls(DataSet* dataSet) : m_dataSet(dataSet)
    {
        if (m_dataSet)
            m_dataSet->DisableControls();
    }
    ~DisabledControls()
    {
        if (m_dataSet)
            m_dataSet->EnableControls();
    }
    DisabledControls(const DisabledControls&) = delete;
    DisabledControls& operator=(const DisabledControls&) = delete;

private:
    DataSet* m_dataSet;
};

} // namespace db
