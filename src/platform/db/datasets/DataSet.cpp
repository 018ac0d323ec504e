/*
 * Keeps a table's rows in memory and moves a cursor over them, with editing, filtering, ordering,
 * searching and following a master data set. The records own the rows in load order; the view is a
 * list of plain pointers to those that pass the filters. An edit works on a separate buffer, which
 * a post hands first to the subclass's store and only then to the record and the view. Fields read
 * from the calculation target, the buffer or the cursor's record, depending on the state. Signals
 * meant for controls are held back while controls are disabled, and the last EnableControls()
 * makes up for them.
 */
#include "platform/db/datasets/DataSet.h"

#include "platform/db/datasets/FilterExpression.h"
#include "platform/db/values/Values.h"

#include <algorithm>

namespace db {

namespace {
// rawValue() returns a reference, so the answer for "no such value" must be an object that
// outlives the call.
const QVariant kNull;

// Blanks around a name and empty parts are dropped: "ID; PART;" gives ID and PART.
QStringList splitNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result << name;
    }
    return result;
}

// A list is taken as it stands, even when it is shorter than count. A single value is padded with
// nulls: 5 with a count of 3 gives 5, null, null.
QVariantList asList(const QVariant& values, int count)
{
    if (values.metaType().id() == QMetaType::QVariantList)
        return values.toList();
    if (values.metaType().id() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString& s : values.toStringList())
            list << s;
        return list;
    }
    QVariantList list;
    list << values;
    while (list.size() < count)
        list << QVariant();
    return list;
}
} // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet()
{
    // Disconnected here because the QObject destructor would do it only after this class's members
    // are gone.
    if (m_master)
        QObject::disconnect(m_masterConnection);
}

QString DataSet::OwnerName() const
{
    return parent() ? parent()->objectName() : QString();
}

// What a handler throws passes through to the method that fired it. A handler called before the
// state changes, such as BeforeEdit, can therefore stop the operation by throwing.
void DataSet::fire(const DataSetEvent& event)
{
    if (event)
        event(*this);
}

void DataSet::ensureActive() const
{
    if (!Active())
        throw Error(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

void DataSet::ensureEditing() const
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw Error(QStringLiteral("%1: Dataset not in edit or insert mode").arg(Name()));
}

// Calculated fields go behind the loaded ones, so the indexes of loaded columns fit the values the
// subclass read: two loaded columns and one calculated field get 0, 1 and 2.
void DataSet::setFieldDefs(std::vector<FieldDef> defs)
{
    for (const FieldDef& calc : m_calculated)
        defs.push_back(calc);
    // Name and type are compared place by place, so the same columns in another order count as
    // different. The old Field objects are then destroyed, and pointers to them with them.
    bool same = defs.size() == m_fields.size();
    for (size_t i = 0; same && i < defs.size(); ++i)
        same = m_fields[i]->FieldName() == defs[i].name && m_fields[i]->DataType() == defs[i].type;
    m_defs = std::move(defs);
    if (same)
        return; // keep the Field objects callers may hold across a re-open
    m_fields.clear();
    std::vector<QString> names;
    names.reserve(m_defs.size());
    for (size_t i = 0; i < m_defs.size(); ++i) {
        m_fields.push_back(std::make_unique<Field>(this, int(i), m_defs[i]));
        names.push_back(m_defs[i].name);
    }
    m_fieldNames.build(names);
}

// The field joins the others at the next Open(), through setFieldDefs(). An open data set refuses
// it because its records already have their width.
void DataSet::AddCalculatedField(const QString& name, FieldType type, int size)
{
    if (Active())
        throw Error(QStringLiteral("%1: Cannot add a field to an open dataset").arg(Name()));
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.calculated = true;
    m_calculated.push_back(def);
}

// The width is that of the definitions set at the time. Open() sets the new ones only after
// openData(), so it widens records that come out too short.
RecordPtr DataSet::newRecord()
{
    auto record = std::make_shared<Record>();
    record->id = nextRecordId();
    record->values.resize(int(m_defs.size()));
    return record;
}

void DataSet::Open()
{
    if (Active())
        return;
    fire(BeforeOpen);
    std::vector<FieldDef> defs;
    std::vector<RecordPtr> records;
    // Loaded into locals first: when the subclass throws here, the state, the fields and the
    // records are still as they were.
    openData(defs, records);
    setFieldDefs(std::move(defs));
    const int width = int(m_defs.size());
    for (RecordPtr& r : records) {
        // Id 0 stands for "no record" in bookmarks and in rebuildView(), so a loaded record must
        // not keep it.
        if (r->id == 0)
            r->id = nextRecordId();
        // The subclass loads no values for calculated fields; a row of three columns with one
        // calculated field grows to four values here.
        if (r->values.size() < width)
            r->values.resize(width);
    }
    m_records = std::move(records);
    m_state = DataSetState::Browse;
    // Computed before the view is built, since a filter may read calculated fields.
    if (!m_calculated.empty() && OnCalcFields)
        for (RecordPtr& r : m_records)
            computeCalculatedFields(*r);
    rebuildView();
    m_cursor = 0;
    m_bof = true;
    m_eof = m_view.empty();
    fire(AfterOpen);
    notifyState();
    notifyReset();
    afterScroll();
}

// An edit still open is dropped, not posted; Refresh() calls CheckBrowseMode() first for that
// reason.
void DataSet::Close()
{
    if (!Active())
        return;
    fire(BeforeClose);
    m_state = DataSetState::Browse;
    closeData();
    m_records.clear();
    // The view points into the records just released, so the two are emptied together, before any
    // handler or signal can read a row.
    m_view.clear();
    m_cursor = 0;
    m_bof = m_eof = true;
    m_modified = false;
    m_state = DataSetState::Inactive;
    fire(AfterClose);
    notifyState();
    notifyReset();
}

// Closes and opens again, so the open and close events fire too. The cursor goes back by row
// number, not by record: from index 9, a reload that brings four rows puts it on index 3.
void DataSet::Refresh()
{
    ensureActive();
    CheckBrowseMode();
    const Bookmark here = GetBookmark();
    const int cursor = m_cursor;
    Close();
    Open();
    Q_UNUSED(here);
    if (!m_view.empty())
        resetCursorTo(std::min(cursor, int(m_view.size()) - 1));
}

Field& DataSet::Fields(int index) const
{
    if (index < 0 || index >= int(m_fields.size()))
        throw Error(QStringLiteral("%1: Field index out of range").arg(Name()));
    return *m_fields[size_t(index)];
}

int DataSet::fieldIndex(const QString& name) const
{
    return m_fieldNames.find(name);
}

// Null for an unknown name, where FieldByName() throws. The pointer serves until an open brings
// other columns and setFieldDefs() replaces the Field objects.
Field* DataSet::FindField(const QString& name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)].get();
}

