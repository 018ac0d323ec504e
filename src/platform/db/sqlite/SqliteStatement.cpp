/*
 * Owns one prepared SQLite statement and keeps it listed with its connection while it is held.
 * prepare drops whatever was there before, so an object can be used again, and lists it only once
 * the SQL is accepted; finalize undoes both.
 */
#include "platform/db/sqlite/SqliteStatement.h"

#include "platform/db/connection/Connection.h"

#include <sqlite3.h>

#include <algorithm>

namespace db {

SqliteStatement::~SqliteStatement()
{
    finalize();
}

void SqliteStatement::setEngineError(const QString& what, int code, QSqlError::ErrorType type)
{
    const QString engineText = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle)) : QString();
    m_lastError = QSqlError(what, engineText, type, QString::number(code));
}

bool SqliteStatement::prepare(Connection* connection, sqlite3* handle, const QByteArray& sql)
{
    finalize();
    m_handle = handle;
    const char* tail = nullptr;
    // The length counts the terminating zero that QByteArray keeps behind its data.
    const int rc = sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()) + 1, &m_statement, &tail);
    if (rc != SQLITE_OK) {
        setEngineError(QStringLiteral("Unable to execute statement"), rc, QSqlError::StatementError);
        finalize();
        return false;
    }
    // Blanks after the first statement pass: "SELECT 1; " is accepted, "SELECT 1; SELECT 2" is
    // refused.
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        setEngineError(QStringLiteral("Unable to execute multiple statements at a time"), SQLITE_MISUSE,
                       QSqlError::StatementError);
        finalize();
        return false;
    }
    m_connection = connection;
    m_connection->m_sqliteStatements.push_back(this);
    return true;
}

void SqliteStatement::finalize()
{
    // Both pointers are cleared below, so a second call does nothing.
    if (m_connection) {
        auto& kept = m_connection->m_sqliteStatements;
        kept.erase(std::remove(kept.begin(), kept.end(), this), kept.end());
        m_connection = nullptr;
    }
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

} // namespace db
