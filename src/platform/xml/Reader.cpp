#include "platform/xml/Reader.h"

#include "platform/text/Quote.h"
#include "platform/xml/MarkupScan.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace xml {

// Named, not anonymous: the reader's state holds these.
namespace input {

// Bytes read and decoded at a time.
constexpr qint64 kChunk = 256 * 1024;
// The parser decodes what it is given whole before it reads on: a read handed over in slices of
// this size stays in the processor's cache while the parser reads it.
constexpr qsizetype kParserSlice = 16 * 1024;

// Whether a byte sequence is valid UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF), fed in chunks that may split a sequence, and whether it held any multi-byte one.
class Utf8Check {
public:
    void add(QByteArrayView bytes)
    {
        if (!m_valid)
            return;
        const char* p = bytes.data();
        const char* const end = p + bytes.size();
        while (p < end) {
            if (m_need == 0) {
                // Most of a package is ASCII: eight bytes at a time while none has its high bit.
                for (quint64 w; end - p >= 8; p += 8) {
                    std::memcpy(&w, p, 8);
                    if (w & 0x8080808080808080ULL)
                        break;
                }
                if (p == end)
                    break;
            }
            const uchar b = uchar(*p++);
            if (m_need > 0) {
                if (b < m_low || b > m_high) {
                    m_valid = false;
                    return;
                }
                m_low = 0x80;
                m_high = 0xBF;
                --m_need;
                continue;
            }
            if (b < 0x80)
                continue;
            m_multiByte = true;
            if (b >= 0xC2 && b <= 0xDF) {
                m_need = 1;
            } else if (b == 0xE0) {
                m_need = 2;
                m_low = 0xA0;
            } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
                m_need = 2;
            } else if (b == 0xED) {
                m_need = 2;
                m_high = 0x9F;
            } else if (b == 0xF0) {
                m_need = 3;
                m_low = 0x90;
            } else if (b >= 0xF1 && b <= 0xF3) {
                m_need = 3;
            } else if (b == 0xF4) {
                m_need = 3;
                m_high = 0x8F;
            } else {
                m_valid = false;
                return;
            }
        }
    }
    // The input ended: a sequence left open makes it invalid.
    void end()
    {
        if (m_need > 0)
            m_valid = false;
    }
    bool valid() const { return m_valid; }
    bool multiByte() const { return m_multiByte; }

private:
    int m_need = 0;
    uchar m_low = 0x80, m_high = 0xBF;
    bool m_valid = true;
    bool m_multiByte = false;
};

// What may follow the document element: white space, comments and processing instructions.
class TailCheck {
public:
    // The line where the document element ends.
    void start(qint64 line) { m_lines = LineCount(line); }
    // False at the first character that cannot stand there.
    bool add(QStringView text)
    {
        for (const QChar c : text) {
            m_lines.add(c);
            switch (m_state) {
            case Misc:
                if (c == u'<')
                    m_state = Open;
                else if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                    return false;
                break;
            case Open:
                if (c == u'!')
                    m_state = Bang;
                else if (c == u'?')
                    m_state = Pi;
                else
                    return false;
                break;
            case Bang: if (c != u'-') return false; m_state = Bang2; break;
            case Bang2: if (c != u'-') return false; m_state = Comment; break;
            case Comment: if (c == u'-') m_state = Dash; break;
            case Dash: m_state = c == u'-' ? Dash2 : Comment; break;
            case Dash2: if (c != u'>') return false; m_state = Misc; break;
            case Pi: if (c == u'?') m_state = PiEnd; break;
            case PiEnd: m_state = c == u'>' ? Misc : c == u'?' ? PiEnd : Pi; break;
            }
        }
        return true;
    }
    bool complete() const { return m_state == Misc; }
    qint64 line() const { return m_lines.line(); }

private:
    enum State { Misc, Open, Bang, Bang2, Comment, Dash, Dash2, Pi, PiEnd };
    State m_state = Misc;
    LineCount m_lines;
};

QString quoted(QStringView value)
{
    return QStringLiteral("„%1”").arg(text::briefQuote(value));
}

QString lineOf(qint64 line)
{
    return QStringLiteral("Wiersz %1: ").arg(line);
}

