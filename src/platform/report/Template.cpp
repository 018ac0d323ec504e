/*
 * Turns the XML text of a report template into pages, bands and objects, and looks these up by
 * name afterwards. A file is decoded first, by its declared encoding or as UTF-8, and then takes
 * the same path as text handed in directly: the XML declaration is blanked out, a recursive reader
 * walks the elements, and the result is stored only when the whole template proved valid. Faults
 * inside the reader travel as one exception type, which is turned into a stored TemplateError with
 * line and column. Loading starts by clearing the template, so a failed load leaves it empty apart
 * from the error.
 */
#include "Template.h"

#include "Expression.h"
#include "ReaderErrors.h"
#include "XmlDeclaration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Carries a fault from any depth of the Loader's nested readers straight out to parseInto, the one
// place that catches it.
struct LoadFailure {
    TemplateError error;
};

// No sheet is larger than a metre: positions and sizes past it are faults of the template.
constexpr double kLargestMm = 1000;
constexpr double kLargestFontPt = 1000;

// Recursive descent over the template: load reads pages, readPage reads bands, readBand reads
// objects and column groups. Each reader is entered with m_xml on its element's start tag and must
// leave it on the matching end tag. Otherwise the caller's childElement loop would take the wrong
// end tag for its own and stop early or run on.
class Loader {
public:
    Loader(QXmlStreamReader& xml, const QString& baseFolder) : m_xml(xml), m_base(baseFolder) {}

    void load(QString& title, int& initialZoom, std::vector<PageSetup>& pages)
    {
        // A reader error, such as an empty text, is thrown by check() inside nextElement, so this
        // message is left for a well-formed start with another root element.
        if (!nextElement() || m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("Szablon musi zaczynać się elementem <report>"));
        allow({"title", "initialZoom"});
        title = attr("title");
        const double zoom = numAttr("initialZoom", 1);
        // The range is tested on the double, before the cast, because converting an out-of-range
        // double to int is undefined.
        if (zoom < 0 || zoom > 3)
            fail(QStringLiteral("initialZoom: dozwolone 0, 1, 2 lub 3"));
        initialZoom = int(zoom);
        while (childElement()) {
            if (m_xml.name() != QLatin1String("page"))
                fail(QStringLiteral("Oczekiwano elementu <page>, jest <%1>").arg(m_xml.name()));
            pages.push_back(readPage());
        }
        if (pages.empty())
            fail(QStringLiteral("Szablon nie ma żadnej strony"));
        // Whatever follows the template would be silently lost: refuse it.
        while (!m_xml.atEnd()) {
            // Comments and blank space after the root are accepted. Reading to the end also brings
            // out XML errors behind the root, which check() then reports.
            m_xml.readNext();
            if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
                fail(QStringLiteral("Po elemencie </report> nie może być dalszej treści"));
        }
        check();
    }

