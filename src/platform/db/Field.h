#pragma once
// A typed column of a data set: reads and writes the data set's current record.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

class DataSet;

enum class FieldType { Unknown, String, Integer, LargeInt, Float, Boolean, Date, Time, DateTime, Memo, Blob, AutoInc };

QString fieldTypeName(FieldType type);

// What a data set is built from: the columns a query returned, or those a memory table defines.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
    bool calculated = false;
    bool readOnly = false;
    bool padded = false;   // fixed-length text: trailing blanks are not part of the value
};

class Field {
public:
    Field(DataSet* owner, int index, FieldDef def);

    const QString& FieldName() const { return m_def.name; }
    FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    int Index() const { return m_index; }
    bool Calculated() const { return m_def.calculated; }
    bool Required() const { return m_def.required; }
    const FieldDef& Def() const { return m_def; }
    DataSet* Owner() const { return m_owner; }

    bool ReadOnly() const { return m_def.readOnly; }
    void SetReadOnly(bool readOnly) { m_def.readOnly = readOnly; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }

    // The value of the current record, converted to the field's type; a null QVariant for null.
    QVariant Value() const;
    void SetValue(const QVariant& value);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString& value);
    qint64 AsLargeInt() const;
    int AsInteger() const { return int(AsLargeInt()); }
    void SetAsInteger(qint64 value) { SetValue(QVariant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(QVariant(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { SetValue(QVariant(value)); }
    QDate AsDate() const { return AsDateTime().date(); }
    void SetAsDate(const QDate& value) { SetValue(QVariant(value)); }

    // Converts a stored value (as the engine returned it) to this field's type.
    QVariant convert(const QVariant& raw) const;

private:
    DataSet* m_owner;
    int m_index;
    FieldDef m_def;
    bool m_visible = true;
    QString m_displayLabel;
};

} // namespace db
