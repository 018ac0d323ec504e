#include "platform/db/datasets/ForwardQuery.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/values/FixedText.h"
#include "platform/db/values/Values.h"

#include <QSqlError>

namespace db {

ForwardQuery::ForwardQuery(Connection* connection, const QString& sql)
    : m_connection(connection), m_sql(sql), m_positional(sqltext::toPositional(sql))
{
}

ForwardQuery::~ForwardQuery()
{
    // The stream lets its statement go before the kept one it reads with.
    m_rows.reset();
}

void ForwardQuery::describe(std::vector<FieldDef> defs)
{
    bool same = defs.size() == m_columns.size();
    for (size_t i = 0; same && i < defs.size(); ++i)
        same = defs[i].name == m_columns[i].def.name && defs[i].type == m_columns[i].def.type && defs[i].padded == m_columns[i].def.padded;
    if (!same) {
        m_columns.clear();
        for (FieldDef& def : defs)
            m_columns.push_back({std::move(def), FieldType::Unknown});
        ++m_descriptions;
    }
    // An undeclared column takes the type of its first value again in every run, as a data set
    // opened anew types it.
    for (Column& c : m_columns)
        c.type = c.def.type;
}

void ForwardQuery::open(const QVariantMap& parameters)
{
    close();
    if (!m_connection || !m_connection->isOpen())
        throw Error(QStringLiteral("no open database"));
    if (m_connection->engine() == Engine::Sqlite) {
        m_rows = std::make_unique<RowStream>(m_connection, &m_kept, m_sql, parameters);
        describe(fieldDefsOf(*m_rows));
        return;
    }
    const QVariantList values = sqltext::orderedValues(m_positional, parameters);
    if (!m_statement.serves(m_connection, m_sql)) {
        m_statement.prepare(m_connection, m_sql, m_connection->engineSql(m_positional.sql), m_sql, true);
        m_described = false;
    }
    QSqlQuery& q = m_statement.run(values, m_sql);
    if (!m_described) {
        describe(describeColumns(q, m_connection, m_sql));
        m_described = true;
    } else {
        for (Column& c : m_columns)
            c.type = c.def.type;
    }
}

bool ForwardQuery::next()
{
    if (m_rows) {
        if (m_rows->next())
            return true;
        close();
        return false;
    }
    QSqlQuery& q = m_statement.query();
    if (!q.isActive())
        return false;
    if (q.next())
        return true;
    if (q.lastError().isValid()) {
        const QSqlError error = q.lastError();
        close();
        Connection::throwError(error, m_sql, m_connection->subject());
    }
    close();
    return false;
}

void ForwardQuery::close()
{
    m_rows.reset();
    if (m_statement.query().isActive())
        m_statement.query().finish();
    // Outside a transaction the server keeps a select's own transaction open with its prepared
    // statement: it goes, so that the next run sees what others committed meanwhile. Inside one
    // (or a run's kept one) it stays prepared for the next run in it.
    if (m_statement.connection() && m_connection->engine() == Engine::Firebird && !m_connection->inTransaction() &&
        !m_connection->keepsServerTransaction())
        m_statement.drop();
}

int ForwardQuery::indexOf(const QString& name) const
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[size_t(i)].def.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ForwardQuery::raw(int column) const
{
    if (m_rows)
        return m_rows->driverValue(column);
    QVariant v = m_statement.query().value(column);
    if (m_columns[size_t(column)].def.padded && !values::isNull(v))
        v = withoutPadding(v.toString());
    return v;
}

bool ForwardQuery::isNull(int column) const
{
    return values::isNull(raw(column));
}

QVariant ForwardQuery::value(int column)
{
    Column& c = m_columns[size_t(column)];
    if (m_rows)
        return sqliteValue(c, column);
    // Most columns of a copied row are empty: a null is told from the driver's cell, not a copy.
    const QSqlQuery& q = m_statement.query();
    if (q.isNull(column))
        return {};
    return typed(c, q.value(column), c.def.padded);
}

QVariant ForwardQuery::sqliteValue(Column& c, int column)
{
    // The cell is looked up once, and its value made as the SQL driver makes it.
    const RowStream::SqliteValue v = m_rows->sqliteValue(column);
    switch (v.kind) {
    case RowStream::SqliteValue::Kind::Null: return {};
    case RowStream::SqliteValue::Kind::Integer:
        if (c.type == FieldType::Integer || c.type == FieldType::AutoInc)
            return QVariant(int(v.integer));
        if (c.type == FieldType::Float)
            return QVariant(double(v.integer));
        return typed(c, QVariant(qlonglong(v.integer)), false);
    case RowStream::SqliteValue::Kind::Float: return typed(c, QVariant(v.real), false);
    case RowStream::SqliteValue::Kind::Blob: return typed(c, QVariant(QByteArray(v.bytes.data(), v.bytes.size())), false);
    case RowStream::SqliteValue::Kind::Text:
        if (v.bytes.isValidUtf8())
            return typed(c, QVariant(QString::fromUtf8(v.bytes)), false);
        break;
    case RowStream::SqliteValue::Kind::Other: break;
    }
    return typed(c, m_rows->driverValue(column), false);
}

QVariant ForwardQuery::typed(Column& c, QVariant raw, bool padded)
{
    // Fixed-length text loses its padding, and an undeclared column takes the type of its first
    // value; the value is then converted as a field converts it (a value of the field's own type
    // handed on as it is).
    if (padded && !values::isNull(raw))
        raw = withoutPadding(raw.toString());
    if (c.type == FieldType::Unknown) {
        if (values::isNull(raw))
            return {};
        c.type = values::typeOfValue(raw);
    }
    return values::toFieldType(std::move(raw), c.type);
}

} // namespace db
