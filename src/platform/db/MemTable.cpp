/*
 * Keeps a data set wholly in memory, with indexes that order its records and refuse duplicates.
 * The fields are collected while the table is closed and handed over by openData. Declared indexes
 * live in m_indexes, while m_order is a separate copy that decides the current order; both name
 * their fields and get positions from resolve once the table is open. Rows arrive either through
 * Append and Post or, in bulk, straight into the record store, followed by one reselect.
 */
#include "MemTable.h"

#include "Values.h"

namespace db {

MemTable::MemTable(QObject* parent) : DataSet(parent) {}

void MemTable::AddField(const QString& name, FieldType type, int size, bool required)
{
    if (Active())
        throw Error(QStringLiteral("%1: Cannot change the fields of an open table").arg(Name()));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    m_structure.push_back(def);
}

void MemTable::ClearFields()
{
    Close();
    m_structure.clear();
}

void MemTable::openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records)
{
    Q_UNUSED(records);
    defs = m_structure;
}

// Turns field names into positions, which exist only while the table is open. On a closed table
// the list stays empty, and compareOn then finds any two records equal.
void MemTable::resolve(Index& index) const
{
    index.fields.clear();
    if (!Active())
        return;
    for (const QString& n : index.fieldNames)
        index.fields.push_back(FieldByName(n).Index());
}

// Blanks around names and empty parts are dropped: "A; B;;" gives "A" and "B".
static QStringList splitFields(const QString& fields)
{
    QStringList names;
    for (const QString& n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

// An index of the same name, in any letter case, is replaced. On a closed table it is stored
// without positions; checkRecord resolves them when it needs them.
void MemTable::AddIndex(const QString& name, const QString& fields, IndexOptions options)
{
    DeleteIndex(name);
    Index index{name, splitFields(fields), {}, options};
    resolve(index);
    // Compares every pair of records, so the cost grows with the square of their number: 1000
    // records without duplicates take 499500 comparisons.
    if (Active() && options.testFlag(UniqueIndex)) {
        // An index that the present records already break cannot be made unique.
        for (size_t i = 0; i < allRecords().size(); ++i)
            for (size_t j = i + 1; j < allRecords().size(); ++j)
                if (compareOn(index, *allRecords()[i], *allRecords()[j]) == 0)
                    throw KeyViolation();
    }
    m_indexes.push_back(index);
}

// An unknown name is not an error. The current order stays even when its index is deleted, since
// m_order is a copy.
void MemTable::DeleteIndex(const QString& name)
{
    for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            m_indexes.erase(it);
            return;
        }
}

void MemTable::SetIndexName(const QString& name)
{
    if (name.isEmpty()) {
        m_indexName.clear();
        // An order without fields makes all records compare equal, so no key decides their
        // sequence.
        m_order = Index();
        applyOrder();
        return;
    }
    for (const Index& index : m_indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
            m_indexName = index.name;
            m_order = index;
            applyOrder();
            return;
        }
    // Reached with m_order untouched, so a wrong name leaves the current order in force.
    throw Error(QStringLiteral("%1: Index '%2' not found").arg(Name(), name));
}

void MemTable::SetIndexFieldNames(const QString& fields)
{
    m_indexName.clear();
    m_order = Index{QString(), splitFields(fields), {}, NoIndexOptions};
    applyOrder();
}

void MemTable::SortOn(const QString& fields, IndexOptions options)
{
    m_indexName.clear();
    // The unique flag is dropped because this only sorts; duplicates are refused by the indexes in
    // m_indexes alone.
    m_order = Index{QString(), splitFields(fields), {}, options & ~IndexOptions(UniqueIndex)};
    applyOrder();
}

void MemTable::applyOrder()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // compareRecords reads the positions in m_order, so they must be resolved before the view is
    // rebuilt.
    resolve(m_order);
    rebuildView();
    notifyReset();
}

// The first differing field decides, and descending order reverses the whole key, not single
// fields. Values are converted to the field's type first, so how they were stored does not affect
// the comparison.
int MemTable::compareOn(const Index& index, const Record& a, const Record& b) const
{
    const bool ci = index.options.testFlag(CaseInsensitiveIndex);
    for (int f : index.fields) {
        const Field& field = Fields(f);
        int c = values::compare(field.convert(a.values.value(f)), field.convert(b.values.value(f)), ci);
        if (c != 0)
            return index.options.testFlag(DescendingIndex) ? -c : c;
    }
    return 0;
}

