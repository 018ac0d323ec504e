/*
 * Writes single records to one table, building the INSERT, UPDATE or DELETE from the fields that
 * are real columns of it. bindFields has to run first: it fills the column list and the key
 * positions that the three writing methods work from. An insert puts the values filled in by the
 * engine back into the record. An update or delete finds its row by the key, or by the old values
 * when no complete key is bound, and throws when no row was affected.
 */
#include "platform/db/datasets/RowWriter.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/values/Values.h"

#include <QSqlQuery>

namespace db {

RowWriter::RowWriter(Connection* connection, QString table, QStringList key)
    : m_connection(connection), m_table(Connection::sqlTableName(table)), m_key(std::move(key))
{
}

void RowWriter::bindFields(const std::vector<FieldDef>& fields)
{
    bindFields(fields, m_connection->columns(m_table));
}

// The table is compared in the form the constructor stored. The key must match in order and letter
// case, although bindFields ignores case when it looks the key columns up.
bool RowWriter::writes(const Connection* connection, const QString& table, const QStringList& key) const
{
    return connection == m_connection && Connection::sqlTableName(table) == m_table && key == m_key;
}

void RowWriter::bindFields(const std::vector<FieldDef>& fields, const QStringList& tableColumns)
{
    std::vector<BoundField> bound;
    bound.reserve(fields.size());
    for (const FieldDef& f : fields)
        bound.push_back({f.name, f.type, f.calculated});
    // Makes repeated calls cheap: with the same names, types, calculated flags and table columns
    // the earlier mapping stands. m_bound tells a writer never bound from one bound to empty
    // lists.
    if (m_bound && bound == m_boundFields && tableColumns == m_boundColumns)
        return;
    m_boundFields = std::move(bound);
    m_boundColumns = tableColumns;
    m_bound = true;
    m_columns.clear();
    m_keyColumns.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (f.calculated)
            continue;
        bool inTable = false;
        for (const QString& c : tableColumns)
            inTable = inTable || c.compare(f.name, Qt::CaseInsensitive) == 0;
        if (!inTable)
            continue;
        // Keeps the field's position in the record, since skipped fields shift the two lists: if
        // field 0 is calculated, the first column here may be field 1.
        m_columns.push_back({int(i), f.name, f.type == FieldType::AutoInc, f.type});
    }
    // These are positions in m_columns, not field numbers.
    for (const QString& k : m_key)
        for (size_t c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].name.compare(k, Qt::CaseInsensitive) == 0)
                m_keyColumns.push_back(int(c));
    // A partly found key is dropped whole. With a key of two columns and only one among the
    // fields, the condition could match several rows; whereClause compares the old values instead.
    if (int(m_keyColumns.size()) != m_key.size())
        m_keyColumns.clear();
}

void RowWriter::insert(Record& record, const std::function<bool(int field)>& isReadOnly) const
{
    QStringList names, marks, generated;
    std::vector<int> generatedFields;
    QVariantList values;
    const bool singleKey = m_keyColumns.size() == 1;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        const QVariant& v = record.values.value(c.field);
        // Three kinds of column may be left to the engine: auto-increment, read-only, and a key of
        // one column. This holds only while the value is null; a key the program has set is
        // written as given.
        const bool engineFills = c.generated || isReadOnly(c.field) || (singleKey && m_keyColumns[0] == int(i));
        if (engineFills && values::isNull(v)) {
            generated << c.name;
            generatedFields.push_back(c.field);
            continue;
        }
        // A read-only field that already has a value is neither written nor read back.
        if (isReadOnly(c.field))
            continue;
        names << c.name;
        marks << QStringLiteral("?");
        values << v;
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // An empty column list is not valid SQL, so a row with nothing to write needs this form.
    if (names.isEmpty())
        sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
    if (m_connection->isServer()) {
        if (generated.isEmpty()) {
            m_connection->exec(sql, values);
            return;
        }
        QSqlQuery filled = m_connection->exec(sql + QStringLiteral(" RETURNING ") + generated.join(QLatin1Char(',')), values);
        // The returned columns stand in the order of `generated`, which grew in step with
        // generatedFields, so position i serves both.
        if (filled.next())
            for (size_t i = 0; i < generatedFields.size(); ++i)
                record.values[generatedFields[i]] = filled.value(int(i));
        return;
    }
    QSqlQuery& inserted = execKept(m_insert, sql, values);
    // Taken before finish(), and only when there is something to read back.
    const QVariant rowid = generated.isEmpty() ? QVariant() : inserted.lastInsertId();
    inserted.finish();
    if (generated.isEmpty())
        return;
    // SQLite fills such columns as the row's own key or by a trigger after the insert: read the
    // row back by its rowid.
    QSqlQuery& filled =
        execKept(m_readBack, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(generated.join(QLatin1Char(',')), m_table), {rowid});
    if (filled.next())
        for (size_t i = 0; i < generatedFields.size(); ++i)
            record.values[generatedFields[i]] = filled.value(int(i));
    filled.finish();
}