// What the pass ahead of the parser found, said for the user and for the log.
Error faultError(const QString& path, const Fault& f)
{
    const QString where = lineOf(f.line);
    const QString log = QStringLiteral("%1: line %2: ").arg(path).arg(f.line);
    switch (f.what) {
    case Fault::What::Character: {
        const QString code = QStringLiteral("U+%1").arg(uint(f.character), 4, 16, QLatin1Char('0')).toUpper();
        return Error(Error::Kind::NotWellFormed, where + QStringLiteral("znak %1, którego XML nie dopuszcza.").arg(code),
                     log + QStringLiteral("character %1, not allowed in XML").arg(code));
    }
    case Fault::What::Text: {
        const QString limit = QString::number(Reader::TextLimit);
        const QString message = f.element.isEmpty()
                                    ? QStringLiteral("tekst dłuższy niż %1 znaków (%2).").arg(limit, quoted(f.start))
                                    : QStringLiteral("tekst elementu %1 jest dłuższy niż %2 znaków (%3).").arg(quoted(f.element), limit, quoted(f.start));
        return Error(Error::Kind::TooLarge, where + message,
                     log + QStringLiteral("a text of %1 longer than %2 characters").arg(text::briefQuote(f.element), limit));
    }
    case Fault::What::AttributeValue: {
        const QString limit = QString::number(Reader::TextLimit);
        return Error(Error::Kind::TooLarge,
                     where + QStringLiteral("wartość atrybutu %1 elementu %2 jest dłuższa niż %3 znaków (%4).")
                                 .arg(quoted(f.attribute), quoted(f.element), limit, quoted(f.start)),
                     log + QStringLiteral("a value of %1 longer than %2 characters").arg(text::briefQuote(f.attribute), limit));
    }
    case Fault::What::Attributes: {
        const QString limit = QString::number(Reader::AttributeLimit);
        return Error(Error::Kind::TooLarge, where + QStringLiteral("element %1 ma więcej niż %2 atrybutów.").arg(quoted(f.element), limit),
                     log + QStringLiteral("%1 has more than %2 attributes").arg(text::briefQuote(f.element), limit));
    }
    case Fault::What::Markup: {
        const QString limit = QString::number(Reader::MarkupLimit);
        const QString message = f.element.isEmpty()
                                    ? QStringLiteral("znacznik, komentarz lub instrukcja dłuższe niż %1 znaków.").arg(limit)
                                    : QStringLiteral("znacznik elementu %1 jest dłuższy niż %2 znaków.").arg(quoted(f.element), limit);
        return Error(Error::Kind::TooLarge, where + message, log + QStringLiteral("markup longer than %1 characters").arg(limit));
    }
    }
    return Error(Error::Kind::NotWellFormed, where, log);
}

// Element names repeat all through a package: each one is made once and shared by every element
// of that name. A name whose place is taken by another is made anew each time, so that a document
// of endless names keeps no more than the table.
class Names {
public:
    const QString& of(QStringView name)
    {
        QString& kept = m_kept[qHash(name) % m_kept.size()];
        if (kept == name)
            return kept;
        if (kept.isNull()) {
            kept = name.toString();
            return kept;
        }
        m_other = name.toString();
        return m_other;
    }

private:
    std::array<QString, 256> m_kept;
    QString m_other;
};

bool isUtf8Name(const QString& name)
{
    QString n = name.toLower();
    n.remove(u'-').remove(u'_');
    return n == QLatin1String("utf8");
}

} // namespace input

using namespace input;

struct Reader::State {
    QString path;
    QFile file;
    qint64 sizeLimit = 0;
    qint64 bytesRead = 0;
    bool eof = false;
    // Checked UTF-8 of the last read not handed to the parser yet (from pendingAt on).
    QByteArray pending;
    qsizetype pendingAt = 0;

    QString encoding;      // as declared
    QStringDecoder decoder;
    Utf8Check utf8;
    bool mustBeUtf8 = false;   // declared (or assumed) UTF-8
    bool eightBit = false;     // declared in an 8-bit encoding: mislabelled UTF-8 is refused

