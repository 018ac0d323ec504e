/*
 * Keeps prepared SQLite statements for reuse, one KeptStream for each pair of connection and SQL
 * text. The caller first passes the text to positional, then asks statement for a handle, which is
 * prepared again when the connection or its schema stamp has changed.
 */
#include "platform/db/bulk/KeptStream.h"

#include "platform/db/connection/Connection.h"

namespace db {

const sqltext::Positional& KeptStream::positional(const QString& sql)
{
    if (m_sql.isNull() || m_sql != sql) {
        m_statement.finalize();
        m_connection = nullptr;
        m_sql = sql;
        m_positional = sqltext::toPositional(sql);
    }
    return m_positional;
}

sqlite3_stmt* KeptStream::statement(Connection* connection, sqlite3* handle)
{
    const quint64 schema = connection->schemaStamp();
    // A closed connection finalized the statement and moved its stamp.
    if (!m_statement.get() || m_connection != connection || schema == 0 || schema != m_schema) {
        m_statement.finalize();
        m_connection = nullptr;
        m_names.clear();
        // A zero stamp means nothing may be reused, so no statement is given and the caller gets
        // null.
        if (schema == 0 || !m_statement.prepare(connection, handle, connection->engineSql(m_positional.sql).toUtf8()))
            return nullptr;
        m_connection = connection;
        m_schema = schema;
    }
    return m_statement.get();
}

KeptStream* KeptStreams::of(const Connection* connection, const QString& sql, size_t limit)
{
    const std::pair<const Connection*, QString> key{connection, sql};
    auto it = m_kept.find(key);
    if (it == m_kept.end()) {
        // A full store is emptied rather than trimmed, but streams in use survive, so the count
        // can exceed the limit.
        if (m_kept.size() >= limit)
            clear();
        it = m_kept.emplace(key, std::make_unique<KeptStream>()).first;
    }
    return it->second.get();
}

void KeptStreams::clear()
{
    for (auto it = m_kept.begin(); it != m_kept.end();)
        it = it->second && it->second->inUse() ? std::next(it) : m_kept.erase(it);
}

} // namespace db
