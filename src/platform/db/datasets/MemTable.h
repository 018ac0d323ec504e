#pragma once
// A table kept in memory only: fields defined at run time, named indexes (a unique one refuses a
// second record with the same key), sorting, filters, master-detail, loading from another data set.

#include "platform/db/datasets/DataSet.h"

#include <QHash>

namespace db {

enum IndexOption { NoIndexOptions = 0, UniqueIndex = 0x1, DescendingIndex = 0x2, CaseInsensitiveIndex = 0x4 };
Q_DECLARE_FLAGS(IndexOptions, IndexOption)

class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject* parent = nullptr);

    // Structure (while closed).
    void AddField(const QString& name, FieldType type, int size = 0, bool required = false);
    void ClearFields();
    const std::vector<FieldDef>& FieldDefs() const { return m_structure; }
    // Opens the table empty with the defined fields.
    void CreateTable() { Close(); Open(); }

    // Indexes: fields ";"-separated. The current index orders the records; unique indexes are
    // checked on every post, whichever index is current, through a hash of their keys (built
    // when first needed after bulk changes, then kept up to date by post and delete; one hash
    // serves the unique indexes over the same fields).
    void AddIndex(const QString& name, const QString& fields, IndexOptions options = NoIndexOptions);
    void DeleteIndex(const QString& name);
    void SetIndexName(const QString& name);
    const QString& IndexName() const { return m_indexName; }
    // Orders by these fields without a named index.
    void SetIndexFieldNames(const QString& fields);
    void SortOn(const QString& fields, IndexOptions options = NoIndexOptions);

    // Copies the records of another data set (fields matched by name); with copyStructure and no
    // fields of its own, the table takes the source's fields first. The source keeps its position.
    void LoadFromDataSet(DataSet& source, bool copyStructure = true);
    // Appends a record for every record of the source, own field `second` taking the source's
    // field `first`, in one pass: no per-record events or signals, for loading a table whose insert
    // and post events are not hooked. Unique indexes are checked as a post checks them. The first
    // record becomes current.
    void AppendRecordsFrom(const DataSet& source, const std::vector<std::pair<int, int>>& fields);
    // The same for rows made in memory: a record for every row, own field i taking the row's
    // value i (converted to the field's type; the values of calculated fields are computed).
    void AppendRows(const std::vector<QVariantList>& rows);
    // Removes every record, keeping the structure open.
    void EmptyTable();
    // A memory table has nothing to re-read: its records stay, its order and filters are applied again.
    void Refresh() override;

protected:
    void openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records) override;
    void closeData() override;
    void insertRecord(Record& record) override;
    void updateRecord(const Record& before, Record& after) override;
    void deleteRecord(const Record& record) override;
    int compareRecords(const Record& a, const Record& b) const override;
    bool hasOrder() const override { return !m_order.fields.empty(); }
    void checkRecord(const Record& record, const Record* replaced) const override;

private:
    struct Index {
        QString name;
        QStringList fieldNames;
        std::vector<int> fields;
        IndexOptions options;
    };
    // The keys of one unique index (and of any other over the same fields): key text -> id of the
    // record holding it.
    struct KeyHash {
        QString indexName;
        std::vector<int> fields;
        std::vector<int> sortedFields;
        bool caseInsensitive = false;
        QHash<QString, quint64> ids;
    };
    void resolve(Index& index) const;
    QString keyOf(const KeyHash& hash, const Record& record) const;
    // Builds the key hashes when a bulk change dropped them; throws KeyViolation when the records
    // already break a unique index.
    void ensureKeyHashes() const;
    void dropKeyHashes() { m_keyHashesValid = false; m_keyHashes.clear(); m_checked = CheckedKeys(); }
    // The record's keys of the unique indexes, those the last check made when they still hold.
    std::vector<QString> keysOf(const Record& record) const;
    int compareOn(const Index& index, const Record& a, const Record& b) const;
    // A loaded record checked against the unique indexes, its keys and calculated fields kept, added.
    void addLoadedRecord(RecordPtr record);
    void applyOrder();

    std::vector<FieldDef> m_structure;
    std::vector<Index> m_indexes;
    Index m_order;
    QString m_indexName;
    mutable std::vector<KeyHash> m_keyHashes;
    mutable bool m_keyHashesValid = false;
    // The keys the last check of a record made, with a share of the values it made them of.
    struct CheckedKeys {
        const Record* record = nullptr;
        QVector<QVariant> values;
        std::vector<QString> keys;
    };
    mutable CheckedKeys m_checked;
};

} // namespace db

Q_DECLARE_OPERATORS_FOR_FLAGS(db::IndexOptions)
