#include "platform/db/bulk/RowStream.h"

#include "platform/db/bulk/KeptStream.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/values/FixedText.h"
#include "platform/db/datasets/ResultReader.h"
#include "platform/db/datasets/SqlText.h"
#include "platform/db/sqlite/SqliteBinding.h"
#include "platform/db/sqlite/SqlitePolish.h"
#include "platform/db/values/Values.h"

#include <QSqlError>

#include <sqlite3.h>

namespace db {

RowStream::RowStream(Connection* connection, const QString& sql, const QVariantMap& parameters) : RowStream(connection, nullptr, sql, parameters)
{
}

RowStream::RowStream(Connection* connection, KeptStream* kept, const QString& sql, const QVariantMap& parameters) : m_sql(sql)
{
    if (!connection || !connection->isOpen())
        throw Error(QStringLiteral("no open database"));
    m_subject = connection->subject();
    sqltext::Positional own;
    const sqltext::Positional& positional = kept ? kept->positional(sql) : (own = sqltext::toPositional(sql));
    QVariantList values = sqltext::orderedValues(positional, parameters);
    for (QVariant& v : values)
        v = connection->toEngineValue(v);
    start(connection, kept, positional.sql, values);
}

RowStream::RowStream(Connection* connection, KeptStream* kept, const QString& sql, const QVariantList& values, Placeholders)
    : m_sql(sql)
{
    if (!connection || !connection->isOpen())
        throw Error(QStringLiteral("no open database"));
    m_subject = connection->subject();
    QVariantList engineValues;
    engineValues.reserve(values.size());
    for (const QVariant& v : values)
        engineValues << connection->toEngineValue(v);
    start(connection, kept, kept ? kept->positional(sql).sql : sql, engineValues);
}

RowStream::~RowStream()
{
    releaseStatement();
    // The server keeps a select's own transaction open while its statement is active.
    if (m_query && m_query->isActive())
        m_query->finish();
    if (m_serverKept)
        m_serverKept->inUse = false;
}

void RowStream::start(Connection* connection, KeptStream* kept, const QString& sql, const QVariantList& values)
{
    sqlite3* handle = connection->engine() == Engine::Sqlite ? sqliteHandle(connection->database()) : nullptr;
    if (!handle) {
        prepareQuery(connection, sql, values, kept != nullptr);
        return;
    }
    try {
        prepareSqlite(connection, handle, sql, values, kept);
    } catch (...) {
        // The destructor does not run for a stream that failed to start.
        releaseStatement();
        throw;
    }
    if (m_kept)
        m_kept->setInUse(true);
}

void RowStream::releaseStatement()
{
    if (!m_statement)
        return;
    // The caller's kept statement is reset for its next stream, one of the stream's own finalized.
    if (m_kept) {
        sqlite3_reset(m_statement);
        m_kept->setInUse(false);
    } else {
        sqlite3_finalize(m_statement);
    }
    m_statement = nullptr;
}

void RowStream::prepareQuery(Connection* connection, const QString& sql, const QVariantList& values, bool keep)
{
    if (keep)
        m_serverKept = keptServerStatement(connection, sql);
    if (!m_serverKept) {
        m_query = &m_ownQuery.emplace(connection->database());
        m_query->setForwardOnly(true);
        if (!m_query->prepare(sql))
            Connection::throwError(m_query->lastError(), m_sql, m_subject);
    } else {
        m_query = &m_serverKept->query;
        m_serverKept->inUse = true;
    }
    QSqlQuery& query = *m_query;
    try {
        if (m_serverKept && !m_serverKept->prepared) {
            query = QSqlQuery(connection->database());
            query.setForwardOnly(true);
            if (!query.prepare(sql))
                Connection::throwError(query.lastError(), m_sql, m_subject);
            m_serverKept->on = connection->preparedStamp();
            m_serverKept->prepared = true;
        }
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec())
            Connection::throwError(query.lastError(), m_sql, m_subject);
    } catch (...) {
        // The destructor does not run for a stream that failed to start; a failed run may leave
        // the kept statement unusable: the next stream prepares it again.
        if (m_serverKept) {
            m_serverKept->prepared = false;
            m_serverKept->names.clear();
            m_serverKept->query = QSqlQuery();
            m_serverKept->inUse = false;
            m_serverKept.reset();
            m_query = nullptr;
        }
        throw;
    }
    // The kept statement is described once: the same prepared statement has the same columns.
    if (m_serverKept && !m_serverKept->names.isEmpty()) {
        m_names = m_serverKept->names;
        m_padded = m_serverKept->padded;
        return;
    }
    for (const FieldDef& def : describeColumns(query, connection, sql)) {
        m_names << def.name;
        m_padded.push_back(def.padded);
    }
    if (m_serverKept) {
        m_serverKept->names = m_names;
        m_serverKept->padded = m_padded;
    }
}

