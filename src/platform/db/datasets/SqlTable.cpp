/*
 * Reads the rows of one table, or those matching a single column condition, into a data set in
 * index or primary key order, and writes posted records back through a RowWriter. An opening
 * reuses the table shape, select text and column description held in m_described while the
 * connection's schema stamp stands. SQLite can then be read by a RowStream; other openings go
 * through the driver's prepared select. Opening also fills m_orderFields, which sorting and ranges
 * read, and m_writer, which the record methods use unchecked, so it has to come before them.
 */
#include "platform/db/datasets/SqlTable.h"

#include "platform/db/bulk/RowStream.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/RowWriter.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/values/Values.h"

namespace db {

SqlTable::SqlTable(Connection* connection, QObject* parent) : DataSet(parent), m_connection(connection) {}

SqlTable::~SqlTable() = default;

void SqlTable::SetConnection(Connection* connection)
{
    // Closing comes before the switch, because closeData asks the connection still set whether the
    // select may stay prepared.
    Close();
    if (connection != m_connection) {
        m_select.drop();
        m_writer.reset();
    }
    m_connection = connection;
}

QString SqlTable::DatabaseName() const
{
    return m_connection ? m_connection->alias() : QString();
}

void SqlTable::SetTableName(const QString& name)
{
    // The same name leaves an open table open. After a change the writer and the description stay
    // in place here; openData compares their table name and replaces them.
    if (name == m_tableName)
        return;
    Close();
    m_tableName = name;
}

bool SqlTable::Exists() const
{
    return m_connection && m_connection->isOpen() && m_connection->hasTable(m_tableName);
}

void SqlTable::SetIndexFieldNames(const QString& fields)
{
    // On a closed table the names are just stored for the next ORDER BY. On an open one
    // m_orderFields is refilled before reselect, since compareRecords and acceptRecord work from
    // it.
    m_indexFieldNames = fields;
    if (Active()) {
        m_orderFields.clear();
        for (const QString& n : orderNames())
            m_orderFields.push_back(FieldByName(n).Index());
        reselect();
    }
}

QStringList SqlTable::orderNames() const
{
    QStringList names;
    // "A; B;" gives "A" and "B": the empty part after the last semicolon is skipped and the blanks
    // are trimmed.
    for (const QString& n : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << n.trimmed();
    return names;
}

QStringList SqlTable::PrimaryKey() const
{
    return m_connection ? m_connection->primaryKey(m_tableName) : QStringList();
}

QList<QStringList> SqlTable::UniqueIndexes() const
{
    return m_connection ? m_connection->uniqueIndexes(m_tableName) : QList<QStringList>();
}

void SqlTable::openData(std::vector<FieldDef>& defs, std::vector<RecordPtr>& records)
{
    if (!m_connection || !m_connection->isOpen())
        throw Error(QStringLiteral("%1: no open database").arg(Name()));
    // What the last opening read of the schema serves while the schema stands: the table's shape,
    // the select's text and the engine's (for the same table name, order and row condition), the
    // description of its columns and where the order and the key fall among them.
    const quint64 schema = m_connection->schemaStamp();
    // A stamp of 0 never matches, so without one the shape is read again at each opening.
    const bool shapeKept = schema != 0 && schema == m_described.schema && m_described.connection == m_connection &&
                           m_described.tableName == m_tableName && !m_described.shape.columns.isEmpty();
    if (!shapeKept)
        m_described = {};
    // Another order or condition column remakes the text but keeps the shape. The condition's
    // value is not compared, because it is bound to the "?" and is not part of the text.
    if (!shapeKept || m_described.indexFieldNames != m_indexFieldNames || m_described.conditionColumn != m_conditionColumn ||
        m_described.sql.isEmpty())
        describeSelect(schema, shapeKept);
    const QString sql = m_described.sql;
    const Connection::TableShape shape = m_described.shape;
    const QStringList& key = shape.primaryKey;
    const QVariantList condition = m_conditionColumn.isEmpty() ? QVariantList() : QVariantList{m_conditionValue};
    // Once the select's columns are described under the schema as it stands, SQLite runs it on the
    // engine's own handle: the driver would describe every column again at each run.
    bool read = false;
    // The first opening under a stamp finds no columns and goes through the driver, which
    // describes them; a later one with the same text can take the stream.
    if (schema != 0 && !m_described.columns.empty() && m_connection->engine() == Engine::Sqlite) {
        try {
            RowStream rows(m_connection, &m_stream, sql, condition, RowStream::Placeholders::Positional);
            // If the result's column names differ from the description, no row is taken from the
            // stream: the description is dropped and the driver reads the table instead.
            read = describedAs(rows.columnNames(), m_described.columns);
            if (read)
                readRecords(rows, m_described.columns, defs, records);
        } catch (...) {
            m_described = {};
            throw;
        }
        if (!read)
            forgetColumns();
    }
    if (!read)
        readThroughDriver(sql, condition, schema, defs, records);
    // The columns read by the stream are those described, so are the fields found among them.
    std::vector<int> keyFields;
    // Field numbers found earlier hold only for the described columns, so they are reused just
    // after a stream read; a driver read looks them up again.
    if (read && m_described.fieldsFound) {
        keyFields = m_described.keyFields;
        m_orderFields = m_described.orderFields;
    } else {
        keyFields = keyFieldsOf(defs, key);
        m_orderFields = orderFieldsOf(defs);
        if (schema != 0 && !m_described.columns.empty()) {
            m_described.keyFields = keyFields;
            m_described.orderFields = m_orderFields;
            m_described.fieldsFound = true;
        }
    }
    // A one-column integer primary key of SQLite is the engine's generated key.
    if (m_connection->engine() == Engine::Sqlite)
        for (int k : keyFields) {
            // keyFields is empty for a key of several columns, so none of those becomes AutoInc.
            // The change is made in defs, not in the kept description, and must precede
            // bindFields, which takes the field types from defs.
            FieldDef& d = defs[size_t(k)];
            if (d.type == FieldType::Integer || d.type == FieldType::LargeInt)
                d.type = FieldType::AutoInc;
        }
    if (!m_writer || !m_writer->writes(m_connection, m_tableName, key))
        m_writer = std::make_unique<RowWriter>(m_connection, m_tableName, key);
    m_writer->bindFields(defs, shape.columns);
}

// Builds the select: for table T with condition column A and key columns K and L, and no index
// fields set, it has the form SELECT * FROM T WHERE A = ? ORDER BY K,L. With neither index fields
// nor a primary key there is no ORDER BY.
void SqlTable::describeSelect(quint64 schema, bool shapeKept)
{
    const QString table = Connection::sqlTableName(m_tableName);
    if (!shapeKept)
        m_described.shape = m_connection->tableShape(m_tableName);
    QStringList order = orderNames();
    if (order.isEmpty())
        order = m_described.shape.primaryKey;
    // The result is discarded: the call is made for its check, as the names are joined into ORDER
    // BY as plain text below.
    for (const QString& n : order)
        Connection::sqlTableName(n); // order fields are names, never expressions
    QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
    if (!m_conditionColumn.isEmpty())
        sql += QStringLiteral(" WHERE %1 = ?").arg(Connection::sqlTableName(m_conditionColumn));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    if (m_described.sql != sql) {
        m_described.sql = sql;
        forgetColumns();
    }
    m_described.tableName = m_tableName;
    m_described.indexFieldNames = m_indexFieldNames;
    m_described.conditionColumn = m_conditionColumn;
    // Without a stamp the schema and connection stay unset, so the next opening does not take this
    // description for a current one.
    if (schema != 0) {
        m_described.schema = schema;
        m_described.connection = m_connection;
    }
}

// The order and key field numbers are positions among the columns, so they go together with them;
// the shape and the select's text stay.
void SqlTable::forgetColumns()
{
    m_described.columns.clear();
    m_described.fieldsFound = false;
    m_described.orderFields.clear();
    m_described.keyFields.clear();
}

// Positions follow the index order, not the column order: with fields A, B, C the index "C;A"
// gives 2, 0. Names not among the fields are skipped. The fallback to the primary key made for
// ORDER BY is not repeated here, so without index fields the list is empty.
std::vector<int> SqlTable::orderFieldsOf(const std::vector<FieldDef>& defs) const
{
    std::vector<int> fields;
    for (const QString& n : orderNames())
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].name.compare(n, Qt::CaseInsensitive) == 0)
                fields.push_back(int(i));
    return fields;
}