    // Without a line the reader's current position is used; with one, line and column are taken as
    // given. Callers pass a stored position once the reader has moved past the faulty element.
    // Being noreturn, it can end functions such as boolAttr that have no value to return there.
    [[noreturn]] void fail(const QString& message, int line = 0, int column = 0)
    {
        // The reader counts columns from 0: a fault at the start of a line (the end of the file
        // after its last line break) stands in its first column.
        throw LoadFailure{
            {message, line ? line : int(m_xml.lineNumber()), line ? column : std::max(1, int(m_xml.columnNumber())), {}}};
    }

private:
    // Serves the root element only: it passes over anything in front of it, while childElement
    // refuses stray text.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement())
                return true;
        }
        check();
        return false;
    }
    // The next child of the current element; false at its end.
    bool childElement()
    {
        // Comments and processing instructions are passed over. The loop runs out only when the
        // reader has ended or failed before the parent's end tag, and then check() throws the
        // reader's message.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.isStartElement()) {
                // Remembered for faults found later, when the reader has moved on. The next child
                // overwrites both values, so an element that needs its own position copies them
                // before reading its children.
                m_line = int(m_xml.lineNumber());
                m_column = int(m_xml.columnNumber());
                return true;
            }
            if (m_xml.isEndElement())
                return false;
            if (m_xml.isCharacters() && !m_xml.isWhitespace())
                fail(QStringLiteral("Nieoczekiwany tekst „%1”").arg(m_xml.text().trimmed().left(40)));
        }
        check();
        return false;
    }
    void check()
    {
        if (m_xml.hasError())
            fail(readerErrorMessage(m_xml.error(), m_xml.errorString()));
    }

    // Looks at the attributes of the current start tag, so it must run before the reader moves on
    // to the element's content.
    void allow(std::initializer_list<const char*> names)
    {
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            bool known = false;
            for (const char* n : names)
                known = known || a.name() == QLatin1String(n);
            if (!known)
                fail(QStringLiteral("Nieznany atrybut „%1” elementu <%2>").arg(a.name(), m_xml.name()));
        }
    }
    // The fallback stands in for a missing attribute only; one written as empty gives an empty
    // string. So paper="" is refused by readPage, whereas numAttr, boolAttr and colorAttr treat
    // empty as missing.
    QString attr(const char* name, const QString& fallback = QString()) const
    {
        const QXmlStreamAttributes as = m_xml.attributes();
        return as.hasAttribute(QLatin1String(name)) ? as.value(QLatin1String(name)).toString() : fallback;
    }
    double numAttr(const char* name, double fallback)
    {
        const QString s = attr(name);
        if (s.isEmpty())
            return fallback;
        bool ok = false;
        const double v = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("%1: oczekiwano liczby, jest „%2”").arg(QLatin1String(name), s));
        return v;
    }
    // A position or size in millimetres, within a sheet.
    double mmAttr(const char* name, double fallback)
    {
        const double v = numAttr(name, fallback);
        if (v < 0 || v > kLargestMm)
            fail(QStringLiteral("%1: dozwolone od 0 do %2 mm, jest „%3”").arg(QLatin1String(name)).arg(kLargestMm).arg(attr(name)));
        return v;
    }
    bool boolAttr(const char* name, bool fallback)
    {
        const QString s = attr(name).toLower();
        if (s.isEmpty())
            return fallback;
        if (s == QLatin1String("true") || s == QLatin1String("1") || s == QLatin1String("yes"))
            return true;
        if (s == QLatin1String("false") || s == QLatin1String("0") || s == QLatin1String("no"))
            return false;
        fail(QStringLiteral("%1: oczekiwano true lub false, jest „%2”").arg(QLatin1String(name), s));
    }
    QColor colorAttr(const char* name, const QColor& fallback)
    {
        const QString s = attr(name);
        if (s.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(s);
        if (!c.isValid())
            fail(QStringLiteral("%1: nieznany kolor „%2”").arg(QLatin1String(name), s));
        return c;
    }
    // Parses only to find faults while the template is loaded; the parsed result is dropped. With
    // wholeExpression the text is one expression, as in printIf; without it, it is the content of
    // a text object with expressions embedded. Empty text passes, so a required expression needs
    // its own test, as the group header's condition has.
    void checkExpression(const QString& text, bool wholeExpression)
    {
        if (text.isEmpty())
            return;
        try {
            if (wholeExpression)
                Expression::parse(text);
            else
                parseText(text);
        } catch (const ExpressionError& e) {
            // The remembered position is given because the reader may already stand on the end
            // tag. The offset counts from 0 and the message from 1: offset 4 is shown as character
            // 5.
            fail(QStringLiteral("%1 (znak %2 wyrażenia „%3”)").arg(e.message).arg(e.offset + 1).arg(excerpt(text, e.offset)), m_line,
                 m_column);
        }
    }
    // A long expression is quoted by the part that leads up to its fault: the message stays readable.
    static QString excerpt(const QString& text, int offset)
    {
        constexpr int kBefore = 50, kLength = 70;
        if (text.size() <= kLength)
            return text;
        // For 200 characters and a fault at 120, start is 70 and characters 70 to 139 are shown
        // between two ellipses. A fault at 190 would start at 140 but is held to 130, so the quote
        // still has 70 characters and no closing ellipsis. The early return above keeps the upper
        // bound positive, as clamp needs a lower bound no greater than the upper.
        const qsizetype start = std::clamp<qsizetype>(offset - kBefore, 0, text.size() - kLength);
        return (start > 0 ? QStringLiteral("…") : QString()) + text.mid(start, kLength) +
               (start + kLength < text.size() ? QStringLiteral("…") : QString());
    }

    PageSetup readPage()
    {
        allow({"name", "paper", "orientation", "left", "top", "right", "bottom", "visible"});
        PageSetup page;
        page.line = m_line;
        page.column = m_column;
        page.name = attr("name");
        // Upper-cased so that "a4" is accepted and paperSizeMm can compare exactly. The
        // orientation below is case-sensitive.
        page.paper = attr("paper", QStringLiteral("A4")).toUpper();
        if (page.paper != QLatin1String("A4") && page.paper != QLatin1String("A3") && page.paper != QLatin1String("A5"))
            fail(QStringLiteral("paper: dozwolone A4, A3, A5"));
        const QString orientation = attr("orientation", QStringLiteral("portrait"));
        if (orientation != QLatin1String("portrait") && orientation != QLatin1String("landscape"))
            fail(QStringLiteral("orientation: dozwolone portrait lub landscape"));
        page.landscape = orientation == QLatin1String("landscape");
        page.marginLeft = mmAttr("left", 10);
        page.marginTop = mmAttr("top", 10);
        page.marginRight = mmAttr("right", 10);
        page.marginBottom = mmAttr("bottom", 10);
        page.visible = boolAttr("visible", true);
        // These two flags enforce the nesting order of data bands. Master, detail, sub-detail
        // passes; master, detail, master, sub-detail fails, because a new master clears
        // haveDetail. As a detail needs a master first, haveDetail implies haveMaster.
        bool haveMaster = false;
        bool haveDetail = false;   // of the last master: sub-details hang on it
        while (childElement()) {
            if (m_xml.name() != QLatin1String("band"))
                fail(QStringLiteral("Oczekiwano elementu <band>, jest <%1>").arg(m_xml.name()));
            Band band = readBand();
            if (band.kind == BandKind::MasterData) {
                haveMaster = true;
                haveDetail = false;
            }
            // The band's own position is passed because readBand has already taken the reader to
            // the band's end tag.
            if (band.kind == BandKind::DetailData && !haveMaster)
                fail(QStringLiteral("Pasmo detailData musi stać po paśmie masterData"), band.line, band.column);
            if (band.kind == BandKind::DetailData)
                haveDetail = true;
            if (band.kind == BandKind::SubDetailData && !haveDetail)
                fail(QStringLiteral("Pasmo subDetailData musi stać po paśmie detailData"), band.line, band.column);
            page.bands.push_back(std::move(band));
        }
        return page;
    }

    Band readBand()
    {
        allow({"type", "name", "height", "dataSet", "masterFields", "detailFields", "condition", "printIf",
               "stretch", "newPageAfter"});
        static const QHash<QString, BandKind> kinds{
            {QStringLiteral("title"), BandKind::ReportTitle}, {QStringLiteral("pageHeader"), BandKind::PageHeader},
            {QStringLiteral("masterData"), BandKind::MasterData}, {QStringLiteral("detailData"), BandKind::DetailData},
            {QStringLiteral("subDetailData"), BandKind::SubDetailData},
            {QStringLiteral("groupHeader"), BandKind::GroupHeader}, {QStringLiteral("groupFooter"), BandKind::GroupFooter},
            {QStringLiteral("pageFooter"), BandKind::PageFooter}, {QStringLiteral("summary"), BandKind::ReportSummary}};
        Band band;
        // Taken before any child is read, since childElement replaces m_line and m_column.
        // Attributes are likewise all read before the loop below, while the start tag is still
        // current.
        band.line = m_line;
        band.column = m_column;
        const QString type = attr("type");
        if (!kinds.contains(type))
            fail(QStringLiteral("type: nieznany rodzaj pasma „%1”").arg(type));
        band.kind = kinds.value(type);
        band.name = attr("name");
        band.height = mmAttr("height", 5);
        band.dataSet = attr("dataSet");
        band.masterFields = attr("masterFields");
        band.detailFields = attr("detailFields");
        band.condition = attr("condition");
        band.printIf = attr("printIf");
        band.stretch = boolAttr("stretch", false);
        band.newPageAfter = boolAttr("newPageAfter", false);
        const bool data = band.kind == BandKind::MasterData || band.kind == BandKind::DetailData ||
                          band.kind == BandKind::SubDetailData;
        if (data && band.dataSet.isEmpty())
            fail(QStringLiteral("Pasmo danych wymaga atrybutu dataSet"));
        if (band.kind == BandKind::GroupHeader && band.condition.isEmpty())
            fail(QStringLiteral("Nagłówek grupy wymaga atrybutu condition"));
        // Compares the number of parts, not the names. An absent list splits into one empty part,
        // so two absent lists agree, while "A;B" against "X" is 2 to 1 and is refused.
        if (band.masterFields.split(QLatin1Char(';')).size() != band.detailFields.split(QLatin1Char(';')).size())
            fail(QStringLiteral("masterFields i detailFields muszą mieć tyle samo pól"));
        checkExpression(band.condition, true);
        checkExpression(band.printIf, true);
        while (childElement()) {
            // Everything except a column group goes to readObject, which refuses tags it does not
            // know.
            if (m_xml.name() != QLatin1String("columns")) {
                band.objects.push_back(readObject());
                continue;
            }
            if (band.columns)
                fail(QStringLiteral("Pasmo może mieć tylko jedną grupę <columns>"));
            band.columns = readColumns();
        }
        return band;
    }

    ColumnGroup readColumns()
    {
        allow({"dataSet", "x", "width"});
        ColumnGroup group;
        group.line = m_line;
        group.column = m_column;
        group.dataSet = attr("dataSet");
        if (group.dataSet.isEmpty())
            fail(QStringLiteral("Grupa kolumn wymaga atrybutu dataSet"));
        group.x = mmAttr("x", 0);
        // Tested separately because mmAttr would quietly put 10 in place of a missing width.
        if (attr("width").isEmpty())
            fail(QStringLiteral("Grupa kolumn wymaga atrybutu width"));
        group.width = mmAttr("width", 10);
        if (group.width <= 0)
            fail(QStringLiteral("width: szerokość kolumny musi być większa od 0"));
        while (childElement()) {
            // readObject would refuse this tag too, but only as an unknown object; here the
            // message names the real reason.
            if (m_xml.name() == QLatin1String("columns"))
                fail(QStringLiteral("Grupa kolumn nie może zawierać innej grupy <columns>"));
            group.objects.push_back(readObject());
        }
        return group;
    }

    // Reads one object of a band or column group. All attributes have to be fetched before
    // skipCurrentElement or readElementText, which move the reader to the end tag, where there are
    // no attributes left. That is why printIf is stored at the top although it is checked last.
    ReportObject readObject()
    {
        ReportObject o;
        o.line = m_line;
        o.column = m_column;
        const QString tag = m_xml.name().toString();
        o.name = attr("name");
        o.printIf = attr("printIf");
        o.frameWidth = mmAttr("frameWidth", 0.2);
        o.color = colorAttr("color", Qt::black);
        if (tag == QLatin1String("line")) {
            allow({"name", "x1", "y1", "x2", "y2", "frameWidth", "color", "printIf"});
            o.kind = ObjectKind::Line;
            // Built from the two end points and not normalised, so the direction survives: a line
            // from (10, 50) to (40, 20) has width 30 and height -30.
            o.rect = QRectF(QPointF(mmAttr("x1", 0), mmAttr("y1", 0)), QPointF(mmAttr("x2", 0), mmAttr("y2", 0)));
            m_xml.skipCurrentElement();
        } else if (tag == QLatin1String("text") || tag == QLatin1String("rect") || tag == QLatin1String("picture")) {
            o.rect = QRectF(mmAttr("x", 0), mmAttr("y", 0), mmAttr("width", 10), mmAttr("height", 5));
            o.frame = frameAttr();
            // The fallback is an invalid colour, which keeps a missing fill apart from every real
            // colour, black included.
            o.fill = colorAttr("fill", QColor());
            if (tag == QLatin1String("rect")) {
                allow({"name", "x", "y", "width", "height", "frameWidth", "color", "fill", "printIf", "frame"});
                o.kind = ObjectKind::Rectangle;
                // A rectangle with no frame attribute gets all four sides, while text and pictures
                // get none. A frame that is given keeps just the sides it names.
                if (attr("frame").isEmpty())
                    o.frame = FrameAll;
                m_xml.skipCurrentElement();
            } else if (tag == QLatin1String("picture")) {
                allow({"name", "x", "y", "width", "height", "frameWidth", "color", "fill", "printIf", "frame", "file"});
                o.kind = ObjectKind::Picture;
                const QString file = attr("file");
                // Read even when a file is named, because this call also takes the reader to the
                // end tag. The file then wins and the embedded data is ignored. With neither, the
                // picture stays null and the object is accepted.
                const QString data = m_xml.readElementText().trimmed();
                if (!file.isEmpty()) {
                    // Only a plain file name may be joined to the template's folder. Two dots
                    // anywhere are refused, so "a..b.png" fails as well.
                    if (file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file.contains(QLatin1String("..")))
                        fail(QStringLiteral("file: obrazek musi leżeć w folderze szablonu"), o.line, o.column);
                    o.picture.load(QDir(m_base).filePath(file));
                    if (o.picture.isNull())
                        fail(QStringLiteral("Nie można wczytać obrazka „%1”").arg(file), o.line, o.column);
                } else if (!data.isEmpty()) {
                    // Line breaks inside the base64 data do no harm: fromBase64 skips characters
                    // outside its alphabet by default.
                    o.picture.loadFromData(QByteArray::fromBase64(data.toLatin1()));
                    if (o.picture.isNull())
                        fail(QStringLiteral("Błędne dane obrazka (oczekiwano PNG w base64)"), o.line, o.column);
                }
            } else {
                allow({"name", "x", "y", "width", "height", "frameWidth", "color", "fill", "printIf", "frame", "font",
                       "size", "bold", "italic", "underline", "strikeOut", "align", "valign", "wrap", "stretch", "shrink",
                       "format"});
                o.kind = ObjectKind::Text;
                o.font.family = attr("font", o.font.family);
                o.font.size = numAttr("size", o.font.size);
                if (o.font.size <= 0 || o.font.size > kLargestFontPt)
                    fail(QStringLiteral("size: dozwolone więcej niż 0 i najwyżej %1 punktów, jest „%2”").arg(kLargestFontPt).arg(attr("size")));
                o.font.bold = boolAttr("bold", false);
                o.font.italic = boolAttr("italic", false);
                o.font.underline = boolAttr("underline", false);
                o.font.strikeOut = boolAttr("strikeOut", false);
                static const QHash<QString, HAlign> aligns{{QStringLiteral("left"), HAlign::Left},
                    {QStringLiteral("center"), HAlign::Center}, {QStringLiteral("right"), HAlign::Right},
                    {QStringLiteral("justify"), HAlign::Justify}};
                static const QHash<QString, VAlign> valigns{{QStringLiteral("top"), VAlign::Top},
                    {QStringLiteral("center"), VAlign::Center}, {QStringLiteral("bottom"), VAlign::Bottom}};
                const QString a = attr("align", QStringLiteral("left")), v = attr("valign", QStringLiteral("top"));
                if (!aligns.contains(a))
                    fail(QStringLiteral("align: dozwolone left, center, right, justify"));
                if (!valigns.contains(v))
                    fail(QStringLiteral("valign: dozwolone top, center, bottom"));
                o.align = aligns.value(a);
                o.valign = valigns.value(v);
                o.wordWrap = boolAttr("wrap", false);
                o.stretch = boolAttr("stretch", false);
                o.shrink = boolAttr("shrink", false);
                o.format = attr("format");
                const int line = m_line, column = m_column;
                // The text is kept untrimmed, spaces and line breaks included.
                o.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                // This one error gets its own message, since an unescaped < is its likely cause;
                // check() reports the others. Both come before the expression check, which would
                // otherwise judge text that was cut short.
                if (m_xml.error() == QXmlStreamReader::UnexpectedElementError)
                    fail(QStringLiteral("Obiekt <text> może zawierać tylko tekst i [wyrażenia], bez elementów w środku "
                                        "(znak < w tekście pisze się &lt;)"));
                check();
                m_line = line;
                m_column = column;
                checkExpression(o.text, false);
            }
        } else {
            fail(QStringLiteral("Nieznany obiekt <%1> (dozwolone text, line, rect, picture)").arg(tag));
        }
        // m_line and m_column still belong to this object, as none of the branches above calls
        // childElement.
        checkExpression(o.printIf, true);
        return o;
    }

    // Gives the sides as bit flags: "lt" is FrameLeft | FrameTop. Order, case and repeated letters
    // make no difference, and an absent attribute gives FrameNone.
    int frameAttr()
    {
        const QString s = attr("frame").toLower();
        // Must come before the letter loop, which would refuse the "a" of "all".
        if (s == QLatin1String("all"))
            return FrameAll;
        int sides = FrameNone;
        for (QChar c : s) {
            switch (c.unicode()) {
            case 'l': sides |= FrameLeft; break;
            case 't': sides |= FrameTop; break;
            case 'r': sides |= FrameRight; break;
            case 'b': sides |= FrameBottom; break;
            default: fail(QStringLiteral("frame: dozwolone all lub litery l, t, r, b"));
            }
        }
        return sides;
    }

    QXmlStreamReader& m_xml;
    QString m_base;
    int m_line = 0;
    int m_column = 0;
};

