/*
 * Ties edits, dates, memos and labels to one field of a data source through a shared FieldLink.
 * Data flows in from the source's signals to refresh(), which calls the control's show and
 * setReadOnly functions. It flows out from pending(), through commit() or the data set's update
 * hook, to assign(), which is where the field is set. Each control keeps a modified flag that
 * makes its text pending, and showing the field clears it. The controls must set these functions
 * before bind(), because attach() adds the hook only when pending exists.
 */
#include "FieldBinders.h"

#include "DataGridAmounts.h"
#include "Prompt.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace ui {

namespace {

// The lowest date of a date binder stands for an empty date.
const QDate kEmptyDateMarker(1752, 9, 14);

bool isEditing(const db::DataSet& ds)
{
    return ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert;
}

} // namespace

// --- the link --------------------------------------------------------------------------------

FieldLink::FieldLink(QWidget* control) : m_control(control) {}

FieldLink::~FieldLink()
{
    // The connections are tied to the control and the hook to the data set, yet both call into
    // this link, so they must go with it.
    detach();
}

void FieldLink::bind(db::DataSource* source, const QString& fieldName)
{
    // Must come before the new source is stored, so that nothing of the old binding stays
    // connected or hooked.
    detach();
    m_source = source;
    m_fieldName = fieldName;
    attach();
    refresh();
}

db::DataSource* FieldLink::dataSource() const
{
    return m_source;
}

const QString& FieldLink::fieldName() const
{
    return m_fieldName;
}

db::Field* FieldLink::field() const
{
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    return ds && ds->Active() ? ds->FindField(m_fieldName) : nullptr;
}

bool FieldLink::readOnly() const
{
    const db::Field* f = field();
    // An unbound or missing field counts as read only, which also keeps f from being used when
    // null.
    return !f || f->ReadOnly() || f->Calculated() || !f->Owner()->CanModify();
}

void FieldLink::attach()
{
    if (!m_source)
        return;
    m_connections << QObject::connect(m_source, &db::DataSource::dataChange, m_control, [this](db::Field* changed) {
        if (m_entering)
            return;
        // A null field stands for a change of the whole record.
        if (!changed || changed == field())
            refresh();
    });
    m_connections << QObject::connect(m_source, &db::DataSource::stateChange, m_control, [this] {
        if (setReadOnly)
            setReadOnly(readOnly());
    });
    // The hook sits on one data set, so when the source gets another it has to be moved from the
    // old set to the new one.
    m_connections << QObject::connect(m_source, &db::DataSource::dataSetChanged, m_control, [this] {
        detach();
        attach();
        refresh();
    });
    m_hookedSet = m_source->dataSet();
    if (m_hookedSet && pending)
        m_hook = m_hookedSet->addUpdateRecordHook([this] {
            // A refusal here refuses the post; the poster reports it.
            if (const std::optional<QString> text = pending ? pending() : std::nullopt) {
                try {
                    assign(*text);
                } catch (...) {
                    // Showing the field again drops the refused text, so the next post does not
                    // meet it once more; the exception then goes on to the poster.
                    refresh();
                    throw;
                }
                // Clears the control's modified flag, or the same text would still be pending
                // after the post.
                refresh();
            }
        });
}

void FieldLink::detach()
{
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    // The pointer is null if the data set was destroyed meanwhile, and then there is no hook left
    // to remove.
    if (m_hookedSet && m_hook >= 0)
        m_hookedSet->removeUpdateRecordHook(m_hook);
    m_hook = -1;
    m_hookedSet = nullptr;
}

void FieldLink::refresh()
{
    if (show)
        show();
    if (setReadOnly)
        setReadOnly(readOnly());
}

bool FieldLink::assign(const QString& text)
{
    db::Field* f = field();
    if (!f)
        return false;
    db::DataSet& ds = *f->Owner();
    // Equal text is a success without Edit, so leaving an unchanged field does not put the record
    // into edit. Failures of Edit and SetText pass to the caller as exceptions.
    if (text == f->EditText())
        return true;
    if (!isEditing(ds))
        ds.Edit();
    f->SetText(text);
    return true;
}

bool FieldLink::write(const QString& text)
{
    if (readOnly())
        return false;
    try {
        assign(text);
        // The field may hold the text in another form than was typed, so it is read back.
        refresh();
        return true;
    } catch (...) {
        refresh();
        reportFailure();
        return false;
    }
}

bool FieldLink::commit()
{
    const std::optional<QString> text = pending ? pending() : std::nullopt;
    // Having nothing to write counts as success.
    return !text || write(*text);
}

bool FieldLink::beginEdit()
{
    db::Field* f = field();
    if (!f || readOnly())
        return false;
    db::DataSet& ds = *f->Owner();
    if (isEditing(ds))
        return true;
    // Makes the dataChange handler return early while Edit runs. It is cleared on both paths; left
    // set, it would stop the control from following later records.
    m_entering = true;
    try {
        ds.Edit();
        m_entering = false;
        return true;
    } catch (...) {
        m_entering = false;
        refresh();
        reportFailure();
        return false;
    }
}

// --- line edit -------------------------------------------------------------------------------

FieldLineEdit::FieldLineEdit(QWidget* parent) : QLineEdit(parent), FieldBinding(this)
{
    m_link.show = [this] { showField(); };
    m_link.setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    m_link.pending = [this]() -> std::optional<QString> {
        return isModified() ? std::optional<QString>(text()) : std::nullopt;
    };
    connect(this, &QLineEdit::textEdited, this, [this] { m_link.beginEdit(); });
    connect(this, &QLineEdit::editingFinished, this, [this] { m_link.commit(); });
}

FieldLineEdit::~FieldLineEdit() = default;