Field& DataSet::FieldByName(const QString& name) const
{
    Field* f = FindField(name);
    if (!f)
        throw Error(QStringLiteral("%1: Field '%2' not found").arg(Name(), name));
    return *f;
}

QStringList DataSet::FieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->FieldName();
    return names;
}

// While a record is being inserted this is still the row the cursor stood on; the new record
// exists only in the buffer.
Record* DataSet::currentRecord() const
{
    if (m_view.empty() || m_cursor < 0 || m_cursor >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_cursor)];
}

// The calculation target comes first, because OnCalcFields and the filters read a record that need
// not be the current one, even in the middle of an edit. The reference points into the record, so
// copy the value before changing that record.
const QVariant& DataSet::rawValue(int fieldIndex) const
{
    const Record* r = nullptr;
    if (m_calcTarget)
        r = m_calcTarget;
    else if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        r = &m_buffer;
    else
        r = currentRecord();
    if (!r || fieldIndex < 0 || fieldIndex >= r->values.size())
        return kNull;
    return r->values[fieldIndex];
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    // The record being edited shows its edits; a record being inserted is no view row yet
    // (editValue and pendingInsertRow give it).
    if (row == m_cursor && m_state == DataSetState::Edit && fieldIndex >= 0 && fieldIndex < int(m_fields.size()))
        return m_fields[size_t(fieldIndex)]->convert(m_buffer.values.value(fieldIndex));
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return {};
    return m_fields[size_t(fieldIndex)]->convert(m_view[size_t(row)]->values.value(fieldIndex));
}

const Field& DataSet::writableField(int fieldIndex)
{
    const Field& field = Fields(fieldIndex);
    if (field.ReadOnly())
        throw Error(QStringLiteral("%1: Field '%2' cannot be modified").arg(Name(), field.FieldName()));
    return field;
}

