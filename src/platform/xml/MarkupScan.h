#pragma once
// A pass over the decoded input ahead of the parser, piece by piece as it is read. The parser holds
// a text, an attribute value or a start tag whole before it hands it on, and weighs each attribute
// against all the others of its element; this pass finds what no real document holds before the
// parser sees it: a character XML does not allow (anywhere: names, values, text, comments), and
// pieces past the reader's limits. It knows only as much of the markup as it needs for that;
// whatever it cannot follow is malformed, and the parser refuses it.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

namespace xml::input {

// The line of the input as XML counts it: a line feed, a carriage return, or the two together end
// a line.
class LineCount {
public:
    explicit LineCount(qint64 line = 1) : m_line(line) {}
    void add(QChar c)
    {
        if (c == u'\r' || (c == u'\n' && !m_afterReturn))
            ++m_line;
        m_afterReturn = c == u'\r';
    }
    // A character that is neither a line feed nor a carriage return has been passed.
    void addOther() { m_afterReturn = false; }
    qint64 line() const { return m_line; }

private:
    qint64 m_line;
    bool m_afterReturn = false;
};

// The first characters of a text, a name or a value, enough for a message's brief quote to show
// that it goes on; kept in place, so that passing over a package makes no string.
class Beginning {
public:
    static constexpr qsizetype Size = 61;  // text::kQuoteLimit + 1

    void clear() { m_size = 0; }
    void append(QChar c)
    {
        if (m_size < Size)
            m_chars[m_size++] = c.unicode();
    }
    void append(QStringView s)
    {
        const qsizetype n = std::min<qsizetype>(s.size(), Size - m_size);
        std::copy_n(s.utf16(), n, m_chars + m_size);
        m_size += n;
    }
    qsizetype size() const { return m_size; }
    QStringView view() const { return QStringView(m_chars, m_size); }
    QString toString() const { return view().toString(); }

private:
    char16_t m_chars[Size];
    qsizetype m_size = 0;
};

// What the pass refuses, with what a message needs to say where.
struct Fault {
    enum class What {
        Character,       // a character XML does not allow; `character` is its code
        Text,            // a text longer than the text limit, in `element` (empty when unknown)
        AttributeValue,  // a value of `attribute` of `element` longer than the text limit
        Attributes,      // `element` with more attributes than the limit
        Markup,          // a tag, comment, instruction or declaration longer than the markup limit
    };
    What what = What::Character;
    qint64 line = 0;
    char32_t character = 0;
    QString element;
    QString attribute;
    QString start;  // the first characters of the text or value, for the message to quote
};

class MarkupScan {
public:
    MarkupScan(qsizetype textLimit, int attributeLimit, qsizetype markupLimit);

    // The next decoded characters: the first fault among them, if any.
    std::optional<Fault> add(QStringView text);
    // The input ended: a surrogate left without its pair is a fault.
    std::optional<Fault> end();

private:
    enum class State {
        Content, Reference, Open, StartName, InTag, AttributeName, Value, ValueReference, EndTag,
        Bang, BangDash, CdataOpen, Cdata, Comment, Instruction, Declaration,
    };

    // Passes over plain characters of a text, a name or an end tag; where it stopped.
    const char16_t* run(const char16_t* p, const char16_t* end);
    // Each false when the character is refused, `m_what` saying why.
    bool character(QChar c);
    bool step(QChar c);
    bool textCharacter(QChar c);
    bool markupCharacter();
    bool refuse(Fault::What what);
    void startMarkup(State state);
    void closeTag();
    Fault fault() const;

    const qsizetype m_textLimit;
    const int m_attributeLimit;
    const qsizetype m_markupLimit;

    State m_state = State::Content;
    LineCount m_lines;
    char16_t m_highSurrogate = 0;  // the first half of a pair, waiting for its second
    Fault::What m_what = Fault::What::Character;  // why the last character was refused
    char32_t m_refused = 0;        // the character refused

    qsizetype m_markup = 0;      // characters of the current tag, comment, instruction, reference
    qsizetype m_text = 0;        // characters of the current text
    qint64 m_textLine = 0;
    Beginning m_textStart;
    Beginning m_textElement;     // the element the current text is in, when known
    Beginning m_name;            // the name of the start tag being read
    Beginning m_attribute;       // the name of the attribute being read
    int m_attributes = 0;
    qsizetype m_value = 0;
    qint64 m_valueLine = 0;
    Beginning m_valueStart;
    QChar m_quote;
    bool m_slash = false;        // the tag's last character was "/": it closes itself
    int m_marks = 0;             // "-" or "]" seen in a row, towards the end of a comment or CDATA
    int m_brackets = 0;          // the depth of "[" in a declaration
};

} // namespace xml::input
