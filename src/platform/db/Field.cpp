/*
 * Gives typed access to one column of a data set's current record. A Field keeps no value of its
 * own: reads fetch the raw value from the owner by field index and convert it to the declared
 * type, and writes end in SetValue, which hands the value to the owner. The result therefore
 * follows the owner's current record.
 */
#include "Field.h"

#include "DataSet.h"
#include "DbError.h"
#include "Values.h"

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
    return {};
}

Field::Field(DataSet* owner, int index, FieldDef def) : m_owner(owner), m_index(index), m_def(std::move(def)) {}

// Depends only on the field's type, not on the current record, so MemTable also uses it to compare
// and copy values of other records.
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
    m_owner->setFieldValue(m_index, value);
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
    // Empty text means null for a number or a date, but stays an empty text in String and Memo
    // fields.
    if (value.isEmpty() && m_def.type != FieldType::String && m_def.type != FieldType::Memo) {
        Clear();
        return;
    }
    bool ok = true;
    QVariant converted = values::fromString(value, m_def.type, &ok);
    // Thrown before SetValue, so text that cannot be converted leaves the record's value as it
    // was.
    if (!ok)
        throw Error(QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, m_def.name));
    SetValue(converted);
}

// AsInteger narrows this result to int, so numbers beyond the int range must be read here.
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

} // namespace db
