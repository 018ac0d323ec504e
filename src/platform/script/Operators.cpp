/*
 * Evaluates the script's unary and binary operators on variant values. Operands first pass through
 * deref(), then their types choose the operation: two Integers stay in checked 64-bit arithmetic,
 * a text beside a number is read as a number, and Null in arithmetic gives Null. Equality,
 * ordering and membership all rest on compareValues(), which reports an order and, separately,
 * whether the values could be compared. Failures leave as ScriptException, and no state is kept
 * between calls.
 */
#include "Operators.h"

#include "ScriptError.h"

#include <cmath>
#include <limits>

namespace script {

namespace {

[[noreturn]] void incompatible(const char* op, const Value& a, const Value& b)
{
    throw ScriptException(QStringLiteral("Incompatible types for '%1': %2 and %3")
                              .arg(QLatin1String(op), a.typeName(), b.typeName()),
                          QStringLiteral("EVariantTypeCastError"));
}


// Empty counts as a number here, so it takes the numeric path beside a number or a text.
bool numeric(const Value& v)
{
    return v.isNumber() || v.isEmpty();
}

// A text beside a number is read as a number (Variant rules).
bool bothNumeric(const Value& a, const Value& b)
{
    // Two texts do not qualify: '6' - 2 is 4, but '6' - '2' is refused as incompatible.
    return (numeric(a) && (numeric(b) || b.isString())) || (a.isString() && numeric(b));
}

// A text that reads as an integer keeps the operation in integers. Any other text counts as Float,
// even if it is no number at all, which leaves its conversion to toFloat().
bool anyFloat(const Value& a, const Value& b)
{
    auto isFloat = [](const Value& v) {
        if (v.type() == Value::Type::Float) return true;
        if (!v.isString()) return false;
        qint64 i;
        return !tryStrToInt(v.stringValue(), i);
    };
    return isFloat(a) || isFloat(b);
}

} // namespace

[[noreturn]] void raiseIntOverflow()
{
    throw ScriptException(QStringLiteral("Integer overflow"), QStringLiteral("EIntOverflow"));
}

// Any operation other than Add and Sub is multiplied, so callers must pass only Add, Sub or Mul.
// The builtins detect overflow without performing a signed overflow, which C++ leaves undefined.
qint64 checkedArith(Op op, qint64 a, qint64 b)
{
    qint64 r = 0;
    const bool over = op == Op::Add ? __builtin_add_overflow(a, b, &r)
                      : op == Op::Sub ? __builtin_sub_overflow(a, b, &r)
                                      : __builtin_mul_overflow(a, b, &r);
    if (over) raiseIntOverflow();
    return r;
}

// Answers -1, 0 or 1. With comparable set to false the number is no order: it is 0 for two Nulls,
// and 1 for one Null or two different objects.
int compareValues(const Value& l0, const Value& r0, bool& comparable)
{
    const Value& l = deref(l0);
    const Value& r = deref(r0);
    comparable = true;
    if (l.isNull() || r.isNull()) {
        comparable = false;
        return l.isNull() && r.isNull() ? 0 : 1;
    }
    if (l.isString() && r.isString()) {
        const int c = l.stringValue().compare(r.stringValue(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (l.type() == Value::Type::Boolean && r.type() == Value::Type::Boolean)
        return int(l.boolValue()) - int(r.boolValue());
    if (l.isObject() && r.isObject()) {
        if (l.object() == r.object()) return 0;
        comparable = false;
        return 1;
    }
    // Integers are compared before the numeric case below, because a double cannot tell
    // 9007199254740993 from 9007199254740992.
    if (l.type() == Value::Type::Integer && r.type() == Value::Type::Integer)
        return l.intValue() < r.intValue() ? -1 : (l.intValue() > r.intValue() ? 1 : 0);
    if (bothNumeric(l, r)) {
        const double a = l.toFloat(), b = r.toFloat();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Empty equals the empty text and sorts before every other text.
    if (l.isEmpty() && r.isString()) return r.stringValue().isEmpty() ? 0 : -1;
    if (r.isEmpty() && l.isString()) return l.stringValue().isEmpty() ? 0 : 1;
    if (l.isEmpty() && r.isEmpty()) return 0;
    incompatible("compare", l, r);
}

// Null equals Null here, although Null <= Null is False, since the ordering operators demand
// comparable values.
bool valuesEqual(const Value& l, const Value& r)
{
    bool comparable;
    const int c = compareValues(l, r, comparable);
    return c == 0 && (comparable || (deref(l).isNull() && deref(r).isNull()));
}

Value applyUnary(Op op, const Value& v0)
{
    const Value& v = deref(v0);
    switch (op) {
    case Op::Not:
        if (v.type() == Value::Type::Boolean) return Value(!v.boolValue());
        // On an Integer this flips the bits, so "not 0" is -1; it is not a truth test.
        if (v.type() == Value::Type::Integer) return Value(~v.intValue());
        if (v.isNull()) return v;
        return Value(!v.toBool());
    case Op::Neg:
        // Subtracting from zero through the checked routine raises an overflow for the lowest
        // 64-bit integer, which has no positive counterpart.
        if (v.type() == Value::Type::Integer) return Value(checkedArith(Op::Sub, 0, v.intValue()));
        if (v.isNull()) return v;
        if (v.type() == Value::Type::Float) return Value(-v.floatValue());
        // Reuses the subtraction rules for text, so negating '5' gives the Integer -5 and negating
        // '2.5' gives a Float.
        if (v.isString() || v.isEmpty()) return applyBinary(Op::Sub, Value(qint64(0)), v);
        break;
    case Op::Plus:
        if (v.isNumber()) return v;
        break;
    default: break;
    }
    throw ScriptException(QStringLiteral("Invalid operand of type %1").arg(v.typeName()));
}

Value applyBinary(Op op, const Value& l0, const Value& r0)
{
    const Value& l = deref(l0);
    const Value& r = deref(r0);
    const bool ints = l.type() == Value::Type::Integer && r.type() == Value::Type::Integer;
    switch (op) {
    case Op::Add:
        if (ints) return Value(checkedArith(op, l.intValue(), r.intValue()));
        // Joining comes before any numeric reading: '1' + '2' is '12', while '1' + 2 is 3. A text
        // plus Null passes this test and ends as Null.
        if (l.isString() && r.isString()) return Value(l.stringValue() + r.stringValue());
        if (l.isNull() || r.isNull()) return Value::null();
        [[fallthrough]];
    case Op::Sub:
    case Op::Mul:
        if (ints) return Value(checkedArith(op, l.intValue(), r.intValue()));
        if (l.isNull() || r.isNull()) return Value::null();
        if (!bothNumeric(l, r)) incompatible(op == Op::Add ? "+" : (op == Op::Sub ? "-" : "*"), l, r);
        if (!anyFloat(l, r)) {
            return Value(checkedArith(op, l.toInt(), r.toInt()));
        } else {
            const double a = l.toFloat(), b = r.toFloat();
            return Value(op == Op::Add ? a + b : (op == Op::Sub ? a - b : a * b));
        }
    case Op::Div: {
        if (l.isNull() || r.isNull()) return Value::null();
        if (!bothNumeric(l, r)) incompatible("/", l, r);
        // Division works in floating point even for two Integers, so 7 / 2 is 3.5.
        const double b = r.toFloat();
        if (b == 0)
            throw ScriptException(QStringLiteral("Floating point division by zero"), QStringLiteral("EZeroDivide"));
        return Value(l.toFloat() / b);
    }
    case Op::IntDiv:
    case Op::Mod:
    case Op::Shl:
    case Op::Shr: {
        if (l.isNull() || r.isNull()) return Value::null();
        // Floats and Booleans are refused rather than rounded or converted; a text is accepted and
        // read as an integer.
        const bool okTypes = (l.type() == Value::Type::Integer || l.isString() || l.isEmpty())
                             && (r.type() == Value::Type::Integer || r.isString() || r.isEmpty());
        if (!okTypes) incompatible(op == Op::IntDiv ? "div" : (op == Op::Mod ? "mod" : "shift"), l, r);
        const qint64 a = l.toInt(), b = r.toInt();
        // The count is cut to its low six bits, as C++ leaves shifts of 64 or more undefined;
        // shifting by 64 thus changes nothing. Working unsigned makes Shr fill with zeros: -1 shr
        // 1 is 9223372036854775807.
        if (op == Op::Shl) return Value(qint64(quint64(a) << (b & 63)));
        if (op == Op::Shr) return Value(qint64(quint64(a) >> (b & 63)));
        if (b == 0) throw ScriptException(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
        // The one quotient outside the range; the processor traps on it for mod as well.
        if (b == -1 && a == std::numeric_limits<qint64>::min()) raiseIntOverflow();
        // Quotients are cut toward zero and the remainder takes the sign of the left operand: -7
        // div 2 is -3 and -7 mod 2 is -1.
        return Value(op == Op::IntDiv ? a / b : a % b);
    }
    case Op::And:
    case Op::Or:
    case Op::Xor:
        if (l.type() == Value::Type::Boolean && r.type() == Value::Type::Boolean) {
            const bool a = l.boolValue(), b = r.boolValue();
            return Value(op == Op::And ? (a && b) : (op == Op::Or ? (a || b) : (a != b)));
        }
        // Integers, and texts that read as integers beside a number, are combined bit by bit: 6
        // and 3 is 2, 6 or 3 is 7, 6 xor 3 is 5.
        if (ints || (bothNumeric(l, r) && !anyFloat(l, r))) {
            const qint64 a = l.toInt(), b = r.toInt();
            return Value(op == Op::And ? (a & b) : (op == Op::Or ? (a | b) : (a ^ b)));
        }
        {
            // Remaining mixtures, such as a Boolean with an Integer, are reduced to truth values.
            // Both operands are already evaluated, so nothing is short-circuited here.
            const bool a = l.toBool(), b = r.toBool();
            return Value(op == Op::And ? (a && b) : (op == Op::Or ? (a || b) : (a != b)));
        }
    case Op::Eq: return Value(valuesEqual(l, r));
    case Op::Ne: return Value(!valuesEqual(l, r));
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: {
        bool comparable;
        const int c = compareValues(l, r, comparable);
        // All four orderings are False when a Null is involved, so "not (a < b)" does not imply "a
        // >= b".
        if (!comparable) return Value(false);
        return Value(op == Op::Lt ? c < 0 : (op == Op::Gt ? c > 0 : (op == Op::Le ? c <= 0 : c >= 0)));
    }
    case Op::In:
        // The first equal item ends the search; an item of an incompatible type met before it
        // raises an error. An empty array gives False.
        for (const Value& item : r.items())
            if (valuesEqual(l, item)) return Value(true);
        if (r.type() != Value::Type::Array) incompatible("in", l, r);
        return Value(false);
    default: break;
    }
    throw ScriptException(QStringLiteral("Invalid operator"));
}

} // namespace script
