/*
 * Builds a row of tool buttons from a table and turns their clicks into calls on the data set
 * behind a data source. Signals of the source lead to updateButtons, which works out each button's
 * enabled state afresh from the data set. Clicks of the user and calls of click() both end in
 * run(), which reports a failure and then updates the buttons again. The source may be null, may
 * have no data set, or may be destroyed first; the buttons are then all disabled.
 */
#include "DataNavigator.h"

#include "Prompt.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace ui {

namespace {

struct NavigatorButtonKind {
    NavButton button;
    QStyle::StandardPixmap icon;
    const char* hint;
};

// The order here is the order on screen. A new button also needs an entry in updateButtons, and
// its bit in the mask below, or it starts outside the visible set.
const NavigatorButtonKind kNavigatorButtons[] = {
    {NavButton::First, QStyle::SP_MediaSkipBackward, "Pierwszy rekord"},
    {NavButton::Prior, QStyle::SP_MediaSeekBackward, "Poprzedni rekord"},
    {NavButton::Next, QStyle::SP_MediaSeekForward, "Następny rekord"},
    {NavButton::Last, QStyle::SP_MediaSkipForward, "Ostatni rekord"},
    {NavButton::Insert, QStyle::SP_FileIcon, "Wstaw rekord"},
    {NavButton::Delete, QStyle::SP_TrashIcon, "Usuń rekord"},
    {NavButton::Edit, QStyle::SP_FileDialogDetailedView, "Edytuj rekord"},
    {NavButton::Post, QStyle::SP_DialogApplyButton, "Zapisz zmiany"},
    {NavButton::Cancel, QStyle::SP_DialogCancelButton, "Anuluj zmiany"},
    {NavButton::Refresh, QStyle::SP_BrowserReload, "Odśwież dane"},
};

// 0x3FF is the ten low bits, the sum of the flags from First (0x1) to Refresh (0x200).
constexpr NavButtons kAllNavigatorButtons = NavButtons::fromInt(0x3FF);

} // namespace

DataNavigator::DataNavigator(QWidget* parent) : QWidget(parent), m_visible(kAllNavigatorButtons)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const NavigatorButtonKind& kind : kNavigatorButtons) {
        auto* button = new QToolButton(this);
        button->setIcon(style()->standardIcon(kind.icon, nullptr, this));
        button->setToolTip(QString::fromUtf8(kind.hint));
        button->setAccessibleName(QString::fromUtf8(kind.hint));
        // A click leaves the focus where it is, so a field control being typed in is not left by
        // it; on Post its pending text is taken by the data set's update hook.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        const NavButton which = kind.button;
        connect(button, &QToolButton::clicked, this, [this, which] { run(which); });
        layout->addWidget(button);
        m_buttons[which] = button;
    }
    layout->addStretch();
    updateButtons();
}

DataNavigator::~DataNavigator() = default;

void DataNavigator::setDataSource(db::DataSource* source)
{
    if (m_source == source)
        return;
    m_source = source;
    connectSource();
    updateButtons();
}

db::DataSource* DataNavigator::dataSource() const
{
    return m_source;
}

void DataNavigator::connectSource()
{
    // Connections to the former source must go first, or it would still drive the buttons.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    if (!m_source)
        return;
    // By the time destroyed is sent the QPointer already reads null, so updateButtons finds no
    // source and disables everything.
    m_connections << connect(m_source, &db::DataSource::stateChange, this, &DataNavigator::updateButtons)
                  << connect(m_source, &db::DataSource::dataChange, this, [this](db::Field* field) {
                         // A null field means more than one field may have changed, such as a move
                         // to another record; a change of a single field does not affect the
                         // buttons.
                         if (!field)
                             updateButtons();
                     })
                  << connect(m_source, &db::DataSource::dataSetChanged, this, &DataNavigator::updateButtons)
                  << connect(m_source, &QObject::destroyed, this, &DataNavigator::updateButtons);
}

void DataNavigator::setVisibleButtons(NavButtons buttons)
{
    m_visible = buttons;
    for (const auto& [which, button] : m_buttons)
        button->setVisible(buttons.testFlag(which));
}

NavButtons DataNavigator::visibleButtons() const
{
    return m_visible;
}

void DataNavigator::setConfirmDelete(bool on)
{
    m_confirmDelete = on;
}

bool DataNavigator::confirmDelete() const
{
    return m_confirmDelete;
}

QAbstractButton* DataNavigator::button(NavButton which) const
{
    const auto it = m_buttons.find(which);
    return it == m_buttons.end() ? nullptr : it->second;
}

void DataNavigator::updateButtons()
{
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const bool active = ds && ds->Active();
    const bool editing = active && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
    const bool canModify = active && ds->CanModify();
    // While a record is inserted it stands between the others: both ways lead somewhere.
    const bool inserting = active && ds->State() == db::DataSetState::Insert;
    // On record 1 of 5 up is false and down is true; on record 5 it is the reverse. In an empty
    // set both are false, even during an insert.
    const bool up = active && !ds->IsEmpty() && (inserting || ds->RecNo() > 1);
    const bool down = active && !ds->IsEmpty() && (inserting || ds->RecNo() < ds->RecordCount());
    // Delete stays enabled while a record is inserted into an empty set, though IsEmpty may still
    // be true then.
    const std::pair<NavButton, bool> states[] = {
        {NavButton::First, up},
        {NavButton::Prior, up},
        {NavButton::Next, down},
        {NavButton::Last, down},
        {NavButton::Insert, canModify},
        {NavButton::Delete, canModify && (!ds->IsEmpty() || inserting)},
        {NavButton::Edit, canModify && !editing && !ds->IsEmpty()},   // nothing to edit in an empty set
        {NavButton::Post, canModify && editing},
        {NavButton::Cancel, canModify && editing},
        {NavButton::Refresh, active},
    };
    // The index operator would add a null pointer for a missing key, so every button listed above
    // must have been created by the constructor.
    for (const auto& [which, enabled] : states)
        m_buttons[which]->setEnabled(enabled);
}

void DataNavigator::click(NavButton which)
{
    QAbstractButton* b = button(which);
    // The visible set is asked, not the widget's isVisible, so this also works while the window is
    // not shown.
    if (b && b->isEnabled() && m_visible.testFlag(which) && isEnabled())
        run(which);
}

// Does not check whether the button is enabled; click() does that, and a disabled tool button
// sends no clicks.
void DataNavigator::run(NavButton which)
{
    db::DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds)
        return;
    try {
        switch (which) {
        case NavButton::First: ds->First(); break;
        case NavButton::Prior: ds->Prior(); break;
        case NavButton::Next: ds->Next(); break;
        case NavButton::Last: ds->Last(); break;
        case NavButton::Insert: ds->Insert(); break;
        case NavButton::Delete:
            // The question is asked only when confirmation is on; a refusal leaves the record
            // alone.
            if (!m_confirmDelete || ask(QStringLiteral("Usunąć rekord?")))
                ds->Delete();
            break;
        case NavButton::Edit: ds->Edit(); break;
        case NavButton::Post: ds->Post(); break;
        case NavButton::Cancel: ds->Cancel(); break;
        case NavButton::Refresh: ds->Refresh(); break;
        }
    } catch (...) {
        reportFailure();
    }
    // Runs after a failure too, as the data set may have changed state before it refused.
    updateButtons();
}

} // namespace ui
