/*
 * Runs one parameterised statement repeatedly, as for inserting many rows, and binds again only
 * the values that changed. The constructor translates named parameters into positions; the caller
 * then sets values by parameter index and calls exec for each row. Preparation waits for the first
 * exec and is repeated when the connection's stamp has moved or a run has failed.
 */
#include "RowInserter.h"

#include "BoundValue.h"
#include "Connection.h"
#include "SqlText.h"

#include <QSqlError>

namespace db {

RowInserter::RowInserter(Connection* connection, const QString& sql) : m_connection(connection), m_sql(sql)
{
    const sqltext::Positional positional = sqltext::toPositional(sql);
    m_positionalSql = positional.sql;
    m_names = sqltext::parameterNames(sql);
    for (int i = 0; i < m_names.size(); ++i)
        m_indexOf.insert(m_names[i].toCaseFolded(), i);
    // A name used twice has two positions but one value: with :A, :B, :A the first and third
    // entries are equal, so a single setValue fills both.
    for (const QString& name : positional.order)
        m_parameterOf.push_back(indexOf(name));
    m_values.resize(m_names.size());
    m_given.assign(size_t(m_names.size()), false);
}

int RowInserter::indexOf(const QString& name) const
{
    return m_indexOf.value(name.toCaseFolded(), -1);
}

void RowInserter::setValue(int parameter, const QVariant& value)
{
    if (parameter < 0 || parameter >= m_values.size())
        throw Error(QStringLiteral("Parameter index out of range"));
    m_values[parameter] = value;
    // Tells a parameter given as NULL from one never set, which exec refuses. Values stay for
    // later rows until replaced.
    m_given[size_t(parameter)] = true;
}

void RowInserter::prepare()
{
    if (!m_connection || !m_connection->isOpen())
        throw Error(QStringLiteral("no open database"));
    m_query = QSqlQuery(m_connection->database());
    if (!m_query.prepare(m_positionalSql)) {
        m_prepared = false;
        Connection::throwError(m_query.lastError(), m_sql, m_connection->subject());
    }
    m_prepared = true;
    m_preparedOn = m_connection->preparedStamp();
}

void RowInserter::exec()
{
    // A server statement prepared under another transaction is prepared again, and any statement
    // of an earlier opening of the connection (its database handle is gone).
    const bool fresh = !m_prepared || m_preparedOn != m_connection->preparedStamp();
    if (fresh)
        prepare();
    for (int i = 0; i < int(m_parameterOf.size()); ++i) {
        const int p = m_parameterOf[size_t(i)];
        if (!m_given[size_t(p)])
            throw Error(QStringLiteral("No value for parameter '%1'").arg(m_names[p]));
        const QVariant value = m_connection->toEngineValue(m_values[p]);
        // A freshly prepared statement holds no values yet, so everything is bound then. The
        // comparison uses the converted value because that is what was bound before.
        if (!fresh && sameBoundValue(m_query.boundValue(i), value))
            continue;
        m_query.bindValue(i, value);
    }
    if (!m_query.exec()) {
        // A failed run may leave the statement unusable: the next one prepares it again.
        m_prepared = false;
        Connection::throwError(m_query.lastError(), m_sql, m_connection->subject());
    }
    m_connection->statementRanOutsideTransaction();
}

} // namespace db