    QXmlStreamReader xml;
    // The decoded input still needed: from textStart (an offset into the decoded input) on.
    QString text;
    qint64 textStart = 0;
    qint64 lastEnd = 0;        // where the last token handed on ended
    qint64 pin = -1;           // the start of the element being built: kept until it is complete
    qint64 kept = -1;          // the start of the element whose source is kept (keepSource)
    QString name;
    bool ended = false;
    TailCheck tail;
    bool inTail = false;
    MarkupScan scan{TextLimit, AttributeLimit, MarkupLimit};
    Names names;
    // The children's names of the element readChildTexts read last, by place (at most 256): the
    // rows of a package name theirs alike, so the next element's are most likely the same.
    std::vector<QString> childNames;

    Error encodingError(const QString& message, const QString& what) const
    {
        return Error(Error::Kind::EncodingMismatch, message, QStringLiteral("%1: %2").arg(path, what), encoding);
    }
    Error notWellFormed(qint64 line, const QString& message, const QString& what) const
    {
        return Error(Error::Kind::NotWellFormed, lineOf(line) + message, QStringLiteral("%1: line %2: %3").arg(path).arg(line).arg(what));
    }
    Error contentAfter() const
    {
        return notWellFormed(tail.line(), QStringLiteral("po elemencie głównym dokumentu stoi inna treść."),
                             QStringLiteral("content after the document element"));
    }
};

