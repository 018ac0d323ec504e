#include "TestDatabases.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <dlfcn.h>

namespace testdb {

namespace {

QTemporaryDir& sqliteFolder()
{
    static QTemporaryDir dir;
    return dir;
}

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// The Firebird files this process made. Every test case copies its fixture, so a whole run makes
// thousands of them and would fill the disk if they stayed: they go when the process ends. Not
// sooner: tests and the program under test open a copy again by its path after the connection
// that made it has closed.
class FirebirdFiles {
public:
    ~FirebirdFiles()
    {
        for (const QString& path : std::as_const(m_paths))
            QFile::remove(path);
    }
    void add(const QString& path)
    {
        const QMutexLocker lock(&m_mutex);
        m_paths << path;
    }

private:
    QMutex m_mutex;
    QStringList m_paths;
};

FirebirdFiles& firebirdFiles()
{
    static FirebirdFiles files;
    return files;
}

} // namespace

bool firebirdConfigured()
{
    return !env("TERAVO_TEST_FIREBIRD").isEmpty();
}

db::FirebirdSettings firebirdSettings(const QString& path)
{
    db::FirebirdSettings s;
    s.host = QStringLiteral("localhost");
    s.path = path;
    s.user = env("TERAVO_TEST_FIREBIRD_USER").isEmpty() ? QStringLiteral("SYSDBA") : env("TERAVO_TEST_FIREBIRD_USER");
    s.password = env("TERAVO_TEST_FIREBIRD_PASSWORD");
    return s;
}

void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("firebird") << QStringLiteral("firebird");
}

void skipUnavailable(const QString& engine)
{
    if (engine == QLatin1String("firebird") && !firebirdConfigured())
        QSKIP("no Firebird test server (run scripts/test.sh)");
}

namespace {

// A copy of a closed database file, writable by the server, which runs as its own user.
void copyDatabaseFile(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        qFatal("cannot copy the test database %s", qPrintable(from));
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                  QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

QString uniqueFirebirdPath(const QString& name)
{
    return QDir(env("TERAVO_TEST_FIREBIRD")).filePath(name + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                                                      QStringLiteral(".fdb"));
}

// A text inside single quotes of an SQL statement.
QString quoted(QString text)
{
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Runs the script in isql and waits for its end. The password goes in the script, through
// standard input, never the command line.
void runIsql(QProcess& isql, const QString& script)
{
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!isql.waitForStarted(10000))
        qFatal("isql-fb did not start");
    isql.write((script + QStringLiteral("quit;\n")).toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
}

// Made by the server itself: the character set, the collation, the page size and the writes
// that do not wait for the disk.
QString makeEmptyFirebirdDatabase(const QString& name)
{
    const QString path = uniqueFirebirdPath(name);
    const db::FirebirdSettings s = firebirdSettings(path);
    QProcess isql;
    runIsql(isql, QStringLiteral("CREATE DATABASE 'localhost:%1' USER '%2' PASSWORD '%3' PAGE_SIZE 16384 "
                                 "DEFAULT CHARACTER SET WIN1250 COLLATION PXW_PLK;\n")
                      .arg(path, s.user, quoted(s.password)));
    if (isql.exitCode() != 0)
        qFatal("cannot create the Firebird test database: %s", isql.readAllStandardError().constData());
    // A test database is thrown away with the run: the server need not wait for the disk after
    // every page it writes. The credentials go through the environment, never the command line.
    QProcess gfix;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), s.user);
    environment.insert(QStringLiteral("ISC_PASSWORD"), s.password);
    gfix.setProcessEnvironment(environment);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("localhost:") + path});
    if (!gfix.waitForStarted(10000) || !gfix.waitForFinished(60000) || gfix.exitCode() != 0)
        qFatal("cannot set the Firebird test database's writes: %s", gfix.readAllStandardError().constData());
    firebirdFiles().add(path);
    return path;
}

} // namespace

