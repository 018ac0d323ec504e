/*
 * Converts QVariants between the types engines deliver and the types fields hold, and compares
 * them. toFieldType is the main way in: ownType settles the frequent cases from the value's type
 * alone, and the rest goes to converted, which leans on the as... functions. Those all ask isNull
 * first, so a null gives zero, false, an invalid date or a null string instead of an error.
 * compare uses the same conversions to bring two values of different types to common ground. There
 * is no shared state, so calls may come in any order.
 */
#include "platform/db/values/Values.h"

#include "platform/text/PolishText.h"

#include <QTime>

#include <cmath>

namespace db::values {

// QVariant::isNull does not look inside the value it holds, so a null QString or an invalid QDate
// must be asked directly. An empty string that is not null counts as a value.
bool isNull(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // The SQL drivers bind these as NULL: the data set must see them the same way.
    switch (value.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDate: return !static_cast<const QDate*>(value.constData())->isValid();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(value.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(value.constData())->isValid();
    default: return false;
    }
}

// Tries the stricter forms first and ends with the first ten characters as a date at midnight, so
// a text with a good date but an unreadable time still gives that day. Returns an invalid
// QDateTime when even that fails.
static QDateTime parseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QDateTime asDateTime(const QVariant& value)
{
    if (isNull(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    // A bare time needs some day to become a QDateTime. Using the same one each time lets compare
    // order two times by the clock.
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QString: return parseDateTime(value.toString());
    default: return {};
    }
}

// Accepts a comma or a point, and an exponent, but unlike parseFloatText no blanks between digits.
// "1,5" gives 1.5; a failure gives ok false.
static double parseDouble(QString text, bool* ok)
{
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble(ok);
}

double asDouble(const QVariant& value)
{
    if (isNull(value))
        return 0.0;
    if (value.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const double d = parseDouble(value.toString(), &ok);
        // Text that is no number counts as 0, with no sign of it to the caller; fromString is the
        // one that reports.
        return ok ? d : 0.0;
    }
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    return value.toDouble();
}

// Fractions are rounded half away from zero, not cut: 2.5 gives 3 and -2.5 gives -3. Text that is
// no number gives 0.
qint64 asLargeInt(const QVariant& value)
{
    if (isNull(value))
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return qint64(std::llround(value.toDouble()));
    case QMetaType::QString: {
        bool ok = false;
        // Whole numbers are read without passing through double, which cannot hold every integer
        // above 2^53: "9007199254740993" keeps its last digit. Only text such as "2,5" goes on to
        // parseDouble.
        const qint64 i = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return i;
        return qint64(std::llround(parseDouble(value.toString(), &ok)));
    }
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    default: return value.toLongLong();
    }
}

bool asBoolean(const QVariant& value)
{
    if (isNull(value))
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed().toUpper();
        // Every other text is false, not only "N" and "FALSE".
        return t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("1");
    }
    // A floating-point value is rounded by asLargeInt before it is tested against zero.
    default: return asLargeInt(value) != 0;
    }
}

namespace {

// What toFieldType does next: Taken hands the value on unchanged, Null returns an invalid
// QVariant, Narrowed stores a 64-bit integer as int, and Other leaves the work to converted.
enum class OwnType { Taken, Null, Narrowed, Other };

// A value of the field's own type, the common case of a loaded or assigned value, is taken as it
// is once told null the way isNull tells it, without asking the value for its type again; a null
// of any type is told here too where its type alone tells it.
Q_ALWAYS_INLINE OwnType ownType(const QVariant& raw, FieldType type)
{
    const auto taken = [&raw] { return raw.isNull() ? OwnType::Null : OwnType::Taken; };
    switch (raw.metaType().id()) {
    case QMetaType::UnknownType: return OwnType::Null;
    case QMetaType::QString:
        if (static_cast<const QString*>(raw.constData())->isNull())
            return OwnType::Null;
        return type == FieldType::String || type == FieldType::Memo ? OwnType::Taken : OwnType::Other;
    case QMetaType::Int:
        // A null Int for another type of field comes out as Other; converted asks isNull before
        // anything else, so it still ends as null.
        return type == FieldType::Integer || type == FieldType::AutoInc ? taken() : OwnType::Other;
    case QMetaType::LongLong:
        // The engine's whole number of a whole-number field: an identifier, a count.
        if (type == FieldType::Integer || type == FieldType::AutoInc)
            return raw.isNull() ? OwnType::Null : OwnType::Narrowed;
        return type == FieldType::LargeInt ? taken() : OwnType::Other;
    case QMetaType::Double: return type == FieldType::Float ? taken() : OwnType::Other;
    case QMetaType::QDate:
        if (!static_cast<const QDate*>(raw.constData())->isValid())
            return OwnType::Null;
        return type == FieldType::Date ? OwnType::Taken : OwnType::Other;
    case QMetaType::QDateTime:
        if (!static_cast<const QDateTime*>(raw.constData())->isValid())
            return OwnType::Null;
        return type == FieldType::DateTime ? OwnType::Taken : OwnType::Other;
    case QMetaType::QByteArray:
        if (static_cast<const QByteArray*>(raw.constData())->isNull())
            return OwnType::Null;
        return type == FieldType::Blob ? OwnType::Taken : OwnType::Other;
    default: return OwnType::Other;
    }
}

// Declared ahead because both toFieldType overloads call it and its definition comes after them.
QVariant converted(const QVariant& raw, FieldType type);

} // namespace