// The conversion comes as a callable so that it runs only after the checks: a refused write leaves
// a value passed for moving untouched.
template <typename Convert>
void DataSet::storeFieldValue(int fieldIndex, const Convert& converted)
{
    Field& field = Fields(fieldIndex);
    // Inside OnCalcFields a write goes straight to the record being computed. It neither marks the
    // edit as modified nor signals a change, and ordinary fields are refused.
    if (m_state == DataSetState::CalcFields && m_calcTarget) {
        if (!field.Calculated())
            throw Error(QStringLiteral("%1: Field '%2' cannot be modified").arg(Name(), field.FieldName()));
        m_calcTarget->values[fieldIndex] = converted(field);
        return;
    }
    ensureEditing();
    writableField(fieldIndex);
    m_buffer.values[fieldIndex] = converted(field);   // null stays null
    m_modified = true;
    // A calculated field written directly is left alone; computing again here could overwrite the
    // value just stored.
    if (!field.Calculated())
        computeCalculatedFields(m_buffer);
    // Single field changes are not collected: one reset by EnableControls() covers them all.
    if (ControlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    emit fieldChanged(fieldIndex);
    emit dataChange(&field);
}

void DataSet::setFieldValue(int fieldIndex, const QVariant& value)
{
    storeFieldValue(fieldIndex, [&value](const Field& field) { return field.convert(value); });
}

void DataSet::setFieldValue(int fieldIndex, QVariant&& value)
{
    storeFieldValue(fieldIndex, [&value](const Field& field) { return values::toFieldType(std::move(value), field.DataType()); });
}

// With controls disabled, the calculated fields are computed once after all values are in, not
// once for each value: copying 20 ordinary fields calls OnCalcFields once instead of 20 times.
void DataSet::setFieldValues(const DataSet& source, const std::vector<std::pair<int, int>>& fields)
{
    // Controls are told of every field as it changes: each value goes the way of its own.
    if (!ControlsDisabled() || m_state == DataSetState::CalcFields) {
        for (const auto& [from, to] : fields)
            setFieldValue(to, source.rawValue(from));
        return;
    }
    ensureEditing();
    bool stored = false;
    for (const auto& [from, to] : fields) {
        const Field& field = writableField(to);
        m_buffer.values[to] = field.convert(source.rawValue(from));
        // Set with each value and not after the loop: when a later field refuses, the values
        // already stored still count as a change.
        m_modified = true;
        m_pendingReset = true;
        stored = stored || !field.Calculated();
    }
    if (stored)
        computeCalculatedFields(m_buffer);
}

void DataSet::fieldShownChanged(bool columns)
{
    if (!Active())
        return;
    if (ControlsDisabled()) {
        // The "or" keeps a reset that is already owed when columns is false.
        m_pendingReset = m_pendingReset || columns;
        return;
    }
    emit fieldsShownChanged(columns);
}

void DataSet::restoreFieldValue(int fieldIndex, const QVariant& value, bool modified)
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;   // the handler left the edit: nothing to put back
    setFieldValue(fieldIndex, value);
    // Must follow setFieldValue(), which has just set the flag to true.
    m_modified = modified;
}

// Points the field reads and writes at this record for the length of the handler. The earlier
// state and target come back even when the handler throws; otherwise later reads would still go to
// this record. Saving both also lets a calculation run during an edit or inside a filter.
void DataSet::computeCalculatedFields(Record& record)
{
    if (m_calculated.empty() || !OnCalcFields)
        return;
    const DataSetState saved = m_state;
    Record* savedTarget = m_calcTarget;
    m_calcTarget = &record;
    m_state = DataSetState::CalcFields;
    try {
        OnCalcFields(*this);
    } catch (...) {
        m_state = saved;
        m_calcTarget = savedTarget;
        throw;
    }
    m_state = saved;
    m_calcTarget = savedTarget;
}

// --- navigation -------------------------------------------------------------------------------

void DataSet::beforeScroll()
{
    fire(BeforeScroll);
}

// The handler runs before the signals, so controls and detail data sets see what it left behind.
void DataSet::afterScroll()
{
    fire(AfterScroll);
    notifyRecord();
}

// recordMoved goes out even with controls disabled, because detail data sets follow it. With moved
// false the current record is the same and only its display is renewed, as when an insert starts
// or an edit is cancelled.
void DataSet::notifyRecord(bool moved)
{
    if (moved)
        emit recordMoved();
    if (ControlsDisabled()) {
        m_pendingRecord = true;
        return;
    }
    emit currentRowChanged(m_cursor);
    emit dataChange(nullptr);
}

// An empty view gives index 0 with Bof and Eof both set; otherwise both are cleared, even on the
// first or last row.
void DataSet::resetCursorTo(int index)
{
    m_cursor = std::clamp(index, 0, std::max(0, int(m_view.size()) - 1));
    m_bof = m_eof = m_view.empty();
}

void DataSet::First()
{
    ensureActive();
    // Comes before the cursor is set, here and in the other moves: a post may place the record
    // elsewhere in the view and take the cursor along.
    CheckBrowseMode();
    beforeScroll();
    m_cursor = 0;
    m_bof = true;
    m_eof = m_view.empty();
    afterScroll();
}

void DataSet::Last()
{
    ensureActive();
    CheckBrowseMode();
    beforeScroll();
    m_cursor = std::max(0, int(m_view.size()) - 1);
    m_eof = true;
    m_bof = m_view.empty();
    afterScroll();
}

void DataSet::Next()
{
    MoveBy(1);
}

void DataSet::Prior()
{
    MoveBy(-1);
}