std::vector<int> SqlTable::keyFieldsOf(const std::vector<FieldDef>& defs, const QStringList& key)
{
    std::vector<int> fields;
    if (key.size() == 1)
        for (size_t i = 0; i < defs.size(); ++i)
            if (defs[i].name.compare(key[0], Qt::CaseInsensitive) == 0)
                fields.push_back(int(i));
    return fields;
}

void SqlTable::readThroughDriver(const QString& sql, const QVariantList& condition, quint64 schema, std::vector<FieldDef>& defs,
                                 std::vector<RecordPtr>& records)
{
    // By the engine's text: the Polish order written in changes with the columns' types.
    m_select.prepareFor(m_connection, sql, schema, true);
    // Columns are kept only under a stamp, as nothing else would tell when they go out of date.
    const bool describe = schema != 0;
    try {
        QSqlQuery& q = m_select.run(condition, sql);
        readRecords(q, m_connection, sql, defs, records, {}, describe ? &m_described.columns : nullptr);
        q.finish();
    } catch (...) {
        // After a failure neither the statement nor the description is reused: the next opening
        // reads the shape and prepares the select anew.
        m_select.drop();
        m_described = {};
        throw;
    }
    // Outside a transaction the server would keep the select's own transaction open with it.
    if (!selectMayStay())
        m_select.drop();
}