Error RowStream::sqliteError(int code, const QString& what) const
{
    const QString engineText = QString::fromUtf8(sqlite3_errmsg(m_handle));
    Error e(QStringLiteral("%1: %2: %3").arg(m_sql, what, engineText), code, QString::number(code));
    e.setSubject(m_subject);
    Connection::classifyFault(e, engineText);
    return e;
}

void RowStream::prepareSqlite(Connection* connection, sqlite3* handle, const QString& sql, const QVariantList& values, KeptStream* kept)
{
    m_handle = handle;
    // A text the kept statement cannot take is prepared below as any other, to fail as it does.
    if (kept && !kept->inUse() && (m_statement = kept->statement(connection, handle)))
        m_kept = kept;
    int rc = SQLITE_OK;
    if (!m_kept) {
        const QByteArray text = connection->engineSql(sql).toUtf8();
        const char* tail = nullptr;
        rc = sqlite3_prepare_v2(handle, text.constData(), int(text.size()) + 1, &m_statement, &tail);
        if (rc != SQLITE_OK)
            throw sqliteError(rc, QStringLiteral("Unable to execute statement"));
        if (tail && !QByteArray(tail).trimmed().isEmpty())
            throw Error(QStringLiteral("%1: Unable to execute multiple statements at a time").arg(m_sql));
    }
    // The values are bound as the SQL driver binds them, so the same rows are selected.
    for (int i = 0; i < values.size() && rc == SQLITE_OK; ++i)
        rc = bindSqliteValue(m_statement, i + 1, values[i]);
    if (rc != SQLITE_OK)
        throw sqliteError(rc, QStringLiteral("Unable to bind parameters"));
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        throw Error(QStringLiteral("%1: Parameter count mismatch").arg(m_sql));
    // The kept statement's names serve while the engine has not prepared it again meanwhile (a
    // database attached or detached under it).
    const int prepared = sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (m_kept && !m_kept->m_names.isEmpty() && m_kept->m_namedAt == prepared) {
        m_names = m_kept->m_names;
    } else {
        for (int i = 0, columns = sqlite3_column_count(m_statement); i < columns; ++i) {
            // A column is named as the driver names it: without quotes and without its table.
            QString name = QString::fromUtf8(sqlite3_column_name(m_statement, i)).remove(QLatin1Char('"'));
            m_names << name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
        }
        if (m_kept) {
            m_kept->m_names = m_names;
            m_kept->m_namedAt = prepared;
        }
    }
    m_padded.assign(size_t(m_names.size()), false);
    m_lastShortText.assign(size_t(m_names.size()), QString());
}

bool RowStream::next()
{
    if (m_statement) {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw sqliteError(rc, QStringLiteral("Unable to fetch row"));
    }
    if (!m_query)
        return false;
    if (m_query->next())
        return true;
    if (m_query->lastError().isValid())
        Connection::throwError(m_query->lastError(), m_sql, m_subject);
    return false;
}

QVariant RowStream::value(int column) const
{
    if (m_statement) {
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(m_statement, column));
        case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const char* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
            return QVariant(QByteArray(data, sqlite3_column_bytes(m_statement, column)));
        }
        default: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
            return QVariant(textOf(column, text, sqlite3_column_bytes(m_statement, column)));
        }
        }
    }
    if (!m_query)
        return QVariant();
    QVariant v = m_query->value(column);
    if (m_padded[size_t(column)] && !values::isNull(v))
        return withoutPadding(v.toString());
    return v;
}

