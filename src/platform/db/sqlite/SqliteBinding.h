#pragma once
// Binding a value to a statement on the embedded engine's own handle exactly as the SQL driver
// binds it, so that a statement run outside the driver selects and stores what the driver's would.
// Inline: the row inserter binds every changed value of every row through it.

#include "platform/db/values/Values.h"

#include <QByteArray>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

namespace db {

// Binds a text to the "?" numbered placeholder (from 1). With buffer it is written there as UTF-8
// and bound without the engine's copy (the buffer must stay as it is until the placeholder is bound
// again or the statement ends); without it, or when it holds an unpaired surrogate (which the
// engine's UTF-16 reading and the UTF-8 encoder take otherwise), the engine copies its UTF-16.
int bindSqliteText(sqlite3_stmt* statement, int placeholder, const QString& text, QByteArray* buffer);

// Binds a text given as its UTF-8 bytes (not empty) as bindSqliteText binds it: the engine reads the
// bytes themselves, which must stay as they are until the placeholder is bound again or the
// statement ends.
inline int bindSqliteUtf8(sqlite3_stmt* statement, int placeholder, const QByteArray& utf8)
{
    return sqlite3_bind_text(statement, placeholder, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

// Binds a value as Connection::toEngineValue gives it to the "?" numbered placeholder (from 1), by
// the driver's rules type by type: NULL for a null value and a null identifier, a blob for bytes, a
// whole or floating-point number for one, and any other value as its text (bindSqliteText). The
// engine's code.
[[gnu::always_inline]] inline int bindSqliteValue(sqlite3_stmt* statement, int placeholder, const QVariant& value, QByteArray* textBuffer = nullptr)
{
    if (values::isNull(value) || (value.metaType().id() == QMetaType::QUuid && value.value<QUuid>().isNull()))
        return sqlite3_bind_null(statement, placeholder);
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray* bytes = static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(statement, placeholder, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(statement, placeholder, value.toInt());
    case QMetaType::Double: return sqlite3_bind_double(statement, placeholder, value.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, placeholder, value.toLongLong());
    case QMetaType::QString: return bindSqliteText(statement, placeholder, *static_cast<const QString*>(value.constData()), textBuffer);
    default: return bindSqliteText(statement, placeholder, value.toString(), textBuffer);
    }
}

} // namespace db