int MemTable::compareRecords(const Record& a, const Record& b) const
{
    return compareOn(m_order, a, b);
}

// The record being replaced is skipped, as otherwise saving it with an unchanged key would clash
// with itself; null means a new record, compared with all the others.
void MemTable::checkRecord(const Record& record, const Record* replaced) const
{
    for (const Index& declared : m_indexes) {
        if (!declared.options.testFlag(UniqueIndex))
            continue;
        // Works on a copy because the method is const and the declared index may have been added
        // while the table was closed.
        Index index = declared;
        resolve(index);
        for (const RecordPtr& other : allRecords())
            if (other.get() != replaced && compareOn(index, record, *other) == 0)
                throw KeyViolation();
    }
}

void MemTable::LoadFromDataSet(DataSet& source, bool copyStructure)
{
    if (!source.Active())
        source.Open();
    // The source's structure is taken only when no fields are defined yet. Calculated and
    // read-only marks are removed so that the values can be written, and AutoInc becomes Integer
    // to hold the copied numbers.
    if (copyStructure && m_structure.empty()) {
        Close();
        for (int i = 0; i < source.FieldCount(); ++i) {
            const Field& f = source.Fields(i);
            FieldDef def = f.Def();
            def.calculated = false;
            def.readOnly = false;
            def.type = def.type == FieldType::AutoInc ? FieldType::Integer : def.type;
            m_structure.push_back(def);
        }
    }
    if (!Active())
        Open();
    // Fields are paired by name; a source field without a writable counterpart here is left out.
    std::vector<std::pair<int, int>> map; // (source field, own field)
    for (int i = 0; i < source.FieldCount(); ++i)
        if (Field* own = FindField(source.Fields(i).FieldName()); own && !own->Calculated())
            map.emplace_back(i, own->Index());
    DisableControls();
    source.DisableControls();
    const Bookmark here = source.GetBookmark();
    try {
        for (int row = 0; row < source.RecordCount(); ++row) {
            Append();
            for (const auto& [from, to] : map)
                Fields(to).SetValue(source.valueAt(row, from));
            Post();
        }
    } catch (...) {
        // Drops only the half-filled row; rows posted before the failure stay. Both EnableControls
        // calls must balance the DisableControls calls above on this path too.
        if (State() == DataSetState::Insert)
            Cancel();
        source.EnableControls();
        EnableControls();
        throw;
    }
    if (source.BookmarkValid(here))
        source.GotoBookmark(here);
    source.EnableControls();
    First();
    EnableControls();
}

void MemTable::Refresh()
{
    if (!Active())
        throw Error(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
    CheckBrowseMode();
    const Bookmark here = GetBookmark();
    rebuildView();
    // Rebuilding can move the current record or leave it out of the view, so the position is
    // restored only while the bookmark is valid.
    if (BookmarkValid(here))
        GotoBookmark(here);
    notifyReset();
}

// Takes pairs of source and own field numbers and skips Append and Post, so unique indexes and
// calculated fields are handled here by hand.
void MemTable::AppendRecordsFrom(const DataSet& source, const std::vector<std::pair<int, int>>& fields)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    // Types are compared once for each pair, not for each row, and values of equal type are copied
    // without conversion.
    std::vector<bool> sameType;
    for (const auto& [from, to] : fields)
        sameType.push_back(source.Fields(from).DataType() == Fields(to).DataType());
    const int rows = source.RecordCount();
    allRecords().reserve(allRecords().size() + size_t(rows));
    for (int row = 0; row < rows; ++row) {
        RecordPtr record = newRecord();
        for (size_t i = 0; i < fields.size(); ++i) {
            const auto& [from, to] = fields[i];
            const QVariant value = source.valueAt(row, from);
            record->values[to] = values::isNull(value) ? QVariant() : sameType[i] ? value : Fields(to).convert(value);
        }
        checkRecord(*record, nullptr);
        computeCalculatedFields(*record);
        allRecords().push_back(std::move(record));
    }
    reselect();
}

// Removes the records only; the table stays open with its fields, indexes and order.
void MemTable::EmptyTable()
{
    if (!Active())
        return;
    CheckBrowseMode();
    allRecords().clear();
    reselect();
}

} // namespace db
