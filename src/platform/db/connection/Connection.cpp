#include "platform/db/connection/Connection.h"

#include "platform/db/sqlite/SqlitePolish.h"
#include "platform/db/sqlite/SqliteStatement.h"
#include "platform/db/values/Values.h"

#include <QAtomicInt>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace db {

namespace {
QAtomicInt g_connectionCounter;
// Schema stamps are counted over every connection: a stamp kept from a connection that is gone
// never matches one that takes its place.
QAtomicInteger<quint64> g_schemaGenerations;

// A date as the embedded file keeps it, "yyyy-MM-dd": what QDate gives for ISO, without its cost
// for every row written.
QString isoDateText(const QDate& date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    if (y < 1 || y > 9999)
        return date.toString(Qt::ISODate);
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',                          char16_t(u'0' + m / 10),
                               char16_t(u'0' + m % 10),       u'-',                          char16_t(u'0' + d / 10),
                               char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}
}

// SQLite: one savepoint number's statements, by SavepointStep.
struct Connection::SavepointStatements {
    SqliteStatement steps[3];
};

Connection::Connection(QString alias, QObject* parent) : QObject(parent), m_alias(std::move(alias))
{
    m_connectionName = QStringLiteral("%1#%2").arg(m_alias).arg(g_connectionCounter.fetchAndAddRelaxed(1));
}

struct Connection::RetainStatement {
    QSqlQuery query;
    PreparedStamp on;
};

Connection::~Connection()
{
    close();
}

Error Connection::errorFrom(const QSqlError& error, const QString& context, const QString& subject)
{
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    else if (!error.driverText().isEmpty() && !message.contains(error.driverText()))
        message = error.driverText().trimmed() + QStringLiteral(": ") + message;
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    Error result(message, ok ? code : 0, error.nativeErrorCode());
    result.setSubject(subject);
    classifyFault(result, error.databaseText());
    return result;
}

bool Connection::isKeyViolationCode(int code)
{
    constexpr int sqlitePrimaryKey = 1555, sqliteUnique = 2067, firebirdDuplicateKey = -803;
    return code == sqlitePrimaryKey || code == sqliteUnique || code == firebirdDuplicateKey;
}

void Connection::throwError(const QSqlError& error, const QString& context, const QString& subject)
{
    Error e = errorFrom(error, context, subject);
    if (isKeyViolationCode(e.code()))
        throw KeyViolation(e.message(), e.code(), e.nativeCode());
    throw e;
}

void Connection::classifyFault(Error& error, const QString& engineText)
{
    // SQLite's codes, also as extended codes (the low byte is the primary code).
    constexpr int sqliteReadOnly = 8, sqliteIoError = 10, sqliteCorrupt = 11, sqliteCantOpen = 14,
                  sqliteNotADatabase = 26;
    const int code = error.code();
    if (code > 0) {
        switch (code & 0xff) {
        case sqliteCorrupt:
        case sqliteNotADatabase: error.setFault(Fault::Damaged); return;
        case sqliteReadOnly: error.setFault(Fault::ReadOnly); return;
        case sqliteCantOpen:
        case sqliteIoError: error.setFault(Fault::Unreachable); return;
        default: break;
        }
    }
    // Firebird gives one code to every failure of the connection and of a conversion, so its
    // (always English) text decides.
    const QString t = engineText.toLower();
    if (t.contains(QLatin1String("is not a valid database")) || t.contains(QLatin1String("database file appears corrupt")))
        error.setFault(Fault::Damaged);
    else if (t.contains(QLatin1String("unable to complete network request to host")))
        error.setFault(Fault::ServerUnreachable);
    else if (t.contains(QLatin1String("i/o error during")) || t.contains(QLatin1String("error while trying to open file")))
        error.setFault(Fault::NoServerDatabase);
    else if (t.contains(QLatin1String("string right truncation")) || t.contains(QLatin1String("string truncation"))) {
        error.setFault(Fault::ValueTooLong);
        static const QRegularExpression allowed(QStringLiteral("expected length (\\d+)"));
        const QRegularExpressionMatch m = allowed.match(t);
        if (m.hasMatch())
            error.setAllowedLength(m.captured(1).toInt());
    }
}

