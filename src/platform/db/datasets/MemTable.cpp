/*
 * Keeps a table's records in memory, orders them by one current index and refuses duplicates under
 * unique indexes. The order lives in m_order, a copy of the chosen index whose field names
 * applyOrder() turns into the positions compareRecords() reads. Uniqueness rests on m_keyHashes,
 * which map key texts to record ids; ensureKeyHashes() builds them on demand, and they are dropped
 * when the indexes change or the table opens, closes or is emptied. checkRecord() throws on a
 * duplicate and leaves the keys it made in m_checked, where a following insertRecord() or
 * updateRecord() can take them instead of making them again.
 */
#include "platform/db/datasets/MemTable.h"

#include "platform/db/values/Values.h"

#include "platform/text/CompositeKey.h"
#include "platform/text/PolishText.h"

#include <algorithm>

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
    // The definitions are copied out, so m_structure outlives the opening and the next one starts
    // from the same fields. No record is supplied here.
    defs = m_structure;
    dropKeyHashes();
}

void MemTable::closeData()
{
    dropKeyHashes();
}

void MemTable::resolve(Index& index) const
{
    // Positions are known only while the table is open. On a closed table the list stays empty,
    // and the index has to be resolved again after opening.
    index.fields.clear();
    if (!Active())
        return;
    for (const QString& n : index.fieldNames)
        index.fields.push_back(FieldByName(n).Index());
}

