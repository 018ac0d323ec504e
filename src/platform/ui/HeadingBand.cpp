/*
 * Keeps a row or rows of widgets aligned with a table view's columns by working out their geometry
 * from the view's horizontal header. Header signals, sideways scrolling, events filtered from the
 * view and its viewport, and the band's own resize and show all end in relayout(). That method
 * starts afresh from m_sections each time, so no computed geometry is kept between calls.
 * rowHeights() feeds both relayout() and sizeHint(), so the height asked of the layout matches the
 * rows as placed.
 */
#include "platform/ui/HeadingBand.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace ui {

HeadingBand::HeadingBand(QTableView* view, QWidget* parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHeaderView* h = view->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, &HeadingBand::relayout);
    connect(h, &QHeaderView::sectionMoved, this, &HeadingBand::relayout);
    connect(h, &QHeaderView::sectionCountChanged, this, &HeadingBand::relayout);
    connect(h, &QHeaderView::geometriesChanged, this, &HeadingBand::relayout);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &HeadingBand::relayout);
    // The view's own place may change with the window's layout while the band keeps its size.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

QLabel* HeadingBand::addHeading(const QString& text, int firstColumn, int lastColumn, int row, int rowSpan)
{
    auto* l = new QLabel(text, this);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    addSection(l, firstColumn, lastColumn, row, rowSpan);
    return l;
}

void HeadingBand::addSection(QWidget* widget, int firstColumn, int lastColumn, int row, int rowSpan)
{
    widget->setParent(this);
    // A rowSpan below 1 is stored as 1, which rowHeights() and relayout() rely on when they index
    // the last spanned row. The row is stored as given and must not be negative.
    m_sections.append({widget, firstColumn, lastColumn, row, std::max(1, rowSpan)});
    updateGeometry();
    relayout();
}

// With single-row sections 20 high in rows 0 and 1, a section spanning both that wants 50 finds 40
// and grows row 1 to 30. A section whose widget was deleted still counts towards the number of
// rows but adds no height.
QList<int> HeadingBand::rowHeights() const
{
    int rows = 0;
    for (const Section& s : m_sections)
        rows = std::max(rows, s.row + s.rowSpan);
    QList<int> h(rows, 0);
    // Single-row sections set their row's height; a taller section spanning rows grows the last.
    for (const Section& s : m_sections)
        if (s.widget && s.rowSpan == 1)
            h[s.row] = std::max(h[s.row], s.widget->sizeHint().height());
    for (const Section& s : m_sections) {
        if (!s.widget || s.rowSpan == 1)
            continue;
        int spanned = 0;
        for (int r = s.row; r < s.row + s.rowSpan; ++r)
            spanned += h[r];
        const int need = s.widget->sizeHint().height();
        if (need > spanned)
            h[s.row + s.rowSpan - 1] += need - spanned;
    }
    return h;
}

QSize HeadingBand::sizeHint() const
{
    const QList<int> h = rowHeights();
    int total = 0;
    for (int r : h)
        total += r;
    return {m_view ? m_view->sizeHint().width() : 0, total};
}

QSize HeadingBand::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void HeadingBand::relayout()
{
    if (!m_view)
        return;
    const QHeaderView* h = m_view->horizontalHeader();
    const QList<int> heights = rowHeights();
    // One entry more than the rows, so that the bottom of the last row can be looked up too:
    // heights 20 and 30 give tops 0, 20 and 50.
    QList<int> tops(heights.size() + 1, 0);
    for (int r = 0; r < heights.size(); ++r)
        tops[r + 1] = tops[r] + heights[r];
    // Column positions are the viewport's; the band may stand anywhere above the view.
    const int shift = mapFromGlobal(m_view->viewport()->mapToGlobal(QPoint(0, 0))).x();
    for (const Section& s : m_sections) {
        if (!s.widget)
            continue;
        int left = 0, right = -1;
        bool any = false;
        // Columns may have been moved, so the last one need not stand rightmost. Columns 1 and 2,
        // each 60 wide, at x 100 and 40 give left 40 and right 160.
        for (int c = s.first; c <= s.last && c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const int x = h->sectionViewportPosition(c);
            left = any ? std::min(left, x) : x;
            right = any ? std::max(right, x + h->sectionSize(c)) : x + h->sectionSize(c);
            any = true;
        }
        s.widget->setVisible(any);
        if (any)
            s.widget->setGeometry(shift + left, tops[s.row], right - left, tops[s.row + s.rowSpan] - tops[s.row]);
    }
}

bool HeadingBand::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void HeadingBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void HeadingBand::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    relayout();
}

} // namespace ui