QString Connection::subject() const
{
    if (m_engine == Engine::Firebird) {
        const QString host = database().hostName();
        return host.isEmpty() ? m_file : host + QLatin1Char(':') + m_file;
    }
    return m_file;
}

void Connection::openSqlite(const QString& file)
{
    close();
    m_engine = Engine::Sqlite;
    m_file = file;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(file);
    // Several computers may share the file: wait for a lock instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw errorFrom(db.lastError(), QStringLiteral("Cannot open %1").arg(file), subject());
    // The extended codes tell a duplicate key from a NOT NULL or CHECK failure, which share the
    // bare constraint code.
    if (sqlite3* handle = sqliteHandle(db))
        sqlite3_extended_result_codes(handle, 1);
    configureSqlite();
}

void Connection::configureSqlite()
{
    // A posted change must be on disk when the post returns: other computers read the same file.
    exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    // A period's rows lie all over the big lists (QVOBS, the report tables): with the default
    // 2 MB of pages every look-up of a rebuild reads the file again. The cache is dropped whenever
    // another computer has changed the file, so this costs no freshness.
    exec(QStringLiteral("PRAGMA cache_size=-32768"));
    QSqlDatabase db = database();
    if (!registerPolishSqliteFunctions(db))
        throw Error(QStringLiteral("Cannot register the Polish text functions on %1").arg(m_file));
    if (sqlite3* handle = sqliteHandle(db)) {
        sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &m_schemaVersion, nullptr);
        sqlite3_set_authorizer(handle, &OutsideStatementGuard::authorize, this);
    }
}

int Connection::sqliteSchemaVersion() const
{
    if (!m_schemaVersion)
        return -1;
    int version = -1;
    if (sqlite3_step(m_schemaVersion) == SQLITE_ROW)
        version = sqlite3_column_int(m_schemaVersion, 0);
    sqlite3_reset(m_schemaVersion);
    return version;
}

// Every column of every table and view, by its declared type: SQLite gives a column text
// affinity when the type names CHAR, CLOB or TEXT; an undeclared type may hold text as well.
// Read by preparing (never running) a select of each, which no guard of the connection refuses.
void Connection::readSqliteColumnNames() const
{
    m_columnNames = {};
    sqlite3* handle = sqliteHandle(database());
    if (!handle)
        return;
    QStringList names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    QSet<QString> other;
    for (const QString& name : names) {
        const QByteArray sql = QStringLiteral("SELECT * FROM \"%1\"").arg(QString(name).replace(u'"', QStringLiteral("\"\""))).toUtf8();
        sqlite3_stmt* columns = nullptr;
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &columns, nullptr) == SQLITE_OK)
            for (int i = 0; i < sqlite3_column_count(columns); ++i) {
                const QString column = QString::fromUtf8(sqlite3_column_name(columns, i)).toUpper();
                const QString type = QString::fromUtf8(sqlite3_column_decltype(columns, i)).toUpper();
                const bool text = type.isEmpty() || type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
                                  type.contains(QLatin1String("TEXT"));
                (text ? m_columnNames.text : other).insert(column);
            }
        sqlite3_finalize(columns);
    }
    m_columnNames.otherOnly = other - m_columnNames.text;
}

QString Connection::engineSql(const QString& sql) const
{
    if (m_engine != Engine::Sqlite || !mayNeedPolishCollation(sql))
        return sql;
    // A version that cannot be read now (another computer writes) keeps the names read before.
    noteSchemaVersion(sqliteSchemaVersion());
    if (!m_columnNamesRead) {
        readSqliteColumnNames();
        m_columnNamesRead = true;
    }
    // The text depends on the statement and the names alone. Statements written with their values
    // in them would make the kept texts grow without end: they are let go now and then.
    if (const auto kept = m_engineSql.constFind(sql); kept != m_engineSql.cend())
        return *kept;
    if (m_engineSql.size() >= 2000)
        m_engineSql.clear();
    return *m_engineSql.insert(sql, withPolishCollation(sql, m_columnNames));
}

Connection::TableShape Connection::tableShape(const QString& table) const
{
    const int version = m_engine == Engine::Sqlite ? sqliteSchemaVersion() : -1;
    if (version < 0)
        return {columns(table), primaryKey(table)};
    noteSchemaVersion(version);
    const QString name = sqlTableName(table).toUpper();
    if (const auto kept = m_tableShapes.constFind(name); kept != m_tableShapes.cend())
        return *kept;
    TableShape shape{columns(table), primaryKey(table)};
    // A table not there (yet) is asked again next time.
    if (!shape.columns.isEmpty())
        m_tableShapes.insert(name, shape);
    return shape;
}