// Returns the rows really moved, negative towards the start. With five rows and the cursor on
// index 3, MoveBy(4) aims at 7, moves 1 and sets Eof.
int DataSet::MoveBy(int distance)
{
    ensureActive();
    CheckBrowseMode();
    if (distance == 0)
        return 0;
    const int size = int(m_view.size());
    const int target = m_cursor + distance;
    int moved = 0;
    if (distance > 0) {
        m_bof = false;
        // Eof is set by the attempt to pass the last row, not by arriving on it. Next() on the
        // last row moves 0 rows and sets Eof, which is what ends a loop that runs until Eof.
        if (target >= size) {
            moved = std::max(0, size - 1) - m_cursor;
            m_eof = true;
        } else {
            moved = distance;
            m_eof = false;
        }
    } else {
        m_eof = false;
        if (target < 0) {
            moved = -m_cursor;
            m_bof = true;
        } else {
            moved = distance;
            m_bof = false;
        }
    }
    // An attempt that goes nowhere fires no scroll events, though it may have changed Bof or Eof.
    if (moved != 0) {
        beforeScroll();
        m_cursor += moved;
        afterScroll();
    }
    if (size == 0)
        m_bof = m_eof = true;
    return moved;
}

// Row numbers start at 1, so 1 is cursor 0. A number outside the view is ignored, and going to row
// 1 this way does not set Bof.
void DataSet::SetRecNo(int recNo)
{
    ensureActive();
    CheckBrowseMode();
    if (recNo < 1 || recNo > int(m_view.size()))
        return;
    beforeScroll();
    m_cursor = recNo - 1;
    m_bof = m_eof = false;
    afterScroll();
}

// --- editing ----------------------------------------------------------------------------------

void DataSet::CheckBrowseMode()
{
    ensureActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // Controls write their pending text first: only then is it known whether anything changed.
    UpdateRecord();
    // One of the hooks may have posted or cancelled the edit itself.
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // An edit without changes is cancelled, so moving on from it writes nothing. This also drops a
    // new record that holds only the values OnNewRecord gave it.
    if (m_modified)
        postRecord();
    else
        Cancel();
}

void DataSet::Edit()
{
    ensureActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // With no row to edit, Edit() starts a new record; callers must expect either state
    // afterwards.
    if (m_view.empty()) {
        Insert();
        return;
    }
    if (!CanModify())
        throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    fire(BeforeEdit);
    m_buffer = *currentRecord();
    // Kept apart from the buffer so that updateRecord() gets the values as they were along with
    // the new ones.
    m_before = m_buffer;
    m_state = DataSetState::Edit;
    m_modified = false;
    notifyState();
    fire(AfterEdit);
}

void DataSet::Insert()
{
    startInsert(false);
}

void DataSet::Append()
{
    startInsert(true);
}

// Insert() places the new row at the cursor, Append() behind the last row; in an empty view both
// give row 0. Until the post this is only a position: neither the records nor the view hold the
// new record.
void DataSet::startInsert(bool append)
{
    ensureActive();
    CheckBrowseMode();
    if (!CanModify())
        throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    fire(BeforeInsert);
    m_buffer = Record();
    m_buffer.values.resize(int(m_defs.size()));
    m_insertAt = append || m_view.empty() ? int(m_view.size()) : m_cursor;
    m_state = DataSetState::Insert;
    // A detail record belongs to the master's current record.
    if (m_master && m_master->Active()) {
        // Written straight into the buffer, so a read-only link field is filled as well. A detail
        // name that matches no field is passed over.
        const QVariantList masterVals = masterValues();
        for (int i = 0; i < m_detailFields.size() && i < masterVals.size(); ++i) {
            const int fi = fieldIndex(m_detailFields[i]);
            if (fi >= 0)
                m_buffer.values[fi] = masterVals[i];
        }
    }
    // The new record's row shows before OnNewRecord fills it, so its values reach the grids.
    notifyRows([this] { emit pendingRowStarted(m_insertAt); });
    try {
        fire(OnNewRecord);
    } catch (...) {
        // The row announced above must be taken back, or the grids would keep showing a record
        // that no longer exists.
        m_state = DataSetState::Browse;
        notifyRows([this] { emit pendingRowEnded(m_insertAt); });
        m_insertAt = -1;
        throw;
    }
    // Values set by OnNewRecord do not count as changes, so CheckBrowseMode() still cancels a new
    // record nobody has touched.
    m_modified = false;
    notifyState();
    fire(AfterInsert);
    notifyRecord(false);   // the current record is still the one details follow
}

// Stores the record even when nothing was modified, unlike CheckBrowseMode(), which cancels such
// an edit.
void DataSet::Post()
{
    ensureActive();
    ensureEditing();
    UpdateRecord();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;   // a hook cancelled the edit: nothing is left to post
    postRecord();
}

