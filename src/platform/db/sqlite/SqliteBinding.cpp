#include "platform/db/sqlite/SqliteBinding.h"

#include "platform/db/values/Values.h"

#include <QStringEncoder>
#include <QUuid>

#include <sqlite3.h>

namespace db {

namespace {

// A text the engine's own UTF-16 reading would take otherwise than the UTF-8 encoder: an unpaired
// surrogate (the engine joins it with the next unit, the encoder replaces it).
bool hasSurrogate(const QString& text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

int bindText(sqlite3_stmt* statement, int placeholder, const QString& text, QByteArray* buffer)
{
    if (!buffer || hasSurrogate(text))
        return sqlite3_bind_text16(statement, placeholder, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    // Written into the placeholder's own buffer, which the statement reads until the next binding
    // there: neither the engine's copy of the text nor a new buffer for every value.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    buffer->resize(utf8.requiredSpace(text.size()));
    buffer->resize(utf8.appendToBuffer(buffer->data(), text) - buffer->constData());
    // A pointer of no text would bind NULL: an empty text stays an empty text.
    return sqlite3_bind_text(statement, placeholder, buffer->isEmpty() ? "" : buffer->constData(), int(buffer->size()), SQLITE_STATIC);
}

} // namespace

int bindSqliteValue(sqlite3_stmt* statement, int placeholder, const QVariant& value, QByteArray* textBuffer)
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
    case QMetaType::QString: return bindText(statement, placeholder, *static_cast<const QString*>(value.constData()), textBuffer);
    default: return bindText(statement, placeholder, value.toString(), textBuffer);
    }
}

} // namespace db