quint64 Connection::schemaStamp() const
{
    const int version = m_engine == Engine::Sqlite ? sqliteSchemaVersion() : -1;
    if (version < 0)
        return 0;
    noteSchemaVersion(version);
    return m_schemaGeneration;
}

void Connection::forgetSchema() const
{
    m_schemaGeneration = g_schemaGenerations.fetchAndAddRelaxed(1) + 1;
    m_columnNames = {};
    m_columnNamesRead = false;
    m_engineSql.clear();
    m_tableShapes.clear();
    m_tableColumns.clear();
    m_schemaVersionSeen = -1;
}

void Connection::noteSchemaVersion(int version) const
{
    if (version < 0 || version == m_schemaVersionSeen)
        return;
    forgetSchema();
    m_schemaVersionSeen = version;
}

void Connection::openFirebird(const FirebirdSettings& settings)
{
    close();
    m_engine = Engine::Firebird;
    m_file = settings.path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setHostName(settings.host);
    db.setDatabaseName(settings.path);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        throw errorFrom(db.lastError(), QStringLiteral("Cannot connect to %1").arg(settings.path), subject());
}

void Connection::close()
{
    ++m_openGeneration;
    // The engine closes no handle while a statement of it lives.
    while (!m_sqliteStatements.empty())
        m_sqliteStatements.back()->finalize();
    if (m_schemaVersion) {
        sqlite3_finalize(m_schemaVersion);
        m_schemaVersion = nullptr;
    }
    forgetSchema();
    m_retainCommit.reset();
    m_retainRollback.reset();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            if (sqlite3* handle = m_engine == Engine::Sqlite ? sqliteHandle(db) : nullptr)
                sqlite3_set_authorizer(handle, nullptr, nullptr);
            if (m_inTransaction || m_serverTransactionKept)
                db.rollback();
            db.close();
        }
    }
    m_inTransaction = false;
    m_serverTransactionKept = false;
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && database().isOpen();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void Connection::startTransaction()
{
    if (m_inTransaction)
        throw Error(QStringLiteral("%1: a transaction is already active").arg(m_alias));
    if (!m_serverTransactionKept) {
        QSqlDatabase db = database();
        if (!db.transaction())
            throw errorFrom(db.lastError(), QStringLiteral("Cannot start a transaction"), subject());
        ++m_statementGeneration;
    }
    m_inTransaction = true;
    ++m_transactionGeneration;
}

void Connection::startExclusiveTransaction()
{
    if (m_engine != Engine::Sqlite) {
        startTransaction();
        return;
    }
    if (m_inTransaction)
        throw Error(QStringLiteral("%1: a transaction is already active").arg(m_alias));
    exec(QStringLiteral("BEGIN EXCLUSIVE"));
    m_inTransaction = true;
    ++m_transactionGeneration;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw Error(QStringLiteral("%1: no transaction is active").arg(m_alias));
    if (m_runs > 0 && isServer()) {
        const QSqlError error = retain(Retaining::Commit);
        if (error.isValid())
            throwError(error, QStringLiteral("Cannot commit"), subject());
        m_inTransaction = false;
        m_serverTransactionKept = true;
        ++m_transactionGeneration;
        return;
    }
    QSqlDatabase db = database();
    if (!db.commit())
        throwError(db.lastError(), QStringLiteral("Cannot commit"), subject());
    m_inTransaction = false;
    m_serverTransactionKept = false;
    ++m_transactionGeneration;
    ++m_statementGeneration;
}

void Connection::rollback()
{
    if (!m_inTransaction)
        throw Error(QStringLiteral("%1: no transaction is active").arg(m_alias));
    m_inTransaction = false;
    ++m_transactionGeneration;
    forgetSchema();
    if (m_runs > 0 && isServer() && !retain(Retaining::Rollback).isValid()) {
        m_serverTransactionKept = true;
        return;
    }
    // Without the run, or when the server refused to keep its transaction: it ends whole.
    QSqlDatabase db = database();
    const bool ok = db.rollback();
    m_serverTransactionKept = false;
    ++m_statementGeneration;
    if (!ok)
        throw errorFrom(db.lastError(), QStringLiteral("Cannot roll back"), subject());
}

