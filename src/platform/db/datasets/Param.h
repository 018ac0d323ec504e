#pragma once
// A named parameter of a query, always bound as a value (never written into the SQL text).

#include "platform/db/datasets/Field.h"
#include "platform/db/values/Values.h"

#include <QString>
#include <QVariant>

namespace db {

class Param {
public:
    explicit Param(QString name = {}) : m_name(std::move(name)) {}

    const QString& Name() const { return m_name; }
    // The declared type; Unknown means the value's own type decides.
    FieldType DataType() const { return m_type; }
    void SetDataType(FieldType type) { m_type = type; }

    const QVariant& Value() const { return m_value; }
    void SetValue(const QVariant& value) { m_value = value; m_bound = true; }
    bool IsNull() const { return values::isNull(m_value); }
    // A parameter never given a value cannot be executed.
    bool Bound() const { return m_bound; }
    void Clear() { m_value = QVariant(); m_bound = true; }
    void Unbind() { m_value = QVariant(); m_bound = false; }

    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(qint64 v) { SetValue(QVariant(v)); }
    void SetAsFloat(double v) { SetValue(QVariant(v)); }
    void SetAsDate(const QDate& v) { SetValue(QVariant(v)); }
    void SetAsDateTime(const QDateTime& v) { SetValue(QVariant(v)); }
    void SetAsBoolean(bool v) { SetValue(QVariant(v)); }

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
    bool m_bound = false;
};

class SqlQuery;

// A macro of a query text: a program-built SQL fragment put in place of "%name" ("0=0" until set).
// Setting it closes the query, whose parameters then follow the new text.
class Macro {
public:
    Macro(SqlQuery* owner, QString name) : m_owner(owner), m_name(std::move(name)) {}
    const QString& Name() const { return m_name; }
    const QString& Value() const { return m_value; }
    void SetValue(const QString& value);

private:
    friend class SqlQuery;
    SqlQuery* m_owner;
    QString m_name;
    QString m_value = QStringLiteral("0=0");
};

} // namespace db