QStringList serverPlans(db::Connection* connection, const QStringList& statements)
{
    const db::FirebirdSettings s = firebirdSettings(connection->filePath());
    QString script =
        QStringLiteral("CONNECT 'localhost:%1' USER '%2' PASSWORD '%3';\nSET PLANONLY ON;\n").arg(s.path, s.user, quoted(s.password));
    for (const QString& sql : statements)
        script += sql + QStringLiteral(";\n");
    QProcess isql;
    runIsql(isql, script);
    QStringList plans;
    for (const QString& line : QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            plans << line.trimmed();
    return plans;
}

QString createFirebirdDatabase(const QString& name)
{
    // The server and its two client programs take a fifth of a second to make an empty database:
    // one is made for the run and copied for every test that asks.
    static QMutex mutex;
    static QString empty;
    {
        const QMutexLocker lock(&mutex);
        if (empty.isEmpty())
            empty = sharedFirebirdPattern(QStringLiteral("empty-win1250-pxw_plk-16k"),
                                          [] { return makeEmptyFirebirdDatabase(QStringLiteral("empty")); });
    }
    const QString path = uniqueFirebirdPath(name);
    copyDatabaseFile(empty, path);
    firebirdFiles().add(path);
    return path;
}

QString newDatabaseName()
{
    // The process id keeps the files of two runs in one folder apart.
    static QAtomicInt counter;
    return QStringLiteral("%1-%2-%3")
        .arg(QCoreApplication::applicationName())
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

std::unique_ptr<db::Connection> open(const QString& engine, const QString& alias)
{
    auto connection = std::make_unique<db::Connection>(alias);
    const QString name = newDatabaseName();
    if (engine == QLatin1String("firebird")) {
        connection->openFirebird(firebirdSettings(createFirebirdDatabase(name)));
    } else {
        connection->openSqlite(sqliteFolder().filePath(name + QStringLiteral(".sqlite")));
    }
    return connection;
}

std::unique_ptr<db::Connection> openCopy(const QString& engine, const QString& file, const QString& alias)
{
    const bool server = engine == QLatin1String("firebird");
    const QString folder = server ? env("TERAVO_TEST_FIREBIRD") : sqliteFolder().path();
    const QString copy = QDir(folder).filePath(newDatabaseName() + (server ? QStringLiteral(".fdb") : QStringLiteral(".sqlite")));
    copyDatabaseFile(file, copy);
    auto connection = std::make_unique<db::Connection>(alias);
    if (server) {
        firebirdFiles().add(copy);
        connection->openFirebird(firebirdSettings(copy));
    } else {
        connection->openSqlite(copy);
    }
    return connection;
}

QString sharedFirebirdPattern(const QString& key, const std::function<QString()>& make)
{
    const QString path = QDir(env("TERAVO_TEST_FIREBIRD")).filePath(QStringLiteral("pattern-%1.fdb").arg(key));
    if (QFileInfo::exists(path))
        return path;
    QLockFile lock(path + QStringLiteral(".lock"));
    // Making it takes long on a loaded machine: only a holder that died frees the lock.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        qFatal("cannot lock the shared test database %s", qPrintable(path));
    if (QFileInfo::exists(path))
        return path;
    const QString made = make();
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    // Renamed only when whole: a reader never sees a half-copied file.
    if (!QFile::copy(made, part) || !QFile::rename(part, path))
        qFatal("cannot keep the shared test database %s", qPrintable(path));
    return path;
}

QString buildKey(const void* functionInLibrary, const QString& folder)
{
    Dl_info info{};
    if (!dladdr(functionInLibrary, &info) || !info.dli_fname)
        qFatal("cannot find the library of the test database's maker");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QFileInfo& f) {
        hash.addData(QStringLiteral("%1|%2|%3\n").arg(f.absoluteFilePath()).arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch()).toUtf8());
    };
    const QDir libraries = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteDir();
    for (const QFileInfo& f : libraries.entryInfoList({QStringLiteral("libteravo_*.so*")}, QDir::Files, QDir::Name))
        add(f);
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    files.sort();
    for (const QString& f : std::as_const(files))
        add(QFileInfo(f));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QVariant value(db::Connection* connection, const QString& sql, const QVariantList& values)
{
    QSqlQuery q = connection->exec(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

int count(db::Connection* connection, const QString& sql, const QVariantList& values)
{
    return value(connection, sql, values).toInt();
}

QStringList rows(db::Connection* connection, const QString& sql, const QVariantList& values)
{
    QStringList out;
    QSqlQuery q = connection->exec(sql, values);
    while (q.next()) {
        QStringList w;
        for (int i = 0; i < q.record().count(); ++i)
            w << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString().trimmed());
        out << w.join(u'/');
    }
    return out;
}

QByteArray tableDigest(db::Connection* connection, const QString& table)
{
    QStringList wiersze;
    QSqlQuery q = connection->exec(QStringLiteral("SELECT * FROM %1").arg(table));
    while (q.next()) {
        QStringList w;
        for (int i = 0; i < q.record().count(); ++i)
            w << q.value(i).toString();
        wiersze << w.join(QChar(0x1f));
    }
    wiersze.sort();
    return QCryptographicHash::hash(wiersze.join(QChar(0x1e)).toUtf8(), QCryptographicHash::Sha1);
}

void insertRow(db::Connection* connection, const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList params;
    for (int i = 0; i < columns.size(); ++i)
        params << QStringLiteral(":P%1").arg(i);
    db::SqlQuery q(connection);
    q.SetSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), params.join(u',')));
    for (int i = 0; i < values.size(); ++i)
        q.ParamByName(QStringLiteral("P%1").arg(i)).SetValue(values[i]);
    q.ExecSQL();
}

} // namespace testdb
