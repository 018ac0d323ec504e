#include "platform/db/bulk/RowInserter.h"

#include "platform/db/bulk/BoundValue.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/db/sqlite/SqliteBinding.h"
#include "platform/db/sqlite/SqlitePolish.h"
#include "platform/db/values/Values.h"

#include <QSqlError>

#include <sqlite3.h>

#include <cstring>

namespace db {

RowInserter::RowInserter(Connection* connection, const QString& sql) : m_connection(connection), m_sql(sql)
{
    const sqltext::Positional positional = sqltext::toPositional(sql);
    m_positionalSql = positional.sql;
    // The names as sqltext::parameterNames gives them, from the one reading of the text: an insert
    // of hundreds of values read it twice more.
    for (const QString& name : positional.order) {
        const QString folded = name.toCaseFolded();
        auto it = m_indexOf.constFind(folded);
        if (it == m_indexOf.constEnd()) {
            it = m_indexOf.insert(folded, int(m_names.size()));
            m_names << name;
        }
        m_parameterOf.push_back(it.value());
    }
    const size_t parameters = size_t(m_names.size());
    m_firstPlaceholder.assign(parameters, -1);
    m_nextPlaceholder.assign(m_parameterOf.size(), -1);
    std::vector<int> last(parameters, -1);
    for (size_t i = 0; i < m_parameterOf.size(); ++i) {
        const size_t p = size_t(m_parameterOf[i]);
        if (last[p] < 0)
            m_firstPlaceholder[p] = int(i);
        else
            m_nextPlaceholder[size_t(last[p])] = int(i);
        last[p] = int(i);
    }
    m_values.resize(m_names.size());
    m_given.assign(parameters, false);
    m_changed.assign(parameters, true);
    m_isUtf8.assign(parameters, false);
    m_utf8.resize(parameters);
    m_texts.resize(m_parameterOf.size());
}

int RowInserter::indexOf(const QString& name) const
{
    return m_indexOf.value(name.toCaseFolded(), -1);
}

void RowInserter::setValue(int parameter, const QVariant& value)
{
    if (parameter < 0 || parameter >= m_values.size())
        throw Error(QStringLiteral("Parameter index out of range"));
    const size_t p = size_t(parameter);
    if (m_isUtf8[p]) {
        m_isUtf8[p] = false;
    } else if (m_given[p] && sameBoundValue(m_values[parameter], value)) {
        return;
    }
    m_values[parameter] = value;
    changed(p);
}

void RowInserter::setDouble(int parameter, double value)
{
    if (parameter < 0 || parameter >= m_values.size())
        throw Error(QStringLiteral("Parameter index out of range"));
    const size_t p = size_t(parameter);
    QVariant& held = m_values[parameter];
    QVariant::Private& d = held.data_ptr();
    if (d.type() == QMetaType::fromType<double>() && !d.is_null) {
        // A double is held in the value itself: written over in place.
        const double before = d.get<double>();
        if (m_given[p] && std::memcmp(&before, &value, sizeof value) == 0)
            return;
        d.set(value);
    } else {
        held = QVariant(value);
        m_isUtf8[p] = false;
    }
    changed(p);
}

void RowInserter::setUtf8Text(int parameter, QByteArrayView utf8)
{
    if (parameter < 0 || parameter >= m_values.size())
        throw Error(QStringLiteral("Parameter index out of range"));
    // An empty text is bound as the driver binds one.
    if (utf8.isEmpty()) {
        setValue(parameter, QVariant(QStringLiteral("")));
        return;
    }
    const size_t p = size_t(parameter);
    QByteArray& held = m_utf8[p];
    if (m_isUtf8[p]) {
        if (held.size() == utf8.size() && std::memcmp(held.constData(), utf8.data(), size_t(utf8.size())) == 0)
            return;
    } else {
        m_isUtf8[p] = true;
        m_values[parameter] = QVariant();
    }
    // The statement may still point at the bytes held before: it is bound again before it runs.
    held.resize(utf8.size());
    std::memcpy(held.data(), utf8.data(), size_t(utf8.size()));
    changed(p);
}

void RowInserter::setNull(int parameter)
{
    if (parameter < 0 || parameter >= m_values.size())
        throw Error(QStringLiteral("Parameter index out of range"));
    const size_t p = size_t(parameter);
    QVariant& held = m_values[parameter];
    // A text given as bytes holds a null QVariant() too, but the statement its bytes.
    if (m_isUtf8[p])
        m_isUtf8[p] = false;
    else if (m_given[p] && !held.isValid())
        return;
    held = QVariant();
    changed(p);
}

QVariant RowInserter::driverValue(int parameter) const
{
    if (m_isUtf8[size_t(parameter)])
        return m_connection->toEngineValue(QString::fromUtf8(m_utf8[size_t(parameter)]));
    return m_connection->toEngineValue(m_values[parameter]);
}

void RowInserter::prepare()
{
    if (!m_connection || !m_connection->isOpen())
        throw Error(QStringLiteral("no open database"));
    m_prepared = false;
    m_statement.finalize();
    m_query = QSqlQuery();
    sqlite3* handle = m_connection->engine() == Engine::Sqlite ? sqliteHandle(m_connection->database()) : nullptr;
    if (handle) {
        if (!m_statement.prepare(m_connection, handle, m_positionalSql.toUtf8()))
            Connection::throwError(m_statement.lastError(), m_sql, m_connection->subject());
        if (sqlite3_bind_parameter_count(m_statement.get()) != int(m_parameterOf.size())) {
            m_statement.finalize();
            Connection::throwError(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError),
                                   m_sql, m_connection->subject());
        }
    } else {
        m_query = QSqlQuery(m_connection->database());
        if (!m_query.prepare(m_positionalSql))
            Connection::throwError(m_query.lastError(), m_sql, m_connection->subject());
    }
    // A new statement holds no value yet.
    m_changed.assign(m_changed.size(), true);
    m_pending.resize(m_changed.size());
    for (size_t p = 0; p < m_pending.size(); ++p)
        m_pending[p] = int(p);
    m_prepared = true;
    m_preparedOn = m_connection->preparedStamp();
}

