/*
 * Reads a worksheet part into a Sheet and writes a Sheet back as a worksheet part. Reading goes
 * through the XML once, handing columns, row attributes and cells to the sheet, and at the end
 * stores the whole text there as its source. Writing splits that source into its child elements,
 * puts newly written dimension, cols and sheetData in place of the old ones and copies the rest.
 * Plain cell texts become indexes into the SharedStrings passed in, so that table is complete only
 * after the last sheet sharing it has been written.
 */
#include "platform/xlsx/WorksheetXml.h"

#include <QXmlStreamReader>

#include <map>

namespace xlsx::worksheet {

const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString kProlog = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n");

// The reader hands out values with their entities resolved, so they are escaped again here. Each
// attribute brings its own leading space, which lets callers append the result straight after an
// element name: r="1" ht="20" with r skipped gives ` ht="20"`.
QString attributesText(const QXmlStreamAttributes& attributes, const QSet<QString>& skip)
{
    QString out;
    for (const QXmlStreamAttribute& a : attributes) {
        if (skip.contains(a.qualifiedName().toString()))
            continue;
        out += u' ' + a.qualifiedName().toString() + QStringLiteral("=\"") + xml::escape(a.value().toString()) + u'"';
    }
    return out;
}

// Cells refer to a text by its position in this list, so an si without any text still adds an
// empty string; dropping it would shift all later indexes.
QStringList readSharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader reader(data);
    QString current;
    bool inItem = false;
    // Phonetic hints hold t elements too; only a t outside every rPh belongs to the text.
    int phonetic = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (reader.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (reader.name() == QLatin1String("t") && inItem && phonetic == 0) {
                current += reader.readElementText();
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == QLatin1String("si")) {
                strings.append(xml::unescapeCodes(current));
                inItem = false;
            } else if (reader.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return strings;
}

namespace {

double readNumber(const QString& text, bool* ok)
{
    return text.trimmed().toDouble(ok);
}

} // namespace

// Gives the fewest digits that read back as the same double: 0.1 is written as 0.1, with no
// rounding tail.
QString numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Returns false on a bad cell address or malformed XML, with the reason in error unless that is
// null. What was read before the failure stays in the sheet, but its source is not set.
bool readWorksheet(const QByteArray& data, const QStringList& shared, Sheet& sheet, QString* error)
{
    const QString text = QString::fromUtf8(data);
    QXmlStreamReader reader(text);
    // The r attribute may be missing from rows and cells, so the position is counted along: two
    // cells without r in row 5 land in columns 1 and 2, and a following row without r is row 6.
    int row = 0;
    int col = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        const auto name = reader.name();
        if (name == QLatin1String("col")) {
            const auto a = reader.attributes();
            // A missing min or max reads as 0: the loop below then starts at column 1, or does not
            // run at all. The upper end is cut to MaxCol, so a huge max costs no more than that.
            const int first = a.value(QLatin1String("min")).toInt();
            const int last = std::min(a.value(QLatin1String("max")).toInt(), MaxCol);
            Column column;
            column.width = a.value(QLatin1String("width")).toDouble();
            // These four are left out because writeColumns() writes them itself; keeping them
            // would put them twice in one element.
            column.attributes = attributesText(a, {QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("width"),
                                                   QStringLiteral("customWidth")});
            // A range is spread over its columns, min 2 and max 4 setting columns 2, 3 and 4;
            // writeColumns() joins equal neighbours again.
            for (int c = std::max(first, 1); c <= last; ++c)
                sheet.setColumn(c, column);
        } else if (name == QLatin1String("row")) {
            const auto a = reader.attributes();
            row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() : row + 1;
            col = 0;
            // writeSheetData() writes r itself, and spans describes the cells as they stood in the
            // input, which may no longer hold on writing.
            sheet.setRowAttributes(row, attributesText(a, {QStringLiteral("r"), QStringLiteral("spans")}));
        } else if (name == QLatin1String("c")) {
            const auto a = reader.attributes();
            if (a.hasAttribute(QLatin1String("r"))) {
                const CellPos pos = parseA1(a.value(QLatin1String("r")).toString());
                if (!pos.isValid()) {
                    if (error)
                        *error = QStringLiteral("Nieprawidłowy adres komórki \"%1\" w arkuszu \"%2\".")
                                     .arg(a.value(QLatin1String("r")).toString(), sheet.name());
                    return false;
                }
                // The address sets both counters, so a cell without r after C5 becomes D5.
                row = pos.row;
                col = pos.col;
            } else {
                ++col;
            }
            Cell cell;
            if (a.hasAttribute(QLatin1String("s")))
                cell.style = a.value(QLatin1String("s")).toInt();
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            bool hasValue = false;
            // The loop ends at the end tag of the cell. Each branch has to consume its whole
            // element, or the next call would go on inside it.
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("f")) {
                    cell.formulaAttributes = attributesText(reader.attributes(), {});
                    cell.formula = reader.readElementText();
                } else if (reader.name() == QLatin1String("v")) {
                    value = reader.readElementText();
                    hasValue = true;
                } else if (reader.name() == QLatin1String("is")) {
                    // An inline text stands in a t directly or in the t of several r runs. The
                    // runs are joined without their formatting, and other children are skipped.
                    QString inlineText;
                    while (reader.readNextStartElement()) {
                        if (reader.name() == QLatin1String("t")) {
                            inlineText += reader.readElementText();
                        } else if (reader.name() == QLatin1String("r")) {
                            while (reader.readNextStartElement()) {
                                if (reader.name() == QLatin1String("t"))
                                    inlineText += reader.readElementText();
                                else
                                    reader.skipCurrentElement();
                            }
                        } else {
                            reader.skipCurrentElement();
                        }
                    }
                    cell.kind = Cell::Kind::Text;
                    cell.text = xml::unescapeCodes(inlineText);
                    // Makes writeCell() write the text inline again instead of moving it to the
                    // shared strings.
                    cell.inlineText = true;
                } else {
                    reader.skipCurrentElement();
                }
            }
            // The meaning of v depends on the cell's t attribute, so the raw value is interpreted
            // only after all children have been read.
            if (type == QLatin1String("s") && hasValue) {
                const int index = value.toInt();
                cell.kind = Cell::Kind::Text;
                // An index outside the list gives an empty text, not a failed read: with three
                // strings, index 3 is already outside.
                cell.text = index >= 0 && index < shared.size() ? shared.at(index) : QString();
            } else if ((type == QLatin1String("str") || type == QLatin1String("d")) && hasValue) {
                cell.kind = Cell::Kind::Text;
                cell.text = value;
            } else if (type == QLatin1String("b") && hasValue) {
                cell.kind = Cell::Kind::Boolean;
                cell.number = value.trimmed() == QLatin1String("1") ? 1 : 0;
            } else if (type == QLatin1String("e") && hasValue) {
                cell.kind = Cell::Kind::Error;
                cell.text = value;
            } else if (type != QLatin1String("inlineStr") && hasValue && !value.isEmpty()) {
                // Reached for a number, whose type is usually left out. A value that does not
                // parse leaves the cell Empty; if it has a formula, anyFormulaToWorkOut() then
                // reports it.
                bool ok = false;
                cell.number = readNumber(value, &ok);
                cell.kind = ok ? Cell::Kind::Number : Cell::Kind::Empty;
            }
            // Cells without a value are handed over too, as they may carry a style or a formula.
            sheet.setCell(row, col, cell);
        }
    }
    // A parser error also ends the loop above, so only this check tells a damaged part from one
    // read to its end.
    if (reader.hasError()) {
        if (error)
            *error = QStringLiteral("Arkusz \"%1\" skoroszytu jest uszkodzony (%2).").arg(sheet.name(), reader.errorString());
        return false;
    }
    // writeWorksheet() takes the elements it does not write itself from this text.
    sheet.setSource(text);
    return true;
}

