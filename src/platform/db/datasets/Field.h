#pragma once
// A typed column of a data set: reads and writes the data set's current record.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <Qt>

#include <functional>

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

class Field;
using FieldValidateEvent = std::function<void(Field&)>;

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
    // Grids showing the data set follow changes of what a field shows and how.
    void SetVisible(bool visible);
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void SetDisplayLabel(const QString& label);
    // The display name for messages.
    QString DisplayName() const { return DisplayLabel(); }

    // Display and edit formats (numbers: patterns such as "### ### ### ### ### ##0.00###",
    // "#0.00###", "### ### ### ### ### ##0", "#0"; dates and times: "yyyy-mm-dd" style). Empty: the
    // default text: a floating-point value is an amount or a percentage, shown with two decimals and
    // blanks between thousands ("5 432,10"), a date the Polish way ("19.12.2026"); its edit text is
    // the plain value. The decimal separator is always ","; booleans: "text if true;text if false".
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format);
    const QString& EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& format) { m_editFormat = format; }
    const QString& EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask) { m_editMask = mask; }

    // Range of a numeric field; MinValue 0 and MaxValue 0 mean none. Assigning a value outside it
    // throws db::Error and keeps the old value.
    double MinValue() const { return m_minValue; }
    double MaxValue() const { return m_maxValue; }
    void SetMinValue(double value) { m_minValue = value; }
    void SetMaxValue(double value) { m_maxValue = value; }
    bool HasRange() const { return m_minValue != 0.0 || m_maxValue != 0.0; }

    // Alignment in grids and edits: right for numbers, left otherwise, unless set.
    Qt::Alignment Alignment() const;
    void SetAlignment(Qt::Alignment alignment);
    bool IsNumeric() const;

    // Run after the range check on every assignment of a value (SetValue, every SetAs…, SetText),
    // with the new value already readable through Value()/AsString()/AsFloat(); a throw (the silent
    // abort included) puts the old value back and propagates to the caller.
    FieldValidateEvent OnValidate;

    // Texts of the current record's value, and of any value (grids format rows they do not stand on).
    QString DisplayText() const;
    QString EditText() const;
    QString displayTextOf(const QVariant& value) const;
    QString editTextOf(const QVariant& value) const;
    // Assigns typed text: blanks dropped, "." or "," as the decimal separator for numbers; empty
    // text clears a non-text field; dates as yyyy-mm-dd or dd.mm.yyyy. Invalid text throws db::Error
    // and keeps the old value.
    void SetText(const QString& text);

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
    QString formattedText(const QVariant& value, const QString& format) const;
    void checkRange(const QVariant& value) const;

    DataSet* m_owner;
    int m_index;
    FieldDef m_def;
    bool m_visible = true;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    double m_minValue = 0.0;
    double m_maxValue = 0.0;
    Qt::Alignment m_alignment;
};

} // namespace db