// The subclass stores the buffer first; the record and the view change only after that worked. A
// refused post therefore stays in its edit or insert with the buffer at hand for correction.
void DataSet::postRecord()
{
    fire(BeforePost);
    // Checked after BeforePost, which may still fill in a required field.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const Field& f = *m_fields[i];
        if (f.Required() && !f.Calculated() && values::isNull(m_buffer.values[int(i)]))
            throw Error(QStringLiteral("Field '%1' must have a value").arg(f.FieldName()));
    }
    if (m_state == DataSetState::Edit) {
        Record* target = currentRecord();
        if (!storeWithPostErrorHandling([&] {
                checkRecord(m_buffer, target);
                updateRecord(m_before, m_buffer);
            }))
            return;
        m_buffer.id = target->id;
        // The values go into the existing record object, so its id, its bookmarks and the view's
        // pointer to it stay good.
        target->values = m_buffer.values;
        m_state = DataSetState::Browse;
        m_modified = false;
        // The record may have left the filter or moved in the order.
        const int from = m_cursor;
        // Taken out before a place is sought, because positionFor() needs a sorted view and the
        // changed record may break the order. From row 2 of five, four rows remain; a record that
        // now sorts last gets 4, and rowMoved(2, 4) is sent.
        m_view.erase(m_view.begin() + m_cursor);
        if (passes(*target)) {
            const int pos = hasOrder() ? positionFor(*target) : m_cursor;
            m_view.insert(m_view.begin() + pos, target);
            m_cursor = pos;
            notifyRows([this, from, pos] {
                if (from != pos)
                    emit rowMoved(from, pos);
                emit rowChanged(pos);
            });
        } else {
            // The record stays among the records and only leaves the view. The cursor keeps its
            // number and so falls on the following row, or on the new last one.
            resetCursorTo(m_cursor);
            if (!m_view.empty())
                m_bof = m_eof = false;
            notifyRows([this, from] { emit rowRemoved(from); });
        }
    } else {
        // The record's id is known to the subclass (memory tables hash their keys by it).
        if (!storeWithPostErrorHandling([&] {
                checkRecord(m_buffer, nullptr);
                // Each retry gets a fresh id.
                m_buffer.id = nextRecordId();
                insertRecord(m_buffer);
            }))
            return;
        // The record takes the buffer's values as they are (shared, not copied or sized twice).
        auto record = std::make_shared<Record>();
        record->id = m_buffer.id;
        record->values = m_buffer.values;
        computeCalculatedFields(*record);
        // Keep the load order in step with the view, so a rebuild gives the same order.
        auto where = m_records.end();
        // View rows and record positions differ once a filter hides something, so the place is
        // found through the record the new one was inserted before. Without such a record it goes
        // to the end.
        if (m_insertAt >= 0 && m_insertAt < int(m_view.size())) {
            Record* next = m_view[size_t(m_insertAt)];
            where = std::find_if(m_records.begin(), m_records.end(),
                                 [next](const RecordPtr& r) { return r.get() == next; });
        }
        Record* raw = record.get();
        m_records.insert(where, std::move(record));
        m_state = DataSetState::Browse;
        m_modified = false;
        const int pending = m_insertAt;
        // Stays -1 when the filter hides the new record. It is stored all the same, but gets no
        // row, and the cursor stays where it was.
        int pos = -1;
        if (passes(*raw)) {
            pos = hasOrder() ? positionFor(*raw) : std::clamp(m_insertAt, 0, int(m_view.size()));
            m_view.insert(m_view.begin() + pos, raw);
            m_cursor = pos;
        }
        m_bof = m_eof = false;
        if (m_view.empty())
            m_bof = m_eof = true;
        // The view already holds the record when the pending row ends, so a model can tell a post
        // (rowInserted follows) from a cancel by the record count.
        notifyRows([this, pending, pos] {
            emit pendingRowEnded(pending);
            if (pos >= 0)
                emit rowInserted(pos);
        });
    }
    m_insertAt = -1;
    notifyState();
    fire(AfterPost);
    notifyRecord();
}

// Runs the store until it succeeds or OnPostError gives up on it. Retry repeats the checks as
// well, so a handler that corrected the values has them tested again. False means Abort: the post
// ends without an exception and the edit stays open.
bool DataSet::storeWithPostErrorHandling(const std::function<void()>& store)
{
    for (;;) {
        try {
            store();
            return true;
        } catch (const Error& error) {
            if (!OnPostError)
                throw;
            switch (OnPostError(*this, error)) {
            case PostErrorAction::Fail:
                // Rethrows the original object, so a KeyViolation still reaches the caller as one.
                throw;
            case PostErrorAction::Abort:
                return false;
            case PostErrorAction::Retry:
                break;
            }
        }
    }
}

// The record itself was not touched by the edit, so leaving the state is enough: reads go back
// from the buffer to the record.
void DataSet::Cancel()
{
    ensureActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    fire(BeforeCancel);
    const bool inserting = m_state == DataSetState::Insert;
    // Saved because m_insertAt is cleared before the signal that still needs the row.
    const int pending = m_insertAt;
    m_state = DataSetState::Browse;
    m_modified = false;
    m_insertAt = -1;
    if (inserting)
        notifyRows([this, pending] { emit pendingRowEnded(pending); });
    else
        notifyRows([this] { emit rowChanged(m_cursor); });
    notifyState();
    fire(AfterCancel);
    notifyRecord(false);
}

