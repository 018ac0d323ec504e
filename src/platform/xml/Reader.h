#pragma once
// A document read in one pass from a file, for packages too large to hold whole: the caller walks
// the elements as they come and builds the ones it wants (readElement) one at a time, each dropped
// when the caller lets it go; what lies between them is passed over without being kept.
//
// The input is checked on the way and every refusal throws xml::Error:
// - a file above the size limit is refused before it is read;
// - a document type declaration is refused when it is met, so no entity is ever declared, and
//   nothing outside the file is ever opened;
// - the bytes are decoded by the reader itself (UTF-8, a byte-order mark's UTF-16/32, or the
//   declared encoding, windows-1250 among them) and must fit the declaration: a UTF-8 (or
//   undeclared) file must be valid UTF-8, and a file declared in an 8-bit encoding whose bytes are
//   all valid UTF-8, with multi-byte sequences among them, is taken for a mislabelled UTF-8 file;
// - the document must be well-formed, including what follows the document element, and hold only
//   characters XML allows;
// - a text, an attribute value, an element's attributes or a tag past the limits below is refused
//   as soon as the limit is passed.
// A check may fail only near the end of the file (the last two above): elements handed out before
// are good only when the read ends without an error (finish()).

#include "platform/xml/Element.h"
#include "platform/xml/Error.h"

#include <QString>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace xml {

class Reader {
public:
    static constexpr qint64 DefaultSizeLimit = qint64(256) * 1024 * 1024;
    // Far above anything a real package holds, and refused as soon as they are passed, before the
    // parser holds the piece whole: the characters of one text (an element's own, CDATA included)
    // or of one attribute value, the attributes of one element, and the characters of any other
    // piece of markup (a start tag with all its attributes, a comment, an instruction).
    static constexpr qsizetype TextLimit = 1024 * 1024;
    static constexpr int AttributeLimit = 1000;
    static constexpr qsizetype MarkupLimit = 4 * TextLimit;

    // Opens the file and makes the checks its start allows (size, encoding declaration).
    explicit Reader(const QString& path, qint64 sizeLimit = DefaultSizeLimit);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // The encoding as the file declares it, "UTF-8" when it declares none; a byte-order mark's own.
    const QString& encoding() const;

    // Moves to the next start element inside the element the reader is in (the document at first):
    // true when there is one, the reader then inside it; false at the end of the enclosing element
    // (or of the document), the reader then after it. Text between elements is passed over.
    bool readNextStartElement();
    // The qualified name, attributes and line of the start element the reader is on.
    const QString& name() const;
    QXmlStreamAttributes attributes() const;
    qint64 lineNumber() const;

    // Builds the start element the reader is on, whole, and leaves the reader after its end tag.
    Element readElement();
    // Passes over the rest of the element the reader is in, up to and including its end tag.
    void skipCurrentElement();
    // Keeps the source text of the start element the reader is on while the caller reads through
    // it; after its end tag keptSource() gives its markup as Element::sourceText() would.
    void keepSource();
    QString keptSource();
    // Gives each child of the start element the reader is on, in document order, as its name and
    // its own text (what Element::text() would hold), without building it: what lies inside a
    // child is passed over. Leaves the reader after the element's end tag.
    void readChildTexts(const std::function<void(const QString& name, const QString& text)>& child);

    // Reads to the end of the input; when it returns, every check has been made.
    void finish();

private:
    struct State;
    QXmlStreamReader::TokenType next();
    void feed();
    // Hands the parser the next slice of the checked bytes read.
    void feedParser();
    void checkTail();
    Element startElement();
    // Where the start tag the reader is on begins, in the decoded input.
    qint64 startTagOffset() const;
    // Appends the current text token to an element's own text, within the text limit.
    void appendText(QString& text, const QString& element, qint64 line) const;
    static void shareSource(Element& e, const std::shared_ptr<const QString>& source, qint64 start);

    std::unique_ptr<State> m;
};

} // namespace xml
