/*
 * Turns a prepared report into CSV, plain text, HTML or RTF and writes the result to disk. CSV,
 * text and RTF share one step: textLines gathers a page's texts into rows, and lines and pictures
 * drop out there. HTML walks the primitives themselves and places each at its own position in
 * millimetres. The document is built whole as a string, then encoded by the matching export
 * function and put in place by writeFile. exportReport chooses among them by format and passes PDF
 * and the printout on to other code.
 */
#include "Export.h"

#include "Render.h"

#include "platform/text/Cp1250.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace report {

namespace {

// One text of a row. `item` points into the page's own items, so a cell must not outlive its page.
struct Cell {
    const Primitive* item;
    QString text;   // on one line
};
using Line = std::vector<Cell>;

// The text lines of a page: the texts of one printed band standing at one height, left to right.
std::vector<Line> textLines(const PreparedPage& page)
{
    // The map's order is the order of the output: by band line first, then from top to bottom.
    std::map<std::pair<int, long>, Line> lines;   // (band line, top in half millimetres)
    for (const Primitive& p : page.items) {
        if (p.kind != ObjectKind::Text)
            continue;
        // Rounding lets texts that stand at nearly the same height share a row: tops of 10.1 and
        // 10.2 mm both give 20, while 10.3 mm gives 21 and starts another.
        const long top = std::lround(p.rect.top() * 2);
        lines[{p.bandLine, top}].push_back({&p, QString(p.text).replace(QLatin1Char('\n'), QLatin1Char(' '))});
    }
    std::vector<Line> out;
    for (auto& [key, line] : lines) {
        // Stable, so texts with the same left edge keep the order they have on the page.
        std::stable_sort(line.begin(), line.end(), [](const Cell& a, const Cell& b) { return a.item->rect.left() < b.item->rect.left(); });
        out.push_back(std::move(line));
    }
    return out;
}

// True when each cell is blank after trimming; a row of spaces counts as empty.
bool isEmptyLine(const Line& line)
{
    return std::all_of(line.begin(), line.end(), [](const Cell& c) { return c.text.trimmed().isEmpty(); });
}

// QSaveFile writes to a temporary file and renames it on commit, so a failure at any step leaves
// an earlier file at `path` as it was. `error` may be null.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString htmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// The #rrggbb form carries no transparency.
QString cssColor(const QColor& c) { return c.name(QColor::HexRgb); }

// A template's text inside a quoted CSS string: quotes, backslashes and line breaks cannot end it.
QString cssString(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('\'') || c == QLatin1Char('"'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out;
}

// The result is pure ASCII, which is what lets exportRtf encode it as Latin-1 without loss.
QString rtfEscape(const QString& s)
{
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + c;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

} // namespace

// Each row of a page becomes one record, and pages follow one another without a mark. Cells are
// not padded to common columns: a record has as many fields as the row has texts.
QString toCsv(const PreparedReport& report, const CsvOptions& options)
{
    QString out;
    for (const PreparedPage& page : report.pages())
        for (const Line& line : textLines(page)) {
            if (options.dropEmptyLines && isEmptyLine(line))
                continue;
            QStringList cells;
            for (const Cell& c : line) {
                QString t = c.text;
                // A cell holding the delimiter or a quote is put in quotes with its own quotes
                // doubled: a"b becomes "a""b". Line breaks inside a text need no such care, as
                // textLines has made them spaces.
                if (t.contains(options.delimiter) || t.contains(QLatin1Char('"')))
                    t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
                cells.append(t);
            }
            out += cells.join(options.delimiter) + QLatin1String("\r\n");
        }
    return out;
}

// Sets each text at the character column that matches its place on the sheet. Blank rows are
// dropped, so vertical gaps are not kept, and a form feed stands between pages but not after the
// last.
QString toText(const PreparedReport& report)
{
    constexpr double kMmPerChar = 2.0;
    QString out;
    for (int i = 0; i < report.pageCount(); ++i) {
        if (i > 0)
            out += QLatin1Char('\f');
        for (const Line& line : textLines(report.page(i))) {
            if (isEmptyLine(line))
                continue;
            QString row;
            for (const Cell& c : line) {
                const QString t = c.text.trimmed();
                // The column where the text begins, by its alignment. Right-aligned with its right
                // edge at 60 mm, "125.00" ends at column 30 and so begins at 30 - 6 = 24.
                int column = int(std::lround(c.item->rect.left() / kMmPerChar));
                if (c.item->align == HAlign::Right)
                    column = int(std::lround(c.item->rect.right() / kMmPerChar)) - int(t.size());
                else if (c.item->align == HAlign::Center)
                    column = int(std::lround(c.item->rect.center().x() / kMmPerChar)) - int(t.size()) / 2;
                // A text that would touch or overlap the previous one moves right to leave one
                // space: with 12 characters in the row, a column of 10 becomes 13. Nothing already
                // written is overwritten, at the price of shifting the text.
                if (!row.isEmpty() && column <= row.size())
                    column = int(row.size()) + 1;
                row = row.leftJustified(column, QLatin1Char(' ')) + t;
            }
            out += row + QLatin1Char('\n');
        }
    }
    return out;
}

// Each page is a box of the sheet's size, and each primitive an absolutely placed box inside it,
// in page order, so that later ones lie over earlier ones. The style keeps spaces and line breaks
// as they are, so the browser does not wrap the texts anew.
QString toHtml(const PreparedReport& report, const QString& title)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>.page{position:relative;background:#fff;margin:0 auto 10mm auto;overflow:hidden;"
                                 "box-shadow:0 0 2mm #888}div.o{position:absolute;box-sizing:border-box;white-space:pre;"
                                 "overflow:visible}body{background:#ddd}</style></head><body>\n")
                      .arg(htmlEscape(title));
    for (const PreparedPage& page : report.pages()) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n").arg(page.size.width()).arg(page.size.height());
        for (const Primitive& p : page.items) {
            const QRectF r = p.rect;
            if (p.kind == ObjectKind::Line) {
                // A line is drawn as the top border of a box as long as the line, turned about its
                // starting point. From (10, 10) straight down 50 mm, width 0 and height 50 give
                // length 50 and angle 90. Negative widths or heights work too, as atan2 keeps the
                // direction.
                const double len = std::hypot(r.width(), r.height());
                const double angle = std::atan2(r.height(), r.width()) * 180 / M_PI;
                out += QStringLiteral("<div class=\"o\" style=\"%1\"></div>\n")
                           .arg(htmlEscape(QStringLiteral("left:%1mm;top:%2mm;width:%3mm;border-top:%4mm solid %5;"
                                                          "transform-origin:0 0;transform:rotate(%6deg)")
                                               .arg(r.left()).arg(r.top()).arg(len).arg(p.frameWidth).arg(cssColor(p.color)).arg(angle)));
                continue;
            }
            QString style = QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;")
                                .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
            const QString border = QStringLiteral("%1mm solid %2").arg(p.frameWidth).arg(cssColor(p.color));
            // The frame is a set of bits, one for each side, so any mix of sides can be drawn.
            if (p.frame & FrameLeft) style += QStringLiteral("border-left:") + border + QLatin1Char(';');
            if (p.frame & FrameTop) style += QStringLiteral("border-top:") + border + QLatin1Char(';');
            if (p.frame & FrameRight) style += QStringLiteral("border-right:") + border + QLatin1Char(';');
            if (p.frame & FrameBottom) style += QStringLiteral("border-bottom:") + border + QLatin1Char(';');
            // An invalid colour means no fill, and what lies beneath stays visible.
            if (p.fill.isValid())
                style += QStringLiteral("background:%1;").arg(cssColor(p.fill));
            QString content;
            if (p.kind == ObjectKind::Text) {
                // The line height comes from the layout in millimetres, so the lines of a text
                // keep the spacing they were given there.
                style += QStringLiteral("font-family:'%1';font-size:%2pt;line-height:%3mm;padding:0 0.5mm;color:%4;text-align:%5;")
                             .arg(cssString(p.font.family)).arg(p.font.size).arg(p.lineHeight).arg(cssColor(p.color))
                             .arg(p.align == HAlign::Right ? QStringLiteral("right")
                                  : p.align == HAlign::Center ? QStringLiteral("center") : QStringLiteral("left"));
                if (p.font.bold) style += QStringLiteral("font-weight:bold;");
                if (p.font.italic) style += QStringLiteral("font-style:italic;");
                if (p.font.underline) style += QStringLiteral("text-decoration:underline;");
                content = htmlEscape(p.text);
            } else if (p.kind == ObjectKind::Picture && !p.picture.isNull()) {
                // The picture goes into the page itself as base64 PNG, so the HTML needs no files
                // beside it. A null picture leaves an empty box.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                p.picture.save(&buffer, "PNG");
                content = QStringLiteral("<img style=\"max-width:100%;max-height:100%\" src=\"data:image/png;base64,%1\">")
                              .arg(QString::fromLatin1(png.toBase64()));
            }
            // The style is escaped a second time here, for the attribute: cssString guards the CSS
            // string, but its quotes would still end the HTML attribute. Both values go in by one
            // arg call, so a "%1" within a text is not taken for a place to fill.
            out += QStringLiteral("<div class=\"o\" style=\"%1\">%2</div>\n").arg(htmlEscape(style), content);
        }
        out += QStringLiteral("</div>\n");
    }
    return out + QStringLiteral("</body></html>\n");
}