namespace {

// The kind decides both the t attribute and the content, so the start tag and the body are built
// apart and joined at the end. A true value in A1 gives `<c r="A1" t="b"><v>1</v></c>`; a cell
// with only style 3 in B2 gives `<c r="B2" s="3"/>`.
QString writeCell(int row, int col, const Cell& c, SharedStrings& shared)
{
    QString out = QStringLiteral("<c r=\"") + a1(row, col) + u'"';
    if (c.style >= 0)
        out += QStringLiteral(" s=\"%1\"").arg(c.style);
    QString type;
    QString body;
    // The formula goes in first because the format wants f before v.
    if (!c.formula.isEmpty())
        body = QStringLiteral("<f") + c.formulaAttributes + u'>' + xml::escape(c.formula) + QStringLiteral("</f>");
    switch (c.kind) {
    case Cell::Kind::Number:
        body += QStringLiteral("<v>") + numberText(c.number) + QStringLiteral("</v>");
        break;
    case Cell::Kind::Text:
        // A text worked out by a formula is stored in the cell itself as str, neither shared nor
        // inline.
        if (!c.formula.isEmpty()) {
            type = QStringLiteral("str");
            body += QStringLiteral("<v>") + xml::escape(c.text) + QStringLiteral("</v>");
        } else if (c.inlineText) {
            type = QStringLiteral("inlineStr");
            body += QStringLiteral("<is>") + SharedStrings::textElement(c.text) + QStringLiteral("</is>");
        } else {
            type = QStringLiteral("s");
            // indexOf() also adds the text when new and counts the use, so it must run once for
            // each cell written.
            body += QStringLiteral("<v>%1</v>").arg(shared.indexOf(c.text));
        }
        break;
    case Cell::Kind::Boolean:
        type = QStringLiteral("b");
        body += c.number != 0 ? QStringLiteral("<v>1</v>") : QStringLiteral("<v>0</v>");
        break;
    case Cell::Kind::Error:
        type = QStringLiteral("e");
        body += QStringLiteral("<v>") + xml::escape(c.text) + QStringLiteral("</v>");
        break;
    // A formula without a result keeps its f and gets no v.
    case Cell::Kind::Empty:
        break;
    }
    if (!type.isEmpty())
        out += QStringLiteral(" t=\"") + type + u'"';
    if (body.isEmpty())
        return out + QStringLiteral("/>");
    return out + u'>' + body + QStringLiteral("</c>");
}

QString writeSheetData(const Sheet& sheet, SharedStrings& shared)
{
    // Rows holding cells, and rows holding only attributes (a height), in order.
    std::map<int, bool> rows;
    for (const auto& entry : sheet.cells())
        rows[entry.first.first] = true;
    for (int r : sheet.rowsWithAttributes())
        rows[r] = true;
    QString out = QStringLiteral("<sheetData>");
    // Cells are ordered by row, then column, so one iterator moving forward serves all rows and
    // each cell is visited once.
    auto cellIt = sheet.cells().cbegin();
    for (const auto& entry : rows) {
        const int row = entry.first;
        QString rowCells;
        while (cellIt != sheet.cells().cend() && cellIt->first.first < row)
            ++cellIt;
        for (; cellIt != sheet.cells().cend() && cellIt->first.first == row; ++cellIt)
            rowCells += writeCell(row, cellIt->first.second, cellIt->second, shared);
        const QString attributes = sheet.rowAttributes(row);
        // Neither cells nor attributes: the row would say nothing, so it is left out.
        if (rowCells.isEmpty() && attributes.isEmpty())
            continue;
        // The attributes are added after arg() has run, so a percent sign in them is not taken for
        // a place marker.
        out += QStringLiteral("<row r=\"%1\"").arg(row) + attributes;
        out += rowCells.isEmpty() ? QStringLiteral("/>") : u'>' + rowCells + QStringLiteral("</row>");
    }
    out += QStringLiteral("</sheetData>");
    return out;
}

// Consecutive columns of equal width and attributes share one col element.
QString writeColumns(const Sheet& sheet)
{
    QString out;
    const auto& columns = sheet.columns();
    auto it = columns.cbegin();
    while (it != columns.cend()) {
        const int first = it.key();
        const Column column = it.value();
        int last = first;
        auto next = std::next(it);
        // A gap in the numbers ends the run as well: equal columns 2, 3 and 5 give one element for
        // 2 to 3 and another for 5.
        while (next != columns.cend() && next.key() == last + 1 && next.value().width == column.width
               && next.value().attributes == column.attributes) {
            last = next.key();
            ++next;
        }
        if (column.width > 0 || !column.attributes.isEmpty()) {
            out += QStringLiteral("<col min=\"%1\" max=\"%2\"").arg(first).arg(last);
            if (column.width > 0)
                out += QStringLiteral(" width=\"") + numberText(column.width) + QStringLiteral("\" customWidth=\"1\"");
            out += column.attributes + QStringLiteral("/>");
        }
        it = next;
    }
    // The empty result tells writeWorksheet() to leave cols out, since the format allows no cols
    // element without a col.
    return out.isEmpty() ? QString() : QStringLiteral("<cols>") + out + QStringLiteral("</cols>");
}

QString writeDimension(const Sheet& sheet)
{
    const CellPos last = sheet.extent();
    // Starts at the largest position so that the first cell already lowers it. Cells in B2 and D5,
    // with the extent at D5, give B2:D5; a single cell gives just its own address.
    CellPos first{MaxRow, MaxCol};
    for (const auto& entry : sheet.cells()) {
        first.row = std::min(first.row, entry.first.first);
        first.col = std::min(first.col, entry.first.second);
    }
    if (!last.isValid())
        return QStringLiteral("<dimension ref=\"A1\"/>");
    const QString from = a1(first.row, first.col);
    const QString to = a1(last.row, last.col);
    return QStringLiteral("<dimension ref=\"") + (from == to ? from : from + u':' + to) + QStringLiteral("\"/>");
}

} // namespace

