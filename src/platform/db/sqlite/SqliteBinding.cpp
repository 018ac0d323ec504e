#include "platform/db/sqlite/SqliteBinding.h"

#include <QStringEncoder>

namespace db {

namespace {

bool hasSurrogate(const QString& text)
{
    for (const QChar c : text)
        if (c.isSurrogate())
            return true;
    return false;
}

} // namespace

int bindSqliteText(sqlite3_stmt* statement, int placeholder, const QString& text, QByteArray* buffer)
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

} // namespace db
