/*
 * Passes prepared records to a memory table through the data set interface: ZastapWiersze copies
 * the table's field definitions, opens a TZbiorWierszy over the rows, empties the table and
 * appends everything in one call.
 */
#include "ZbiorWierszy.h"

#include "platform/db/datasets/MemTable.h"

TZbiorWierszy::TZbiorWierszy(std::vector<db::FieldDef> pola, std::vector<db::RecordPtr> wiersze, QObject* parent)
    : db::DataSet(parent), m_pola(std::move(pola)), m_wiersze(std::move(wiersze))
{
}

void TZbiorWierszy::openData(std::vector<db::FieldDef>& defs, std::vector<db::RecordPtr>& records)
{
    defs = m_pola;
    // The rows are moved out, so they can be delivered by one opening only.
    records = std::move(m_wiersze);
    m_wiersze.clear();
}

void ZastapWiersze(db::MemTable& tabela, std::vector<db::RecordPtr> wiersze)
{
    std::vector<db::FieldDef> pola;
    std::vector<std::pair<int, int>> pary;
    for (int i = 0; i < tabela.FieldCount(); ++i) {
        db::FieldDef d = tabela.Fields(i).Def();
        d.calculated = false;
        pola.push_back(d);
        pary.emplace_back(i, i);
    }
    TZbiorWierszy zrodlo(std::move(pola), std::move(wiersze));
    zrodlo.Open();
    tabela.EmptyTable();
    tabela.AppendRecordsFrom(zrodlo, pary);
}