QByteArray writeWorksheet(const Sheet& sheet, SharedStrings& shared)
{
    xml::Parts parts = sheet.source().isEmpty() ? xml::Parts() : xml::split(sheet.source());
    // With no usable source the sheet gets a bare frame. Its one sheetData child is a placeholder
    // that makes the loop below write the columns and cells.
    if (!parts.ok) {
        parts.head = kProlog + QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(kMainNs, kRelNs);
        parts.tail = QStringLiteral("</worksheet>");
        parts.children = {{QStringLiteral("sheetData"), QString()}};
    }
    const QString columns = writeColumns(sheet);
    QList<xml::Element> children;
    bool hadColumns = false;
    bool hadDimension = false;
    for (const xml::Element& e : parts.children) {
        if (e.name == QLatin1String("dimension")) {
            hadDimension = true;
            children.append({e.name, writeDimension(sheet)});
        } else if (e.name == QLatin1String("cols")) {
            hadColumns = true;
            if (!columns.isEmpty())
                children.append({e.name, columns});
        } else if (e.name == QLatin1String("sheetData")) {
            // The format wants cols before sheetData, so this is the last place to add columns the
            // source had no element for.
            if (!hadColumns && !columns.isEmpty())
                children.append({QStringLiteral("cols"), columns});
            hadColumns = true;
            children.append({e.name, writeSheetData(sheet, shared)});
        } else {
            children.append(e);
        }
    }
    if (!hadDimension) {
        // The format puts dimension directly after sheetPr, or first when there is none.
        const int at = !children.isEmpty() && children.first().name == QLatin1String("sheetPr") ? 1 : 0;
        children.insert(at, {QStringLiteral("dimension"), writeDimension(sheet)});
    }
    parts.children = children;
    return xml::join(parts).toUtf8();
}

// One such cell is enough; formulas read together with their results do not count.
bool anyFormulaToWorkOut(const Sheet& sheet)
{
    for (const auto& entry : sheet.cells())
        if (!entry.second.formula.isEmpty() && entry.second.kind == Cell::Kind::Empty)
            return true;
    return false;
}

} // namespace xlsx::worksheet