bool SqlTable::describedAs(const QStringList& names, const std::vector<FieldDef>& described)
{
    if (size_t(names.size()) != described.size())
        return false;
    for (size_t i = 0; i < described.size(); ++i)
        if (names[qsizetype(i)] != described[i].name)
            return false;
    return true;
}

void SqlTable::closeData()
{
    // On the server a statement belongs to its transaction: kept only while that one runs. On
    // SQLite the driver finalizes it should the connection close first.
    if (!m_connection || !selectMayStay())
        m_select.drop();
}

// Needs a connection, which closeData checks first. SQLite always gives true; a server gives true
// only inside a transaction or while one is kept across commits.
bool SqlTable::selectMayStay() const
{
    return !m_connection->isServer() || m_connection->inTransaction() || m_connection->keepsServerTransaction();
}

void SqlTable::insertRecord(Record& record)
{
    m_writer->insert(record, [this](int f) { return Fields(f).ReadOnly(); });
}

void SqlTable::updateRecord(const Record& before, Record& after)
{
    m_writer->update(before, after);
}

void SqlTable::deleteRecord(const Record& record)
{
    m_writer->remove(record);
}

// The first order field that differs decides. Both values are converted by the field first, so
// they compare as the field's type. With no order fields all records are equal.
int SqlTable::compareRecords(const Record& a, const Record& b) const
{
    for (int f : m_orderFields) {
        const Field& field = Fields(f);
        const int c = values::compare(field.convert(a.values.value(f)), field.convert(b.values.value(f)));
        if (c != 0)
            return c;
    }
    return 0;
}

// Takes effect at the next opening: an open table is neither closed nor selected again. A blank
// column removes the condition. A null value matches no row, since "= NULL" is never true in SQL.
void SqlTable::SetRowCondition(const QString& column, const QVariant& value)
{
    // A column name, never an expression.
    m_conditionColumn = column.trimmed().isEmpty() ? QString() : Connection::sqlTableName(column);
    m_conditionValue = value;
}

// The range is not part of the select: acceptRecord applies it to the records, with both ends
// included.
void SqlTable::SetRange(const QVariantList& start, const QVariantList& end)
{
    m_ranged = true;
    m_rangeStart = start;
    m_rangeEnd = end;
    if (Active())
        reselect();
}

void SqlTable::CancelRange()
{
    if (!m_ranged)
        return;
    m_ranged = false;
    if (Active())
        reselect();
}

bool SqlTable::acceptRecord(const Record& record) const
{
    if (!DataSet::acceptRecord(record))
        return false;
    if (!m_ranged)
        return true;
    // Keys compare as tuples over the leading index fields, as an index orders them.
    auto compareTo = [&](const QVariantList& bound) {
        // The shorter of the order fields and the bound sets how many fields count, so start {5}
        // and end {5} accept any second field. With start {1, 5} and end {2, 3} the record (1, 9)
        // is accepted: 9 is above 5 at the start, and 1 is already below 2 at the end.
        for (int i = 0; i < int(m_orderFields.size()) && i < bound.size(); ++i) {
            const int f = m_orderFields[size_t(i)];
            const Field& field = Fields(f);
            const int c = values::compare(field.convert(record.values.value(f)), field.convert(bound[i]));
            if (c != 0)
                return c;
        }
        return 0;
    };
    return compareTo(m_rangeStart) >= 0 && compareTo(m_rangeEnd) <= 0;
}

bool SqlTable::FindKey(const QVariantList& values)
{
    // Fewer values than names search by the leading ones: index "A;B;C" with two values looks in
    // "A;B". Without index fields the primary key's columns are used, as in ORDER BY.
    const QStringList names = orderNames().isEmpty() ? PrimaryKey() : orderNames();
    return Locate(names.mid(0, values.size()).join(QLatin1Char(';')), values);
}

} // namespace db
