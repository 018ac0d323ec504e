#pragma once
// Writes the records of a data set back to one table: inserts, updates and deletes by key.

#include "platform/db/datasets/DataSet.h"

#include <functional>

namespace db {

class Connection;

class RowWriter {
public:
    // key: the key columns; empty means "every column as it was read".
    RowWriter(Connection* connection, QString table, QStringList key);

    // Fields of the data set that are not columns of the table are left out.
    void bindFields(const std::vector<FieldDef>& fields);
    // The same with the table's columns as the caller already holds them.
    void bindFields(const std::vector<FieldDef>& fields, const QStringList& tableColumns);
    // Key columns left empty, and read-only ones, are the engine's to fill: their values are read back.
    void insert(Record& record, const std::function<bool(int field)>& isReadOnly) const;
    void update(const Record& before, Record& after) const;
    void remove(const Record& record) const;

    const QString& table() const { return m_table; }
    const QStringList& key() const { return m_key; }

private:
    struct Column {
        int field;
        QString name;
        bool generated;   // filled by the engine when left empty
        FieldType type;
    };
    void whereClause(const Record& record, QString& sql, QVariantList& values) const;

    Connection* m_connection;
    QString m_table;
    QStringList m_key;
    std::vector<Column> m_columns;
    std::vector<int> m_keyColumns;
};

} // namespace db