void DataSet::Delete()
{
    ensureActive();
    // A record not yet posted has nothing to delete in the store; dropping the insert is all there
    // is to do.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_view.empty())
        throw Error(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(Name()));
    if (!CanModify())
        throw Error(QStringLiteral("%1: Cannot modify a read-only dataset").arg(Name()));
    if (m_state == DataSetState::Edit)
        Cancel();
    fire(BeforeDelete);
    Record* target = currentRecord();
    // The subclass deletes first: if it throws, the row is still in the view and in the records.
    deleteRecord(*target);
    const int from = m_cursor;
    // The view's pointer goes before the record it points to. After the next statement target must
    // not be used any more.
    m_view.erase(m_view.begin() + m_cursor);
    m_records.erase(std::find_if(m_records.begin(), m_records.end(),
                                 [target](const RecordPtr& r) { return r.get() == target; }));
    // The cursor falls on the row that followed the deleted one, or steps back when that was the
    // last: with index 4 of five rows deleted, it goes to 3.
    resetCursorTo(m_cursor);
    if (!m_view.empty())
        m_bof = m_eof = false;
    notifyRows([this, from] { emit rowRemoved(from); });
    fire(AfterDelete);
    afterScroll();
}

int DataSet::pendingInsertRow() const
{
    return m_state == DataSetState::Insert ? m_insertAt : -1;
}

// Outside an edit this gives the current record's value, since rawValue() picks the source by
// state.
QVariant DataSet::editValue(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= int(m_fields.size()))
        return {};
    return m_fields[size_t(fieldIndex)]->convert(rawValue(fieldIndex));
}

// Ids count upwards and are not handed out again, so a late removal with an old id cannot hit
// another control's hook.
int DataSet::addUpdateRecordHook(std::function<void()> hook)
{
    const int id = ++m_lastHookId;
    m_updateRecordHooks.push_back({id, std::move(hook)});
    return id;
}

void DataSet::removeUpdateRecordHook(int id)
{
    std::erase_if(m_updateRecordHooks, [id](const UpdateRecordHook& h) { return h.id == id; });
}

void DataSet::UpdateRecord()
{
    // A hook may remove itself (its control going away) while the list runs.
    const std::vector<UpdateRecordHook> hooks = m_updateRecordHooks;
    // Running over the copy also means that a hook removed by an earlier one is still called in
    // this round, and one added meanwhile waits for the next.
    for (const UpdateRecordHook& h : hooks)
        if (h.hook)
            h.hook();
}

// --- order, filters, views --------------------------------------------------------------------

int DataSet::compareRecords(const Record& a, const Record& b) const
{
    Q_UNUSED(a);
    Q_UNUSED(b);
    // All records count as equal here, so a stable sort would leave them in load order.
    return 0;
}

bool DataSet::acceptRecord(const Record& record) const
{
    return !m_master || masterFieldsMatch(record);
}

void DataSet::checkRecord(const Record& record, const Record* replaced) const
{
    Q_UNUSED(record);
    Q_UNUSED(replaced);
}

// Points field reads at the record under test, which the filter expression and the handler reach
// through the data set. The master's match applies even when Filtered is off, and the handler is
// asked only about records the expression let through.
bool DataSet::passes(const Record& record) const
{
    if (!acceptRecord(record))
        return false;
    if (!m_filtered)
        return true;
    if (!m_filterExpr && !m_onFilterRecord)
        return true;
    auto* self = const_cast<DataSet*>(this);
    Record* saved = self->m_calcTarget;
    self->m_calcTarget = const_cast<Record*>(&record);
    bool ok = true;
    try {
        if (m_filterExpr)
            ok = m_filterExpr->matches(*this);
        if (ok && m_onFilterRecord)
            ok = m_onFilterRecord(*self);
    } catch (...) {
        self->m_calcTarget = saved;
        throw;
    }
    self->m_calcTarget = saved;
    return ok;
}

// Needs a sorted view that does not hold the record itself. Equal records keep their order of
// arrival: with keys 10, 20, 20, 30 a new 20 goes to position 3, behind the other two.
int DataSet::positionFor(const Record& record) const
{
    // Records mostly arrive in the order's own order: one look at the last one places them there.
    if (m_view.empty() || compareRecords(record, *m_view.back()) >= 0)
        return int(m_view.size());
    auto it = std::upper_bound(m_view.begin(), m_view.end(), &record,
                               [this](const Record* a, const Record* b) { return compareRecords(*a, *b) < 0; });
    return int(it - m_view.begin());
}

void DataSet::clearRecords()
{
    // The view goes first because it points into the records. No signal is sent, so telling the
    // controls is left to the caller.
    m_view.clear();
    m_cursor = 0;
    m_records.clear();
}

