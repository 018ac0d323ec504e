#pragma once
// Makes an SQLite connection answer text questions as the Firebird server does: UPPER, LOWER and
// LIKE become Unicode-aware and LIKE case-sensitive, and the collation PXW_PLK exists, so the same
// queries serve both storage modes. The collation is the program's own: it orders and compares in
// the statements of this connection (db/SqlitePolishOrder.h) and never appears in the file's DDL,
// which any SQLite tool must be able to read.

class QSqlDatabase;
struct sqlite3;

namespace db {

// Registers on the open connection; call it right after every open, before any statement that
// names PXW_PLK. False when the connection is not an open SQLite one or SQLite refuses.
bool registerPolishSqliteFunctions(QSqlDatabase& database);

// The engine's handle of an open SQLite connection; null for any other connection.
sqlite3* sqliteHandle(const QSqlDatabase& database);

} // namespace db
