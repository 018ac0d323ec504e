#pragma once
// A select read straight from the engine one row at a time, keeping nothing: for filling a memory
// table in one pass, without a data set holding the rows in between. Parameters are bound by name
// as a query binds them. Values come as a query reads them: on SQLite as the SQL driver gives them
// (whole numbers, floating-point numbers, text, bytes, NULL), on the server without the padding of
// fixed-length text.

#include "platform/db/connection/DbError.h"

#include <QByteArrayView>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class Connection;
class KeptStream;
struct KeptServerStatement;

class RowStream {
public:
    // Prepares and runs the statement; a failure, or a parameter without a value, throws db::Error.
    RowStream(Connection* connection, const QString& sql, const QVariantMap& parameters);
    // The same with the statement the caller keeps for this text (KeptStream: prepared on its
    // first use and again once its connection, its opening or its schema moved on; reset, not
    // finalized, when the stream ends). For the program's own texts read many times over; a text
    // that comes from outside the program is prepared on every use, under its guard. kept may be
    // null, and one another stream reads with serves only its text. On the server the statement
    // stays prepared only while a StableColumnsScope lives (keptServerStatement).
    RowStream(Connection* connection, KeptStream* kept, const QString& sql, const QVariantMap& parameters);
    // The same for a text whose parameters are "?" placeholders, given their values in order.
    enum class Placeholders { Positional };
    RowStream(Connection* connection, KeptStream* kept, const QString& sql, const QVariantList& values, Placeholders);
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    const QStringList& columnNames() const { return m_names; }
    // Moves to the next row: false after the last one; a failed read throws db::Error.
    bool next();
    // The engine's value of a column of the current row.
    QVariant value(int column) const;
    // The same, on SQLite exactly as the SQL driver makes it also for a text that is not valid
    // UTF-8: the engine's own conversion to UTF-16 reads its bytes otherwise than Qt's does.
    QVariant driverValue(int column) const;
    // On SQLite, the column's type as its table declares it ("VARCHAR(20)"); empty for an
    // expression, and on the server.
    QString declaredType(int column) const;
    // Whether the column of the current row is NULL, as value(column).isNull() tells, without
    // making the value: for reads of many mostly empty columns.
    bool isNull(int column) const;
    // On SQLite, a text or NULL column of the current row as the engine holds it (UTF-8; NULL an
    // empty view), valid until the next row: true. False for any other value, and on the server.
    bool sqliteText(int column, QByteArrayView* utf8) const;
    // On SQLite, whether a column of the current row is NULL, or a whole or floating-point number
    // (then *number is value(column).toDouble()), read without making the value; any other value,
    // and every value on the server, is Other.
    enum class Number { Null, Number, Other };
    Number sqliteNumber(int column, double* number) const;
    // On SQLite, a column of the current row as the engine holds it, read in one look-up: its
    // kind, and a text's UTF-8 or a blob's bytes (valid until the next row) or the number. Every
    // column on the server is Other.
    struct SqliteValue {
        enum class Kind { Other, Null, Integer, Float, Text, Blob };
        Kind kind = Kind::Other;
        QByteArrayView bytes;
        qint64 integer = 0;
        double real = 0;
    };
    SqliteValue sqliteValue(int column) const;

private:
    // SQLite is read through its own interface: the SQL driver's copy of every row as text of its
    // own encoding is most of the cost of a large read.
    // Runs the positional text with values as the engine takes them.
    void start(Connection* connection, KeptStream* kept, const QString& sql, const QVariantList& values);
    void prepareSqlite(Connection* connection, sqlite3* handle, const QString& sql, const QVariantList& values, KeptStream* kept);
    // keep: the program's own text, run with the server's kept statement where one may be kept.
    void prepareQuery(Connection* connection, const QString& sql, const QVariantList& values, bool keep);
    // Lets the SQLite statement go: the caller's kept one reset and free for another stream.
    void releaseStatement();
    Error sqliteError(int code, const QString& what) const;
    // A text value of a column of the current SQLite row.
    QString textOf(int column, const char* utf8, int size) const;

    QString m_sql;
    // The database the statement reads, named when it fails.
    QString m_subject;
    QStringList m_names;
    sqlite3* m_handle = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    // The caller's kept statement m_statement is, while this stream reads with it.
    KeptStream* m_kept = nullptr;
    // The server's (and a driver's other than SQLite's) statement, the stream's own or the one kept
    // (m_serverKept); none on SQLite.
    QSqlQuery* m_query = nullptr;
    std::optional<QSqlQuery> m_ownQuery;
    std::shared_ptr<KeptServerStatement> m_serverKept;
    std::vector<bool> m_padded;
    // The last short plain text of each SQLite column (textOf).
    mutable std::vector<QString> m_lastShortText;
};

} // namespace db