QString RowStream::textOf(int column, const char* utf8, int size) const
{
    // A short code of plain letters and digits (a year, a period, a flag) mostly repeats the one
    // of the row before: that text is shared, not made and held once a row.
    constexpr int kShort = 16;
    if (size <= 0 || size > kShort || size_t(column) >= m_lastShortText.size())
        return QString::fromUtf8(utf8, size);
    QString& previous = m_lastShortText[size_t(column)];
    if (previous.size() == size) {
        const char16_t* chars = reinterpret_cast<const char16_t*>(previous.constData());
        int i = 0;
        while (i < size && chars[i] == char16_t(static_cast<unsigned char>(utf8[i])))
            ++i;
        if (i == size)
            return previous;
    }
    for (int i = 0; i < size; ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return QString::fromUtf8(utf8, size);
    previous = QString::fromLatin1(utf8, size);
    return previous;
}

QVariant RowStream::driverValue(int column) const
{
    if (!m_statement)
        return value(column);
    // The column looked up once, its value made as value(column) makes it.
    const SqliteValue v = sqliteValue(column);
    switch (v.kind) {
    case SqliteValue::Kind::Integer: return QVariant(qlonglong(v.integer));
    case SqliteValue::Kind::Float: return QVariant(v.real);
    case SqliteValue::Kind::Null: return QVariant(QMetaType::fromType<QString>());
    case SqliteValue::Kind::Blob: return QVariant(QByteArray(v.bytes.data(), v.bytes.size()));
    case SqliteValue::Kind::Text:
    case SqliteValue::Kind::Other: break;
    }
    if (v.bytes.isValidUtf8())
        return QVariant(QString::fromUtf8(v.bytes));
    const auto* utf16 = static_cast<const QChar*>(sqlite3_column_text16(m_statement, column));
    return QVariant(QString(utf16, sqlite3_column_bytes16(m_statement, column) / int(sizeof(QChar))));
}

QString RowStream::declaredType(int column) const
{
    const char* declared = m_statement ? sqlite3_column_decltype(m_statement, column) : nullptr;
    return declared ? QString::fromUtf8(declared) : QString();
}

bool RowStream::isNull(int column) const
{
    if (m_statement)
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    return value(column).isNull();
}

bool RowStream::sqliteText(int column, QByteArrayView* utf8) const
{
    const SqliteValue v = sqliteValue(column);
    if (v.kind != SqliteValue::Kind::Text && v.kind != SqliteValue::Kind::Null)
        return false;
    *utf8 = v.bytes;
    return true;
}

RowStream::SqliteValue RowStream::sqliteValue(int column) const
{
    SqliteValue v;
    if (!m_statement)
        return v;
    // The column is looked up once (each sqlite3_column_* call looks it up again, under the
    // connection's lock) and its value read in place: the connection is used by this thread
    // alone, as the SQL driver requires.
    sqlite3_value* cell = sqlite3_column_value(m_statement, column);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: v.kind = SqliteValue::Kind::Null; break;
    case SQLITE_INTEGER:
        v.kind = SqliteValue::Kind::Integer;
        v.integer = sqlite3_value_int64(cell);
        break;
    case SQLITE_FLOAT:
        v.kind = SqliteValue::Kind::Float;
        v.real = sqlite3_value_double(cell);
        break;
    case SQLITE_TEXT:
        v.kind = SqliteValue::Kind::Text;
        v.bytes = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(cell)), sqlite3_value_bytes(cell));
        break;
    default:
        v.kind = SqliteValue::Kind::Blob;
        v.bytes = QByteArrayView(static_cast<const char*>(sqlite3_value_blob(cell)), sqlite3_value_bytes(cell));
        break;
    }
    return v;
}

RowStream::Number RowStream::sqliteNumber(int column, double* number) const
{
    if (!m_statement)
        return Number::Other;
    // Looked up once, as sqliteValue does.
    sqlite3_value* cell = sqlite3_column_value(m_statement, column);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL: return Number::Null;
    case SQLITE_INTEGER:
        // value(column) gives a qlonglong, whose toDouble() is this cast.
        *number = double(sqlite3_value_int64(cell));
        return Number::Number;
    case SQLITE_FLOAT: *number = sqlite3_value_double(cell); return Number::Number;
    default: return Number::Other;
    }
}

} // namespace db