// Typed nulls all become an invalid QVariant here, so a null leaves no trace of the type it came
// with.
QVariant toFieldType(const QVariant& raw, FieldType type)
{
    switch (ownType(raw, type)) {
    case OwnType::Taken: return raw;
    case OwnType::Null: return {};
    // The static_cast relies on ownType returning Narrowed for LongLong values only; a new type
    // there needs its own read here.
    case OwnType::Narrowed: return QVariant(int(*static_cast<const qlonglong*>(raw.constData())));
    case OwnType::Other: break;
    }
    return converted(raw, type);
}

QVariant toFieldType(QVariant&& raw, FieldType type)
{
    switch (ownType(raw, type)) {
    // Only this case gives the value away; the others read raw and build a new result.
    case OwnType::Taken: return std::move(raw);
    case OwnType::Null: return {};
    case OwnType::Narrowed: return QVariant(int(*static_cast<const qlonglong*>(raw.constData())));
    case OwnType::Other: break;
    }
    return converted(raw, type);
}

namespace {

// Reached when ownType answers Other. A date or time that cannot be read becomes null, whereas a
// number that cannot be read becomes 0, as asLargeInt and asDouble have it.
QVariant converted(const QVariant& raw, FieldType type)
{
    if (isNull(raw))
        return {};
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        // Passing Unknown makes asString write a boolean as "T" or "N"; with Boolean it would
        // write "True" or "False".
        return raw.metaType().id() == QMetaType::QString ? raw : QVariant(asString(raw, FieldType::Unknown));
    // Numbers of the engine's own types, the common case of a loaded row, are taken as they are.
    case FieldType::Integer:
    case FieldType::AutoInc:
        if (raw.metaType().id() == QMetaType::Int)
            return raw;
        if (raw.metaType().id() == QMetaType::LongLong)
            return QVariant(int(*static_cast<const qlonglong*>(raw.constData())));
        return QVariant(int(asLargeInt(raw)));
    case FieldType::LargeInt: return QVariant(asLargeInt(raw));
    case FieldType::Float:
        if (raw.metaType().id() == QMetaType::Double)
            return raw;
        if (raw.metaType().id() == QMetaType::LongLong || raw.metaType().id() == QMetaType::Int)
            return QVariant(raw.toDouble());
        return QVariant(asDouble(raw));
    case FieldType::Boolean: return QVariant(asBoolean(raw));
    case FieldType::Date: {
        // A date as the server returns it, or as ISO text from the embedded file, needs no time of
        // day (building one in local time is most of the cost of a loaded row).
        if (raw.metaType().id() == QMetaType::QDate)
            return raw;
        if (raw.metaType().id() == QMetaType::QString) {
            const QString* text = static_cast<const QString*>(raw.constData());
            // Ten characters are the length of a bare "yyyy-MM-dd". Longer text, such as one with
            // a time, goes on to asDateTime, and only its date is kept.
            if (text->size() == 10) {
                const QDate d = QDate::fromString(*text, Qt::ISODate);
                if (d.isValid())
                    return QVariant(d);
            }
        }
        const QDateTime dt = asDateTime(raw);
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    case FieldType::DateTime: {
        const QDateTime dt = asDateTime(raw);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Time: {
        if (raw.metaType().id() == QMetaType::QTime)
            return raw;
        if (raw.metaType().id() == QMetaType::QString) {
            // Text is read as a time of day and nothing else, so a failure gives null instead of
            // the midnight that parseDateTime falls back on.
            const QTime t = QTime::fromString(raw.toString().trimmed(), Qt::ISODateWithMs);
            return t.isValid() ? QVariant(t) : QVariant();
        }
        // A QDateTime gives its clock time, and a QDate gives 00:00.
        const QDateTime dt = asDateTime(raw);
        return dt.isValid() ? QVariant(dt.time()) : QVariant();
    }
    case FieldType::Blob: return QVariant(raw.toByteArray());
    case FieldType::Unknown: return raw;
    }
    return raw;
}

} // namespace

// The strict counterpart of the as... functions: text that does not fit the type sets ok to false.
// ok is written without a test, so it must not be null. The result does not always have the
// field's own value type, since whole numbers come back as 64-bit even for Integer; toFieldType
// narrows them.
QVariant fromString(const QString& text, FieldType type, bool* ok)
{
    *ok = true;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown: return text;
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::LargeInt: {
        // Empty text, a fraction or a number beyond 64 bits sets ok to false, and the value is
        // then 0. There is no rounding as in asLargeInt.
        const qint64 i = text.trimmed().toLongLong(ok);
        return QVariant(i);
    }
    case FieldType::Float: return QVariant(parseDouble(text, ok));
    case FieldType::Boolean: {
        // Narrower than asBoolean: "1" is refused here, and "N" and "FALSE" must be spelt out to
        // count as false.
        const QString t = text.trimmed().toUpper();
        *ok = t == QLatin1String("T") || t == QLatin1String("N") || t == QLatin1String("TRUE") ||
              t == QLatin1String("FALSE");
        return QVariant(t == QLatin1String("T") || t == QLatin1String("TRUE"));
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        // toFieldType reports failure only as null, so an invalid result is what tells that the
        // text was no date or time. Empty text therefore fails too.
        const QVariant v = toFieldType(QVariant(text), type);
        *ok = v.isValid();
        return v;
    }
    case FieldType::Blob: return QVariant(text.toUtf8());
    }
    return text;
}