QSqlError Connection::retain(Retaining what)
{
    const bool commit = what == Retaining::Commit;
    std::unique_ptr<RetainStatement>& kept = commit ? m_retainCommit : m_retainRollback;
    bool ready = kept && kept->on == preparedStamp();
    if (!ready) {
        kept = std::make_unique<RetainStatement>(RetainStatement{QSqlQuery(database()), preparedStamp()});
        ready = kept->query.prepare(commit ? QStringLiteral("COMMIT RETAIN") : QStringLiteral("ROLLBACK RETAIN"));
    }
    if (ready && kept->query.exec())
        return QSqlError();
    // A statement that failed to prepare or to run may not serve again: the next is prepared anew.
    const QSqlError error = kept->query.lastError();
    kept.reset();
    return error;
}

void Connection::statementRanOutsideTransaction()
{
    if (!m_serverTransactionKept || m_inTransaction)
        return;
    const QSqlError error = retain(Retaining::Commit);
    if (error.isValid())
        throwError(error, QStringLiteral("Cannot commit"), subject());
}

void Connection::endRun()
{
    if (--m_runs > 0 || !m_serverTransactionKept)
        return;
    m_serverTransactionKept = false;
    // A transaction still running ends the server's transaction itself when it ends.
    if (m_inTransaction)
        return;
    // Nothing is left to keep or undo: whatever ran since the last transaction was committed as it
    // ran, so a commit that fails loses nothing by the rollback.
    ++m_statementGeneration;
    QSqlDatabase db = database();
    if (db.isOpen() && !db.commit())
        db.rollback();
}

QSqlQuery Connection::exec(const QString& sql, const QVariantList& values)
{
    // ROLLBACK TO SAVEPOINT, or a rollback the system writes out itself.
    if (sql.startsWith(QLatin1String("ROLLBACK"), Qt::CaseInsensitive))
        forgetSchema();
    QSqlQuery q(database());
    if (values.isEmpty()) {
        if (!q.exec(engineSql(sql)))
            throwError(q.lastError(), sql, subject());
        if (!q.isSelect())
            statementRanOutsideTransaction();
        return q;
    }
    if (!q.prepare(engineSql(sql)))
        throwError(q.lastError(), sql, subject());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, toEngineValue(values[i]));
    if (!q.exec())
        throwError(q.lastError(), sql, subject());
    if (!q.isSelect())
        statementRanOutsideTransaction();
    return q;
}

QVariant Connection::toEngineValue(const QVariant& value) const
{
    if (values::isNull(value))
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    case QMetaType::QDate:
        if (m_engine == Engine::Sqlite)
            return isoDateText(*static_cast<const QDate*>(value.constData()));
        return value;
    case QMetaType::QDateTime:
        if (m_engine == Engine::Sqlite) {
            const QDateTime dt = value.toDateTime();
            return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return value;
    case QMetaType::QTime:
        if (m_engine == Engine::Sqlite)
            return value.toTime().toString(QStringLiteral("HH:mm:ss"));
        return value;
    default: return value;
    }
}

QString Connection::sqlTableName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    QString n = name.trimmed();
    const int dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        n = n.left(dot);
    if (!identifier.match(n).hasMatch())
        throw Error(QStringLiteral("Invalid table name: %1").arg(name));
    return n;
}

QStringList Connection::tables() const
{
    return database().tables(QSql::Tables);
}

