/*
 * Draws a report's pages in a scrollable view and handles zoom, search, printing and saved
 * printouts. Positions pass through one chain: largestPageMm and the zoom mode give pixelsPerMm,
 * from which contentSize and pageRect lay out a grid of equal cells, and painting subtracts the
 * scroll offset. The current page is not stored but worked out from the vertical scroll bar, so a
 * zoom change reads it first and scrolls back to it afterwards. m_lastPage holds the last page
 * announced, to keep pageChanged from repeating.
 */
#include "PreviewWidget.h"

#include "Render.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr int Margin = 10;                 // px around and between pages
// 100% means 96 pixels per inch, about 3.78 pixels per millimetre, whatever the monitor's real
// density.
constexpr double ScreenPixelsPerMm = 96.0 / 25.4;
const QString PrintoutFilter = QStringLiteral("Wydruk (*.tvw);;Wszystkie pliki (*)");
} // namespace

PreviewWidget::PreviewWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

// Defined here, where QPrinter is a complete type; the header just declares it, and the unique_ptr
// member needs the full type to delete it.
PreviewWidget::~PreviewWidget() = default;

void PreviewWidget::setReport(const PreparedReport* report)
{
    m_report = report;
    // Pages opened from a file are freed once another report is shown, but not when openPrintout
    // passes in those very pages.
    if (m_opened && report != m_opened.get())
        m_opened.reset();
    m_found = FoundText();
    // No page has this number, so the new report's page is announced even if its number equals the
    // old one.
    m_lastPage = -1;
    updateScrollBars();
    setPage(0);
    viewport()->update();
}

int PreviewWidget::pageCount() const
{
    return m_report ? m_report->pageCount() : 0;
}

QSizeF PreviewWidget::largestPageMm() const
{
    // A4 stands in when there are no pages, so the fitted zooms have a size to divide by.
    QSizeF size(210, 297);
    if (m_report && !m_report->isEmpty()) {
        size = QSizeF(0, 0);
        for (const PreparedPage& p : m_report->pages())
            size = size.expandedTo(p.size);
    }
    return size;
}

double PreviewWidget::pixelsPerMm() const
{
    const QSizeF page = largestPageMm();
    // The floor of 1 keeps the scale positive in a view smaller than its margins. With A4 pages
    // and a view 800 pixels wide, PageWidth gives 780 / 210 = 3.71 pixels per mm, a zoom of about
    // 98%.
    const double w = std::max(1, viewport()->width() - 2 * Margin);
    const double h = std::max(1, viewport()->height() - 2 * Margin);
    switch (m_mode) {
    case ZoomMode::Percent: return m_percent / 100.0 * ScreenPixelsPerMm;
    case ZoomMode::PageWidth: return w / page.width();
    case ZoomMode::WholePage: return std::min(w / page.width(), h / page.height());
    // Two pages side by side have three margins; two are already taken off w, so the middle one
    // goes here.
    case ZoomMode::TwoPages: return std::min((w - Margin) / 2 / page.width(), h / page.height());
    }
    return ScreenPixelsPerMm;
}

double PreviewWidget::zoom() const
{
    return pixelsPerMm() / ScreenPixelsPerMm * 100.0;
}

void PreviewWidget::setZoom(double percent)
{
    // Must be read before the mode and percentage change: the scroll value is in pixels of the old
    // scale and would point to another page under the new one.
    const int page = currentPage();
    m_mode = ZoomMode::Percent;
    m_percent = std::clamp(percent, 5.0, 800.0);
    updateScrollBars();
    setPage(page);
    viewport()->update();
    emit zoomChanged();
}

void PreviewWidget::setZoomMode(ZoomMode mode)
{
    const int page = currentPage();
    m_mode = mode;
    updateScrollBars();
    setPage(page);
    viewport()->update();
    emit zoomChanged();
}

// Each cell is as large as the largest page, and a smaller page sits at its cell's top left. With
// TwoPages, index 3 lands in row 1, column 1. When a report is set, the index must be within it.
QRectF PreviewWidget::pageRect(int index) const
{
    const double ppm = pixelsPerMm();
    const QSizeF cell = largestPageMm() * ppm;
    const int columns = m_mode == ZoomMode::TwoPages ? 2 : 1;
    const int row = index / columns, column = index % columns;
    const QSize content = contentSize();
    // Centred across the view when narrower than it.
    const double used = columns * cell.width() + (columns + 1) * Margin;
    const double left = std::max(0.0, (std::max(content.width(), viewport()->width()) - used) / 2);
    const QSizeF size = m_report ? m_report->page(index).size * ppm : cell;
    return QRectF(left + Margin + column * (cell.width() + Margin), Margin + row * (cell.height() + Margin), size.width(),
                  size.height());
}

QSize PreviewWidget::contentSize() const
{
    const double ppm = pixelsPerMm();
    const QSizeF cell = largestPageMm() * ppm;
    const int columns = m_mode == ZoomMode::TwoPages ? 2 : 1;
    // Rounds up, so 3 pages in 2 columns take 2 rows.
    const int rows = (pageCount() + columns - 1) / columns;
    return QSize(int(std::ceil(columns * cell.width() + (columns + 1) * Margin)),
                 int(std::ceil(rows * (cell.height() + Margin) + Margin)));
}

void PreviewWidget::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

