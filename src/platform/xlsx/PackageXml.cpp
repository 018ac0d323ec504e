/*
 * Escapes text for XML, decodes the "_xHHHH_" codes, and cuts a document into raw pieces that can
 * be put together again. split() uses the stream reader only to find where elements begin and end,
 * and copies the source text between those offsets, so a child keeps its exact spelling. The head
 * runs through the root's start tag, the tail starts at its end tag, and join() writes the
 * children between them.
 */
#include "platform/xlsx/PackageXml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace xlsx::xml {

namespace {

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString escape(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); continue;
        case u'<': out += QLatin1String("&lt;"); continue;
        case u'>': out += QLatin1String("&gt;"); continue;
        case u'"': out += QLatin1String("&quot;"); continue;
        default: break;
        }
        // A valid surrogate pair is one character above 0xFFFF and passes unchanged; a lone half
        // falls through to the code below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        // Characters XML cannot hold are written as their code: 0x1 becomes "_x0001_".
        if (!allowedInXml(c.unicode()) || c.isSurrogate()) {
            out += QLatin1String("_x") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')
                + QLatin1Char('_');
            continue;
        }
        // A literal "_x0041_" in a text must not read back as "A".
        if (c == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{4}$"));
            if (hex.match(text.mid(i + 2, 4)).hasMatch()) {
                // Only the underscore is encoded, so "_x0041_" becomes "_x005F_x0041_". Reading
                // back turns "_x005F_" into "_" and goes on after it, where "x0041_" no longer
                // matches.
                out += QLatin1String("_x005F_");
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Decodes only these codes; entities such as "&amp;" are left as they are.
QString unescapeCodes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression code(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = code.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

Parts split(const QString& xml)
{
    Parts parts;
    QXmlStreamReader reader(xml);
    int depth = 0;
    // The reader reports where a token ends, not where it starts, so the previous token's end is
    // kept as the place to search from.
    qsizetype lastEnd = 0;
    qsizetype childStart = 0;
    QString childName;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        const qsizetype offset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            if (depth == 0) {
                parts.head = xml.left(offset);
            } else if (depth == 1) {
                // The start token began after the previous token's end; skip the whitespace between.
                childStart = lastEnd;
                while (childStart < offset && xml.at(childStart) != u'<')
                    ++childStart;
                // The name comes without its namespace prefix, which remains in the raw text.
                childName = reader.name().toString();
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 1) {
                // Deeper elements are not split: they stay inside the raw text of their child of
                // the root. Text and comments directly between children belong to no part.
                parts.children.append({childName, xml.mid(childStart, offset - childStart)});
            } else if (depth == 0) {
                qsizetype tagStart = lastEnd;
                while (tagStart < offset && xml.at(tagStart) != u'<')
                    ++tagStart;
                if (xml.mid(tagStart, offset - tagStart).startsWith(QLatin1String("</")))
                    parts.tail = xml.mid(tagStart);
                else
                    parts.tail.clear(); // an empty root written "<root/>": its head holds it all
            }
        }
        lastEnd = offset;
    }
    // An error anywhere in the document clears ok, though the parts read before it stay filled.
    parts.ok = !reader.hasError() && !parts.head.isEmpty();
    // "<root/>" becomes the head "<root>" and the tail "</root>". The name is taken after the last
    // "<", since an XML declaration may stand before the root; a prefix stays part of it.
    if (parts.ok && parts.tail.isEmpty() && parts.head.endsWith(QLatin1String("/>"))) {
        // Open the empty root so children can be added.
        const QString name = parts.head.mid(parts.head.lastIndexOf(u'<') + 1).section(QRegularExpression(QStringLiteral("[\\s/>]")), 0, 0);
        parts.head.chop(2);
        parts.head += u'>';
        parts.tail = QStringLiteral("</") + name + u'>';
    }
    return parts;
}

QString join(const Parts& parts)
{
    QString out = parts.head;
    for (const Element& e : parts.children)
        out += e.raw;
    out += parts.tail;
    return out;
}

} // namespace xlsx::xml
