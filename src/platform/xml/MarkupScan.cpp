#include "platform/xml/MarkupScan.h"

#include "platform/text/Quote.h"
#include "platform/text/XmlChars.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml::input {

namespace {

// Enough of a text or value for its quote to show that it goes on.
constexpr qsizetype kStartLength = Beginning::Size;
static_assert(kStartLength == text::kQuoteLimit + 1);

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

} // namespace

MarkupScan::MarkupScan(qsizetype textLimit, int attributeLimit, qsizetype markupLimit)
    : m_textLimit(textLimit), m_attributeLimit(attributeLimit), m_markupLimit(markupLimit)
{
}

std::optional<Fault> MarkupScan::add(QStringView text)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        p = run(p, end);
        if (p == end)
            break;
        const QChar c(*p++);
        if (!character(c) || !step(c))
            return fault();
        m_lines.add(c);
    }
    return std::nullopt;
}

namespace {

// Characters that need no check of their own: XML allows them, they are no surrogate half, and
// none of them ends a text, a name or a tag. Tab, line feed and carriage return pass too where
// blanks are plain characters (texts, end tags), and are counted as lines.
inline bool plain(char16_t u)
{
    return u >= 0x20 && u < 0xD800;
}

inline bool blank(char16_t u)
{
    return u == u'\t' || u == u'\n' || u == u'\r';
}

// The first character of [p, stop) that is not plain or is one of a, b and c (0: none, as NUL is
// not plain anyway); eight at a time where the processor has SSE2.
inline const char16_t* plainRun(const char16_t* p, const char16_t* const stop, char16_t a, char16_t b, char16_t c)
{
#if defined(__SSE2__)
    // Unsigned ranges through signed compares: each unit with its top bit flipped.
    const __m128i flip = _mm_set1_epi16(short(0x8000));
    const __m128i belowSpace = _mm_set1_epi16(short(0x20 ^ 0x8000));
    const __m128i lastPlain = _mm_set1_epi16(short(0xD7FF ^ 0x8000));
    const __m128i sa = _mm_set1_epi16(short(a)), sb = _mm_set1_epi16(short(b)), sc = _mm_set1_epi16(short(c));
    for (; stop - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i flipped = _mm_xor_si128(v, flip);
        const __m128i notPlain = _mm_or_si128(_mm_cmplt_epi16(flipped, belowSpace), _mm_cmpgt_epi16(flipped, lastPlain));
        const __m128i stops = _mm_or_si128(_mm_cmpeq_epi16(v, sa), _mm_or_si128(_mm_cmpeq_epi16(v, sb), _mm_cmpeq_epi16(v, sc)));
        if (const int found = _mm_movemask_epi8(_mm_or_si128(notPlain, stops)))
            return p + (__builtin_ctz(unsigned(found)) >> 1);
    }
#endif
    while (p < stop && plain(*p) && *p != a && *p != b && *p != c)
        ++p;
    return p;
}

// Passes over the plain characters of [p, stop) up to the first of a, b and c, and, where
// blanksPass, over the blanks among them, counting their lines; where it stopped. The runs of
// plain characters between blanks touch nothing but the pointer.
inline const char16_t* passOver(const char16_t* p, const char16_t* const stop, LineCount& lines, bool blanksPass, char16_t a, char16_t b = 0,
                                char16_t c = 0)
{
    for (;;) {
        const char16_t* const from = p;
        p = plainRun(p, stop, a, b, c);
        if (p != from)
            lines.addOther();
        if (p == stop || !blanksPass || !blank(*p))
            return p;
        lines.add(QChar(*p++));
    }
}

} // namespace