bool RowInserter::run()
{
    // A server statement prepared under another transaction is prepared again, and any statement
    // of an earlier opening of the connection (its database handle is gone).
    const bool fresh = !m_prepared || m_preparedOn != m_connection->preparedStamp();
    if (fresh)
        prepare();
    if (m_givenCount < int(m_names.size()))
        for (const int p : m_parameterOf)
            if (!m_given[size_t(p)])
                throw Error(QStringLiteral("No value for parameter '%1'").arg(m_names[p]));
    const bool row = m_statement.get() ? execSqlite() : execQuery();
    m_connection->statementRanOutsideTransaction();
    return row;
}

void RowInserter::fail(const QSqlError& error)
{
    // A failed run may leave the statement unusable: the next one prepares it again.
    m_prepared = false;
    Connection::throwError(error, m_sql, m_connection->subject());
}

bool RowInserter::execQuery()
{
    for (const int p : m_pending) {
        const QVariant value = driverValue(p);
        for (int i = m_firstPlaceholder[size_t(p)]; i >= 0; i = m_nextPlaceholder[size_t(i)])
            m_query.bindValue(i, value);
        m_changed[size_t(p)] = false;
    }
    m_pending.clear();
    if (!m_query.exec())
        fail(m_query.lastError());
    if (!m_query.isSelect())
        return false;
    const bool row = m_query.next();
    m_query.finish();
    return row;
}

bool RowInserter::execSqlite()
{
    sqlite3_stmt* statement = m_statement.get();
    for (const int p : m_pending) {
        for (int i = m_firstPlaceholder[size_t(p)]; i >= 0; i = m_nextPlaceholder[size_t(i)]) {
            const int rc = m_isUtf8[size_t(p)] ? bindSqliteUtf8(statement, i + 1, m_utf8[size_t(p)]) : bindSqlite(i + 1, m_values[p]);
            if (rc != SQLITE_OK) {
                m_statement.setEngineError(QStringLiteral("Unable to bind parameters"), rc, QSqlError::StatementError);
                fail(m_statement.lastError());
            }
        }
        m_changed[size_t(p)] = false;
    }
    m_pending.clear();
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        m_statement.setEngineError(QStringLiteral("Unable to fetch row"), rc, QSqlError::ConnectionError);
        sqlite3_reset(statement);
        fail(m_statement.lastError());
    }
    sqlite3_reset(statement);
    return rc == SQLITE_ROW;
}

int RowInserter::bindSqlite(int placeholder, const QVariant& value)
{
    // A text is written into the placeholder's own buffer. Numbers and texts are what
    // toEngineValue gives for them (a NULL one binds NULL either way): bound as they stand, with no
    // copy of each value.
    QByteArray* text = &m_texts[size_t(placeholder - 1)];
    // Numbers, the most of what rows hold, bound straight from the value: as bindSqliteValue binds
    // them, NULL for a typed NULL.
    sqlite3_stmt* statement = m_statement.get();
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return typedNull(value) ? sqlite3_bind_null(statement, placeholder)
                                : sqlite3_bind_double(statement, placeholder, *static_cast<const double*>(value.constData()));
    case QMetaType::Int:
        return typedNull(value) ? sqlite3_bind_null(statement, placeholder)
                                : sqlite3_bind_int(statement, placeholder, *static_cast<const int*>(value.constData()));
    case QMetaType::LongLong:
        return typedNull(value) ? sqlite3_bind_null(statement, placeholder)
                                : sqlite3_bind_int64(statement, placeholder, *static_cast<const qlonglong*>(value.constData()));
    case QMetaType::QString: return bindSqliteValue(statement, placeholder, value, text);
    default: return bindSqliteValue(statement, placeholder, m_connection->toEngineValue(value), text);
    }
}

} // namespace db
