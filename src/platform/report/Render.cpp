/*
 * Draws prepared pages, whose sizes and positions are in millimetres, by multiplying them with k,
 * the device pixels per millimetre. The public renderPage, renderPageImage and paint all end in
 * the inner renderPage, which walks a page's items in order and hands their texts and frames to
 * drawText and drawFrame. Printing and PDF share paint, which sets each sheet's layout, opens the
 * painter and loops over the pages. A FontCache lives for one page, while the line widths it fills
 * are passed in and can serve a whole printout.
 */
#include "Render.h"

#include "TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <map>
#include <memory>

namespace report {

namespace {

QPageLayout layoutFor(const PreparedPage& page)
{
    // A QPageSize is given upright and the orientation turns it: a sheet of 297 x 210 mm becomes
    // 210 x 297 with Landscape. The margins are zero because the items' positions already count
    // from the paper's corner.
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The widths of the lines a drawing aligns right or centred, by font at the drawing's scale: the
// column heads of every sheet and the repeated codes of a printout are measured once. A map, so
// that a font's widths stay where they are while further fonts are added.
using LineWidths = std::map<QString, QHash<QString, qreal>>;

// Fonts of one page drawing at its scale, made once each.
class FontCache {
public:
    FontCache(QPainter& painter, double k, LineWidths& widths) : m_painter(painter), m_k(k), m_widths(widths)
    {
        m_dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    }
    // The width of a line in the font last used.
    qreal width(const QString& line)
    {
        // use() must have run first: it sets both the widths and the metrics read here.
        auto it = m_currentWidths->constFind(line);
        if (it != m_currentWidths->constEnd())
            return it.value();
        const qreal w = m_currentMetrics->horizontalAdvance(line);
        // Emptied whole at 20000 lines, so a long printout cannot grow it without end; a dropped
        // width is measured again when next asked for.
        if (m_currentWidths->size() >= 20000)
            m_currentWidths->clear();
        m_currentWidths->insert(line, w);
        return w;
    }
    const QFontMetricsF& use(const FontSpec& fontSpec)
    {
        // Neighbouring texts mostly share their font: the painter keeps it, nothing is looked up.
        if (m_currentMetrics && sameFont(fontSpec, m_currentSpec))
            return *m_currentMetrics;
        const QString key = fontKey(fontSpec);
        auto it = m_fonts.find(key);
        if (it == m_fonts.end()) {
            // k * 25.4 is pixels per inch, so dividing by the device's dpi leaves the zoom: at 96
            // dpi and k = 7.56 a 10 pt font becomes about 20 pt.
            QFont font = toQFont(fontSpec);
            // Point sizes follow the device; the scale follows the zoom.
            font.setPointSizeF(fontSpec.size * m_k * 25.4 / m_dpi);
            // The widths outlive this cache, so their key also holds the scale and the dpi;
            // m_fonts needs only the plain key, as both are fixed within one cache.
            QString scaled = key;
            appendExact(scaled, m_k);
            appendExact(scaled, m_dpi);
            it = m_fonts.insert(key, {font, std::make_shared<QFontMetricsF>(font, m_painter.device()), &m_widths[scaled]});
        }
        if (key != m_current) {
            m_painter.setFont(it->font);
            m_current = key;
        }
        m_currentSpec = fontSpec;
        m_currentMetrics = it->metrics.get();
        m_currentWidths = it->widths;
        return *m_currentMetrics;
    }

private:
    struct Entry {
        QFont font;
        // Held by pointer so that the metrics keep their address when m_fonts grows and moves its
        // entries: m_currentMetrics points at them.
        std::shared_ptr<QFontMetricsF> metrics;
        QHash<QString, qreal>* widths = nullptr;
    };
    QPainter& m_painter;
    double m_k;
    LineWidths& m_widths;
    int m_dpi = 96;
    QHash<QString, Entry> m_fonts;
    QString m_current;
    FontSpec m_currentSpec;
    const QFontMetricsF* m_currentMetrics = nullptr;
    QHash<QString, qreal>* m_currentWidths = nullptr;
};

void drawText(QPainter& painter, FontCache& fonts, const Primitive& p, const QRectF& rect, double k)
{
    if (p.text.isEmpty())
        return;
    const QFontMetricsF& fm = fonts.use(p.font);
    painter.setPen(p.color);
    const QStringList lines = p.text.split(QLatin1Char('\n'));
    const double lh = p.lineHeight * k;
    const double total = lh * lines.size();
    // With a 10 mm box and two lines of 4 mm, centring moves the top down by 1 mm and bottom
    // alignment by 2 mm. A block taller than its box gets a negative shift and sticks out above
    // it; nothing is clipped here.
    double top = rect.top();
    if (p.valign == VAlign::Center)
        top += (rect.height() - total) / 2;
    else if (p.valign == VAlign::Bottom)
        top += rect.height() - total;
    const double pad = kTextPadding * k;
    // The painter wants the baseline, so the font's height is centred in the line: a line of 20, a
    // font height of 16 and an ascent of 12 give 12 + 2 = 14.
    const double ascent = fm.ascent() + (lh - fm.height()) / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // An empty line keeps its height, since each line's place comes from its index.
        if (line.isEmpty())
            continue;
        double x = rect.left() + pad;
        // Justified lines fill the width, except a paragraph's last line.
        const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].isEmpty();
        if (p.align == HAlign::Justify && !lastOfParagraph && line.count(QLatin1Char(' ')) > 0) {
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            double used = 0;
            for (const QString& w : words)
                used += fm.horizontalAdvance(w);
            // In a width of 100 with padding 2 on each side, three words taking 66 leave 30 for
            // two gaps, 15 each. A single word gets no gap and stands at the left.
            const double gap = words.size() > 1 ? (rect.width() - 2 * pad - used) / (words.size() - 1) : 0;
            for (const QString& w : words) {
                painter.drawText(QPointF(x, top + i * lh + ascent), w);
                x += fm.horizontalAdvance(w) + gap;
            }
            continue;
        }
        if (p.align == HAlign::Right || p.align == HAlign::Center) {
            // Negative for a line wider than the box: a right-aligned one then keeps its right
            // edge and runs out at the left.
            const double free = rect.width() - 2 * pad - fonts.width(line);
            x += p.align == HAlign::Right ? free : free / 2;
        }
        painter.drawText(QPointF(x, top + i * lh + ascent), line);
    }
}

void drawFrame(QPainter& painter, const Primitive& p, const QRectF& r, double k)
{
    if (!p.frame)
        return;
    // At least half a pixel, so thin frames survive small scales: 0.1 mm at k = 3.78 is 0.38 and
    // becomes 0.5. The square caps reach past the line ends, so sides drawn singly still close
    // their corner.
    QPen pen(p.color, std::max(p.frameWidth * k, 0.5));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (p.frame == FrameAll) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    }
    if (p.frame & FrameLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (p.frame & FrameTop) painter.drawLine(r.topLeft(), r.topRight());
    if (p.frame & FrameRight) painter.drawLine(r.topRight(), r.bottomRight());
    if (p.frame & FrameBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void renderPage(QPainter& painter, const PreparedPage& page, double k, LineWidths& widths)
{
    painter.save();
    // One cache per page: restore() gives the painter its former font back, and a cache kept
    // longer would still take its last font as set.
    FontCache fonts(painter, k, widths);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitive& p : page.items) {
        const QRectF r(p.rect.left() * k, p.rect.top() * k, p.rect.width() * k, p.rect.height() * k);
        switch (p.kind) {
        case ObjectKind::Line: {
            QPen pen(p.color, std::max(p.frameWidth * k, 0.5));
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ObjectKind::Rectangle:
        case ObjectKind::Picture:
        case ObjectKind::Text:
            // The fill goes first and the frame last, so that neither the picture nor the text is
            // hidden by the fill or covers the frame.
            if (p.fill.isValid())
                painter.fillRect(r, p.fill);
            if (p.kind == ObjectKind::Picture && !p.picture.isNull()) {
                // A 200 x 100 picture in a 50 x 50 box is drawn 50 x 25, at the box's top left
                // corner.
                const QSizeF fitted = QSizeF(p.picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), fitted), p.picture);
            }
            if (p.kind == ObjectKind::Text)
                drawText(painter, fonts, p, r, k);
            drawFrame(painter, p, r, k);
            break;
        }
    }
    painter.restore();
}

} // namespace

