#pragma once
// One named connection to the shared database: an SQLite file (the embedded default) or a Firebird 3
// server database. Data sets name the connection they read; transactions are the connection's.

#include "platform/db/connection/DbError.h"
#include "platform/db/guards/ServerStatementWatch.h"
#include "platform/db/sqlite/SqlitePolishOrder.h"
#include "platform/db/guards/StatementLimits.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteStatement;
class OutsideStatementGuard;

enum class Engine { Sqlite, Firebird };

struct FirebirdSettings {
    QString host = QStringLiteral("localhost");
    QString path;       // database file or alias on the server
    QString user;
    QString password;   // never logged
};

class Connection : public QObject {
    Q_OBJECT
public:
    // alias: the name the system gives the database ("DB_QV", "DBi_QV").
    explicit Connection(QString alias, QObject* parent = nullptr);
    ~Connection() override;

    const QString& alias() const { return m_alias; }
    void openSqlite(const QString& file);
    void openFirebird(const FirebirdSettings& settings);
    void close();
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    bool isServer() const { return m_engine == Engine::Firebird; }
    QSqlDatabase database() const;
    QString filePath() const { return m_file; }
    // The database as the clerk knows it, named in the messages of its failures: the file, or
    // "host:path" on a server.
    QString subject() const;

    // Transactions: at most one at a time on a connection.
    bool inTransaction() const { return m_inTransaction; }
    void startTransaction();
    // SQLite: a transaction that holds the whole database from its start, so no other connection
    // reads or writes until it ends (waits for the lock as long as the busy timeout allows).
    void startExclusiveTransaction();
    void commit();
    void rollback();
    // Changes whenever a transaction starts or ends.
    quint64 transactionGeneration() const { return m_transactionGeneration; }
    // Changes whenever the server's own transaction starts or ends: the server's driver binds a
    // statement to the transaction it was prepared in, so one prepared under another must be
    // prepared again. Inside a TransactionRun it stays the same from one transaction to the next.
    quint64 statementGeneration() const { return m_statementGeneration; }
    // A TransactionRun keeps the server's transaction open between two transactions of the system.
    bool keepsServerTransaction() const { return m_serverTransactionKept; }
    // After a statement that may have written outside a transaction: while the server's
    // transaction is kept, it is committed at once, as it would be without the run.
    void statementRanOutsideTransaction();
    // Changes whenever the connection is closed (and so at every opening): a statement prepared on
    // an earlier opening belongs to a database handle that is gone.
    quint64 openGeneration() const { return m_openGeneration; }
    // Where a statement was prepared: this opening of the connection and, on the server, the
    // server's transaction. A kept statement serves while the stamp is the current one.
    struct PreparedStamp {
        quint64 opening = 0;
        quint64 statements = 0;
        bool operator==(const PreparedStamp&) const = default;
    };
    PreparedStamp preparedStamp() const { return {m_openGeneration, isServer() ? m_statementGeneration : 0}; }

    // Runs a statement with positional values; throws db::Error on failure.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // The text the engine is given for a statement of the system: on SQLite with the Polish order
    // written in (db/SqlitePolishOrder.h), on the server as it stands. Every statement the
    // data-access layer prepares goes through it.
    QString engineSql(const QString& sql) const;

    // Catalogue look-ups (names as the engine keeps them).
    QStringList tables() const;
    // A table or a view of that name (case-insensitive).
    bool hasTable(const QString& table) const;
    // The table's column names; on SQLite kept as the shapes below are.
    QStringList columns(const QString& table) const;
    QStringList primaryKey(const QString& table) const;
    // A table's columns and primary key as columns() and primaryKey() give them. On SQLite they are
    // read once and kept until the schema may have changed (its version moved, or a rollback may
    // have undone a change the version had counted) or the connection closes: data sets of the
    // same tables open over and over. On the server they are read at every call.
    struct TableShape {
        QStringList columns;
        QStringList primaryKey;
    };
    TableShape tableShape(const QString& table) const;
    // Moves whenever what is kept of the schema above is let go: a description of a statement's
    // columns made under one value serves while the value stands. On SQLite it reads the schema
    // version first; 0, where nothing may be kept: the server, or a version not readable now.
    quint64 schemaStamp() const;
    QList<QStringList> uniqueIndexes(const QString& table) const;

    // A value as the engine stores it: dates as ISO text in SQLite, yes/no as "T"/"N" in both.
    QVariant toEngineValue(const QVariant& value) const;
    // A table name written the way the system writes Paradox names ("conf.DB") as SQL identifier.
    static QString sqlTableName(const QString& name);

