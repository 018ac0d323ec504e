#pragma once
// Rows prepared in memory and offered as a read-only data set, so that a memory table takes them
// in one pass (db::MemTable::AppendRecordsFrom) instead of one post per row.

#include "platform/db/datasets/DataSet.h"

#include <vector>

namespace db {
class MemTable;
}

class TZbiorWierszy : public db::DataSet {
    Q_OBJECT
public:
    TZbiorWierszy(std::vector<db::FieldDef> pola, std::vector<db::RecordPtr> wiersze, QObject* parent = nullptr);

protected:
    void openData(std::vector<db::FieldDef>& defs, std::vector<db::RecordPtr>& records) override;
    bool canModifyRecords() const override { return false; }

private:
    std::vector<db::FieldDef> m_pola;
    std::vector<db::RecordPtr> m_wiersze;
};

// Replaces every record of the (open) table by the rows, whose values stand in the table's field
// order; unique indexes are checked as a post checks them.
void ZastapWiersze(db::MemTable& tabela, std::vector<db::RecordPtr> wiersze);