// type matters for booleans only; the other values are written by their own type. Dates come out
// in ISO form and numbers with a point, so parseDateTime and parseDouble can read them back.
QString asString(const QVariant& value, FieldType type)
{
    if (isNull(value))
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is taken as no time of day: 5 March 2024 00:00 gives "2024-03-05", and 08:30
        // gives "2024-03-05 08:30:00". Milliseconds are not written.
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    // Fifteen digits hide binary noise: 0.1 + 0.2 is written "0.3", not "0.30000000000000004".
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        if (type == FieldType::Boolean)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    default: return value.toString();
    }
}

// Types without an entry in typeOfMetaType, an invalid value's among them, count as String.
FieldType typeOfValue(const QVariant& value)
{
    return typeOfMetaType(value.metaType().id(), FieldType::String);
}

// Memo and AutoInc are not told apart from String and Integer here, because their values have the
// same types. Unsigned types map to the field type of the same width, with no look at the value.
FieldType typeOfMetaType(int metaTypeId, FieldType fallback)
{
    switch (metaTypeId) {
    case QMetaType::QString: return FieldType::String;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt: return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return fallback;
    }
}

// Goes by type alone, so a null Int is numeric too; compare has dealt with nulls before it asks.
bool isNumeric(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

static bool isTemporal(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

// Gives 0 for two nulls and puts a single null first. After that one side's type is enough to
// choose the common ground, numbers before dates and dates before text.
int compare(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool an = isNull(a), bn = isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isNumeric(a) || isNumeric(b)) {
        // The other side is converted as well: 10 against the text "9,5" compares 10 with 9.5 and
        // gives 1, where text order would put "10" first.
        const double x = asDouble(a), y = asDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isTemporal(a) || isTemporal(b)) {
        // A QDate counts as its midnight, so it equals a QDateTime at 00:00 of that day and comes
        // before any later hour.
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QString x = a.toString(), y = b.toString();
    // Both sides are raised to upper case first, so texts differing only in case reach the
    // collation as the same text.
    if (caseInsensitive)
        return text::compareCollated(text::upper(x), text::upper(y));
    return text::compareCollated(x, y);
}

} // namespace db::values