bool Connection::hasTable(const QString& table) const
{
    const QString wanted = sqlTableName(table);
    if (m_engine == Engine::Sqlite) {
        // Asked for one name, the catalogue answers for that name alone: the import asks of some
        // forty tables at every archive, and a buffer file holds hundreds. Names are plain
        // identifiers, so NOCASE compares them as the list below does.
        QSqlQuery q(database());
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE "
                                           "UNION ALL SELECT 1 FROM sqlite_temp_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE");
        if (q.prepare(sql)) {
            q.addBindValue(wanted);
            q.addBindValue(wanted);
            if (q.exec())
                return q.next();
        }
    }
    for (const QString& t : tables() + database().tables(QSql::Views))
        if (t.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Connection::columns(const QString& table) const
{
    // Kept like the tables' shapes: the driver's record of a wide table costs half a million
    // instructions, and the import surveys some forty tables.
    const int version = m_engine == Engine::Sqlite ? sqliteSchemaVersion() : -1;
    if (version < 0)
        return readColumns(table);
    noteSchemaVersion(version);
    const QString name = sqlTableName(table).toUpper();
    if (const auto kept = m_tableColumns.constFind(name); kept != m_tableColumns.cend())
        return *kept;
    if (const auto shape = m_tableShapes.constFind(name); shape != m_tableShapes.cend())
        return shape->columns;
    QStringList names = readColumns(table);
    // A table not there (yet) is asked again next time.
    if (!names.isEmpty())
        m_tableColumns.insert(name, names);
    return names;
}

QStringList Connection::readColumns(const QString& table) const
{
    const QString t = sqlTableName(table);
    QSqlRecord rec = database().record(m_engine == Engine::Firebird ? t.toUpper() : t);
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

QStringList Connection::primaryKey(const QString& table) const
{
    const QString t = sqlTableName(table);
    const QSqlIndex index = database().primaryIndex(m_engine == Engine::Firebird ? t.toUpper() : t);
    QStringList names;
    for (int i = 0; i < index.count(); ++i)
        names << index.fieldName(i);
    return names;
}

QList<QStringList> Connection::uniqueIndexes(const QString& table) const
{
    const QString t = sqlTableName(table);
    QList<QStringList> result;
    QSqlQuery q(database());
    if (m_engine == Engine::Sqlite) {
        if (!q.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(t)))
            return result;
        QStringList indexNames;
        while (q.next())
            if (q.value(QStringLiteral("unique")).toInt() == 1 && q.value(QStringLiteral("origin")).toString() != QLatin1String("pk"))
                indexNames << q.value(QStringLiteral("name")).toString();
        for (const QString& idx : indexNames) {
            QSqlQuery cols(database());
            if (!cols.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(idx)))
                continue;
            QStringList names;
            while (cols.next())
                names << cols.value(QStringLiteral("name")).toString();
            result << names;
        }
        return result;
    }
    q.prepare(QStringLiteral(
        "SELECT i.RDB$INDEX_NAME, s.RDB$FIELD_NAME FROM RDB$INDICES i "
        "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "LEFT JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "WHERE i.RDB$RELATION_NAME = ? AND i.RDB$UNIQUE_FLAG = 1 "
        "AND (c.RDB$CONSTRAINT_TYPE IS NULL OR c.RDB$CONSTRAINT_TYPE <> 'PRIMARY KEY') "
        "ORDER BY i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    q.addBindValue(t.toUpper());
    if (!q.exec())
        return result;
    QString current;
    while (q.next()) {
        const QString idx = q.value(0).toString().trimmed();
        if (idx != current) {
            result << QStringList();
            current = idx;
        }
        result.last() << q.value(1).toString().trimmed();
    }
    return result;
}

namespace {

// The first word of a statement, past blanks, comments and opening brackets, in capitals.
QString leadingKeyword(const QString& sql)
{
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace() || c == QLatin1Char('(')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && (sql[j].isLetter() || sql[j] == QLatin1Char('_')))
        ++j;
    return sql.mid(i, j - i).toUpper();
}

Error outsideStatementRefused(const QString& owner, const QString& keyword)
{
    const QString what = QStringLiteral("Polecenie %1 jest niedozwolone w skrypcie reguł")
                             .arg(keyword.isEmpty() ? QStringLiteral("SQL") : keyword);
    return Error(owner.isEmpty() ? what : owner + QStringLiteral(": ") + what);
}

} // namespace

OutsideStatementGuard::OutsideStatementGuard(Connection* connection, const QString& sql, const QString& owner)
    : m_connection(connection), m_refusal(outsideStatementRefused(owner, leadingKeyword(sql))),
      m_limits(StatementLimits::current())
{
    if (!connection || !connection->isOpen())
        return;
    if (m_limits && m_limits->msLeft() <= 0)
        m_limits->timeRanOut();
    if (connection->isServer()) {
        static const QStringList dataStatements = {QStringLiteral("SELECT"), QStringLiteral("WITH"),
                                                   QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                                   QStringLiteral("DELETE"), QStringLiteral("MERGE")};
        if (!dataStatements.contains(leadingKeyword(sql)))
            throw m_refusal;
        if (m_limits)
            m_watch = std::make_unique<ServerStatementWatch>(connection->database(), m_limits->msLeft());
        return;
    }
    m_handle = sqliteHandle(connection->database());
    if (!m_handle)
        return;
    m_outer = connection->m_outsideGuard;
    connection->m_outsideGuard = this;
    if (!m_limits)
        return;
    sqlite3_progress_handler(m_handle, 1000, &OutsideStatementGuard::progress, this);
    // No value longer than the memory left, and no more heap than that beside what the engine
    // holds already (its caches, the other connections). A value's length limit below 1 would
    // mean "no change" to the engine.
    const qint64 left = std::max<qint64>(m_limits->bytesLeft(), 1);
    const int length = sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, -1);
    if (left < length)
        m_lengthBefore = sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, int(left));
    const qint64 used = sqlite3_memory_used();
    if (left > std::numeric_limits<qint64>::max() - used)
        return;
    const qint64 heapBefore = sqlite3_hard_heap_limit64(-1);
    const qint64 heap = used + left;
    if (heapBefore <= 0 || heap < heapBefore) {
        // The engine lowers its soft limit with the hard one: both are set back.
        m_softHeapLimitBefore = sqlite3_soft_heap_limit64(-1);
        m_heapLimitBefore = sqlite3_hard_heap_limit64(heap);
    }
}

