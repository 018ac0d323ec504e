/*
 * Lets the user pick a code from a look-up data set and writes it into a field of a record.
 * dropDown() prepares the model, selects the row of the field's present value and shows the view;
 * keys and clicks then move that selection, and closeUp() hides the view and, on acceptance, hands
 * the row to writeChosen(). The choice itself lives in the view's selection, read through
 * currentListRow(), while m_text holds only the prefix typed so far. The focus stays on this
 * control and not on the view, so losing it to another control closes the list.
 */
#include "LookupList.h"

#include "Prompt.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/Field.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableView>

namespace ui {

namespace {

// Rows shown at once; more scroll.
constexpr int kLookupVisibleRows = 8;

// Serves both the record's source and the look-up's; null when the source is unset or already
// deleted, so callers test only the data set.
db::DataSet* lookupDataSetOf(const QPointer<db::DataSource>& source)
{
    return source ? source->dataSet() : nullptr;
}

} // namespace

LookupList::LookupList(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    layout->addWidget(m_caption);

    m_list = new QTableView(this);
    m_list->hide();
    // The keys must keep arriving at keyPressEvent() here. A click that moved the focus to the
    // view would also reach focusOutEvent(), which closes the list without a choice.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!index.isValid())
            return;
        // The row is selected first because closeUp() takes the choice from the selection.
        selectRow(index.row());
        closeUp(true);
    });
}

LookupList::~LookupList()
{
    // The list lives on the window while dropped; it goes with this control.
    if (m_list && m_list->parentWidget() != this)
        delete m_list.data();
}

void LookupList::setDataSource(db::DataSource* source)
{
    m_source = source;
}

db::DataSource* LookupList::dataSource() const
{
    return m_source;
}

void LookupList::setDataField(const QString& field)
{
    m_dataField = field;
}

QString LookupList::dataField() const
{
    return m_dataField;
}

void LookupList::setListSource(db::DataSource* source)
{
    if (m_listSource == source)
        return;
    // Without this the former source's dataSetChanged would go on calling ensureModel().
    if (m_listSource)
        disconnect(m_listSource, nullptr, this, nullptr);
    m_listSource = source;
    if (source)
        connect(source, &db::DataSource::dataSetChanged, this, [this] {
            if (m_dropped)
                ensureModel();
        });
    if (m_dropped)
        ensureModel();
}

db::DataSource* LookupList::listSource() const
{
    return m_listSource;
}

void LookupList::setDisplayFields(const QString& fields)
{
    m_displayFields = fields;
    if (m_dropped)
        ensureModel();
}

QString LookupList::displayFields() const
{
    return m_displayFields;
}

void LookupList::setKeyField(const QString& field)
{
    m_keyField = field;
}

QString LookupList::keyField() const
{
    return m_keyField;
}

QTableView* LookupList::listView() const
{
    return m_list;
}

bool LookupList::isDroppedDown() const
{
    return m_dropped;
}

// A selected row wins over the typed prefix: after typing "75" with "750" selected this gives
// "750".
QString LookupList::text() const
{
    const int row = currentListRow();
    return row >= 0 ? codeAt(row) : m_text;
}

void LookupList::placeOverHeader(QTableView* grid, int column)
{
    if (!grid)
        return;
    if (!parentWidget())
        setParent(grid->parentWidget() ? grid->parentWidget() : grid);
    QHeaderView* header = grid->horizontalHeader();
    QRect section;
    if (!header->isHidden()) {
        // The size hint stands in when the header's present height is smaller, as it can be before
        // the header is laid out.
        const int height = qMax(header->height(), header->sizeHint().height());
        section = QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), height);
        section.moveTopLeft(header->viewport()->mapTo(parentWidget(), section.topLeft()));
    } else {
        // Without titles the list stands over the first row of the column.
        section = grid->visualRect(grid->model() ? grid->model()->index(0, column) : QModelIndex());
        // No model, no row or no visible cell leaves an empty rectangle; the column's position and
        // a height of one text line are used then.
        if (section.isEmpty())
            section = QRect(grid->columnViewportPosition(column), 0, grid->columnWidth(column), fontMetrics().height() + 6);
        section.moveTopLeft(grid->viewport()->mapTo(parentWidget(), section.topLeft()));
    }
    setGeometry(section.x(), section.y(), qMax(section.width(), minimumWidth()), section.height());
    raise();
    if (m_dropped)
        placeList();
}