// Each row becomes a paragraph with one tab stop for each cell, and a tab before each cell carries
// it to its stop. Blank rows are dropped, so heights on the page are not kept, only positions
// across it.
QString toRtf(const PreparedReport& report)
{
    // RTF measures in twips, 1440 to the inch: a sheet 210 mm wide gives 11906.
    constexpr double kTwipsPerMm = 1440 / 25.4;
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss DejaVu Sans;}}\n");
    for (int i = 0; i < report.pageCount(); ++i) {
        const PreparedPage& page = report.page(i);
        if (i > 0)
            out += QStringLiteral("\\page\n");
        // Tab stops count from the left margin; with margins of zero, a position on the sheet can
        // be used as it is.
        out += QStringLiteral("\\sectd\\pgwsxn%1\\pghsxn%2\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n")
                   .arg(qRound(page.size.width() * kTwipsPerMm)).arg(qRound(page.size.height() * kTwipsPerMm));
        for (const Line& line : textLines(page)) {
            if (isEmptyLine(line))
                continue;
            QString tabs, text;
            for (const Cell& c : line) {
                // The stop stands where the alignment holds the text: at the right edge, the
                // middle or the left edge. A right edge at 60 mm gives \tqr\tx3402.
                const double left = c.item->rect.left(), right = c.item->rect.right();
                if (c.item->align == HAlign::Right)
                    tabs += QStringLiteral("\\tqr\\tx%1").arg(qRound(right * kTwipsPerMm));
                else if (c.item->align == HAlign::Center)
                    tabs += QStringLiteral("\\tqc\\tx%1").arg(qRound((left + right) / 2 * kTwipsPerMm));
                else
                    tabs += QStringLiteral("\\tx%1").arg(qRound(left * kTwipsPerMm));
                // Font sizes are in half points: 10 pt is \fs20.
                QString fmt = QStringLiteral("\\fs%1").arg(qRound(c.item->font.size * 2));
                if (c.item->font.bold) fmt += QStringLiteral("\\b");
                // The braces keep size and bold within the cell, so they do not run on into the
                // next one.
                text += QStringLiteral("\\tab{%1 %2}").arg(fmt, rtfEscape(c.text.trimmed()));
            }
            // \pard clears the tab stops of the paragraph before, and \plain its character format;
            // without them the stops would pile up from row to row.
            out += QStringLiteral("\\pard\\plain%1 %2\\par\n").arg(tabs, text);
        }
    }
    return out + QStringLiteral("}\n");
}

