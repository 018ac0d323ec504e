/*
 * Shows a caption button above a content widget that opens and closes. A click or a call asks the
 * can-handler first, then goes through apply, which alone sets the state, arrow, visibility and
 * height and emits expandedChanged; the do-handler runs last. An exception from a can-handler
 * blocks the change, while one from a do-handler is only reported and the change stands.
 */
#include "BandPanel.h"

#include "Prompt.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

BandPanel::BandPanel(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(new QToolButton(this)), m_content(new QWidget(this))
{
    m_caption->setText(caption);
    m_caption->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_caption->setAutoRaise(true);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_caption, &QToolButton::clicked, this, &BandPanel::toggle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addWidget(m_content, 1);
    // Starts closed; m_expanded is false already, so no signal is emitted.
    apply(false);
}

QWidget* BandPanel::content() const
{
    return m_content;
}

QAbstractButton* BandPanel::captionButton() const
{
    return m_caption;
}

void BandPanel::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void BandPanel::setExpandedHeight(int pixels)
{
    m_expandedHeight = pixels;
    // An open band takes the new height at once, without a signal; a closed one takes it on
    // opening.
    if (m_expanded)
        apply(true);
}

int BandPanel::expandedHeight() const
{
    return m_expandedHeight;
}

bool BandPanel::isExpanded() const
{
    return m_expanded;
}

bool BandPanel::allowed(const std::function<void(BandPanel&, bool&)>& handler)
{
    // Stays true when there is no handler or the handler leaves it alone.
    bool allow = true;
    if (handler) {
        try {
            handler(*this, allow);
        } catch (...) {
            // A refusal by exception: reported unless silent, and the band stays as it is.
            reportFailure();
            return false;
        }
    }
    return allow;
}

void BandPanel::expand()
{
    if (m_expanded || !allowed(OnCanExpand))
        return;
    apply(true);
    if (OnExpand) {
        try {
            OnExpand(*this);
        } catch (...) {
            reportFailure();
        }
    }
}

void BandPanel::collapse()
{
    if (!m_expanded || !allowed(OnCanCollapse))
        return;
    apply(false);
    if (OnCollapse) {
        try {
            OnCollapse(*this);
        } catch (...) {
            reportFailure();
        }
    }
}

void BandPanel::toggle()
{
    m_expanded ? collapse() : expand();
}

void BandPanel::apply(bool expanded)
{
    const bool changed = m_expanded != expanded;
    // Set before the signal, so a slot that asks isExpanded gets the new state.
    m_expanded = expanded;
    m_caption->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(expanded);
    // The caption alone when closed; the band's fixed height when open, whatever its content asks.
    setFixedHeight(expanded ? qMax(m_expandedHeight, m_caption->sizeHint().height()) : m_caption->sizeHint().height());
    if (changed)
        emit expandedChanged(expanded);
}

} // namespace ui