OutsideStatementGuard::~OutsideStatementGuard()
{
    if (!m_handle)
        return;
    m_connection->m_outsideGuard = m_outer;
    if (!m_limits)
        return;
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    if (m_lengthBefore >= 0)
        sqlite3_limit(m_handle, SQLITE_LIMIT_LENGTH, m_lengthBefore);
    if (m_heapLimitBefore >= 0) {
        sqlite3_hard_heap_limit64(m_heapLimitBefore);
        sqlite3_soft_heap_limit64(m_softHeapLimitBefore);
    }
}

int OutsideStatementGuard::authorize(void* connection, int action, const char*, const char*, const char*, const char*)
{
    OutsideStatementGuard* guard = static_cast<Connection*>(connection)->m_outsideGuard;
    if (!guard)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
        guard->m_refused = true;
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

int OutsideStatementGuard::progress(void* data)
{
    auto* guard = static_cast<OutsideStatementGuard*>(data);
    if (guard->m_limits->msLeft() > 0)
        return 0;
    guard->m_interrupted = true;
    return 1;   // the engine stops the statement with SQLITE_INTERRUPT
}

void OutsideStatementGuard::throwIfRefused() const
{
    if (m_refused)
        throw m_refusal;
}

void OutsideStatementGuard::throwIfStopped(bool failed)
{
    // The connection's last code tells only after a failure.
    const int code = failed && m_handle && m_limits ? sqlite3_errcode(m_handle) : SQLITE_OK;
    const bool outOfMemory = code == SQLITE_TOOBIG || code == SQLITE_NOMEM;
    const bool stopped = m_interrupted || outOfMemory || (m_watch && m_watch->fired());
    if (!stopped)
        return;
    // SQLite ends the whole transaction when it interrupts a change made in one: the connection
    // must not take what follows for part of it.
    if (m_handle && m_connection->inTransaction() && sqlite3_get_autocommit(m_handle)) {
        try {
            m_connection->rollback();
        } catch (const Error&) {
            // Nothing was left to roll back.
        }
    }
    if (outOfMemory && !m_interrupted)
        m_limits->memoryRanOut();
    m_limits->timeRanOut();
}

void OutsideStatementGuard::countRow(const Record& record)
{
    if (!m_limits)
        return;
    const qint64 bytes = recordBytes(record);
    m_rowBytes += bytes;
    m_limits->rowsRead(bytes);
}

TransactionRun::TransactionRun(Connection* connection) : m_connection(connection)
{
    ++m_connection->m_runs;
}

TransactionRun::~TransactionRun()
{
    m_connection->endRun();
}

Transaction::Transaction(Connection* connection, Mode mode) : m_connection(connection)
{
    if ((mode == JoinRunning || mode == Nested) && connection->inTransaction()) {
        if (mode == Nested)
            m_savepoint.emplace(connection);
        return;
    }
    if (mode == Exclusive)
        connection->startExclusiveTransaction();
    else
        connection->startTransaction();
    m_owns = true;
}

Transaction::~Transaction()
{
    if (m_owns && m_connection->inTransaction()) {
        try {
            m_connection->rollback();
        } catch (...) {
            // The connection is gone: nothing of the transaction was kept.
        }
    }
}

void Transaction::commit()
{
    if (m_savepoint) {
        m_savepoint->release();
        m_savepoint.reset();
    }
    if (m_owns)
        m_connection->commit();
    m_owns = false;
}

int Connection::holdSavepointNumber()
{
    const auto free = std::find(m_savepointNumbersHeld.begin(), m_savepointNumbersHeld.end(), false);
    if (free != m_savepointNumbersHeld.end()) {
        *free = true;
        return int(free - m_savepointNumbersHeld.begin()) + 1;
    }
    m_savepointNumbersHeld.push_back(true);
    return int(m_savepointNumbersHeld.size());
}

void Connection::letGoSavepointNumber(int number)
{
    if (number >= 1 && size_t(number) <= m_savepointNumbersHeld.size())
        m_savepointNumbersHeld[size_t(number) - 1] = false;
}

void Connection::runSavepoint(int number, SavepointStep step)
{
    // One text for both engines: SQLite takes the optional SAVEPOINT word after TO and RELEASE.
    static const char* const kSteps[] = {"SAVEPOINT ", "RELEASE SAVEPOINT ", "ROLLBACK TO SAVEPOINT "};
    const QByteArray sql = QByteArray(kSteps[int(step)]) + "TERAVO_SP" + QByteArray::number(number);
    sqlite3* handle = m_engine == Engine::Sqlite ? sqliteHandle(database()) : nullptr;
    if (!handle) {
        exec(QString::fromLatin1(sql));
        return;
    }
    if (step == SavepointStep::RollBackTo)
        forgetSchema();
    if (m_savepointStatements.size() < size_t(number))
        m_savepointStatements.resize(size_t(number));
    std::unique_ptr<SavepointStatements>& kept = m_savepointStatements[size_t(number) - 1];
    if (!kept)
        kept = std::make_unique<SavepointStatements>();
    // Finalized when the connection closed: prepared again on the handle of this opening.
    SqliteStatement& statement = kept->steps[int(step)];
    if (!statement.get() && !statement.prepare(this, handle, sql))
        throwError(statement.lastError(), QString::fromLatin1(sql), subject());
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        statement.setEngineError(QStringLiteral("Unable to fetch row"), rc, QSqlError::ConnectionError);
        sqlite3_reset(statement.get());
        throwError(statement.lastError(), QString::fromLatin1(sql), subject());
    }
    sqlite3_reset(statement.get());
}

