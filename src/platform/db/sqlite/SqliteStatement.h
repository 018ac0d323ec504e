#pragma once
// A statement prepared on the embedded engine's own handle, outside the SQL driver, kept as long as
// its owner wants it: the connection finalizes every such statement before it closes (the engine
// will not close a handle while one of its statements lives), and the owner then finds it gone.

#include <QByteArray>
#include <QSqlError>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Prepares one statement (UTF-8 text) on the connection's handle in place of the one held.
    // Fails as the SQL driver's prepare fails: an engine refusal, or more than one statement.
    bool prepare(Connection* connection, sqlite3* handle, const QByteArray& sql);
    void finalize();
    sqlite3_stmt* get() const { return m_statement; }
    // The last failure, in the SQL driver's words and codes.
    const QSqlError& lastError() const { return m_lastError; }
    // Records the engine's failure of `what` (its message as the handle gives it now).
    void setEngineError(const QString& what, int code, QSqlError::ErrorType type);

private:
    Connection* m_connection = nullptr;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QSqlError m_lastError;
};

} // namespace db
