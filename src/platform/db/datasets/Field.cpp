/*
 * Gives one column of a data set typed access to the current record. Values are not cached here:
 * typed reads fetch the owner's raw value and convert it to the column's type, and writes end in
 * SetValue, which checks the range, stores through the owner and runs OnValidate. SetText and
 * SetAsString turn text into a typed value first, so a failed conversion throws before the record
 * is touched. Display and edit texts share formattedText. Changes of visibility, label, display
 * format and alignment are passed to the owner, but only when the setting really differs.
 */
#include "platform/db/datasets/Field.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/values/FloatFormat.h"
#include "platform/db/values/Values.h"

#include <QRegularExpression>

#include <cmath>

namespace db {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    }
    // With no default above, a compiler can warn about a type added without a name; a value
    // outside the enumeration gets an empty string.
    return {};
}

Field::Field(DataSet* owner, int index, FieldDef def) : m_owner(owner), m_index(index), m_def(std::move(def)) {}

// The true passed to the owner sets a change of visibility apart from those of label, format and
// alignment, which pass false.
void Field::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_owner->fieldShownChanged(true);
}

void Field::SetDisplayLabel(const QString& label)
{
    if (label == m_displayLabel)
        return;
    m_displayLabel = label;
    m_owner->fieldShownChanged(false);
}

void Field::SetDisplayFormat(const QString& format)
{
    if (format == m_displayFormat)
        return;
    m_displayFormat = format;
    m_owner->fieldShownChanged(false);
}

void Field::SetAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    m_owner->fieldShownChanged(false);
}

// checkRange, formattedText and the filter's literals go through here too, so a value is judged,
// shown and compared as the same type.
QVariant Field::convert(const QVariant& raw) const
{
    return values::toFieldType(raw, m_def.type);
}

QVariant Field::Value() const
{
    return convert(m_owner->rawValue(m_index));
}

void Field::SetValue(const QVariant& value)
{
    // Comes before the write, so an out-of-range value leaves nothing to undo.
    checkRange(value);
    if (!OnValidate) {
        m_owner->setFieldValue(m_index, value);
        return;
    }
    // The raw value is kept, not the converted one, so a refused assignment puts back exactly what
    // was stored. The modified flag has to be read before the write as well, since
    // restoreFieldValue needs the state from before it.
    const QVariant old = m_owner->rawValue(m_index);
    const bool wasModified = m_owner->Modified();
    m_owner->setFieldValue(m_index, value);
    try {
        OnValidate(*this);
    } catch (...) {
        // Whatever type was thrown, the old value goes back first and the same exception then
        // travels on to the caller.
        m_owner->restoreFieldValue(m_index, old, wasModified);
        throw;
    }
}

bool Field::IsNull() const
{
    return values::isNull(m_owner->rawValue(m_index));
}

QString Field::AsString() const
{
    return values::asString(Value(), m_def.type);
}