    // The failure of a statement (context) on the database named subject (Connection::subject()),
    // its fault told apart by classifyFault.
    static Error errorFrom(const QSqlError& error, const QString& context = {}, const QString& subject = {});
    // Throws the failure: KeyViolation when a primary key or unique index refused the row, else
    // the Error of errorFrom.
    [[noreturn]] static void throwError(const QSqlError& error, const QString& context = {}, const QString& subject = {});
    // True for the engine codes of a refused duplicate key: SQLite's extended SQLITE_CONSTRAINT_PRIMARYKEY
    // and SQLITE_CONSTRAINT_UNIQUE, Firebird's SQLCODE -803. The bare SQLite constraint code also
    // stands for NOT NULL and CHECK, so it is none.
    static bool isKeyViolationCode(int code);
    // Sets the fault of an engine failure from its code and the engine's own text (and, for a
    // refused over-long text, the column's length the engine gives).
    static void classifyFault(Error& error, const QString& engineText);

private:
    friend class TransactionRun;
    friend class SqliteStatement;
    friend class Savepoint;
    friend class OutsideStatementGuard;
    void configureSqlite();
    // The server's commit or rollback retaining (COMMIT RETAIN / ROLLBACK RETAIN): the work is
    // kept or undone, the server's transaction and its prepared statements live on.
    enum class Retaining { Commit, Rollback };
    QSqlError retain(Retaining what);
    // Each of the two kept prepared while the server's transaction lives, as the data sets' kept
    // statements are (preparedStamp): a run commits once for every report, and preparing the
    // commit anew each time cost the server's round trips of a prepare, a description and a free.
    struct RetainStatement;
    std::unique_ptr<RetainStatement> m_retainCommit, m_retainRollback;
    void endRun();

    QString m_alias;
    QString m_connectionName;
    QString m_file;
    // SQLite: the column names the Polish order is written by, read again when the schema changes.
    mutable SqliteColumnNames m_columnNames;
    mutable bool m_columnNamesRead = false;
    // SQLite: the engine's text of each statement given since the column names were read, the
    // tables' shapes and their column lists, all read at the schema version m_schemaVersionSeen
    // (-1: none known).
    mutable QHash<QString, QString> m_engineSql;
    mutable QHash<QString, TableShape> m_tableShapes;
    mutable QHash<QString, QStringList> m_tableColumns;
    mutable int m_schemaVersionSeen = -1;
    mutable quint64 m_schemaGeneration = 1;
    // What a rollback may have undone: the schema version can come back to a value already seen.
    void forgetSchema() const;
    // Forgets what is kept of the schema when a version read now (-1: unreadable) moved from it.
    void noteSchemaVersion(int version) const;
    // Prepared once at the open: a rule script's guard refuses a PRAGMA prepared while it lives.
    mutable sqlite3_stmt* m_schemaVersion = nullptr;
    int sqliteSchemaVersion() const;
    void readSqliteColumnNames() const;
    QStringList readColumns(const QString& table) const;
    Engine m_engine = Engine::Sqlite;
    bool m_inTransaction = false;
    quint64 m_transactionGeneration = 0;
    quint64 m_statementGeneration = 0;
    quint64 m_openGeneration = 0;
    int m_runs = 0;
    bool m_serverTransactionKept = false;
    // SQLite: the statements kept on the handle outside the SQL driver, finalized at the close.
    std::vector<SqliteStatement*> m_sqliteStatements;
    // SQLite: the guard of the outside statement now on the connection (null: none). The
    // authorizer is set once at the open and asks this guard: setting an authorizer makes the
    // engine prepare every statement of the connection again, the kept ones too.
    OutsideStatementGuard* m_outsideGuard = nullptr;
    // Savepoints are numbered per connection: a new one takes the lowest number no living
    // Savepoint holds, so one nested in another never shares its name, and one made after another
    // ended reuses its name and, on SQLite, its statements (each number's three prepared once).
    enum class SavepointStep { Make, Release, RollBackTo };
    int holdSavepointNumber();
    void letGoSavepointNumber(int number);
    void runSavepoint(int number, SavepointStep step);
    std::vector<bool> m_savepointNumbersHeld;
    struct SavepointStatements;
    std::vector<std::unique_ptr<SavepointStatements>> m_savepointStatements;
};