// Brings the model in line with the look-up source and the display fields. The model is replaced
// only when the data set differs, and the view lets go of it before it is deleted. Without a
// look-up data set m_model stays null, which the row methods treat as an empty list.
void LookupList::ensureModel()
{
    db::DataSet* lookup = lookupDataSetOf(m_listSource);
    if (m_model && m_model->dataSet() != lookup) {
        m_list->setModel(nullptr);
        delete m_model;
        m_model = nullptr;
    }
    if (!lookup)
        return;
    if (!m_model) {
        m_model = new db::DataSetModel(lookup, this);
        m_list->setModel(m_model);
    }
    // Field names as the data set spells them, whatever case the form wrote ("Dzial;Nazwa").
    QStringList columns;
    const QStringList names = m_displayFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        const db::Field* field = lookup->FindField(name.trimmed());
        columns << (field ? field->FieldName() : name.trimmed());
    }
    if (columns.isEmpty() && !m_keyField.isEmpty())
        columns << m_keyField;
    if (columns != m_model->columnFields())
        m_model->setColumnFields(columns);
    // The last column stretches, so the first must be fitted to its contents here; placeList()
    // counts on that width.
    if (m_model->columnCount() > 1)
        m_list->resizeColumnToContents(0);
}

// Takes the first name the look-up really has: the key field, then the first display field, then
// the record's own field. With no key field and "DZIAL;NAZWA" to display, DZIAL is the key. Gives
// -1 when none is found.
int LookupList::keyFieldIndex() const
{
    db::DataSet* lookup = lookupDataSetOf(m_listSource);
    if (!lookup)
        return -1;
    for (const QString& name : {m_keyField, m_displayFields.section(QLatin1Char(';'), 0, 0), m_dataField}) {
        const int index = name.trimmed().isEmpty() ? -1 : lookup->fieldIndex(name.trimmed());
        if (index >= 0)
            return index;
    }
    return -1;
}

// Takes a row of the model and maps it to a row of the data set before reading. The value comes
// from the data set because the key column need not be among those displayed.
QString LookupList::codeAt(int row) const
{
    db::DataSet* lookup = lookupDataSetOf(m_listSource);
    const int key = keyFieldIndex();
    if (!lookup || !m_model || key < 0)
        return {};
    const int viewRow = m_model->viewRowOfModel(row);
    return viewRow < 0 ? QString() : lookup->valueAt(viewRow, key).toString().trimmed();
}