void renderPage(QPainter& painter, const PreparedPage& page, double k)
{
    LineWidths widths;
    renderPage(painter, page, k, widths);
}

QImage renderPageImage(const PreparedReport& report, int index, double dpi)
{
    if (index < 0 || index >= report.pageCount())
        return {};
    const PreparedPage& page = report.page(index);
    const double k = dpi / 25.4;
    // Rounded to whole pixels: 210 mm at 96 dpi is 793.7, so 794.
    QImage image(QSize(int(page.size.width() * k + 0.5), int(page.size.height() * k + 0.5)), QImage::Format_RGB32);
    // FontCache divides by the dpi it reads from the image; with the same resolution set here,
    // point sizes stay as the page gives them.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, page, k);
    return image;
}

namespace {

// Draws the pages on a paged device whose page layout is set before each page.
template <typename Device>
bool paint(const PreparedReport& report, Device& device, int from, int to, QString* error)
{
    if (report.isEmpty()) {
        if (error)
            *error = QStringLiteral("Wydruk nie ma stron");
        return false;
    }
    // Pages count from 1: 0 and 0 on a report of five pages give 1 to 5, and a `to` of 9 is cut to
    // 5.
    from = from <= 0 ? 1 : from;
    to = to <= 0 || to > report.pageCount() ? report.pageCount() : to;
    // Set before begin(), which already opens the first sheet.
    device.setPageLayout(layoutFor(report.page(from - 1)));
    LineWidths widths;   // of all the pages: each sheet repeats its column heads
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Nie można rozpocząć wydruku");
        return false;
    }
    for (int i = from; i <= to; ++i) {
        const PreparedPage& page = report.page(i - 1);
        if (i > from) {
            // A layout applies to the sheet that newPage() starts, so it has to come before that
            // call; this lets upright and landscape pages share one output.
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // Full page: the origin is the paper's corner.
        const double k = device.logicalDpiX() / 25.4;
        renderPage(painter, page, k, widths);
    }
    return painter.end();
}

} // namespace

bool printReport(const PreparedReport& report, QPrinter& printer, int fromPage, int toPage, QString* error)
{
    // Without this the printer would put the origin at its printable area and shift the items,
    // whose positions already include the template's margins.
    printer.setFullPage(true);
    return paint(report, printer, fromPage, toPage, error);
}

bool exportPdf(const PreparedReport& report, const QString& path, QString* error, const QString& title)
{
    QPdfWriter writer(path);
    // Set before painting, as paint derives k from it: 600 / 25.4 is about 23.6 pixels per
    // millimetre.
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Teravo"));
    return paint(report, writer, 0, 0, error);
}

} // namespace report
