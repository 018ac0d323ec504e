/*
 * Builds script values and converts them between the language's types, Qt's QVariant and text.
 * Each conversion switches on the stored type and, for a reference, hands the work to the variable
 * it points at. Text goes through tryStrToInt and tryStrToFloat, which report failure by a bool
 * that the conversions turn into a ScriptException. Text of floats depends on the calling thread's
 * formatSettings(), so the same value can print differently on two threads. Dates have no type of
 * their own: they travel as Float day numbers made by dateTimeToNumber.
 */
#include "Value.h"

#include "HostObject.h"
#include "ScriptError.h"

#include <QDateTime>


#include <cmath>

namespace script {

namespace {

// The items of an Array value, held where an Object value holds its object; no script sees it.
class ItemList final : public HostObject {
public:
    explicit ItemList(std::vector<Value> items) : items(std::move(items)) {}
    QString className() const override { return QStringLiteral("array"); }
    const std::vector<Value> items;
};

} // namespace

// A null pointer is allowed and gives the same value as nil(): Type::Object with no object, which
// typeName() reports as "nil".
Value::Value(std::shared_ptr<HostObject> object) : m_type(Type::Object), m_obj(std::move(object)) {}

// Copies of the returned value share one ItemList; its vector is const, so no copy can change what
// another sees.
Value Value::array(std::vector<Value> items)
{
    Value v;
    v.m_type = Type::Array;
    v.m_obj = std::make_shared<ItemList>(std::move(items));
    return v;
}

// The reference does not own its target: the variable must stay alive and in place for as long as
// the reference is used.
Value Value::ref(Value* target, VarType type)
{
    Value v;
    v.m_type = Type::Ref;
    v.m_ref = target;
    v.m_refType = type;
    return v;
}

// The cast relies on array() being the place that sets Type::Array together with an ItemList.
// Other types yield a shared empty vector, so a caller may loop without testing the type; a
// reference is not followed here and needs deref() first.
const std::vector<Value>& Value::items() const
{
    static const std::vector<Value> none;
    return m_type == Type::Array ? static_cast<const ItemList&>(*m_obj).items : none;
}

Value Value::fromVariant(const QVariant& v)
{
    // Tested before the type, so a typed but null QVariant, such as a null string, becomes Null
    // and not an empty text or 0.
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return Value(v.toDouble());
    // Midnight in UTC makes the day number whole: 1900-01-01 is two days after the epoch and gives
    // 2.0. A lone time below is put on the epoch day, so 18:00 gives 0.75.
    case QMetaType::QDate: return Value(dateTimeToNumber(v.toDate().startOfDay(Qt::UTC)));
    case QMetaType::QDateTime: return Value(dateTimeToNumber(v.toDateTime()));
    case QMetaType::QTime: return Value(dateTimeToNumber(QDateTime(QDate(1899, 12, 30), v.toTime(), Qt::UTC)));
    default: return Value(v.toString());
    }
}

QString Value::typeName() const
{
    switch (m_type) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Float: return QStringLiteral("Double");
    case Type::String: return QStringLiteral("String");
    case Type::Object: return m_obj ? m_obj->className() : QStringLiteral("nil");
    case Type::Array: return QStringLiteral("Array");
    case Type::Ref: return m_ref->typeName();
    }
    return {};
}

static ScriptException cannotConvert(const Value& v, const char* to)
{
    return ScriptException(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                               .arg(v.typeName(), QLatin1String(to)),
                           QStringLiteral("EVariantTypeCastError"));
}

// Text is tried as true or false in any letter case, then as a number, where anything but zero is
// true. Null, objects, arrays and other text, the empty one included, throw, while Empty is false.
bool Value::toBool() const
{
    switch (m_type) {
    case Type::Boolean: return m_b;
    case Type::Integer: return m_i != 0;
    case Type::Float: return m_d != 0;
    case Type::Empty: return false;
    case Type::String: {
        const QString t = m_str.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        double d;
        if (tryStrToFloat(t, d)) return d != 0;
        throw cannotConvert(*this, "Boolean");
    }
    case Type::Ref: return m_ref->toBool();
    default: throw cannotConvert(*this, "Boolean");
    }
}

// Variant rounding of a float to an integer: to the nearest, halves to even.
static qint64 roundVariant(double d)
{
    // The bound lies just under the largest qint64 (about 9.223e18), so the cast below cannot
    // overflow; NaN and infinities are turned away here too.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
        throw ScriptException(QStringLiteral("Invalid floating point operation"), QStringLiteral("EInvalidOp"));
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(d));
}

// True counts as -1, the Variant convention, not 1. Text is read as an integer first, because a
// detour through double would lose digits of large numbers; "$1F" gives 31, and "2,5" with a comma
// as separator falls through to the float path and gives 2.
qint64 Value::toInt() const
{
    switch (m_type) {
    case Type::Integer: return m_i;
    case Type::Float: return roundVariant(m_d);
    case Type::Boolean: return m_b ? -1 : 0;
    case Type::Empty: return 0;
    case Type::String: {
        qint64 i;
        if (tryStrToInt(m_str, i)) return i;
        double d;
        if (tryStrToFloat(m_str, d)) return roundVariant(d);
        throw cannotConvert(*this, "Integer");
    }
    case Type::Ref: return m_ref->toInt();
    default: throw cannotConvert(*this, "Integer");
    }
}