// The long stretches of a package (texts, element names, end tags, and the "<", "</" and ">" between
// them) are passed over here in one go, with what step() would do for each of their characters; the
// first character that needs more, or would pass a limit, is left for step(). Returns where it
// stopped.
const char16_t* MarkupScan::run(const char16_t* p, const char16_t* end)
{
    while (p < end && m_highSurrogate == 0) {
        const char16_t* const from = p;
        switch (m_state) {
        case State::Content: {
            const qint64 line = m_lines.line();
            const char16_t* const stop = p + std::min<qsizetype>(end - p, std::max<qsizetype>(m_textLimit - m_text, 0));
            p = passOver(p, stop, m_lines, true, u'<', u'&');
            if (const qsizetype n = p - from; n > 0) {
                if (m_text == 0) {
                    m_textLine = line;
                    m_textStart.clear();
                }
                if (m_text < kStartLength)
                    m_textStart.append(QStringView(from, n));
                m_text += n;
            }
            if (p == end || *p != u'<' || m_markupLimit < 1)
                return p;
            // The start of a tag.
            startMarkup(State::Open);
            ++m_markup;
            m_lines.add(QChar(*p++));
            break;
        }
        case State::Open: {
            const char16_t u = *p;
            if (!plain(u) || u == u'!' || u == u'?' || m_markup >= m_markupLimit)
                return p;
            if (u == u'/') {
                m_state = State::EndTag;
            } else {
                m_state = State::StartName;
                m_name.clear();
                m_name.append(QChar(u));
                m_attributes = 0;
                m_slash = false;
            }
            ++m_markup;
            m_lines.add(QChar(*p++));
            break;
        }
        case State::StartName:
        case State::EndTag: {
            const bool name = m_state == State::StartName;
            const char16_t* const stop = p + std::min<qsizetype>(end - p, std::max<qsizetype>(m_markupLimit - m_markup, 0));
            p = name ? passOver(p, stop, m_lines, false, u'>', u' ', u'/') : passOver(p, stop, m_lines, true, u'>');
            const qsizetype n = p - from;
            if (name)
                m_name.append(QStringView(from, n));
            m_markup += n;
            if (p == end || *p != u'>')
                return p;
            // The end of the tag: what follows is text.
            if (name) {
                closeTag();
            } else {
                m_state = State::Content;
                m_text = 0;
                m_textElement.clear();
            }
            m_lines.add(QChar(*p++));
            break;
        }
        default:
            return p;
        }
    }
    return p;
}

std::optional<Fault> MarkupScan::end()
{
    if (m_highSurrogate == 0)
        return std::nullopt;
    m_refused = m_highSurrogate;
    refuse(Fault::What::Character);
    return fault();
}

// The characters XML allows are text::isXmlChar's; a surrogate pair is judged as it comes in two
// halves, so that a pair split between two pieces of input passes.
inline bool MarkupScan::character(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x20 && u < 0xD800 && m_highSurrogate == 0)
        return true;
    if (m_highSurrogate != 0) {
        m_refused = m_highSurrogate;
        m_highSurrogate = 0;
        if (QChar::isLowSurrogate(u))
            return true;
    } else if (QChar::isHighSurrogate(u)) {
        m_highSurrogate = u;
        return true;
    } else if (!text::isXmlChar(u)) {
        m_refused = u;
    } else {
        return true;
    }
    return refuse(Fault::What::Character);
}

