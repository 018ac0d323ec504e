#include "platform/db/sqlite/SqlitePolish.h"

#include "platform/text/PolishText.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace db {

namespace {

constexpr int kFunctionFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;

QString textArgument(sqlite3_value* value)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(data, sqlite3_value_bytes(value));
}

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void resultText(sqlite3_context* context, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void upperFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    resultText(context, text::upper(textArgument(argv[0])));
}

void lowerFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    resultText(context, text::lower(textArgument(argv[0])));
}

// SQLite calls `x LIKE y ESCAPE z` as like(y, x, z).
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    char32_t escape = 0;
    if (argc == 3) {
        const QList<uint> escapeText = textArgument(argv[2]).toUcs4();
        if (escapeText.size() != 1)
            return sqlite3_result_error(context, "Invalid ESCAPE sequence", -1);
        escape = escapeText.first();
    }
    bool valid = true;
    const bool matches = text::likeMatch(textArgument(argv[1]), textArgument(argv[0]), escape, &valid);
    if (!valid)
        return sqlite3_result_error(context, "Invalid ESCAPE sequence", -1);
    sqlite3_result_int(context, matches ? 1 : 0);
}

// Whether every byte is at most '@': controls, the space, punctuation and digits (codes, numbers,
// chapters and paragraphs). Each of these characters is a letter of its own in the Polish order,
// placed by its code and without variants, and none is part of a longer UTF-8 sequence.
bool belowLetters(const unsigned char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (text[i] > '@')
            return false;
    return true;
}

int withoutTrailingSpaces(const unsigned char* text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

int compareFunction(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    // Index look-ups compare equal keys most of the time: identical bytes are equal text.
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    // Texts of such characters alone sort as their bytes do once trailing spaces are set aside,
    // a text before the longer ones it begins; sorting rows by their codes then decodes nothing.
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    if (belowLetters(x, lengthA) && belowLetters(y, lengthB)) {
        const int n = withoutTrailingSpaces(x, lengthA), m = withoutTrailingSpaces(y, lengthB);
        const int common = std::min(n, m);
        if (const int byBytes = common > 0 ? std::memcmp(x, y, size_t(common)) : 0)
            return byBytes < 0 ? -1 : 1;
        return n == m ? 0 : (n < m ? -1 : 1);
    }
    return text::compareCollated(QString::fromUtf8(static_cast<const char*>(a), lengthA),
                                 QString::fromUtf8(static_cast<const char*>(b), lengthB));
}

} // namespace

sqlite3* sqliteHandle(const QSqlDatabase& database)
{
    if (!database.isOpen() || !database.driver())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    const char* type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || std::strcmp(type, "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool registerPolishSqliteFunctions(QSqlDatabase& database)
{
    sqlite3* handle = sqliteHandle(database);
    if (!handle)
        return false;

    struct Function {
        const char* name;
        int arguments;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    const Function functions[] = {
        {"upper", 1, upperFunction},
        {"lower", 1, lowerFunction},
        {"like", 2, likeFunction},
        {"like", 3, likeFunction},
    };
    for (const Function& f : functions)
        if (sqlite3_create_function_v2(handle, f.name, f.arguments, kFunctionFlags, nullptr, f.call,
                                       nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;

    // A collation takes only the text encoding: SQLite refuses other flags here.
    return sqlite3_create_collation_v2(handle, "PXW_PLK", SQLITE_UTF8, nullptr, compareFunction,
                                       nullptr)
        == SQLITE_OK;
}

} // namespace db