// Line and column (both from 1) of a place in a text.
std::pair<int, int> placeInText(QStringView text, qsizetype offset)
{
    const QStringView before = text.left(offset);
    const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
    // A byte order mark takes up an index but no visible column, so on the first line it is not
    // counted. At offset 0 nothing stands before, and the column is still 1.
    const bool bom = lineStart == 0 && before.startsWith(QChar(QChar::ByteOrderMark));
    return {int(before.count(QLatin1Char('\n'))) + 1, int(offset - lineStart) + (bom ? 0 : 1)};
}

// The first byte sequence that is not UTF-8, as a place in the text; line 0 when the whole file is UTF-8.
TemplateError firstUtf8Fault(const QByteArray& bytes, const QString& decoded)
{
    // Decoding drops a leading byte order mark, which puts the bytes 3 ahead of the text; this
    // makes up the difference.
    const int bom = bytes.startsWith("\xef\xbb\xbf") && !decoded.startsWith(QChar(QChar::ByteOrderMark)) ? 3 : 0;
    qsizetype from = 0;
    for (;;) {
        // Each undecodable sequence has become a replacement character. Everything before the
        // first bad one was valid, so encoding that prefix again gives its exact byte offset. For
        // the bytes 7A C5 82 B3 the mark is at index 2, the prefix takes 3 bytes, and byte 3 is
        // B3: a fault in column 3.
        const qsizetype i = decoded.indexOf(QChar(QChar::ReplacementCharacter), from);
        if (i < 0)
            return {};
        // A replacement character written in the file is text like any other.
        const qsizetype at = bom + decoded.left(i).toUtf8().size();
        if (bytes.mid(at, 3) != "\xef\xbf\xbd") {
            const auto [line, column] = placeInText(decoded, i);
            return {QStringLiteral("Plik szablonu nie jest zapisany w UTF-8 (a deklaracja XML nie podaje innego kodowania)"),
                    line, column, {}};
        }
        from = i + 1;
    }
}