inline bool MarkupScan::step(QChar c)
{
    switch (m_state) {
    case State::Content:
        if (c == u'<') {
            startMarkup(State::Open);
            return markupCharacter();
        }
        if (c == u'&') {
            startMarkup(State::Reference);  // the reference stands for one character of the text
        }
        return textCharacter(c);
    case State::Reference:
        if (c == u';')
            m_state = State::Content;
        return markupCharacter();
    case State::Open:
        if (c == u'/') {
            m_state = State::EndTag;
        } else if (c == u'!') {
            m_state = State::Bang;
        } else if (c == u'?') {
            m_state = State::Instruction;
            m_marks = 0;
        } else {
            m_state = State::StartName;
            m_name.clear();
            m_name.append(c);
            m_attributes = 0;
            m_slash = false;
        }
        return markupCharacter();
    case State::StartName:
        if (c == u'>') {
            closeTag();
            return true;
        }
        if (isSpace(c) || c == u'/') {
            m_state = State::InTag;
            m_slash = c == u'/';
        } else {
            m_name.append(c);
        }
        return markupCharacter();
    case State::InTag:
        if (c == u'>') {
            closeTag();
            return true;
        }
        if (isQuote(c)) {
            m_state = State::Value;
            m_quote = c;
            m_value = 0;
            m_valueLine = m_lines.line();
            m_valueStart.clear();
            m_slash = false;
        } else if (c == u'/') {
            m_slash = true;
        } else if (!isSpace(c)) {
            m_slash = false;
            if (c != u'=') {
                m_state = State::AttributeName;
                m_attribute.clear();
                m_attribute.append(c);
                if (++m_attributes > m_attributeLimit)
                    return refuse(Fault::What::Attributes);
            }
        }
        return markupCharacter();
    case State::AttributeName:
        if (c == u'>' || isSpace(c) || c == u'=' || c == u'/' || isQuote(c)) {
            m_state = State::InTag;
            return step(c);
        }
        m_attribute.append(c);
        return markupCharacter();
    case State::Value:
        if (c == m_quote) {
            m_state = State::InTag;
            return markupCharacter();
        }
        if (c == u'&')
            m_state = State::ValueReference;
        m_valueStart.append(c);
        if (++m_value > m_textLimit)
            return refuse(Fault::What::AttributeValue);
        return markupCharacter();
    case State::ValueReference:
        if (c == u';')
            m_state = State::Value;
        return markupCharacter();
    case State::EndTag:
        if (c == u'>') {
            m_state = State::Content;
            m_text = 0;
            m_textElement.clear();  // the text after an end tag is its parent's, which is not kept
            return true;
        }
        return markupCharacter();
    case State::Bang:
        if (c == u'-') {
            m_state = State::BangDash;
        } else if (c == u'[') {
            m_state = State::CdataOpen;
        } else {
            m_state = State::Declaration;
            m_brackets = 0;
        }
        return markupCharacter();
    case State::BangDash:
        m_state = c == u'-' ? State::Comment : State::Declaration;
        m_marks = 0;
        m_brackets = 0;
        return markupCharacter();
    case State::CdataOpen:
        if (c == u'[') {
            m_state = State::Cdata;
            m_marks = 0;
        }
        return markupCharacter();
    case State::Cdata:
        if (c == u'>' && m_marks >= 2) {
            m_state = State::Content;
            return true;
        }
        m_marks = c == u']' ? m_marks + 1 : 0;
        return textCharacter(c);
    case State::Comment:
        if (c == u'>' && m_marks >= 2) {
            m_state = State::Content;
            return true;
        }
        m_marks = c == u'-' ? m_marks + 1 : 0;
        return markupCharacter();
    case State::Instruction:
        if (c == u'>' && m_marks > 0) {
            m_state = State::Content;
            return true;
        }
        m_marks = c == u'?' ? 1 : 0;
        return markupCharacter();
    case State::Declaration:
        if (c == u'[') {
            ++m_brackets;
        } else if (c == u']' && m_brackets > 0) {
            --m_brackets;
        } else if (c == u'>' && m_brackets == 0) {
            m_state = State::Content;
            return true;
        }
        return markupCharacter();
    }
    return true;
}

inline bool MarkupScan::textCharacter(QChar c)
{
    if (m_text == 0) {
        m_textLine = m_lines.line();
        m_textStart.clear();
    }
    if (m_text < kStartLength)
        m_textStart.append(c);
    return ++m_text <= m_textLimit || refuse(Fault::What::Text);
}

inline bool MarkupScan::markupCharacter()
{
    return ++m_markup <= m_markupLimit || refuse(Fault::What::Markup);
}

bool MarkupScan::refuse(Fault::What what)
{
    m_what = what;
    return false;
}

void MarkupScan::startMarkup(State state)
{
    m_state = state;
    m_markup = 0;
}

// The end of a start tag: the text that follows is the element's own, unless the tag closed it.
void MarkupScan::closeTag()
{
    m_state = State::Content;
    m_text = 0;
    // Copied into its own room, which the next tag's name does not need again.
    m_textElement.clear();
    if (!m_slash)
        m_textElement.append(m_name.view());
}

Fault MarkupScan::fault() const
{
    Fault f;
    f.what = m_what;
    f.line = m_lines.line();
    switch (m_what) {
    case Fault::What::Text:
        f.line = m_textLine;
        f.element = m_textElement.toString();
        f.start = m_textStart.toString();
        break;
    case Fault::What::AttributeValue:
        f.line = m_valueLine;
        f.element = m_name.toString();
        f.attribute = m_attribute.toString();
        f.start = m_valueStart.toString();
        break;
    case Fault::What::Attributes:
        f.element = m_name.toString();
        break;
    case Fault::What::Markup:
        if (m_state == State::StartName || m_state == State::InTag || m_state == State::AttributeName
            || m_state == State::Value || m_state == State::ValueReference)
            f.element = m_name.toString();
        break;
    case Fault::What::Character:
        f.character = m_refused;
        break;
    }
    return f;
}

} // namespace xml::input