Reader::Reader(const QString& path, qint64 sizeLimit) : m(std::make_unique<State>())
{
    m->path = path;
    m->sizeLimit = sizeLimit;
    m->file.setFileName(path);
    if (!m->file.open(QIODevice::ReadOnly))
        throw Error(Error::Kind::CannotRead, QStringLiteral("Nie można otworzyć pliku (%1).").arg(m->file.errorString()),
                    QStringLiteral("%1: %2").arg(path, m->file.errorString()));
    if (m->file.size() > sizeLimit)
        throw Error(Error::Kind::TooLarge,
                    QStringLiteral("Plik ma %1 bajtów, więcej niż dopuszczalne %2.").arg(QString::number(m->file.size()), QString::number(sizeLimit)),
                    QStringLiteral("%1: %2 bytes, more than %3").arg(path, QString::number(m->file.size()), QString::number(sizeLimit)));

    // The encoding: a byte-order mark, else the declaration (in ASCII at the very start), else UTF-8.
    const QByteArray start = m->file.peek(512);
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(start);
    if (bom && *bom != QStringConverter::Utf8) {
        m->encoding = QString::fromLatin1(QStringConverter::nameForEncoding(*bom));
        m->decoder = QStringDecoder(*bom);
    } else {
        const qsizetype from = bom ? 3 : 0;
        static const QRegularExpression declaration(
            QStringLiteral("^<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
        const QRegularExpressionMatch d = declaration.match(QString::fromLatin1(start.mid(from)));
        m->encoding = d.hasMatch() ? d.captured(2) : QStringLiteral("UTF-8");
        if (bom && !isUtf8Name(m->encoding))
            throw m->encodingError(QStringLiteral("Plik zaczyna się znacznikiem kolejności bajtów UTF-8, a deklaruje kodowanie %1.")
                                       .arg(quoted(m->encoding)),
                                   QStringLiteral("a UTF-8 byte-order mark"));
        if (isUtf8Name(m->encoding)) {
            m->decoder = QStringDecoder(QStringConverter::Utf8);
            m->mustBeUtf8 = true;
            // Fixes the parser on UTF-8 whatever the declaration says, as a text fed to it would.
            m->xml.addData(QString());
        } else {
            // By name, so that the code pages Qt knows through ICU (windows-1250) are found too.
            m->decoder = QStringDecoder(m->encoding.toLatin1().constData());
            if (!m->decoder.isValid())
                throw Error(Error::Kind::UnsupportedEncoding,
                            QStringLiteral("Plik deklaruje kodowanie znaków %1, którego program nie zna.").arg(quoted(m->encoding)),
                            QStringLiteral("%1: unknown encoding %2").arg(path, text::briefQuote(m->encoding)), m->encoding);
            m->eightBit = !m->encoding.startsWith(QLatin1String("utf"), Qt::CaseInsensitive)
                          && !m->encoding.startsWith(QLatin1String("ucs"), Qt::CaseInsensitive);
        }
    }
    feed();
}

Reader::~Reader() = default;

const QString& Reader::encoding() const
{
    return m->encoding;
}

void Reader::feed()
{
    State& s = *m;
    if (s.eof)
        return;
    QByteArray bytes(kChunk, Qt::Uninitialized);
    const qint64 n = s.file.read(bytes.data(), kChunk);
    if (n < 0)
        throw Error(Error::Kind::CannotRead, QStringLiteral("Nie można odczytać pliku (%1).").arg(s.file.errorString()),
                    QStringLiteral("%1: %2").arg(s.path, s.file.errorString()));
    bytes.truncate(n);
    s.bytesRead += n;
    if (s.bytesRead > s.sizeLimit)
        throw Error(Error::Kind::TooLarge, QStringLiteral("Plik jest większy niż dopuszczalne %1 bajtów.").arg(s.sizeLimit),
                    QStringLiteral("%1: more than %2 bytes").arg(s.path, QString::number(s.sizeLimit)));

    if (s.mustBeUtf8 || s.eightBit) {
        s.utf8.add(bytes);
        if (n == 0)
            s.utf8.end();
        if (s.mustBeUtf8 && !s.utf8.valid())
            throw s.encodingError(QStringLiteral("Plik nie jest poprawnym tekstem UTF-8, choć w tym kodowaniu powinien być zapisany."),
                                  QStringLiteral("not valid UTF-8"));
    }
    if (n == 0) {
        s.eof = true;
        s.file.close();
        if (s.eightBit && s.utf8.valid() && s.utf8.multiByte())
            throw s.encodingError(QStringLiteral("Plik deklaruje kodowanie %1, a jest zapisany w UTF-8.").arg(quoted(s.encoding)),
                                  QStringLiteral("the bytes are UTF-8"));
        if (const std::optional<Fault> f = s.scan.end())
            throw faultError(s.path, *f);
        return;
    }
    const auto undefinedBytes = [&s] {
        return s.encodingError(QStringLiteral("Plik zawiera bajty, których zadeklarowane kodowanie %1 nie zna.").arg(quoted(s.encoding)),
                               QStringLiteral("bytes the encoding does not define"));
    };
    if (s.inTail) {
        const QString decoded = s.decoder.decode(bytes);
        if (s.decoder.hasError())
            throw undefinedBytes();
        if (const std::optional<Fault> f = s.scan.add(decoded))
            throw faultError(s.path, *f);
        if (!s.tail.add(decoded))
            throw s.contentAfter();
        return;
    }
    // What no token or element being built can need any more goes; the parser may have taken the
    // first characters of the next start tag with the token before it.
    const qint64 keep = std::min(s.pin >= 0 ? s.pin : s.lastEnd, s.lastEnd - 2);
    if (const qint64 drop = keep - s.textStart; drop > kChunk && drop > s.text.size() / 2) {
        s.text.remove(0, drop);
        s.textStart += drop;
    }
    // Decoded straight after the text kept, without a text of its own on the way.
    const qsizetype kept = s.text.size();
    s.text.resize(kept + s.decoder.requiredSpace(bytes.size()));
    const QChar* const decodedEnd = s.decoder.appendToBuffer(s.text.data() + kept, bytes);
    s.text.resize(decodedEnd - s.text.constData());
    if (s.decoder.hasError())
        throw undefinedBytes();
    const QStringView decoded = QStringView(s.text).mid(kept);
    // Before the parser sees them: it would hold a long piece whole before it could be refused.
    if (const std::optional<Fault> f = s.scan.add(decoded))
        throw faultError(s.path, *f);
    // Checked UTF-8 goes to the parser as it came, which decodes it as its own input; a text would
    // be encoded back into UTF-8 first. The parser's encoding is fixed before the first bytes.
    if (s.mustBeUtf8) {
        s.pending = std::move(bytes);
        s.pendingAt = 0;
        feedParser();
    } else
        s.xml.addData(decoded.toString());
}

void Reader::feedParser()
{
    State& s = *m;
    const qsizetype n = std::min(kParserSlice, s.pending.size() - s.pendingAt);
    s.xml.addData(s.pending.sliced(s.pendingAt, n));
    s.pendingAt += n;
}

QXmlStreamReader::TokenType Reader::next()
{
    State& s = *m;
    if (s.ended)
        return QXmlStreamReader::EndDocument;
    for (;;) {
        const QXmlStreamReader::TokenType t = s.xml.readNext();
        if (t == QXmlStreamReader::Invalid) {
            if (s.xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && s.pendingAt < s.pending.size()) {
                feedParser();
                continue;
            }
            if (s.xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !s.eof) {
                feed();
                continue;
            }
            // The parser's own words (in English unless a translation is loaded), quoted briefly:
            // they may hold a character of the input.
            const QString why = text::briefQuote(s.xml.errorString());
            throw Error(Error::Kind::NotWellFormed,
                        QStringLiteral("Wiersz %1, kolumna %2: niepoprawna budowa dokumentu XML (%3).")
                            .arg(QString::number(s.xml.lineNumber()), QString::number(s.xml.columnNumber()), why),
                        QStringLiteral("%1: line %2, column %3: %4")
                            .arg(s.path, QString::number(s.xml.lineNumber()), QString::number(s.xml.columnNumber()), why));
        }
        switch (t) {
        case QXmlStreamReader::DTD:
            throw Error(Error::Kind::DocumentType,
                        lineOf(s.xml.lineNumber()) + QStringLiteral("deklaracja typu dokumentu (DOCTYPE), której program nie dopuszcza."),
                        QStringLiteral("%1: line %2: a document type declaration").arg(s.path, QString::number(s.xml.lineNumber())));
        case QXmlStreamReader::EntityReference:
            throw s.notWellFormed(s.xml.lineNumber(), QStringLiteral("odwołanie do nieznanej encji %1.").arg(quoted(s.xml.name())),
                                  QStringLiteral("an unresolved entity"));
        case QXmlStreamReader::EndDocument:
            checkTail();
            s.ended = true;
            break;
        default:
            break;
        }
        s.lastEnd = s.xml.characterOffset();
        return t;
    }
}

// The parser ends its document with the document element's end tag; the rest of the input is
// checked here, decoded and checked as it is read, but not kept.
void Reader::checkTail()
{
    State& s = *m;
    s.inTail = true;
    s.tail.start(s.xml.lineNumber());
    const qint64 from = s.xml.characterOffset() - s.textStart;
    if (!s.tail.add(QStringView(s.text).mid(std::clamp<qint64>(from, 0, s.text.size()))))
        throw s.contentAfter();
    s.text.clear();
    s.textStart = s.xml.characterOffset();
    while (!s.eof)
        feed();
    if (!s.tail.complete())
        throw s.notWellFormed(s.tail.line(), QStringLiteral("niedokończony komentarz lub instrukcja na końcu pliku."),
                              QStringLiteral("an unfinished comment or instruction at the end"));
}

bool Reader::readNextStartElement()
{
    for (;;) {
        const QXmlStreamReader::TokenType t = next();
        if (t == QXmlStreamReader::StartElement) {
            m->name = m->names.of(m->xml.qualifiedName());
            return true;
        }
        if (t == QXmlStreamReader::EndElement || t == QXmlStreamReader::EndDocument)
            return false;
    }
}

const QString& Reader::name() const
{
    return m->name;
}

QXmlStreamAttributes Reader::attributes() const
{
    return m->xml.attributes();
}

qint64 Reader::lineNumber() const
{
    return m->xml.lineNumber();
}

void Reader::skipCurrentElement()
{
    int depth = 1;
    while (depth > 0) {
        const QXmlStreamReader::TokenType t = next();
        if (t == QXmlStreamReader::StartElement)
            ++depth;
        else if (t == QXmlStreamReader::EndElement || t == QXmlStreamReader::EndDocument)
            --depth;
    }
}

void Reader::finish()
{
    while (next() != QXmlStreamReader::EndDocument) {
    }
}

Element Reader::startElement()
{
    const State& s = *m;
    Element e;
    e.m_name = m->names.of(s.xml.qualifiedName());
    e.m_attributes = s.xml.attributes();
    e.m_line = s.xml.lineNumber();
    e.m_start = startTagOffset();
    return e;
}

qint64 Reader::startTagOffset() const
{
    const State& s = *m;
    // The start tag ends here; "<" cannot stand inside it, so the last one before is its first.
    qint64 i = s.xml.characterOffset() - 1 - s.textStart;
    while (i > 0 && s.text.at(i) != u'<')
        --i;
    return s.textStart + std::max<qint64>(i, 0);
}

void Reader::keepSource()
{
    State& s = *m;
    if (s.xml.isStartElement())
        s.kept = s.pin = startTagOffset();
}

QString Reader::keptSource()
{
    State& s = *m;
    if (s.kept < 0)
        return QString();
    const QString source = s.text.mid(s.kept - s.textStart, s.lastEnd - s.kept);
    s.kept = s.pin = -1;
    return source;
}

Element Reader::readElement()
{
    State& s = *m;
    if (!s.xml.isStartElement())
        return Element();
    std::vector<Element> open;
    open.push_back(startElement());
    // Inside an element whose source is kept, that one's start stays pinned.
    s.pin = s.kept >= 0 ? s.kept : open.back().m_start;
    Element whole;
    while (!open.empty()) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            open.push_back(startElement());
            break;
        case QXmlStreamReader::Characters: {
            Element& e = open.back();
            appendText(e.m_text, e.m_name, e.m_line);
            break;
        }
        case QXmlStreamReader::EndElement: {
            Element done = std::move(open.back());
            open.pop_back();
            done.m_end = s.xml.characterOffset();
            if (open.empty())
                whole = std::move(done);
            else
                open.back().m_children.push_back(std::move(done));
            break;
        }
        case QXmlStreamReader::EndDocument:
            throw s.notWellFormed(s.xml.lineNumber(), QStringLiteral("dokument kończy się wewnątrz elementu %1.").arg(quoted(open.back().m_name)),
                                  QStringLiteral("the document ends inside an element"));
        default:
            break;
        }
    }
    s.pin = s.kept;
    const auto source = std::make_shared<const QString>(s.text.mid(whole.m_start - s.textStart, whole.m_end - whole.m_start));
    shareSource(whole, source, whole.m_start);
    return whole;
}