// Turns the loader's exception into a return value. On a fault the output arguments may be partly
// filled, so use them only when the returned error is empty.
TemplateError parseInto(const QString& text, const QString& baseFolder, QString& title, int& zoom,
                        std::vector<PageSetup>& pages)
{
    QXmlStreamReader xml(text);
    Loader loader(xml, baseFolder);
    try {
        loader.load(title, zoom, pages);
    } catch (const LoadFailure& f) {
        return f.error;
    }
    return {};
}

// Searches in template order and returns the first match, so with duplicate names the earlier one
// wins. Within a band its own objects come before those of its column group. The pointer leads
// into the vectors and is invalid once the pages are cleared or replaced.
template <typename T, typename Fn>
T* findIn(std::vector<PageSetup>& pages, Fn fn)
{
    for (PageSetup& p : pages)
        for (Band& b : p.bands) {
            if constexpr (std::is_same_v<T, Band>) {
                if (fn(b))
                    return &b;
            } else {
                for (ReportObject& o : b.objects)
                    if (fn(o))
                        return &o;
                if (b.columns)
                    for (ReportObject& o : b.columns->objects)
                        if (fn(o))
                            return &o;
            }
        }
    return nullptr;
}

} // namespace

QSizeF PageSetup::paperSizeMm() const
{
    // A4 upright is the starting value and also serves any name other than A3 and A5. Landscape
    // swaps the sides: A5 becomes 210 by 148.
    QSizeF size(210, 297);
    if (paper == QLatin1String("A3"))
        size = QSizeF(297, 420);
    else if (paper == QLatin1String("A5"))
        size = QSizeF(148, 210);
    return landscape ? size.transposed() : size;
}

