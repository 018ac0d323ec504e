#pragma once
// A navigable, editable set of records held in memory: what the forms and routines of the system
// expect of a data set (fields by name, browse/edit/insert states, navigation, locate, filters,
// bookmarks, events). Subclasses load the records (SqlQuery, SqlTable) or define them (MemTable)
// and decide where posted changes go.

#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/FieldNameIndex.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace db {

class DataSet;
class FilterExpression;

struct Record {
    quint64 id = 0;
    QVector<QVariant> values;
};
using RecordPtr = std::shared_ptr<Record>;

// A remembered position: valid while its record exists in the data set.
struct Bookmark {
    quint64 id = 0;
    bool isValid() const { return id != 0; }
    bool operator==(const Bookmark&) const = default;
};

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

enum LocateOption { NoLocateOptions = 0, CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

// What a failed post does next (the post-error event's answer): the error passes to the caller, the
// post is abandoned quietly (the record stays in its edit state, Post returns), or the post is tried
// again with the record as the handler left it.
enum class PostErrorAction { Fail, Abort, Retry };

using DataSetEvent = std::function<void(DataSet&)>;
using PostErrorEvent = std::function<PostErrorAction(DataSet&, const Error&)>;
using FilterRecordEvent = std::function<bool(DataSet&)>;

class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // Name of the component and of its owner, for error reports.
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    QString OwnerName() const;
    virtual QString DatabaseName() const { return {}; }

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Re-reads the records, keeping the current one where it still exists.
    virtual void Refresh();

    // Fields.
    int FieldCount() const { return int(m_fields.size()); }
    Field& Fields(int index) const;
    Field* FindField(const QString& name) const;
    Field& FieldByName(const QString& name) const;
    QStringList FieldNames() const;
    // Case-blind, the first field of the name when two share it; -1 when none has it. One hash of
    // the name: callers need not remember where they found a field.
    int fieldIndex(const QString& name) const;
    // Calculated fields are declared before opening; OnCalcFields fills them.
    void AddCalculatedField(const QString& name, FieldType type, int size = 0);

    // Navigation over the visible records.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_view.empty(); }
    int RecordCount() const { return int(m_view.size()); }
    // 1-based number of the current record; 0 when empty.
    int RecNo() const { return m_view.empty() ? 0 : m_cursor + 1; }
    void SetRecNo(int recNo);