static QStringList splitFields(const QString& fields)
{
    QStringList names;
    // Names are trimmed and blank parts skipped: "A; ;B " gives "A" and "B".
    for (const QString& n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

void MemTable::AddIndex(const QString& name, const QString& fields, IndexOptions options)
{
    DeleteIndex(name);
    Index index{name, splitFields(fields), {}, options};
    resolve(index);
    m_indexes.push_back(index);
    dropKeyHashes();
    if (Active() && options.testFlag(UniqueIndex)) {
        // An index that the present records already break cannot be made unique.
        try {
            ensureKeyHashes();
        } catch (...) {
            // The index just added is the last one, so this removes it and no other.
            m_indexes.pop_back();
            dropKeyHashes();
            throw;
        }
    }
}

void MemTable::DeleteIndex(const QString& name)
{
    for (auto it = m_indexes.begin(); it != m_indexes.end(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) {
            // Erasing invalidates the iterator, so the loop must end here. AddIndex() deletes a
            // name before adding it, which leaves one match at most.
            m_indexes.erase(it);
            dropKeyHashes();
            return;
        }
}

void MemTable::SetIndexName(const QString& name)
{
    if (name.isEmpty()) {
        m_indexName.clear();
        // An order without fields makes compareOn() return 0 for any two records.
        m_order = Index();
        applyOrder();
        return;
    }
    for (const Index& index : m_indexes)
        if (index.name.compare(name, Qt::CaseInsensitive) == 0) {
            m_indexName = index.name;
            // This is a copy: deleting the index later leaves the current order as it is until
            // another one is set.
            m_order = index;
            applyOrder();
            return;
        }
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
    // An order only sorts. Uniqueness is read from m_indexes alone, so the flag would have no
    // effect here and is masked out.
    m_order = Index{QString(), splitFields(fields), {}, options & ~IndexOptions(UniqueIndex)};
    applyOrder();
}

void MemTable::applyOrder()
{
    if (!Active())
        return;
    CheckBrowseMode();
    // The names become positions before the view is rebuilt, since compareRecords() works from
    // m_order.fields.
    resolve(m_order);
    rebuildView();
    notifyReset();
}

namespace {

const QVariant kNoValue;

const QVariant& storedValue(const Record& record, int field)
{
    // A position outside the record reads as null. The shared constant outlives the call, so a
    // reference to it can be returned where a temporary could not.
    return field >= 0 && field < record.values.size() ? record.values[field] : kNoValue;
}

// Two stored values of a field compared as values::compare compares them once converted, for the
// common pairs without converting them: texts of a text field and numbers of a number field (a
// post stores them so); -2 for any other pair.
// A text equal to the other code by code is equal in the collation, whatever its case.
int compareStored(FieldType type, const QVariant& x, const QVariant& y, bool caseInsensitive)
{
    const int tx = x.metaType().id(), ty = y.metaType().id();
    if (tx != ty)
        return -2;
    if (tx == QMetaType::QString && (type == FieldType::String || type == FieldType::Memo)) {
        const QString& a = *static_cast<const QString*>(x.constData());
        const QString& b = *static_cast<const QString*>(y.constData());
        // Null texts go back as -2, so that compareOn() applies its own rule for nulls instead of
        // ranking them as empty texts.
        if (a.isNull() || b.isNull() || x.isNull() || y.isNull())
            return -2;
        if (a == b)
            return 0;
        return caseInsensitive ? text::compareCollated(text::upper(a), text::upper(b)) : text::compareCollated(a, b);
    }
    double a = 0, b = 0;
    if (tx == QMetaType::Double && type == FieldType::Float) {
        a = *static_cast<const double*>(x.constData());
        b = *static_cast<const double*>(y.constData());
    } else if (tx == QMetaType::Int && (type == FieldType::Integer || type == FieldType::AutoInc)) {
        // An int fits a double exactly, so the widening cannot make two different numbers equal.
        a = *static_cast<const int*>(x.constData());
        b = *static_cast<const int*>(y.constData());
    } else {
        return -2;
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Fields are compared in index order and the first difference decides. For fields A and B, the
// records (1, 5) and (1, 7) tie on A and give a negative result on B, which a descending index
// turns positive. The descending flag applies to the whole index, not to single fields.
int MemTable::compareOn(const Index& index, const Record& a, const Record& b) const
{
    const bool ci = index.options.testFlag(CaseInsensitiveIndex);
    for (int f : index.fields) {
        const Field& field = Fields(f);
        const QVariant& x = storedValue(a, f);
        const QVariant& y = storedValue(b, f);
        int c = compareStored(field.DataType(), x, y, ci);
        // Two nulls (an empty code, the common other pair) are equal, as converted they compare.
        if (c == -2)
            c = values::isNull(x) && values::isNull(y) ? 0 : values::compare(field.convert(x), field.convert(y), ci);
        if (c != 0)
            return index.options.testFlag(DescendingIndex) ? -c : c;
    }
    return 0;
}

int MemTable::compareRecords(const Record& a, const Record& b) const
{
    return compareOn(m_order, a, b);
}

// Two records have the same key text exactly when the index's comparison finds them equal:
// nulls equal each other, numbers compare as doubles, dates as moments, texts without trailing
// blanks (and upper-cased for a case-insensitive index), every letter distinct in the collation.
// Each field is one part of a composite key, so no character a text holds can join two fields.
QString MemTable::keyOf(const KeyHash& hash, const Record& record) const
{
    QString key;
    key.reserve(qsizetype(hash.fields.size()) * 16);
    const auto appendText = [&key, &hash](QStringView kept) {
        // Trailing blanks do not count, so "AB" and "AB  " give the same key part.
        while (kept.endsWith(u' '))
            kept.chop(1);
        if (hash.caseInsensitive)
            text::appendKeyPart(key, u's', text::upper(kept));
        else
            text::appendKeyPart(key, u's', kept);
    };
    for (int f : hash.fields) {
        const Field& field = Fields(f);
        const QVariant& stored = storedValue(record, f);
        // A text of a text field, the common part of a key, is taken as it is stored.
        if (stored.metaType().id() == QMetaType::QString && (field.DataType() == FieldType::String || field.DataType() == FieldType::Memo) &&
            !values::isNull(stored)) {
            appendText(*static_cast<const QString*>(stored.constData()));
            continue;
        }
        const QVariant value = field.convert(stored);
        const int type = value.metaType().id();
        if (values::isNull(value)) {
            // The kind letter keeps a null apart from a text of blanks alone, which becomes an
            // empty part of kind "s".
            text::appendKeyPart(key, u'0', {});
        } else if (values::isNumeric(value)) {
            const double d = values::asDouble(value);
            // Minus zero equals zero but would print as "-0", so both are written as 0. Seventeen
            // significant digits are enough to keep any two different doubles apart, and an
            // integer 5 and a double 5.0 both give "5".
            text::appendKeyPart(key, u'n', QString::number(d == 0.0 ? 0.0 : d, 'g', 17));
        } else if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime) {
            text::appendKeyPart(key, u't', QString::number(values::asDateTime(value).toMSecsSinceEpoch()));
        } else {
            appendText(value.toString());
        }
    }
    return key;
}

void MemTable::ensureKeyHashes() const
{
    if (m_keyHashesValid || !Active())
        return;
    m_keyHashes.clear();
    for (const Index& declared : m_indexes) {
        if (!declared.options.testFlag(UniqueIndex))
            continue;
        // An index added while the table was closed has no positions yet. A copy is resolved
        // because this method is const and leaves the declared index alone.
        Index index = declared;
        resolve(index);
        const bool caseInsensitive = index.options.testFlag(CaseInsensitiveIndex);
        // Unique indexes over the same fields, in whatever order, refuse the same records: one
        // hash of their keys serves them all.
        std::vector<int> sameFields = index.fields;
        std::sort(sameFields.begin(), sameFields.end());
        const auto shared = std::find_if(m_keyHashes.begin(), m_keyHashes.end(), [&](const KeyHash& h) {
            return h.caseInsensitive == caseInsensitive && h.sortedFields == sameFields;
        });
        // With A at position 0 and B at 1, indexes on "A;B" and "B;A" both sort to {0, 1}, so the
        // second is skipped. Case sensitivity has to match as well, because it changes the key
        // text.
        if (shared != m_keyHashes.end())
            continue;
        KeyHash hash{index.name, index.fields, std::move(sameFields), caseInsensitive, {}};
        hash.ids.reserve(qsizetype(allRecords().size()));
        for (const RecordPtr& r : allRecords()) {
            const QString key = keyOf(hash, *r);
            if (hash.ids.contains(key)) {
                // Half-built hashes are thrown away and the valid flag stays false, so the next
                // call builds them anew and meets the same duplicate again.
                m_keyHashes.clear();
                throw KeyViolation();
            }
            hash.ids.insert(key, r->id);
        }
        m_keyHashes.push_back(std::move(hash));
    }
    // Set only once the hashes are complete; the insert, update and delete steps keep them current
    // from here on.
    m_keyHashesValid = true;
}

void MemTable::checkRecord(const Record& record, const Record* replaced) const
{
    // The last check is forgotten first, so a throw below leaves no keys that a later insert could
    // take for its own.
    m_checked = CheckedKeys();
    ensureKeyHashes();
    std::vector<QString> keys;
    keys.reserve(m_keyHashes.size());
    for (const KeyHash& hash : m_keyHashes) {
        keys.push_back(keyOf(hash, record));
        const auto it = hash.ids.constFind(keys.back());
        // Finding the record that is being replaced is no duplicate: record 7 saved with its key
        // unchanged finds id 7 and passes. For a new record, replaced is null and any hit is a
        // violation.
        if (it != hash.ids.constEnd() && (!replaced || it.value() != replaced->id))
            throw KeyViolation();
    }
    // The copied list shares its storage with the record and keeps it alive. That is why an equal
    // address in keysOf() later means the same, unchanged values and not a new list in reused
    // memory.
    m_checked = CheckedKeys{&record, record.values, std::move(keys)};
}

std::vector<QString> MemTable::keysOf(const Record& record) const
{
    // The keys the check has just made serve while the record's values are the ones it read: the
    // values it holds a share of, so any change since made the record a copy of its own.
    CheckedKeys checked = std::exchange(m_checked, CheckedKeys());
    // The exchange has emptied m_checked, so its keys serve one call only. The counts must agree
    // because callers match keys to hashes by position.
    if (checked.record == &record && checked.values.constData() == record.values.constData() &&
        checked.keys.size() == m_keyHashes.size())
        return std::move(checked.keys);
    std::vector<QString> keys;
    keys.reserve(m_keyHashes.size());
    for (const KeyHash& hash : m_keyHashes)
        keys.push_back(keyOf(hash, record));
    return keys;
}

void MemTable::insertRecord(Record& record)
{
    // Without valid hashes there is nothing to keep in step: the next ensureKeyHashes() reads the
    // records themselves. The unused check is released so that it cannot be matched with a later
    // record.
    if (!m_keyHashesValid) {
        m_checked = CheckedKeys();
        return;
    }
    const std::vector<QString> keys = keysOf(record);
    for (size_t i = 0; i < m_keyHashes.size(); ++i)
        m_keyHashes[i].ids.insert(keys[i], record.id);
}

void MemTable::updateRecord(const Record& before, Record& after)
{
    if (!m_keyHashesValid) {
        m_checked = CheckedKeys();
        return;
    }
    const std::vector<QString> keys = keysOf(after);
    for (size_t i = 0; i < m_keyHashes.size(); ++i) {
        KeyHash& hash = m_keyHashes[i];
        const QString oldKey = keyOf(hash, before);
        // The old key goes only if it still belongs to this record, and before the new one is
        // entered. In the opposite order, an update that leaves the key unchanged would remove the
        // entry it had just written.
        if (hash.ids.value(oldKey) == before.id)
            hash.ids.remove(oldKey);
        hash.ids.insert(keys[i], after.id);
    }
}

void MemTable::deleteRecord(const Record& record)
{
    // Hashes that are not valid need no removal, since they are rebuilt from the records present
    // at that time.
    if (!m_keyHashesValid)
        return;
    for (KeyHash& hash : m_keyHashes) {
        const QString key = keyOf(hash, record);
        if (hash.ids.value(key) == record.id)
            hash.ids.remove(key);
    }
}

void MemTable::LoadFromDataSet(DataSet& source, bool copyStructure)
{
    if (!source.Active())
        source.Open();
    // The source's fields are taken over only when this table has none; a structure already
    // declared is kept.
    if (copyStructure && m_structure.empty()) {
        Close();
        for (int i = 0; i < source.FieldCount(); ++i) {
            const Field& f = source.Fields(i);
            FieldDef def = f.Def();
            // The copied field becomes a plain stored one. If it stayed calculated, the mapping
            // below would leave it out and its values would not be copied.
            def.calculated = false;
            def.readOnly = false;
            def.type = def.type == FieldType::AutoInc ? FieldType::Integer : def.type;
            m_structure.push_back(def);
        }
    }
    if (!Active())
        Open();
    std::vector<std::pair<int, int>> map; // (source field, own field)
    // Fields are paired by name. Source fields without a counterpart here are ignored, and so are
    // those whose counterpart is calculated.
    for (int i = 0; i < source.FieldCount(); ++i)
        if (Field* own = FindField(source.Fields(i).FieldName()); own && !own->Calculated())
            map.emplace_back(i, own->Index());
    DisableControls();
    source.DisableControls();
    const Bookmark here = source.GetBookmark();
    try {
        for (int row = 0; row < source.RecordCount(); ++row) {
            Append();
            // Stored values are copied as they are: no range or validation of typed values.
            for (const auto& [from, to] : map)
                setFieldValue(to, source.valueAt(row, from));
            Post();
        }
    } catch (...) {
        // The failed row may still be in insertion and is cancelled before the controls are
        // enabled again. Rows posted before it stay in the table.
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
    // Rebuilding the view can move or leave out records, so the place is kept as a bookmark and
    // taken up again only if it is still valid.
    const Bookmark here = GetBookmark();
    rebuildView();
    if (BookmarkValid(here))
        GotoBookmark(here);
    notifyReset();
}

void MemTable::AppendRecordsFrom(const DataSet& source, const std::vector<std::pair<int, int>>& fields)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    std::vector<bool> sameType;
    // The types are compared once per pair of fields rather than for every cell. Where they agree,
    // the loop copies the value without converting it.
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
        addLoadedRecord(std::move(record));
    }
    reselect();
}

void MemTable::AppendRows(const std::vector<QVariantList>& rows)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    allRecords().reserve(allRecords().size() + rows.size());
    for (const QVariantList& row : rows) {
        RecordPtr record = newRecord();
        // Values are matched to fields by position. A row of two values in a table of three fields
        // leaves the third as newRecord() made it, and surplus values are ignored. A value at a
        // calculated field's position is skipped, but still takes up that position.
        for (int f = 0; f < FieldCount() && f < row.size(); ++f)
            if (!Fields(f).Calculated() && !values::isNull(row[f]))
                record->values[f] = Fields(f).convert(row[f]);
        addLoadedRecord(std::move(record));
    }
    reselect();
}

// The order of steps matters. The check comes first, so a duplicate throws before anything is
// entered, and insertRecord() follows while the checked values are unchanged, so their keys can be
// reused. The record joins allRecords() last: hashes built during the check read that list and
// would otherwise report the record as a duplicate of itself.
void MemTable::addLoadedRecord(RecordPtr record)
{
    checkRecord(*record, nullptr);
    insertRecord(*record);
    computeCalculatedFields(*record);
    allRecords().push_back(std::move(record));
}

void MemTable::EmptyTable()
{
    if (!Active())
        return;
    CheckBrowseMode();
    clearRecords();
    // The hashes still hold the keys of the removed records and would refuse new records with the
    // same keys.
    dropKeyHashes();
    reselect();
}

} // namespace db
