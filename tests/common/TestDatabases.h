#pragma once
// Fresh databases for tests in both storage modes: an SQLite file in a temporary folder, and a new
// database on the private Firebird server that scripts/test.sh starts (TERAVO_TEST_FIREBIRD names
// its folder; without it the Firebird rows are skipped).

#include "platform/db/connection/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace testdb {

bool firebirdConfigured();
db::FirebirdSettings firebirdSettings(const QString& path);

// For data-driven tests: the column "engine" with a row "sqlite" and a row "firebird".
void addEngineRows();
// Skips the current test row when it asks for Firebird and no server is configured. A macro: the
// skip must return from the test function itself.
#define TESTDB_SKIP_UNAVAILABLE(engine)                                                                  \
    do {                                                                                                 \
        if ((engine) == QLatin1String("firebird") && !testdb::firebirdConfigured())                      \
            QSKIP("no Firebird test server (run scripts/test.sh)");                                      \
    } while (false)
// The same as a call: marks the row skipped; the caller must still return.
void skipUnavailable(const QString& engine);

// A new, empty database of the engine ("sqlite" or "firebird") with the given alias.
std::unique_ptr<db::Connection> open(const QString& engine, const QString& alias = QStringLiteral("DB_QV"));

// A new database that is a copy of a closed one of the same engine (a file open() made and its
// connection closed since): a fixture built once and copied for each test case.
std::unique_ptr<db::Connection> openCopy(const QString& engine, const QString& file,
                                         const QString& alias = QStringLiteral("DB_QV"));

// The path of a closed Firebird database on the test server that make() builds once for every
// process of one test run asking with the same key (its inputs: name what the database is made of,
// so that another build never gets it). The first to ask builds it under a lock file; the others
// wait, then copy it with openCopy. make() returns the path of a closed database it made.
QString sharedFirebirdPattern(const QString& key, const std::function<QString()>& make);
// A key naming the program's libraries (their size and time, from the folder of the library that
// holds the given function) and every file under the folder given.
QString buildKey(const void* functionInLibrary, const QString& folder);

// Inserts one row through the data layer (values bound by name, as the program binds them).
void insertRow(db::Connection* connection, const QString& table, const QStringList& columns, const QVariantList& values);

// The first column of the first row of a query (an invalid value when there is no row), and the
// same as a whole number (0 when there is no row).
QVariant value(db::Connection* connection, const QString& sql, const QVariantList& values = {});
int count(db::Connection* connection, const QString& sql, const QVariantList& values = {});
// Every row of a query as its columns joined by "/", texts trimmed, NULL as "null".
QStringList rows(db::Connection* connection, const QString& sql, const QVariantList& values = {});

// The digest of every row of a table, rows sorted: equal digests, equal contents.
QByteArray tableDigest(db::Connection* connection, const QString& table);

// The plans the Firebird test server picks for the statements (one "PLAN ..." text each, in order),
// read with isql's PLANONLY from the database the connection has open; nothing is run.
QStringList serverPlans(db::Connection* connection, const QStringList& statements);

// A new empty Firebird database file on the test server (WIN1250, PXW_PLK): a copy of one the server
// made for the run; returns its path.
QString createFirebirdDatabase(const QString& name);

} // namespace testdb
