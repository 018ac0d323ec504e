/*
 * Holds one prepared QSqlQuery with the connection, key and stamp it was prepared under, so that a
 * repeated text can be bound and run again without a new prepare. run() needs a statement kept by
 * prepare() or prepareFor(), since it takes its connection from the kept one.
 */
#include "platform/db/datasets/KeptQuery.h"

#include <QSqlError>

namespace db {

bool KeptQuery::serves(const Connection* connection, const QString& key) const
{
    return m_connection && m_connection == connection && m_key == key && m_on == connection->preparedStamp();
}

QSqlQuery& KeptQuery::prepare(Connection* connection, const QString& key, const QString& engineText, const QString& shownSql,
                              bool forwardOnly)
{
    drop();
    m_query = QSqlQuery(connection->database());
    m_query.setForwardOnly(forwardOnly);
    if (!m_query.prepare(engineText)) {
        // The error is copied before drop() replaces the query that holds it.
        const QSqlError error = m_query.lastError();
        drop();
        Connection::throwError(error, shownSql, connection->subject());
    }
    m_connection = connection;
    m_key = key;
    m_on = connection->preparedStamp();
    m_engineText = engineText;
    return m_query;
}

QSqlQuery& KeptQuery::prepareFor(Connection* connection, const QString& sql, quint64 schema, bool forwardOnly)
{
    const bool serving = serves(connection, sql);
    // prepare() on its own leaves m_schema at 0, so two zeros must not pass for an unchanged
    // schema.
    if (serving && schema != 0 && schema == m_schema)
        return m_query;
    QString engineText = connection->engineSql(sql);
    if (!serving || engineText != m_engineText)
        prepare(connection, sql, engineText, sql, forwardOnly);
    // Set last, because the drop() inside prepare() resets it to 0.
    m_schema = schema;
    return m_query;
}

QSqlQuery& KeptQuery::run(const QVariantList& values, const QString& shownSql)
{
    // Held in a local because drop() nulls m_connection while the error still needs it.
    Connection* connection = m_connection;
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, connection->toEngineValue(values[i]));
    if (!m_query.exec()) {
        const QSqlError error = m_query.lastError();
        drop();
        Connection::throwError(error, shownSql, connection->subject());
    }
    if (!m_query.isSelect())
        connection->statementRanOutsideTransaction();
    return m_query;
}

void KeptQuery::drop()
{
    m_query = QSqlQuery();
    m_connection = nullptr;
    m_key.clear();
    m_on = {};
    m_engineText.clear();
    m_schema = 0;
}

} // namespace db