// Selects and sorts the rows anew, keeping the cursor on its record if that is still shown and
// moving it to the first row if not. Sends no signals; callers do that.
void DataSet::rebuildView()
{
    // Reads through the old view, so records must not be replaced while the view still points to
    // them. Close() empties both before Open() brings new ones.
    const Record* current = currentRecord();
    const quint64 currentId = current ? current->id : 0;
    m_view.clear();
    std::vector<Record*> candidates;
    // A subclass may offer a shorter list to choose from; its records still go through passes().
    if (viewCandidates(candidates)) {
        m_view.reserve(candidates.size());
        for (Record* r : candidates)
            if (passes(*r))
                m_view.push_back(r);
    } else {
        m_view.reserve(m_records.size());
        for (const RecordPtr& r : m_records)
            if (passes(*r))
                m_view.push_back(r.get());
    }
    // Records kept in the order already (loaded in it, or placed by their posts) keep their places.
    const auto before = [this](const Record* a, const Record* b) { return compareRecords(*a, *b) < 0; };
    // The check costs one pass and spares the sort in the usual case; the stable sort keeps equal
    // records in load order.
    if (hasOrder() && !std::is_sorted(m_view.begin(), m_view.end(), before))
        std::stable_sort(m_view.begin(), m_view.end(), before);
    const int at = currentId ? indexOfRecord(currentId) : -1;
    resetCursorTo(at >= 0 ? at : 0);
}

// Searches the view only: a record hidden by a filter is not found, although it is still held.
int DataSet::indexOfRecord(quint64 id) const
{
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i]->id == id)
            return int(i);
    return -1;
}

void DataSet::notifyReset()
{
    // Sent before the check on disabled controls, so detail data sets follow a reset at once.
    emit recordMoved();
    if (ControlsDisabled()) {
        m_pendingReset = true;
        return;
    }
    emit contentReset();
    emit currentRowChanged(m_cursor);
    emit dataChange(nullptr);
}

void DataSet::notifyState()
{
    emit stateChanged();
    if (ControlsDisabled())
        m_pendingRecord = true;   // sources tell their controls once enabled again
}

void DataSet::notifyRows(const std::function<void()>& emitRows)
{
    if (ControlsDisabled())
        m_pendingReset = true;   // the reset of the last EnableControls covers the rows
    else
        emitRows();
}

void DataSet::SetFilter(const QString& filter)
{
    if (filter == m_filterText)
        return;
    std::unique_ptr<FilterExpression> expr;
    // Parsed before anything is changed: a text that does not parse throws and leaves the old
    // filter in force. A text of blanks only means no expression.
    if (!filter.trimmed().isEmpty())
        expr = std::make_unique<FilterExpression>(FilterExpression::parse(filter));
    m_filterText = filter;
    m_filterExpr = std::move(expr);
    // With Filtered off the text is only remembered; SetFiltered(true) puts it to use.
    if (Active() && m_filtered) {
        CheckBrowseMode();
        reselect();
    }
}

void DataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    // An open edit is finished while the old selection still holds, since the rebuild would change
    // the row it belongs to.
    if (Active())
        CheckBrowseMode();
    m_filtered = filtered;
    if (Active())
        reselect();
}

void DataSet::SetOnFilterRecord(FilterRecordEvent handler)
{
    m_onFilterRecord = std::move(handler);
    if (Active() && m_filtered) {
        // Unlike SetFilter(), which goes to the first row, this leaves the cursor on its record
        // when the new handler still accepts it.
        rebuildView();
        notifyReset();
    }
}

// --- locate -----------------------------------------------------------------------------------

bool DataSet::matchesKey(const Record& record, const std::vector<int>& fields, const QVariantList& keys,
                         LocateOptions options) const
{
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = *m_fields[size_t(fields[i])];
        const QVariant value = f.convert(record.values.value(fields[i]));
        const QVariant& key = keys.value(int(i));
        const bool textual = f.DataType() == FieldType::String || f.DataType() == FieldType::Memo;
        if (textual && !values::isNull(key)) {
            QString v = value.toString(), k = key.toString();
            const Qt::CaseSensitivity cs = options.testFlag(CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // The options apply to every text field of the key. With both set, "and" finds
            // "Anderson"; with neither, only the exact text matches. Other types and null keys go
            // to the comparison below, where the options have no effect.
            if (options.testFlag(PartialKey) ? !v.startsWith(k, cs) : v.compare(k, cs) != 0)
                return false;
            continue;
        }
        if (values::compare(value, f.convert(key)) != 0)
            return false;
    }
    return true;
}

bool DataSet::Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options)
{
    ensureActive();
    CheckBrowseMode();
    const QStringList names = splitNames(keyFields);
    std::vector<int> fields;
    for (const QString& n : names)
        fields.push_back(FieldByName(n).Index());
    const QVariantList keys = asList(keyValues, int(fields.size()));
    // Searches from the first row, wherever the cursor stands. Without a match the cursor stays
    // and no scroll event fires.
    for (size_t i = 0; i < m_view.size(); ++i) {
        if (matchesKey(*m_view[i], fields, keys, options)) {
            beforeScroll();
            m_cursor = int(i);
            m_bof = m_eof = false;
            afterScroll();
            return true;
        }
    }
    return false;
}