Savepoint::Savepoint(Connection* connection) : m_connection(connection)
{
    if (!connection->inTransaction())
        throw Error(QStringLiteral("%1: a savepoint needs a running transaction").arg(connection->alias()));
    m_number = connection->holdSavepointNumber();
    try {
        connection->runSavepoint(m_number, Connection::SavepointStep::Make);
    } catch (...) {
        connection->letGoSavepointNumber(m_number);
        throw;
    }
    m_generation = connection->transactionGeneration();
    m_active = true;
}

Savepoint::~Savepoint()
{
    if (active()) {
        try {
            rollback();
        } catch (...) {
            // The connection is gone, or the engine ended the transaction itself.
        }
    }
    m_connection->letGoSavepointNumber(m_number);
}

bool Savepoint::active() const
{
    return m_active && m_connection->inTransaction() && m_connection->transactionGeneration() == m_generation;
}

void Savepoint::release()
{
    if (!active())
        throw Error(QStringLiteral("%1: the savepoint has ended").arg(m_connection->alias()));
    m_active = false;
    m_connection->runSavepoint(m_number, Connection::SavepointStep::Release);
}

void Savepoint::rollback()
{
    if (!active())
        throw Error(QStringLiteral("%1: the savepoint has ended").arg(m_connection->alias()));
    m_active = false;
    // Rolling back keeps the savepoint itself on both engines: it is released afterwards.
    m_connection->runSavepoint(m_number, Connection::SavepointStep::RollBackTo);
    m_connection->runSavepoint(m_number, Connection::SavepointStep::Release);
}

} // namespace db
