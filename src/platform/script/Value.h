#pragma once
// A script value: the scalar types of the language, Variant Null/Empty, host objects, arrays
// (open-array arguments and sets) and, inside the interpreter only, references to variables.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace script {

class HostObject;

// The declared type of a variable; anything the language does not model is a Variant.
enum class VarType : quint8 { Variant, Integer, Float, String, Boolean };

class Value {
public:
    enum class Type : quint8 { Empty, Null, Boolean, Integer, Float, String, Object, Array, Ref };

    Value() = default;
    Value(bool v) : m_type(Type::Boolean) { m_b = v; }
    Value(int v) : m_type(Type::Integer) { m_i = v; }
    Value(qint64 v) : m_type(Type::Integer) { m_i = v; }
    Value(double v) : m_type(Type::Float) { m_d = v; }
    Value(const QString& v) : m_type(Type::String), m_str(v) {}
    Value(const char* v) : m_type(Type::String), m_str(QString::fromUtf8(v)) {}
    Value(std::shared_ptr<HostObject> object);
    static Value null() { Value v; v.m_type = Type::Null; return v; }
    static Value nil() { Value v; v.m_type = Type::Object; return v; }
    static Value array(std::vector<Value> items);
    static Value ref(Value* target, VarType type);
    static Value fromVariant(const QVariant& v);

    Type type() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Float; }
    bool isString() const { return m_type == Type::String; }
    bool isObject() const { return m_type == Type::Object; }

    // Conversions with Variant rules; a text that is no number throws script::ConversionError.
    bool toBool() const;
    qint64 toInt() const;
    double toFloat() const;
    QString toString() const;
    QVariant toVariant() const;

    bool boolValue() const { return m_b; }
    qint64 intValue() const { return m_i; }
    double floatValue() const { return m_d; }
    const QString& stringValue() const { return m_str; }
    // The text of a String value to change in place; copies sharing it keep theirs (copy on write).
    QString& mutableString() { return m_str; }
    const std::shared_ptr<HostObject>& object() const { return m_type == Type::Object ? m_obj : noObject; }
    // The object moved out of a value about to be dropped: no count of owners goes up and down.
    std::shared_ptr<HostObject> takeObject() { return m_type == Type::Object ? std::move(m_obj) : nullptr; }
    const std::vector<Value>& items() const;
    Value* target() const { return m_ref; }
    VarType refType() const { return m_refType; }

    // The value stored in a variable of the given type (assignment compatibility).
    Value coerced(VarType type) const;
    QString typeName() const;

private:
    Type m_type = Type::Empty;
    VarType m_refType = VarType::Variant;
    union {
        bool m_b;
        qint64 m_i;
        double m_d;
        Value* m_ref;
    };
    static inline const std::shared_ptr<HostObject> noObject;
    QString m_str;
    // The object of an Object value, or the items of an Array value (one slot for both keeps
    // values small: the interpreter moves them for every operand and argument).
    std::shared_ptr<HostObject> m_obj;
};

// How numbers and dates become text and back (the system's regional settings).
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QChar(0x00A0);
    QString shortDateFormat = QStringLiteral("yyyy-mm-dd");
    QChar dateSeparator = QLatin1Char('-');
};

// The value a reference points at; any other value itself.
inline const Value& deref(const Value& v) { return v.type() == Value::Type::Ref ? *v.target() : v; }
// The same for a value nobody else holds: moved, not copied, when it is no reference.
inline Value derefTaken(Value&& v) { return v.type() == Value::Type::Ref ? *v.target() : std::move(v); }

// The settings the conversions of values use; one per thread (the GUI thread).
FormatSettings& formatSettings();

// Number conversions with the decimal separator of the settings.
QString floatToStr(double v);
// At most `precision` significant digits (15 when out of 1..15), exponent as 1E20.
QString generalFloat(double v, int precision);
bool tryStrToFloat(const QString& text, double& out);
bool tryStrToInt(const QString& text, qint64& out);

// Dates as day numbers counted from 1899-12-30, the fraction being the time of day.
double dateTimeToNumber(const QDateTime& dt);
QDateTime numberToDateTime(double v);

} // namespace script
