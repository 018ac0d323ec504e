#pragma once
// Controls that show one field of a data source's current record and write typed text back to it.
// They show the display text, the edit text while focused, and follow the record (dataChange).
// The first keystroke puts the record in edit, as the navigator's Post and Cancel then expect; the
// text is assigned (Field::SetText) when the control is left or Enter is pressed, so the field's
// range and validation decide; a refusal puts the field's text back and is reported (the silent
// abort stays silent). A Post of the data set takes a pending text first (an UpdateRecord hook).
// They are read only when the data set cannot be modified or the field is read-only.

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include "platform/db/forms/DataSource.h"

#include <functional>
#include <optional>

namespace ui {

// The link every binder keeps to its field. The control supplies how to show the field and what
// text is pending.
class FieldLink {
public:
    explicit FieldLink(QWidget* control);
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void bind(db::DataSource* source, const QString& fieldName);
    db::DataSource* dataSource() const;
    const QString& fieldName() const;
    db::Field* field() const;              // nullptr when unbound, closed or missing
    bool readOnly() const;

    // Writes a text into the field (Edit first); false when refused: the control shows the
    // field's text again and the failure is reported. Nothing is written when the text is what
    // the field already holds.
    bool write(const QString& text);
    // Writes the control's pending text, if any.
    bool commit();
    // The user began to change the text: the record goes into edit. False when it cannot (the
    // failure is reported and the control shows the field again).
    bool beginEdit();

    std::function<void()> show;                        // the field changed: show it
    std::function<void(bool readOnly)> setReadOnly;    // the data set's state or source changed
    std::function<std::optional<QString>()> pending;   // text typed and not written yet

private:
    void attach();
    void detach();
    void refresh();
    bool assign(const QString& text);

    QWidget* m_control;
    QPointer<db::DataSource> m_source;
    QPointer<db::DataSet> m_hookedSet;
    QString m_fieldName;
    int m_hook = -1;
    bool m_entering = false;   // our own Edit: its notifications must not wipe the typed text
    QList<QMetaObject::Connection> m_connections;
};

// What every binder offers of its link to the field.
class FieldBinding {
public:
    explicit FieldBinding(QWidget* control) : m_link(control) {}
    void bind(db::DataSource* source, const QString& field) { m_link.bind(source, field); }
    db::DataSource* dataSource() const { return m_link.dataSource(); }
    QString fieldName() const { return m_link.fieldName(); }
    db::Field* field() const { return m_link.field(); }
    bool isReadOnlyBinding() const { return m_link.readOnly(); }
    bool commit() { return m_link.commit(); }   // writes a typed text now; false when refused

protected:
    FieldLink m_link;
};

class FieldLineEdit : public QLineEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit FieldLineEdit(QWidget* parent = nullptr);
    ~FieldLineEdit() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
};

// Dates with four-digit years ("yyyy-MM-dd"); an empty date is a null field (the lowest date of
// the editor shows as blank).
class FieldDateEdit : public QDateEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit FieldDateEdit(QWidget* parent = nullptr);
    ~FieldDateEdit() override;
    bool isEmptyDate() const;
    void setEmptyDate();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    bool m_showing = false;
    bool m_modified = false;
};

class FieldMemo : public QPlainTextEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit FieldMemo(QWidget* parent = nullptr);
    ~FieldMemo() override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    bool m_showing = false;
};

// Read-only text of a field, in its display format.
class FieldLabel : public QLabel, public FieldBinding {
    Q_OBJECT
public:
    explicit FieldLabel(QWidget* parent = nullptr);
    ~FieldLabel() override;

private:
    void showField();
};

} // namespace ui