// Compares whole codes, unlike rowOfPrefix(); the first of several equal codes wins. An empty code
// finds nothing, so an empty field does not land on a row whose code is empty.
int LookupList::rowOfCode(const QString& code) const
{
    if (code.isEmpty() || !m_model)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (codeAt(row).compare(code, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Goes through all the codes before looking at any name, so a code further down beats a name
// higher up. The key column is left out of the second pass since the first has already tried it.
int LookupList::rowOfPrefix(const QString& prefix) const
{
    if (!m_model)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (codeAt(row).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    // No code starts so: the first row one of whose other columns (the name) does.
    const int key = keyFieldIndex();
    for (int row = 0; row < m_model->rowCount(); ++row)
        for (int column = 0; column < m_model->columnCount(); ++column)
            if (m_model->fieldIndexOfColumn(column) != key &&
                m_model->data(m_model->index(row, column)).toString().trimmed().startsWith(prefix, Qt::CaseInsensitive))
                return row;
    return -1;
}

int LookupList::currentListRow() const
{
    if (!m_model || !m_list->selectionModel())
        return -1;
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    // A current index alone is not a choice: the row must be selected as well.
    return current.isValid() && m_list->selectionModel()->isRowSelected(current.row(), QModelIndex()) ? current.row() : -1;
}

// A row out of range, such as the -1 of a failed search, clears the selection and puts the typed
// text in the caption, so search results can be passed in unchecked.
void LookupList::selectRow(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount()) {
        if (m_list->selectionModel())
            m_list->selectionModel()->clear();
        showText(m_text);
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    // Sets the current index and the selected row together, as currentListRow() requires both.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(index);
    QStringList texts;
    for (int column = 0; column < m_model->columnCount(); ++column)
        texts << m_model->data(m_model->index(row, column)).toString().trimmed();
    showText(texts.join(QStringLiteral("  ")));
}

void LookupList::showText(const QString& text)
{
    m_caption->setText(text);
}

// The order matters: ensureModel() must run before the code can be looked up, and m_text is
// cleared before selectRow(), which shows it when no row is chosen. placeList() comes before the
// view is shown because it may give the view a new parent, and that hides it.
void LookupList::dropDown()
{
    watchWindow();
    ensureModel();
    m_text.clear();
    // An empty field opens with nothing chosen (a Down then chooses the first code); a code the
    // look-up lacks opens on the look-up's current row.
    QString code;
    // An inactive record or an unknown field name leaves the code empty, so the list opens with
    // nothing chosen.
    if (db::DataSet* record = lookupDataSetOf(m_source); record && record->Active())
        if (const db::Field* field = record->FindField(m_dataField))
            code = field->AsString().trimmed();
    int row = rowOfCode(code);
    if (row < 0 && !code.isEmpty() && m_model)
        row = m_model->currentModelRow();
    selectRow(row);
    m_dropped = true;
    show();
    raise();
    placeList();
    m_list->show();
    m_list->raise();
    setFocus(Qt::OtherFocusReason);
}

// Keeps the filter on one window at a time and moves it when the control has come under another. A
// control that is itself the window has no host to watch.
void LookupList::watchWindow()
{
    QWidget* host = window();
    if (host == this || host == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = host;
    host->installEventFilter(this);
}

bool LookupList::eventFilter(QObject* watched, QEvent* event)
{
    // Dropped while a message box held the window, the list could not take the focus, and a
    // control may have taken the window's focus since: the list takes it as the window comes
    // back, so that the keys go on choosing in it.
    if (watched == m_watchedWindow && event->type() == QEvent::WindowActivate && m_dropped && isVisible())
        setFocus(Qt::ActiveWindowFocusReason);
    return QWidget::eventFilter(watched, event);
}

void LookupList::placeList()
{
    QWidget* host = window();
    if (host == this) {
        // A list of its own with no window around it: the drop-down becomes a window too.
        if (m_list->parentWidget() != nullptr || !m_list->isWindow())
            m_list->setParent(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    } else if (m_list->parentWidget() != host) {
        m_list->setParent(host);
    }
    // At least one row high even when the look-up is empty, and at most eight: 0 rows give 1, 5
    // give 5, 30 give 8.
    const int rows = qBound(1, m_model ? m_model->rowCount() : 1, kLookupVisibleRows);
    const int height = rows * m_list->verticalHeader()->defaultSectionSize() + 2 * m_list->frameWidth();
    QPoint below = host == this ? mapToGlobal(QPoint(0, this->height())) : mapTo(host, QPoint(0, this->height()));
    // Moves above only if the list fits there in full. For a control 20 high with its bottom edge
    // at 280, a list 160 high in a window of 400 would end at 440, so its top goes to 280 - 20 -
    // 160 = 100.
    if (host != this && below.y() + height > host->height() && below.y() - this->height() - height >= 0)
        below.setY(below.y() - this->height() - height);   // no room below: above the control
    // As wide as the control, or as the codes and names need, within the window.
    int wanted = 2 * m_list->frameWidth();
    const QFontMetrics metrics = m_list->fontMetrics();
    // Measuring stops after 1000 rows to bound the work, since this runs on each move and resize
    // while dropped; a longer text further down does not widen the list.
    const int sampled = m_model ? qMin(m_model->rowCount(), 1000) : 0;
    const int first = m_model && m_model->columnCount() > 1 ? 1 : 0;   // the code column fits already
    if (first)
        wanted += m_list->columnWidth(0);
    for (int column = first; m_model && column < m_model->columnCount(); ++column) {
        int widest = 0;
        for (int row = 0; row < sampled; ++row)
            widest = qMax(widest, metrics.horizontalAdvance(m_model->data(m_model->index(row, column)).toString()));
        wanted += widest + 3 * metrics.averageCharWidth();
    }
    if (m_model && m_model->rowCount() > kLookupVisibleRows)
        wanted += m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    int listWidth = qMax(width(), wanted);
    // Cut at the window's right edge but never narrower than the control: a control 120 wide at x
    // 200 in a window of 400 that wants 300 gets 200.
    if (host != this)
        listWidth = qMax(width(), qMin(listWidth, host->width() - below.x()));
    m_list->setGeometry(below.x(), below.y(), listWidth, height);
}

// With nothing selected the first row is chosen whatever the delta. Otherwise the target is
// clamped: from row 3 of 10, a delta of 10 gives row 9 and one of -10 gives row 0. The typed
// prefix is dropped, so the next character starts a new search.
void LookupList::moveSelection(int delta)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    const int current = currentListRow();
    int row = current < 0 ? 0 : current + delta;
    row = qBound(0, row, m_model->rowCount() - 1);
    m_text.clear();
    selectRow(row);
}

// With codes "100" and "750", typing 7 and 5 selects "750"; a following 1 makes "751", which
// matches nothing, so "1" alone is tried and selects "100". If that fails too, the prefix and the
// selection stay as they were.
void LookupList::typeCharacter(const QString& ch)
{
    // The typed code grows while some code starts with it; a character that fits no longer starts
    // a new search of its own.
    QString candidate = m_text + ch;
    int row = rowOfPrefix(candidate);
    if (row < 0) {
        candidate = ch;
        row = rowOfPrefix(candidate);
    }
    if (row < 0) {
        QApplication::beep();
        return;
    }
    m_text = candidate;
    selectRow(row);
}

// Returns false with nothing written when either data set is missing or the record is not active.
// Exceptions are left to closeUp(), which reports them.
bool LookupList::writeChosen(int row)
{
    db::DataSet* record = lookupDataSetOf(m_source);
    db::DataSet* lookup = lookupDataSetOf(m_listSource);
    const QString code = codeAt(row);
    if (!record || !lookup || !record->Active())
        return false;
    db::Field& field = record->FieldByName(m_dataField);
    // The look-up stands on the chosen code, so that handlers of the record's change can read its
    // other columns.
    const int viewRow = m_model->viewRowOfModel(row);
    // RecNo counts from 1 and view rows from 0, so view row 4 is record 5. The look-up is not
    // moved when it already stands there.
    if (viewRow >= 0 && lookup->RecNo() != viewRow + 1)
        lookup->SetRecNo(viewRow + 1);
    // A record being inserted stays in that state; any other is put in edit before its field is
    // set.
    if (record->State() != db::DataSetState::Edit && record->State() != db::DataSetState::Insert)
        record->Edit();
    field.SetText(code);
    return true;
}

// Runs once for each opening. m_dropped falls before the view is hidden and the code written, and
// m_closing turns away a nested call even if a handler opens the list again meanwhile. OnCloseUp
// also runs after a cancel or a failed write, with accepted false.
void LookupList::closeUp(bool accept)
{
    if (!m_dropped || m_closing)
        return;
    m_closing = true;
    // Read before anything is hidden or written, so that handlers running later cannot change
    // which row is taken.
    const int row = currentListRow();
    m_dropped = false;
    if (m_list)
        m_list->hide();
    bool accepted = false;
    if (accept && row >= 0) {
        try {
            accepted = writeChosen(row);
        } catch (...) {
            reportFailure();
        }
    }
    m_text.clear();
    // Reset before OnCloseUp, so that the handler may open and close the list again.
    m_closing = false;
    if (OnCloseUp) {
        try {
            OnCloseUp(*this, accepted);
        } catch (...) {
            reportFailure();
        }
    }
}

void LookupList::keyPressEvent(QKeyEvent* event)
{
    // A copy, because OnKeyDown receives it by reference and may replace the key or set it to 0. A
    // handler that throws consumes the key as well.
    int key = event->key();
    if (OnKeyDown) {
        try {
            OnKeyDown(*this, key, event->modifiers());
        } catch (...) {
            key = 0;
            reportFailure();
        }
    }
    if (key == 0) {
        event->accept();
        return;
    }
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_dropped) {
            // With the list closed these keys are not its own; ignoring the event lets the parent
            // widget have it.
            event->ignore();
            return;
        }
        closeUp(key != Qt::Key_Escape);
        event->accept();
        return;
    case Qt::Key_F4:
        m_dropped ? closeUp(false) : dropDown();
        event->accept();
        return;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!m_dropped) {
            // Down on a closed list only opens it, without moving the selection.
            if (key == Qt::Key_Down)
                dropDown();
            else
                event->ignore();
            return;
        }
        const int rows = m_model ? m_model->rowCount() : 0;
        // Home and End pass the whole row count as the step and rely on the clamping in
        // moveSelection(); the page keys step by the visible rows.
        const int delta = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : key == Qt::Key_PageDown ? kLookupVisibleRows
                        : key == Qt::Key_PageUp ? -kLookupVisibleRows : key == Qt::Key_Home ? -rows : rows;
        moveSelection(delta);
        event->accept();
        return;
    }
    case Qt::Key_Backspace:
        if (m_dropped && !m_text.isEmpty()) {
            m_text.chop(1);
            // Shortening "75" to "7" searches again. Once the prefix is empty the selection is
            // left alone, since an empty prefix would match the first row.
            if (!m_text.isEmpty())
                selectRow(rowOfPrefix(m_text));
        }
        event->accept();
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Characters typed with Ctrl or Alt go on to the base class, so shortcuts are not taken for a
    // search.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Opening must come before the character is handled, because dropDown() clears m_text.
        if (!m_dropped)
            dropDown();
        typeCharacter(typed);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LookupList::mousePressEvent(QMouseEvent* event)
{
    m_dropped ? closeUp(false) : dropDown();
    event->accept();
}

void LookupList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Another control took the focus: the list closes as Esc closes it. A window losing
    // activation leaves it open.
    if (m_dropped && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        closeUp(false);
}

void LookupList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_dropped)
        placeList();
}

void LookupList::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_dropped)
        placeList();
}

// A minimised window also sends hide events but leaves isVisible() true, so the list stays dropped
// then. On a real hide nothing is written and OnCloseUp does not run.
void LookupList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hidden by the form: the list goes with it, as a closing nobody chose.
    if (m_dropped && !isVisible()) {
        m_dropped = false;
        m_text.clear();
        if (m_list)
            m_list->hide();
    }
}

} // namespace ui