// The reference leads to the query kept in the slot, so callers finish() it once they have their
// result. The insert and the read-back use separate slots, and neither displaces the other's
// prepared statement.
QSqlQuery& RowWriter::execKept(KeptQuery& kept, const QString& sql, const QVariantList& values) const
{
    kept.prepareFor(m_connection, sql, m_connection->schemaStamp());
    return kept.run(values, sql);
}

// Appends its values after those already in the list, so the SQL passed in must have its own
// placeholders before the WHERE.
void RowWriter::whereClause(const Record& record, QString& sql, QVariantList& values) const
{
    QStringList conditions;
    auto add = [&](const Column& c) {
        const QVariant& v = record.values.value(c.field);
        // In SQL "= NULL" is never true, so a null needs IS NULL and binds no value.
        if (values::isNull(v)) {
            conditions << QStringLiteral("%1 IS NULL").arg(c.name);
        } else {
            conditions << QStringLiteral("%1 = ?").arg(c.name);
            values << v;
        }
    };
    if (!m_keyColumns.empty()) {
        for (int k : m_keyColumns)
            add(m_columns[size_t(k)]);
    } else {
        // Large contents are left out of the comparison; the remaining columns identify the row.
        for (const Column& c : m_columns)
            if (c.type != FieldType::Blob && c.type != FieldType::Memo)
                add(c);
    }
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

void RowWriter::update(const Record& before, Record& after) const
{
    QStringList sets;
    QVariantList values;
    for (const Column& c : m_columns) {
        const QVariant& a = after.values.value(c.field);
        const QVariant& b = before.values.value(c.field);
        // Null state is compared first, so a change from null to an empty text counts as a change,
        // while two nulls are equal whatever types their variants carry.
        if (values::isNull(a) == values::isNull(b) && (values::isNull(a) || a == b))
            continue;
        sets << QStringLiteral("%1 = ?").arg(c.name);
        values << a;
    }
    // An unchanged record sends no statement, so a row deleted meanwhile goes unnoticed here.
    if (sets.isEmpty())
        return;
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(m_table, sets.join(QLatin1Char(',')));
    // The row is sought by its old values: when the key changes from 5 to 6, SET carries 6 and
    // WHERE still looks for 5.
    whereClause(before, sql, values);
    QSqlQuery q = m_connection->exec(sql, values);
    // No match means the row is gone or its compared values differ from those read.
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("Rekord został zmieniony lub usunięty przez innego użytkownika (%1).").arg(m_table));
}

void RowWriter::remove(const Record& record) const
{
    QString sql = QStringLiteral("DELETE FROM %1").arg(m_table);
    QVariantList values;
    // The record must hold the values as stored in the table; edits not yet written would make the
    // condition miss the row and end in the error below.
    whereClause(record, sql, values);
    QSqlQuery q = m_connection->exec(sql, values);
    if (q.numRowsAffected() == 0)
        throw Error(QStringLiteral("Rekord został zmieniony lub usunięty przez innego użytkownika (%1).").arg(m_table));
}

} // namespace db