QString TemplateError::toString() const
{
    const QString place = line > 0 ? QStringLiteral("wiersz %1, kolumna %2").arg(line).arg(column) : QString();
    // All three values go into one arg() call, so a %1 inside the file name or message is not
    // mistaken for a placeholder. The result reads like "Szablon „a.xml”, wiersz 3, kolumna 7:
    // ...", or without a file "Wiersz 3, kolumna 7: ...".
    if (!file.isEmpty())
        return QStringLiteral("Szablon „%1”%2: %3").arg(file, place.isEmpty() ? QString() : QStringLiteral(", ") + place, message);
    if (place.isEmpty())
        return message;
    return place.at(0).toUpper() + place.mid(1) + QStringLiteral(": ") + message;
}

bool Template::loadFromFile(const QString& path)
{
    clear();
    if (!readFile(path)) {
        // Whoever reads the fault must know which of the templates holds it.
        m_error.file = QFileInfo(path).fileName();
        return false;
    }
    // Set only after readFile, because loadFromText inside it calls clear(), which would wipe the
    // name.
    m_fileName = path;
    return true;
}

bool Template::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = {QStringLiteral("Nie można otworzyć pliku %1").arg(path), 0, 0, {}};
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The XML declaration decides the encoding; the loader works on text.
    QString text = QString::fromUtf8(bytes);
    // The XML declaration's encoding, read from the file itself: a reader that does not know the name
    // would not report it, and the text would be taken as UTF-8.
    const int bom = bytes.startsWith("\xef\xbb\xbf") ? 3 : 0;
    // Latin-1 maps each byte to one character, so the ASCII declaration can be read before the
    // encoding is known, and malformed bytes cannot upset the offsets.
    const QString head = QString::fromLatin1(bytes.mid(bom, 200));
    const XmlDeclaration declaration = readXmlDeclaration(head);
    const QString& encoding = declaration.encoding;
    if (!encoding.isEmpty() && encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(encoding.toLatin1().constData());
        if (!decoder.isValid()) {
            const auto [line, column] = placeInText(head, declaration.encodingAt);
            m_error = {QStringLiteral("Nieznane kodowanie znaków %1").arg(encoding), line, column, {}};
            return false;
        }
        text = decoder(bytes);
    } else {
        // fromUtf8 does not fail on bad bytes but replaces them, so they have to be looked for
        // here or damaged text would be loaded.
        m_error = firstUtf8Fault(bytes, text);
        if (!m_error.isEmpty())
            return false;
    }
    // The absolute folder lets picture files be found beside the template whatever the current
    // directory is.
    return loadFromText(text, QFileInfo(path).absolutePath());
}

