#pragma once
// Whether a prepared statement already holds a value: a statement keeps its values from one
// execution to the next, and binding only what changed spares most of the cost of a row written
// by a prepared insert.

#include <QVariant>

#include <cstring>

namespace db {

// Two values of the type T compared as they are stored, with no call of QVariant's.
template <class T>
bool sameStored(const QVariant& a, const QVariant& b)
{
    return *static_cast<const T*>(a.constData()) == *static_cast<const T*>(b.constData());
}

// Whether a value of a plain type (a number, a flag) is a NULL: a NULL read from a table comes
// typed, holding its type's zero.
inline bool typedNull(const QVariant& value)
{
    return value.data_ptr().is_null;
}

// True when binding `value` would give the statement exactly what it holds: the same type and the
// same value (numbers bit for bit), a NULL of a type only by another. Types compared loosely
// (date-times by instant) count as changed.
inline bool sameBoundValue(const QVariant& held, const QVariant& value)
{
    const QMetaType type = value.metaType();
    if (held.metaType() != type)
        return false;
    // A text NULL either way is a null text, compared below.
    if (typedNull(held) != typedNull(value) && type.id() != QMetaType::QString)
        return false;
    switch (type.id()) {
    case QMetaType::UnknownType: return true;   // both NULL
    case QMetaType::Double: {
        const double a = *static_cast<const double*>(held.constData());
        const double b = *static_cast<const double*>(value.constData());
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    case QMetaType::Int: return sameStored<int>(held, value);
    case QMetaType::LongLong: return sameStored<qlonglong>(held, value);
    case QMetaType::Bool: return sameStored<bool>(held, value);
    case QMetaType::QString: {
        const QString* a = static_cast<const QString*>(held.constData());
        const QString* b = static_cast<const QString*>(value.constData());
        return a->isNull() == b->isNull() && *a == *b;
    }
    default: return false;
    }
}

} // namespace db