void Field::SetAsString(const QString& value)
{
    // Only text without a single character counts as null here; blanks alone go on to fromString,
    // whereas SetText clears on them. String and Memo pass even empty text on.
    if (value.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) {
        Clear();
        return;
    }
    bool ok = true;
    QVariant converted = values::fromString(value, m_def.type, &ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' nie jest poprawną wartością pola '%2'.").arg(value, DisplayName()));
    SetValue(converted);
}

qint64 Field::AsLargeInt() const
{
    return values::asLargeInt(Value());
}

double Field::AsFloat() const
{
    return values::asDouble(Value());
}

bool Field::AsBoolean() const
{
    return values::asBoolean(Value());
}

void Field::SetAsBoolean(bool value)
{
    // One row format in both storage modes: yes/no columns hold "T" or "N".
    if (m_def.type == FieldType::Boolean)
        SetValue(QVariant(value));
    else if (m_def.type == FieldType::String || m_def.type == FieldType::Memo)
        SetValue(value ? QStringLiteral("T") : QStringLiteral("N"));
    else
        SetValue(QVariant(value ? 1 : 0));
}

QDateTime Field::AsDateTime() const
{
    return values::asDateTime(Value());
}

bool Field::IsNumeric() const
{
    switch (m_def.type) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

Qt::Alignment Field::Alignment() const
{
    // No flags means not set, so SetAlignment with empty flags brings the default back.
    if (m_alignment)
        return m_alignment;
    return (IsNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Range and value texts read as the clerk typed them: "," as the decimal separator.
void Field::checkRange(const QVariant& value) const
{
    // One bound set is enough for both to count: with MaxValue 100 and MinValue left at 0, -5 is
    // refused.
    if (!HasRange() || !IsNumeric())
        return;
    // Converted first, so that a number given as text is measured as a number. Null passes: a
    // range does not make a field required.
    const QVariant converted = convert(value);
    if (values::isNull(converted))
        return;
    const double v = values::asDouble(converted);
    // Both bounds belong to the range. A NaN fails both comparisons and is therefore refused.
    if (v >= m_minValue && v <= m_maxValue)
        return;
    throw Error(QStringLiteral("Wartość %1 pola '%2' jest spoza zakresu od %3 do %4.")
                    .arg(formatFloat(QString(), v), DisplayName(), formatFloat(QString(), m_minValue),
                         formatFloat(QString(), m_maxValue)));
}

QString Field::DisplayText() const
{
    return displayTextOf(Value());
}

QString Field::EditText() const
{
    return editTextOf(Value());
}

QString Field::displayTextOf(const QVariant& value) const
{
    // Every floating-point value the program holds is an amount or a percentage.
    static const QString amount = QStringLiteral("### ### ### ### ### ##0.00");
    return formattedText(value, m_displayFormat.isEmpty() && m_def.type == FieldType::Float ? amount : m_displayFormat);
}

// Without an edit format the editor gets the plain value, not the display's thousands blanks.
QString Field::editTextOf(const QVariant& value) const
{
    return formattedText(value, m_editFormat);
}

QString Field::formattedText(const QVariant& raw, const QString& format) const
{
    // Callers may hand in a raw value or one already converted, as DisplayText does. Null gives an
    // empty text whatever the type and format.
    const QVariant value = convert(raw);
    if (values::isNull(value))
        return {};
    switch (m_def.type) {
    case FieldType::Float:
        return formatFloat(format, value.toDouble());
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        // Without a pattern the digits come from the 64-bit integer, so none are lost to a double.
        return format.isEmpty() ? QString::number(value.toLongLong()) : formatFloat(format, value.toDouble());
    case FieldType::Boolean: {
        if (!format.contains(QLatin1Char(';')))
            return values::asString(value, m_def.type);
        // With "Tak;Nie", true takes part 0, "Tak", and false takes part 1, "Nie".
        const int part = values::asBoolean(value) ? 0 : 1;
        return format.section(QLatin1Char(';'), part, part);
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        // A bare time has no day, so it is put on the same one parseMoment uses; the formatting
        // below needs a full moment.
        const QDateTime moment = value.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                                     : values::asDateTime(value);
        if (!format.isEmpty())
            return formatDate(format, moment);
        // Dates as a Polish clerk writes them, whatever the system's locale.
        if (m_def.type == FieldType::Time)
            return moment.time().toString(QStringLiteral("HH:mm:ss"));
        // Midnight counts as no time given: 19.12.2026 00:00 shows as "19.12.2026", but 08:05 that
        // day as "19.12.2026 08:05".
        return moment.time() == QTime(0, 0) ? moment.date().toString(QStringLiteral("dd.MM.yyyy"))
                                            : moment.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    default:
        return values::asString(value, m_def.type);
    }
}

namespace {

// An invalid QDateTime is the sign of unreadable text; SetText turns it into the error.
QDateTime parseMoment(const QString& text, FieldType type)
{
    // Runs of blanks shrink to one, so cutting at the first blank splits "19.12.2026   8:05"
    // cleanly into date and time.
    const QString t = text.simplified();
    if (type == FieldType::Time) {
        for (const char* f : {"H:mm:ss", "H:mm"})
            if (const QTime time = QTime::fromString(t, QLatin1String(f)); time.isValid())
                return QDateTime(QDate(1899, 12, 30), time);
        return {};
    }
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    const QString timePart = t.section(QLatin1Char(' '), 1);
    QDate date;
    // The dashed forms start with the year and the dotted ones with the day, so no text can be
    // read two ways.
    for (const char* f : {"yyyy-MM-dd", "yyyy-M-d", "dd.MM.yyyy", "d.M.yyyy"})
        if (date = QDate::fromString(datePart, QLatin1String(f)); date.isValid())
            break;
    if (!date.isValid())
        return {};
    // A date alone means midnight, which formattedText shows as a date alone again.
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        // A date field refuses a time part rather than dropping it unnoticed.
        if (type == FieldType::Date)
            return {};
        time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("H:mm"));
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

} // namespace

void Field::SetText(const QString& text)
{
    const FieldType type = m_def.type;
    // These types store the text as typed, blanks and empty text included, so they must leave
    // before the test for blank text below.
    if (type == FieldType::String || type == FieldType::Memo || type == FieldType::Unknown) {
        SetValue(text);
        return;
    }
    if (text.trimmed().isEmpty()) {
        Clear();
        return;
    }
    const auto invalid = [&] {
        return Error(QStringLiteral("'%1' nie jest poprawną wartością pola '%2'.").arg(text, DisplayName()));
    };
    switch (type) {
    case FieldType::Float: {
        bool ok = false;
        const double v = parseFloatText(text, &ok);
        if (!ok)
            throw invalid();
        SetValue(v);
        return;
    }
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::AutoInc: {
        bool ok = false;
        const double v = parseFloatText(text, &ok);
        // Whole numbers only, and within the type: 3000000000 suits LargeInt but not Integer or
        // AutoInc. The limit of 9.2e18 stays under the largest qint64, about 9.22e18, so the cast
        // of v below cannot overflow.
        if (!ok || v != std::floor(v) || std::fabs(v) > 9.2e18 ||
            (type != FieldType::LargeInt && std::fabs(v) > 2147483647.0))
            throw invalid();
        // Read a second time as an integer, since a double would turn 9007199254740993 into
        // 9007199254740992. Whole numbers not written as plain digits, such as "12,00", fail this
        // reading and fall back to v, here 12.
        QString digits = text;
        digits.remove(QRegularExpression(QStringLiteral("\\s")));
        const qint64 whole = digits.toLongLong(&ok);   // exact beyond a double's digits
        SetValue(ok ? QVariant(whole) : QVariant(qint64(v)));
        return;
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        const QDateTime moment = parseMoment(text, type);
        if (!moment.isValid())
            throw invalid();
        // Each type stores its own kind of value; the day parseMoment lent to a time is dropped
        // here.
        if (type == FieldType::Date)
            SetValue(moment.date());
        else if (type == FieldType::Time)
            SetValue(moment.time());
        else
            SetValue(moment);
        return;
    }
    // Boolean and Blob end up here; the other types have been dealt with above.
    default: {
        bool ok = false;
        const QVariant v = values::fromString(text, type, &ok);
        if (!ok)
            throw invalid();
        SetValue(v);
    }
    }
}

} // namespace db
