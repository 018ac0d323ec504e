#pragma once
// Conversions between the values engines return and the types of data-set fields.

#include "platform/db/datasets/Field.h"

#include <QVariant>

namespace db::values {

bool isNull(const QVariant& value);
QVariant toFieldType(const QVariant& raw, FieldType type);
// The same for a value given up: one of the field's own type is handed on without a copy.
QVariant toFieldType(QVariant&& raw, FieldType type);
QVariant fromString(const QString& text, FieldType type, bool* ok);
QString asString(const QVariant& value, FieldType type);
qint64 asLargeInt(const QVariant& value);
double asDouble(const QVariant& value);
bool asBoolean(const QVariant& value);
// Numbers of any width, and booleans, which compare as numbers.
bool isNumeric(const QVariant& value);
QDateTime asDateTime(const QVariant& value);
// Field type of a value whose column type is unknown (expressions).
FieldType typeOfValue(const QVariant& value);
// Field type of a value type; the fallback for types no field has.
FieldType typeOfMetaType(int metaTypeId, FieldType fallback);
// Equality and ordering of two values as a data set compares them (null first, text optionally
// case-insensitive, Polish collation).
int compare(const QVariant& a, const QVariant& b, bool caseInsensitive = false);

} // namespace db::values