// Leaves the cursor and an open edit alone, so it sees the stored values and not those in the
// buffer. One result field gives its plain value, several give a list in the order asked, and no
// match gives an invalid QVariant.
QVariant DataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields)
{
    ensureActive();
    std::vector<int> fields;
    for (const QString& n : splitNames(keyFields))
        fields.push_back(FieldByName(n).Index());
    const QVariantList keys = asList(keyValues, int(fields.size()));
    const QStringList results = splitNames(resultFields);
    for (const Record* r : m_view) {
        if (!matchesKey(*r, fields, keys, NoLocateOptions))
            continue;
        if (results.size() == 1)
            return FieldByName(results[0]).convert(r->values.value(FieldByName(results[0]).Index()));
        QVariantList out;
        for (const QString& n : results)
            out << FieldByName(n).convert(r->values.value(FieldByName(n).Index()));
        return out;
    }
    return {};
}

// --- bookmarks --------------------------------------------------------------------------------

Bookmark DataSet::GetBookmark() const
{
    const Record* r = currentRecord();
    // The bookmark holds the record's id and not its row, so it survives sorting and filtering. Id
    // 0 marks a bookmark taken with no current record.
    return Bookmark{r ? r->id : 0};
}

bool DataSet::BookmarkValid(const Bookmark& bookmark) const
{
    return Active() && bookmark.isValid() && indexOfRecord(bookmark.id) >= 0;
}

void DataSet::GotoBookmark(const Bookmark& bookmark)
{
    ensureActive();
    CheckBrowseMode();
    // Looked up only after CheckBrowseMode(), whose post may have moved rows. A bookmark whose
    // record the filter now hides throws here; BookmarkValid() tells beforehand.
    const int at = bookmark.isValid() ? indexOfRecord(bookmark.id) : -1;
    if (at < 0)
        throw Error(QStringLiteral("%1: Record not found").arg(Name()));
    beforeScroll();
    m_cursor = at;
    m_bof = m_eof = false;
    afterScroll();
}

// --- controls ---------------------------------------------------------------------------------

void DataSet::DisableControls()
{
    // Calls are counted, so nested pairs work and only the outermost EnableControls() sends
    // signals.
    ++m_disableCount;
}

void DataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    // Only what happened meanwhile is sent: a walk over the records that came back to its record
    // leaves the grids where they were.
    const bool reset = m_pendingReset;
    const bool moved = m_pendingRecord;
    // Cleared before the signals, so that changes a receiver makes with controls disabled again
    // are recorded afresh and not wiped.
    m_pendingReset = m_pendingRecord = false;
    if (reset)
        emit contentReset();
    if (reset || moved) {
        emit currentRowChanged(m_cursor);
        emit dataChange(nullptr);
    }
}

// --- master-detail ----------------------------------------------------------------------------

void DataSet::SetMasterSource(DataSet* master, const QString& masterFields, const QString& detailFields)
{
    // Without this the former master would go on driving the selection.
    if (m_master)
        QObject::disconnect(m_masterConnection);
    m_master = master;
    m_masterFields = splitNames(masterFields);
    // Master and detail names pair up by position; without detail names the master's names serve
    // for both.
    m_detailFields = splitNames(detailFields.isEmpty() ? masterFields : detailFields);
    if (m_master)
        m_masterConnection = connect(m_master, &DataSet::recordMoved, this, [this] { onMasterScrolled(); });
    if (Active())
        masterChanged();
}

// A closed master gives an empty list, and the loops over it then do nothing.
QVariantList DataSet::masterValues() const
{
    QVariantList list;
    if (!m_master || !m_master->Active())
        return list;
    for (const QString& n : m_masterFields)
        list << m_master->FieldByName(n).Value();
    return list;
}

// A closed master restricts nothing, while an open but empty one matches no record at all. Both
// sides are converted to the detail field's type before they are compared, so the two columns may
// differ in type.
bool DataSet::masterFieldsMatch(const Record& record) const
{
    if (!m_master || !m_master->Active())
        return true;
    if (m_master->IsEmpty())
        return false;
    const QVariantList keys = masterValues();
    for (int i = 0; i < m_detailFields.size() && i < keys.size(); ++i) {
        const int fi = fieldIndex(m_detailFields[i]);
        if (fi < 0)
            continue;
        const Field& f = *m_fields[size_t(fi)];
        if (values::compare(f.convert(record.values.value(fi)), f.convert(keys[i])) != 0)
            return false;
    }
    return true;
}

void DataSet::onMasterScrolled()
{
    if (Active())
        masterChanged();
}

void DataSet::masterChanged()
{
    // Finished before the rebuild, because a post writes to the record under the cursor, and after
    // the rebuild that could be another one.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        CheckBrowseMode();
    reselect();
}

// Used when the selection itself has changed: the place rebuildView() kept is given up and the
// cursor starts at the first row, with Bof set.
void DataSet::reselect()
{
    rebuildView();
    m_cursor = 0;
    m_bof = true;
    m_eof = m_view.empty();
    notifyReset();
}

} // namespace db