    // Editing.
    DataSetState State() const { return m_state; }
    bool Modified() const { return m_modified; }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts an edited record, or cancels an unchanged one, before the cursor moves; the
    // update-record hooks run first, so text still in an editor counts as a change.
    void CheckBrowseMode();
    // The view row of the record being inserted (Insert: before the current record; Append or an
    // empty table: after the last); -1 outside Insert state. Grids show it as its own row there.
    int pendingInsertRow() const;
    // The edit buffer's value of a field (Edit or Insert state); otherwise the current record's.
    QVariant editValue(int fieldIndex) const;
    // Hooks run at the start of every Post and CheckBrowseMode (before BeforePost), so that
    // controls write their pending editor text into the record first; a throw refuses the post.
    // UpdateRecord runs them.
    int addUpdateRecordHook(std::function<void()> hook);
    void removeUpdateRecordHook(int id);
    void UpdateRecord();
    bool CanModify() const { return !m_readOnly && canModifyRecords(); }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Locate: key fields ";"-separated; values one QVariant or a QVariantList.
    bool Locate(const QString& keyFields, const QVariant& keyValues, LocateOptions options = NoLocateOptions);
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);

    // Filters: a filter text (field comparisons joined by AND, OR, NOT and parentheses) and/or a
    // record predicate, both applied when Filtered is on.
    void SetFilter(const QString& filter);
    const QString& Filter() const { return m_filterText; }
    void SetFiltered(bool filtered);
    bool Filtered() const { return m_filtered; }
    void SetOnFilterRecord(FilterRecordEvent handler);
    const FilterRecordEvent& OnFilterRecord() const { return m_onFilterRecord; }

    // Bookmarks.
    Bookmark GetBookmark() const;
    bool BookmarkValid(const Bookmark& bookmark) const;
    void GotoBookmark(const Bookmark& bookmark);

    // Controls (grids) are not told of changes while disabled; the last enable refreshes them.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Master-detail: this data set follows the master's current record.
    void SetMasterSource(DataSet* master, const QString& masterFields, const QString& detailFields);
    DataSet* MasterSource() const { return m_master; }

    // Direct access for grids: the value of a field of the visible record at a row, without moving.
    QVariant valueAt(int row, int fieldIndex) const;
    // The raw (engine) value of a field of the current record buffer.
    const QVariant& rawValue(int fieldIndex) const;
    void setFieldValue(int fieldIndex, const QVariant& value);
    // The same for a value given up: one of the field's own type is stored without a copy.
    void setFieldValue(int fieldIndex, QVariant&& value);
    // The raw values of fields of the source's current record into fields of this one's edit
    // buffer (pairs of the source's and this data set's field indexes), as setFieldValue stores
    // them one by one; while controls are disabled the calculated fields are computed once.
    void setFieldValues(const DataSet& source, const std::vector<std::pair<int, int>>& fields);
    // A field's visibility (columns: true), label, format or alignment changed.
    void fieldShownChanged(bool columns);
    // Puts back a value a field's validation refused, with the record's modified flag as it was.
    void restoreFieldValue(int fieldIndex, const QVariant& value, bool modified);

    // Events, as the forms hook them.
    DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetEvent BeforePost, AfterPost, BeforeDelete, AfterDelete;
    DataSetEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, BeforeCancel, AfterCancel;
    DataSetEvent BeforeScroll, AfterScroll, OnNewRecord, OnCalcFields;
    // Asked when a post is refused (a unique key, the subclass's store); a throw from the handler
    // replaces the error. Unset: the error passes.
    PostErrorEvent OnPostError;

signals:
    // For grids: the whole content changed, one row changed, the current row moved.
    void contentReset();
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged();
    // Always sent when the current record may be another one (details follow it).
    void recordMoved();
    // A value of the edit buffer was assigned.
    void fieldChanged(int fieldIndex);
    // For data sources: the field whose value changed in the edit buffer; nullptr: the whole record
    // changed or another record is current. Not sent while controls are disabled.
    void dataChange(db::Field* field);
    // A posted record now stands at view row `row`.
    void rowInserted(int row);
    // The record at view row `row` left the view.
    void rowRemoved(int row);
    // A posted record moved in the order (view rows; `to` is its row after the move).
    void rowMoved(int from, int to);
    // Insert/Append began: the new record shows at model row `row`.
    void pendingRowStarted(int row);
    // That insert ended (cancelled, or posted: rowInserted follows).
    void pendingRowEnded(int row);
    // A field's visibility (columns: true) or its label, format or alignment changed.
    void fieldsShownChanged(bool columns);