double Value::toFloat() const
{
    switch (m_type) {
    case Type::Float: return m_d;
    case Type::Integer: return double(m_i);
    case Type::Boolean: return m_b ? -1 : 0;
    case Type::Empty: return 0;
    case Type::String: {
        double d;
        if (tryStrToFloat(m_str, d)) return d;
        throw cannotConvert(*this, "Double");
    }
    case Type::Ref: return m_ref->toFloat();
    default: throw cannotConvert(*this, "Double");
    }
}

// Null and Empty both become an empty text, although toInt() and toFloat() throw for Null. Objects
// and arrays have no text and throw.
QString Value::toString() const
{
    switch (m_type) {
    case Type::String: return m_str;
    case Type::Integer: return QString::number(m_i);
    case Type::Float: return floatToStr(m_d);
    case Type::Boolean: return m_b ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Empty:
    case Type::Null: return {};
    case Type::Ref: return m_ref->toString();
    default: throw cannotConvert(*this, "String");
    }
}

// Empty, Null, objects and arrays all end as an invalid QVariant, so an Empty value sent through
// here and back by fromVariant() returns as Null.
QVariant Value::toVariant() const
{
    switch (m_type) {
    case Type::Boolean: return m_b;
    case Type::Integer: return m_i;
    case Type::Float: return m_d;
    case Type::String: return m_str;
    case Type::Ref: return m_ref->toVariant();
    default: return {};
    }
}

// A reference is resolved first, so the result holds a plain value even for VarType::Variant. A
// value already of the wanted type is copied unconverted; otherwise the conversion may throw, as
// for Null into an Integer variable.
Value Value::coerced(VarType type) const
{
    if (m_type == Type::Ref)
        return m_ref->coerced(type);
    switch (type) {
    case VarType::Variant: return *this;
    case VarType::Integer: return m_type == Type::Integer ? *this : Value(toInt());
    case VarType::Float: return m_type == Type::Float ? *this : Value(toFloat());
    case VarType::String: return m_type == Type::String ? *this : Value(toString());
    case VarType::Boolean: return m_type == Type::Boolean ? *this : Value(toBool());
    }
    return *this;
}

FormatSettings& formatSettings()
{
    thread_local FormatSettings settings;
    return settings;
}

// Fifteen digits hide the binary remainder: 0.1 + 0.2 prints as 0,3 with the default separator.
QString floatToStr(double v)
{
    return generalFloat(v, 15);
}

QString generalFloat(double v, int precision)
{
    if (std::isnan(v)) return QStringLiteral("NAN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (precision <= 0 || precision > 15) precision = 15;
    QString s = QString::number(v, 'g', precision);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e+20 is written 1E20, 1e-07 as 1E-7.
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(QLatin1Char('-'));
        // Drops the sign character, which neg has recorded; the loop after it strips leading zeros
        // but leaves at least one digit.
        exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
        s = s.left(e) + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    // QString::number writes a point whatever the locale, so the separator is swapped in last.
    s.replace(QLatin1Char('.'), formatSettings().decimalSeparator);
    return s;
}

// A leading $ marks hexadecimal: "$FF" gives 255. `out` is overwritten even on failure, so callers
// must look at the result first.
bool tryStrToInt(const QString& text, qint64& out)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1Char('$')))
        out = t.mid(1).toLongLong(&ok, 16);
    else
        out = t.toLongLong(&ok, 10);
    return ok;
}

bool tryStrToFloat(const QString& text, double& out)
{
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    const QChar sep = formatSettings().decimalSeparator;
    if (sep != QLatin1Char('.')) {
        // A point must be refused before the separator is replaced; afterwards "1.5" and "1,5"
        // would look alike and both would pass.
        if (t.contains(QLatin1Char('.'))) return false;
        t.replace(sep, QLatin1Char('.'));
    }
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+')
              || c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

// Kept in UTC, where each day has 86400000 ms; a local epoch would bring daylight-saving shifts
// into the day numbers.
static const QDateTime& epoch()
{
    static const QDateTime e(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    return e;
}

// The clock reading of `dt` is relabelled as UTC, not converted, so noon stays noon in any time
// zone: 1900-01-01 12:00 gives 2.5.
double dateTimeToNumber(const QDateTime& dt)
{
    const QDateTime local(dt.date(), dt.time(), Qt::UTC);
    return double(epoch().msecsTo(local)) / 86400000.0;
}

QDateTime numberToDateTime(double v)
{
    // Rounding to the nearest millisecond absorbs the error of the binary fraction; truncation
    // could turn 12:00:00 into 11:59:59.999.
    const qint64 ms = qint64(std::llround(v * 86400000.0));
    const QDateTime utc = epoch().addMSecs(ms);
    // The reverse of the relabelling in dateTimeToNumber(): same date and clock reading, now as
    // local time.
    return QDateTime(utc.date(), utc.time());
}

} // namespace script
