#pragma once
// Binding a value to a statement on the embedded engine's own handle exactly as the SQL driver
// binds it, so that a statement run outside the driver selects and stores what the driver's would.

#include <QByteArray>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

// Binds a value as Connection::toEngineValue gives it to the "?" numbered placeholder (from 1), by
// the driver's rules type by type: NULL for a null value and a null identifier, a blob for bytes, a
// whole or floating-point number for one, and any other value as its text. With textBuffer a text
// is written there as UTF-8 and bound without the engine's copy (the buffer must stay as it is
// until the placeholder is bound again or the statement ends); without it the engine copies it. The
// engine's code.
int bindSqliteValue(sqlite3_stmt* statement, int placeholder, const QVariant& value, QByteArray* textBuffer = nullptr);

} // namespace db