protected:
    // Subclasses: the fields and records of a new opening.
    virtual void openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records) = 0;
    virtual void closeData() {}
    // Subclasses: where a posted or deleted record goes. A throw leaves the data set unchanged.
    virtual void insertRecord(Record& record) { Q_UNUSED(record); }
    virtual void updateRecord(const Record& before, Record& after) { Q_UNUSED(before); Q_UNUSED(after); }
    virtual void deleteRecord(const Record& record) { Q_UNUSED(record); }
    virtual bool canModifyRecords() const { return true; }
    // Subclasses that keep their records in an order (indexes): -1 when the order is unset.
    virtual int compareRecords(const Record& a, const Record& b) const;
    virtual bool hasOrder() const { return false; }
    // Extra conditions of the visible records (ranges, master links of tables).
    virtual bool acceptRecord(const Record& record) const;
    // Subclasses that know which records their conditions can accept (a detail's records of the
    // master's key) put those, in the order of allRecords(), into `records` and return true; the
    // view is then built from them alone, each still passing acceptRecord and the filter. False:
    // every record is tried.
    virtual bool viewCandidates(std::vector<Record*>& records) const
    {
        Q_UNUSED(records);
        return false;
    }
    // Called before the post of a record; a subclass may refuse it (unique indexes).
    virtual void checkRecord(const Record& record, const Record* replaced) const;
    // The master moved: re-select the detail records.
    virtual void masterChanged();

    // Helpers for subclasses.
    std::vector<RecordPtr>& allRecords() { return m_records; }
    const std::vector<RecordPtr>& allRecords() const { return m_records; }
    // Drops every record, the visible ones first: the view must never point at a freed record.
    void clearRecords();
    const std::vector<FieldDef>& fieldDefs() const { return m_defs; }
    quint64 nextRecordId() { return ++m_lastId; }
    RecordPtr newRecord();
    // Rebuilds the visible records after a change of order, filter, range or master.
    void rebuildView();
    // Rebuilds the view and goes to its first record (a new filter, master or range).
    void reselect();
    bool masterFieldsMatch(const Record& record) const;
    QVariantList masterValues() const;
    const QStringList& detailFieldNames() const { return m_detailFields; }
    void setFieldDefs(std::vector<FieldDef> defs);
    void computeCalculatedFields(Record& record);
    Record* currentRecord() const;
    void notifyReset();
    // The current record, or what it shows, changed: sources and grids are told, and details
    // follow when `moved` (another record, or a posted one).
    void notifyRecord(bool moved = true);
    // Row signals go out only while controls are enabled; otherwise a reset is due.
    void notifyRows(const std::function<void()>& emitRows);
    void notifyState();

private:
    void ensureActive() const;
    void ensureEditing() const;
    void startInsert(bool append);
    // The field of the index, which the edit may change (else db::Error).
    const Field& writableField(int fieldIndex);
    // setFieldValue with the value converted to the field's type by `converted(field)`.
    template <typename Convert>
    void storeFieldValue(int fieldIndex, const Convert& converted);
    // Post after the update-record hooks ran.
    void postRecord();
    // Runs the store of a post, asking OnPostError on a failure; false when the post was abandoned.
    bool storeWithPostErrorHandling(const std::function<void()>& store);
    void resetCursorTo(int index);
    void afterScroll();
    void beforeScroll();
    bool passes(const Record& record) const;
    int positionFor(const Record& record) const;
    int indexOfRecord(quint64 id) const;
    void fire(const DataSetEvent& event);
    void onMasterScrolled();
    bool matchesKey(const Record& record, const std::vector<int>& fields, const QVariantList& values,
                    LocateOptions options) const;

    std::vector<FieldDef> m_defs;
    std::vector<std::unique_ptr<Field>> m_fields;
    FieldNameIndex m_fieldNames;        // made with the Field objects, in the one place they are made
    std::vector<FieldDef> m_calculated;
    std::vector<RecordPtr> m_records;   // every record, in the order of loading or appending
    std::vector<Record*> m_view;        // the visible records, in the data set's order
    int m_cursor = 0;
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    Record m_buffer;                    // the record being edited or inserted
    Record m_before;                    // its values before the edit
    int m_insertAt = -1;                // where an inserted record goes in the view
    bool m_modified = false;
    bool m_readOnly = false;
    quint64 m_lastId = 0;
    int m_disableCount = 0;
    bool m_pendingReset = false;
    bool m_pendingRecord = false;   // the cursor or the state moved while controls were disabled
    QString m_filterText;
    std::unique_ptr<FilterExpression> m_filterExpr;
    bool m_filtered = false;
    FilterRecordEvent m_onFilterRecord;
    DataSet* m_master = nullptr;
    QStringList m_masterFields;
    QStringList m_detailFields;
    QMetaObject::Connection m_masterConnection;
    Record* m_calcTarget = nullptr;
    struct UpdateRecordHook {
        int id;
        std::function<void()> hook;
    };
    std::vector<UpdateRecordHook> m_updateRecordHooks;
    int m_lastHookId = 0;
};

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::LocateOptions)