int PreviewWidget::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    const double rowHeight = largestPageMm().height() * pixelsPerMm() + Margin;
    const int columns = m_mode == ZoomMode::TwoPages ? 2 : 1;
    // Adding half a row switches pages midway: with rows of 1100 pixels, a scroll value of 500 is
    // still row 0 and 600 is row 1. In TwoPages the result is the left page of the row.
    const int row = int((verticalScrollBar()->value() + rowHeight / 2) / rowHeight);
    return std::clamp(row * columns, 0, pageCount() - 1);
}

void PreviewWidget::setPage(int index)
{
    if (pageCount() == 0)
        return;
    index = std::clamp(index, 0, pageCount() - 1);
    // Leaves the margin above the page in view; page 0 starts at 10, which gives scroll value 0.
    verticalScrollBar()->setValue(int(pageRect(index).top()) - Margin);
    viewport()->update();
    // Asks for the page again instead of using index, as the scroll bar's range may stop short of
    // the page's top. Moving the bar can already have announced the page through scrollContentsBy,
    // and the comparison then prevents a second signal.
    const int now = currentPage();
    if (now != m_lastPage) {
        m_lastPage = now;
        emit pageChanged(now);
    }
}

void PreviewWidget::scrollContentsBy(int, int)
{
    viewport()->update();
    const int now = currentPage();
    if (now != m_lastPage) {
        m_lastPage = now;
        emit pageChanged(now);
    }
}

void PreviewWidget::resizeEvent(QResizeEvent* event)
{
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // The fitted modes get a new scale from the view's size and need scrolling to a page's top
    // again; a fixed percentage keeps its scroll position within the new range.
    if (m_mode != ZoomMode::Percent)
        setPage(page);
    emit zoomChanged();
}

void PreviewWidget::paintEvent(QPaintEvent*)
{
    if (!m_report)
        return;
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF visible(scroll, QSizeF(viewport()->size()));
    const double ppm = pixelsPerMm();
    for (int i = 0; i < m_report->pageCount(); ++i) {
        const QRectF r = pageRect(i);
        if (!r.intersects(visible))
            continue;
        const QRectF onView = r.translated(-scroll);
        painter.fillRect(onView, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(onView);
        painter.save();
        // From here the origin is the page's corner, so renderPage and the highlight work in page
        // coordinates, and the clip keeps items from spilling over the page's edge.
        painter.translate(onView.topLeft());
        painter.setClipRect(QRectF(QPointF(0, 0), r.size()));
        renderPage(painter, m_report->page(i), ppm);
        // The index is checked against the page's items because the pages belong to someone else
        // and may have changed since the search. The translucent fill goes on last, leaving the
        // text readable beneath it.
        if (m_found.page == i && m_found.item >= 0 && size_t(m_found.item) < m_report->page(i).items.size()) {
            const QRectF f = m_report->page(i).items[size_t(m_found.item)].rect;
            painter.fillRect(QRectF(f.topLeft() * ppm, f.size() * ppm), QColor(255, 230, 0, 110));
        }
        painter.restore();
    }
}

bool PreviewWidget::findText(const QString& text)
{
    if (!m_report || text.isEmpty())
        return false;
    // Repeating the same text continues after the last hit, while a different one starts at the
    // first page. If nothing follows the last hit, a second search wraps round; a search that
    // already began at the start is not repeated.
    const FoundText after = text == m_lastSearch ? m_found : FoundText();
    m_lastSearch = text;
    m_found = m_report->find(text, after);
    if (!m_found.isValid() && after.isValid())
        m_found = m_report->find(text);   // from the start again
    if (m_found.isValid())
        setPage(m_found.page);
    viewport()->update();
    return m_found.isValid();
}

void PreviewWidget::findTextDialog()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Znajdź tekst"), QStringLiteral("Szukany tekst:"),
                                               QLineEdit::Normal, m_lastSearch, &ok);
    if (ok && !text.isEmpty())
        findText(text);
}

bool PreviewWidget::openPrintout(const QString& path, QString* error)
{
    // Loads into a separate object, so a file that can't be read leaves the shown pages in place.
    auto opened = std::make_unique<PreparedReport>();
    if (!opened->load(path, error))
        return false;
    // This frees pages opened earlier, which m_report may still point to, so setReport has to
    // follow at once.
    m_opened = std::move(opened);
    setReport(m_opened.get());
    return true;
}

bool PreviewWidget::savePrintout(const QString& path, QString* error) const
{
    if (!m_report) {
        if (error)
            *error = QStringLiteral("Brak wydruku");
        return false;
    }
    return m_report->save(path, error);
}

void PreviewWidget::openPrintoutDialog()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Otwórz wydruk"), QString(), PrintoutFilter);
    QString error;
    if (!path.isEmpty() && !openPrintout(path, &error))
        QMessageBox::warning(this, QStringLiteral("Otwórz wydruk"), error);
}

// Created on first use and then kept, so choices made in the page setup dialog carry over to
// printing.
QPrinter& PreviewWidget::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
    }
    return *m_printer;
}

void PreviewWidget::printDialog()
{
    if (!m_report)
        return;
    QPrintDialog dialog(&printer(), this);
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both stay 0 unless a range or the current page is chosen. The dialog counts pages from 1 and
    // currentPage from 0, hence the added 1.
    int from = 0, to = 0;
    if (printer().printRange() == QPrinter::PageRange) {
        from = printer().fromPage();
        to = printer().toPage();
    } else if (printer().printRange() == QPrinter::CurrentPage) {
        from = to = currentPage() + 1;
    }
    printReport(*m_report, printer(), from, to);
}

void PreviewWidget::pageSetupDialog()
{
    QPageSetupDialog dialog(&printer(), this);
    dialog.exec();
}

} // namespace report