// The runs of text between an element's children are each within the limit; joined, they must be too.
void Reader::appendText(QString& text, const QString& element, qint64 line) const
{
    const State& s = *m;
    if (text.size() + s.xml.text().size() > TextLimit) {
        Fault f;
        f.what = Fault::What::Text;
        f.line = line;
        f.element = element;
        f.start = (text + s.xml.text().left(text::kQuoteLimit + 1).toString()).left(text::kQuoteLimit + 1);
        throw faultError(s.path, f);
    }
    text += s.xml.text();
}

void Reader::readChildTexts(const std::function<void(const QString& name, const QString& text)>& child)
{
    State& s = *m;
    if (!s.xml.isStartElement())
        return;
    constexpr size_t kPlaces = 256;
    static const QString kNoText;  // an empty child's, as Element::text() gives it
    s.childNames.reserve(kPlaces);  // the names stay where they are while a child is read
    const QString outer = s.names.of(s.xml.qualifiedName());
    int depth = 0;  // 1 inside a child, more below it
    size_t place = 0;
    QString farName, text;     // farName: of a child past the places kept
    const QString* name = &farName;
    qint64 line = 0;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            if (++depth == 1) {
                const QStringView written = s.xml.qualifiedName();
                if (place < s.childNames.size()) {
                    if (s.childNames[place] != written)
                        s.childNames[place] = s.names.of(written);
                    name = &s.childNames[place];
                } else if (place < kPlaces) {
                    s.childNames.push_back(s.names.of(written));
                    name = &s.childNames.back();
                } else {
                    farName = s.names.of(written);
                    name = &farName;
                }
                ++place;
                // The room of the last child's text serves again, unless its reader kept that text.
                if (text.isDetached())
                    text.resize(0);
                else
                    text = QString();
                line = s.xml.lineNumber();
            }
            break;
        case QXmlStreamReader::Characters:
            if (depth == 1)
                appendText(text, *name, line);
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 0)
                return;
            if (--depth == 0)
                child(*name, text.isEmpty() ? kNoText : text);
            break;
        case QXmlStreamReader::EndDocument:
            throw s.notWellFormed(s.xml.lineNumber(), QStringLiteral("dokument kończy się wewnątrz elementu %1.").arg(quoted(depth == 1 ? *name : outer)),
                                  QStringLiteral("the document ends inside an element"));
        default:
            break;
        }
    }
}

void Reader::shareSource(Element& e, const std::shared_ptr<const QString>& source, qint64 start)
{
    e.m_source = source;
    e.m_sourceStart = start;
    for (Element& c : e.m_children)
        shareSource(c, source, start);
}

} // namespace xml