bool exportCsv(const PreparedReport& report, const QString& path, const CsvOptions& options, QString* error)
{
    const QString text = toCsv(report, options);
    // UTF-8 is written without a byte order mark.
    if (!options.windows1250)
        return writeFile(path, text.toUtf8(), error);
    // A character the code page lacks becomes "?", as in every Windows-1250 file the program writes.
    return writeFile(path, text::toCp1250(text), error);
}

bool exportText(const PreparedReport& report, const QString& path, QString* error)
{
    return writeFile(path, toText(report).toUtf8(), error);
}

bool exportHtml(const PreparedReport& report, const QString& path, QString* error)
{
    return writeFile(path, toHtml(report).toUtf8(), error);
}

bool exportRtf(const PreparedReport& report, const QString& path, QString* error)
{
    return writeFile(path, toRtf(report).toLatin1(), error);
}

// File name extensions without the dot. HTML is the one format with two. The switch has no
// default, so a compiler can warn when a new format is not handled; the empty list answers a value
// outside the enum.
QStringList exportExtensions(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Pdf: return {QStringLiteral("pdf")};
    case ExportFormat::Csv: return {QStringLiteral("csv")};
    case ExportFormat::Text: return {QStringLiteral("txt")};
    case ExportFormat::Html: return {QStringLiteral("html"), QStringLiteral("htm")};
    case ExportFormat::Rtf: return {QStringLiteral("rtf")};
    case ExportFormat::Printout: return {QStringLiteral("tvw")};
    }
    return {};
}

// Calls the writer for the format and passes its result through. `csv` matters for the CSV format
// alone.
bool exportReport(const PreparedReport& report, ExportFormat format, const QString& path, QString* error,
                  const QString& title, const CsvOptions& csv)
{
    switch (format) {
    case ExportFormat::Pdf: return exportPdf(report, path, error, title);
    case ExportFormat::Csv: return exportCsv(report, path, csv, error);
    case ExportFormat::Text: return exportText(report, path, error);
    case ExportFormat::Html: return exportHtml(report, path, error);
    case ExportFormat::Rtf: return exportRtf(report, path, error);
    case ExportFormat::Printout: return report.save(path, error);
    }
    // Reached only with a value outside the enum; `error` is not set then.
    return false;
}

} // namespace report
