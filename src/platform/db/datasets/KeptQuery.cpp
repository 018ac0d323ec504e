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
        const QSqlError error = m_query.lastError();
        drop();
        Connection::throwError(error, shownSql, connection->subject());
    }
    m_connection = connection;
    m_key = key;
    m_on = connection->preparedStamp();
    return m_query;
}

QSqlQuery& KeptQuery::run(const QVariantList& values, const QString& shownSql)
{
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
}

} // namespace db
