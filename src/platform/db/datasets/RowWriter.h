#pragma once
// Writes the records of a data set back to one table: inserts, updates and deletes by key.

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/KeptQuery.h"

#include <QSqlQuery>

#include <functional>

namespace db {

class Connection;

class RowWriter {
public:
    // key: the key columns; empty means "every column as it was read".
    RowWriter(Connection* connection, QString table, QStringList key);

    // Fields of the data set that are not columns of the table are left out.
    void bindFields(const std::vector<FieldDef>& fields);
    // The same with the table's columns as the caller already holds them; the fields and columns it
    // is bound to already change nothing (a table opened again keeps its writer and its statements).
    void bindFields(const std::vector<FieldDef>& fields, const QStringList& tableColumns);
    // Whether it writes that table by that key on that connection.
    bool writes(const Connection* connection, const QString& table, const QStringList& key) const;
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

    // On SQLite the insert and its read-back are prepared once and run again while their text, the
    // schema and the connection's opening stay the same: a data set's posts repeat one text. The
    // server runs each as a statement of its own, bound to the transaction it runs in.
    QSqlQuery& execKept(KeptQuery& kept, const QString& sql, const QVariantList& values) const;

    Connection* m_connection;
    QString m_table;
    QStringList m_key;
    std::vector<Column> m_columns;
    std::vector<int> m_keyColumns;
    // What the columns were bound from: each field's name, type and whether it is calculated.
    struct BoundField {
        QString name;
        FieldType type;
        bool calculated;
        bool operator==(const BoundField&) const = default;
    };
    std::vector<BoundField> m_boundFields;
    QStringList m_boundColumns;
    bool m_bound = false;
    mutable KeptQuery m_insert, m_readBack;
};

} // namespace db