// A run of transactions on one connection (the carry-over into a new period: one transaction per
// report) that prepares its statements once. On the server each transaction's commit is a commit
// retaining and each rollback a rollback retaining: every transaction's work is still kept or
// undone on its own, but the server's transaction, and every statement prepared in it, lives on
// to the next. So the run reads the database as it stood when the first of its transactions began
// (with what the run itself wrote). A statement run between its transactions is committed as it
// runs. The run ends the server's transaction when it ends. On SQLite it changes nothing: a
// prepared statement there outlives its transaction. Runs may nest; the outermost ends it.
class TransactionRun {
public:
    explicit TransactionRun(Connection* connection);
    ~TransactionRun();
    TransactionRun(const TransactionRun&) = delete;
    TransactionRun& operator=(const TransactionRun&) = delete;

private:
    Connection* m_connection;
};

// One statement whose text comes from outside the program (a rule script), for as long as it is
// prepared, run and read. On the server only data statements pass (SELECT, WITH, INSERT, UPDATE,
// DELETE, MERGE): the guard refuses the rest before it reaches the server. On SQLite an authorizer
// on the connection refuses ATTACH, DETACH and PRAGMA while the guard lives, and so VACUUM, which
// attaches its target: none may write a file or change the connection. The program's own
// statements on the same connection run outside any guard and keep all of these.
// While limits of the outside code are current (StatementLimits.h) the statement is stopped when
// their time is up (SQLite: a progress handler on the connection; the server: a watch cancelling
// the attachment's operation), and the rows read through countRow count against their memory.
// SQLite makes one value in a single step of its engine, which no clock can stop: there the
// memory left to the limits also bounds the length of any value and the engine's heap while the
// statement runs (both set back after it), and a statement stopped by either fails with the
// limits' memory failure.
class OutsideStatementGuard {
public:
    // owner names the data set in messages; throws db::Error for a refused server statement, and
    // the limits' failure when their time is up already.
    OutsideStatementGuard(Connection* connection, const QString& sql, const QString& owner);
    ~OutsideStatementGuard();
    OutsideStatementGuard(const OutsideStatementGuard&) = delete;
    OutsideStatementGuard& operator=(const OutsideStatementGuard&) = delete;

    // After a failed statement: throws the refusal when the authorizer refused part of it.
    void throwIfRefused() const;
    // After the statement, failed or not: throws the limits' failure when their time ran out
    // while it ran (the engine then stopped it), or, for a failed one, when it outgrew their
    // memory.
    void throwIfStopped(bool failed = false);
    // One row read: counted against the limits' memory (throws when it does not fit).
    void countRow(const Record& record);
    // The bytes of the rows counted.
    qint64 rowBytes() const { return m_rowBytes; }

private:
    friend class Connection;
    // The connection's authorizer: refuses what the current guard refuses (nothing without one).
    static int authorize(void* connection, int action, const char*, const char*, const char*, const char*);
    static int progress(void* guard);

    Connection* m_connection = nullptr;
    sqlite3* m_handle = nullptr;
    bool m_refused = false;
    Error m_refusal;
    StatementLimits* m_limits = nullptr;
    bool m_interrupted = false;
    int m_lengthBefore = -1;       // the connection's value length limit before the guard
    qint64 m_heapLimitBefore = -1; // the engine's heap limits before the guard
    qint64 m_softHeapLimitBefore = -1;
    qint64 m_rowBytes = 0;
    std::unique_ptr<ServerStatementWatch> m_watch;
    OutsideStatementGuard* m_outer = nullptr;  // the guard this one stands inside (SQLite)
};

// A point inside the running transaction back to which its work can be undone while the
// transaction goes on: made when a transaction runs (else db::Error), kept by release(), undone by
// rollback() or when it ends unreleased. Savepoints nest; ending an outer one ends those made after
// it. Names are the program's own, numbered per connection (see Connection). A savepoint whose
// transaction has ended does nothing more.
class Savepoint {
public:
    explicit Savepoint(Connection* connection);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    // Keeps the work done since the savepoint (it stays the transaction's).
    void release();
    // Undoes the work done since the savepoint.
    void rollback();
    // Neither released nor rolled back, in the transaction it was made in.
    bool active() const;

private:
    Connection* m_connection;
    int m_number = 0;
    quint64 m_generation = 0;
    bool m_active = false;
};

// A piece of work in one transaction. With JoinRunning a transaction already running is the
// caller's: the guard neither commits nor rolls it back. Nested joins one the same way, inside a
// savepoint of its own: commit() keeps the piece's work in the caller's transaction, an end without
// it undoes only that work. A transaction the guard started and that was not committed is rolled
// back when the guard ends, so a failure leaves nothing half-written.
class Transaction {
public:
    enum Mode { Own, JoinRunning, Exclusive, Nested };
    explicit Transaction(Connection* connection, Mode mode = Own);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    bool owns() const { return m_owns; }

private:
    Connection* m_connection;
    bool m_owns = false;
    std::optional<Savepoint> m_savepoint;
};

} // namespace db