bool Template::loadFromText(const QString& text, const QString& baseFolder)
{
    clear();
    // Everything is read into locals and moved into the members only at the end, so a fault
    // halfway through never leaves a partly loaded template.
    QString title;
    int zoom = 1;
    std::vector<PageSetup> pages;
    // The declaration is the loader's to read: a template is XML 1.0 whatever it declares, and one
    // naming another encoding would confuse a reader given text, which gets blanks in its place (its
    // line breaks kept, so that the reader's lines are the template's).
    const XmlDeclaration declaration = readXmlDeclaration(text);
    if (!declaration.fault.isEmpty()) {
        const auto [line, column] = placeInText(text, declaration.faultAt);
        m_error = {declaration.fault, line, column, {}};
        return false;
    }
    // Blanking a copy keeps every offset and line in place, while m_text receives the text as
    // given. A negative start skips the loop.
    QString body = text;
    for (qsizetype i = declaration.start; i >= 0 && i < declaration.end; ++i)
        if (body.at(i) != QLatin1Char('\n'))
            body[i] = QLatin1Char(' ');
    m_error = parseInto(body, baseFolder, title, zoom, pages);
    if (!m_error.isEmpty())
        return false;
    m_text = text;
    m_title = title;
    m_initialZoom = zoom;
    m_pages = std::move(pages);
    return true;
}