void FieldLineEdit::showField()
{
    const db::Field* f = m_link.field();
    // No field gives an empty text, a focused edit the edit text, and otherwise the display text.
    const QString shown = !f ? QString() : hasFocus() ? f->EditText() : f->DisplayText();
    if (f) {
        setAlignment(f->Alignment());
        // A text field takes no more than it can hold.
        const bool limited = f->DataType() == db::FieldType::String && f->Size() > 0;
        // 32767 is QLineEdit's default; it lifts a limit left by a string field bound earlier.
        setMaxLength(limited ? f->Size() : 32767);
        // An amount is shown whole, however large: the edit is never narrower than that needs.
        if (isAmountField(f)) {
            // Widths only grow: if 120 is needed, a minimum of 90 becomes 120 and one of 150
            // stays. The maximum is raised first so that the minimum never exceeds it.
            const int needed = amountEditWidth(this, f);
            if (maximumWidth() < needed)
                setMaximumWidth(needed);
            if (minimumWidth() < needed)
                setMinimumWidth(needed);
        }
    }
    // setText clears the modified flag, so it is needed for equal text too when the flag is set.
    // Otherwise it is skipped, as it would move the cursor.
    if (shown != text() || isModified())
        setText(shown);
}

void FieldLineEdit::focusInEvent(QFocusEvent* event)
{
    if (!isModified())
        showField();
    QLineEdit::focusInEvent(event);
}

void FieldLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);   // editingFinished writes the text
    // Focus is already gone here, so this swaps the edit text for the display text. Text still
    // modified, as when a popup menu took the focus, is kept.
    if (!isModified())
        showField();
}

// --- date edit -------------------------------------------------------------------------------

FieldDateEdit::FieldDateEdit(QWidget* parent) : QDateEdit(parent), FieldBinding(this)
{
    // Dates as a Polish clerk reads them, whatever the computer's locale.
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(kEmptyDateMarker);
    // Qt shows this text in place of the minimum date. It is a space because an empty text would
    // turn the feature off.
    setSpecialValueText(QStringLiteral(" "));
    // Unbound, or before its record shows, the edit holds no date rather than Qt's default one.
    m_showing = true;
    setEmptyDate();
    m_showing = false;
    m_link.show = [this] { showField(); };
    m_link.setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    m_link.pending = [this]() -> std::optional<QString> {
        if (!m_modified)
            return std::nullopt;
        // The field gets the ISO form, whatever is displayed: 05.03.2024 on screen is passed on as
        // 2024-03-05.
        return isEmptyDate() ? QString() : date().toString(QStringLiteral("yyyy-MM-dd"));
    };
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (m_showing)
            return;
        m_modified = true;
        // beginEdit returns false without a refresh when the field is read only, so the flag has
        // to be cleared here.
        if (!m_link.beginEdit())
            m_modified = false;
    });
    connect(this, &QDateEdit::editingFinished, this, [this] { m_link.commit(); });
}

FieldDateEdit::~FieldDateEdit() = default;

bool FieldDateEdit::isEmptyDate() const
{
    return date() == minimumDate();
}

void FieldDateEdit::setEmptyDate()
{
    setDate(minimumDate());
}

void FieldDateEdit::showField()
{
    const db::Field* f = m_link.field();
    // setDate sends dateChanged at once; the flag keeps the handler from taking a shown date for
    // one the user entered.
    m_showing = true;
    if (!f || f->IsNull() || !f->AsDate().isValid())
        setEmptyDate();
    else
        setDate(f->AsDate());
    m_showing = false;
    m_modified = false;
}

void FieldDateEdit::keyPressEvent(QKeyEvent* event)
{
    // Delete or Backspace over the whole date empties it.
    const bool wipes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // Emptying goes through dateChanged like a typed date, so the record enters edit and the empty
    // text becomes pending.
    if (wipes && !isReadOnly() && lineEdit()->selectedText() == lineEdit()->text()) {
        setEmptyDate();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

// --- memo ------------------------------------------------------------------------------------

FieldMemo::FieldMemo(QWidget* parent) : QPlainTextEdit(parent), FieldBinding(this)
{
    m_link.show = [this] { showField(); };
    m_link.setReadOnly = [this](bool readOnly) { setReadOnly(readOnly); };
    m_link.pending = [this]() -> std::optional<QString> {
        return document()->isModified() ? std::optional<QString>(toPlainText()) : std::nullopt;
    };
    // The signal comes only when the flag flips, so the record enters edit at the first change,
    // not at each keystroke. If it cannot, the field's text is put back.
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (modified && !m_showing && !m_link.beginEdit())
            showField();
    });
}

FieldMemo::~FieldMemo() = default;

void FieldMemo::showField()
{
    const db::Field* f = m_link.field();
    const QString shown = f ? f->AsString() : QString();
    m_showing = true;
    // Setting the text would reset the cursor and the undo history, so equal text is left alone.
    if (shown != toPlainText())
        setPlainText(shown);
    document()->setModified(false);
    m_showing = false;
}

void FieldMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A plain text edit has no editingFinished signal, so leaving it is the moment to write.
    m_link.commit();
}

// --- label -----------------------------------------------------------------------------------

FieldLabel::FieldLabel(QWidget* parent) : QLabel(parent), FieldBinding(this)
{
    setTextFormat(Qt::PlainText);
    // With no pending function the link adds no update hook, and commit() has nothing to write.
    m_link.show = [this] { showField(); };
}

FieldLabel::~FieldLabel() = default;

void FieldLabel::showField()
{
    const db::Field* f = m_link.field();
    setText(f ? f->DisplayText() : QString());
    if (f)
        setAlignment(f->Alignment() | Qt::AlignVCenter);
}

} // namespace ui
