#pragma once
// A select read straight from the engine one row at a time, keeping nothing: for filling a memory
// table in one pass, without a data set holding the rows in between. Parameters are bound by name
// as a query binds them. Values come as a query reads them: on SQLite as the SQL driver gives them
// (whole numbers, floating-point numbers, text, bytes, NULL), on the server without the padding of
// fixed-length text.

#include "platform/db/connection/DbError.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;

class RowStream {
public:
    // Prepares and runs the statement; a failure, or a parameter without a value, throws db::Error.
    RowStream(Connection* connection, const QString& sql, const QVariantMap& parameters);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    const QStringList& columnNames() const { return m_names; }
    // Moves to the next row: false after the last one; a failed read throws db::Error.
    bool next();
    // The engine's value of a column of the current row.
    QVariant value(int column) const;
    // Whether the column of the current row is NULL, as value(column).isNull() tells, without
    // making the value: for reads of many mostly empty columns.
    bool isNull(int column) const;
    // On SQLite, a text or NULL column of the current row as the engine holds it (UTF-8; NULL an
    // empty view), valid until the next row: true. False for any other value, and on the server.
    bool sqliteText(int column, QByteArrayView* utf8) const;

private:
    // SQLite is read through its own interface: the SQL driver's copy of every row as text of its
    // own encoding is most of the cost of a large read.
    void prepareSqlite(sqlite3* handle, const QString& sql, const QVariantList& values);
    void prepareQuery(Connection* connection, const QString& sql, const QVariantList& values);
    Error sqliteError(int code, const QString& what) const;

    QString m_sql;
    // The database the statement reads, named when it fails.
    QString m_subject;
    QStringList m_names;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    QSqlQuery m_query;
    std::vector<bool> m_padded;
};

} // namespace db
