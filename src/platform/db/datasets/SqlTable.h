#pragma once
// A whole table of the database as a data set: ordered by its index fields, narrowed by a range,
// written back by its primary key (or, without one, by every column as read).

#include "platform/db/bulk/KeptStream.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/KeptQuery.h"

#include <QSqlQuery>

#include <memory>

namespace db {

class Connection;
class RowWriter;

class SqlTable : public DataSet {
    Q_OBJECT
public:
    explicit SqlTable(Connection* connection = nullptr, QObject* parent = nullptr);
    ~SqlTable() override;

    Connection* connection() const { return m_connection; }
    void SetConnection(Connection* connection);
    QString DatabaseName() const override;

    // The name as the system writes it ("conf.DB", "CONF"); setting it closes the table.
    void SetTableName(const QString& name);
    const QString& TableName() const { return m_tableName; }
    bool Exists() const;

    // Order of the records, ";"-separated field names; empty: the primary key's order.
    void SetIndexFieldNames(const QString& fields);
    const QString& IndexFieldNames() const { return m_indexFieldNames; }

    // Ranges over the leading index fields (inclusive).
    void SetRange(const QVariantList& start, const QVariantList& end);
    void CancelRange();
    // Finds a record by the values of the index fields.
    bool FindKey(const QVariantList& values);

    // A condition of the selection itself: only the rows whose column holds the value are read,
    // the value bound as a parameter (a slice of a shared table, never filtered in memory). Takes
    // effect at the next opening; an empty column name selects every row.
    void SetRowCondition(const QString& column, const QVariant& value);
    const QString& RowConditionColumn() const { return m_conditionColumn; }

    QStringList PrimaryKey() const;
    QList<QStringList> UniqueIndexes() const;

protected:
    void openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records) override;
    void closeData() override;
    void insertRecord(Record& record) override;
    void updateRecord(const Record& before, Record& after) override;
    void deleteRecord(const Record& record) override;
    int compareRecords(const Record& a, const Record& b) const override;
    bool hasOrder() const override { return !m_orderFields.empty(); }
    bool acceptRecord(const Record& record) const override;

private:
    QStringList orderNames() const;

    Connection* m_connection = nullptr;
    QString m_tableName;
    QString m_indexFieldNames;
    std::vector<int> m_orderFields;
    bool m_ranged = false;
    QVariantList m_rangeStart, m_rangeEnd;
    QString m_conditionColumn;
    QVariant m_conditionValue;
    std::unique_ptr<RowWriter> m_writer;
    // The select of the last opening: a table closed and opened again (a module's tables after
    // every clearing of its slice) runs it again unprepared while the connection's opening (and on
    // the server its transaction) is the one it was prepared on.
    KeptQuery m_select;
    // What an opening read of the schema, kept for the next one on SQLite while the connection's
    // schemaStamp stands (its shapes' rule): the table's shape; for the table name, order and row
    // condition it was made of, the select's text (the engine's is m_select's); the description of
    // its columns, and the columns the order and the generated key fall on.
    struct Described {
        quint64 schema = 0;
        Connection* connection = nullptr;
        Connection::TableShape shape;
        QString tableName;
        QString indexFieldNames;
        QString conditionColumn;
        QString sql;
        std::vector<FieldDef> columns;
        // Made of `columns` once they are described.
        bool fieldsFound = false;
        std::vector<int> orderFields;
        std::vector<int> keyFields;
    };
    Described m_described;
    // The same select on SQLite's own handle, once its columns are described (m_described).
    KeptStream m_stream;
    // Makes the select's text of the table name, order and row condition now,
    // reading the table's shape unless it is kept.
    void describeSelect(quint64 schema, bool shapeKept);
    // Lets go of the description of the select's columns and of what was found among them.
    void forgetColumns();
    // Whether the select may outlive this opening: on the server only inside a running transaction.
    bool selectMayStay() const;
    // Runs the select through the SQL driver (m_select) and reads its records; under a schema stamp
    // (not 0) it keeps the description of its columns in m_described.
    void readThroughDriver(const QString& sql, const QVariantList& condition, quint64 schema, std::vector<FieldDef>& defs,
                           std::vector<RecordPtr>& records);
    // Whether a stream's columns are those described.
    static bool describedAs(const QStringList& names, const std::vector<FieldDef>& described);
    // The order fields among the columns read, and the one-column primary key's (SQLite's generated
    // key when it is a whole number).
    std::vector<int> orderFieldsOf(const std::vector<FieldDef>& defs) const;
    static std::vector<int> keyFieldsOf(const std::vector<FieldDef>& defs, const QStringList& key);
};

} // namespace db