TemplateError Template::check(const QString& text)
{
    // Loads into a throwaway template, so checking a text leaves other templates untouched; the
    // error is returned by value and outlives t.
    Template t;
    t.loadFromText(text);
    return t.error();
}

// Every load runs this first. Pointers obtained earlier from findPage, findObject or findBand
// dangle afterwards. The zoom returns to 1, the same default that a template without initialZoom
// gets.
void Template::clear()
{
    m_pages.clear();
    m_text.clear();
    m_title.clear();
    m_fileName.clear();
    m_initialZoom = 1;
    m_error = {};
}

PageSetup* Template::findPage(const QString& name)
{
    for (PageSetup& p : m_pages)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void Template::setPageVisible(int index, bool visible)
{
    if (index >= 0 && index < pageCount())
        m_pages[size_t(index)].visible = visible;
}

bool Template::hasObject(const QString& name) const
{
    // The cast only lets the non-const search be reused: findObject changes nothing, and its
    // pointer is dropped after the comparison.
    return const_cast<Template*>(this)->findObject(name) != nullptr;
}

ReportObject* Template::findObject(const QString& name)
{
    // Objects without a name attribute have an empty name, so an empty search would otherwise
    // return the first unnamed one. findBand guards against the same.
    if (name.isEmpty())
        return nullptr;
    return findIn<ReportObject>(m_pages, [&](const ReportObject& o) { return o.name.compare(name, Qt::CaseInsensitive) == 0; });
}

Band* Template::findBand(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    return findIn<Band>(m_pages, [&](const Band& b) { return b.name.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace report
