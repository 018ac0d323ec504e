#pragma once
// One element of a document with everything inside it: name, attributes, child elements in document
// order, its own text, and its source text as it stands in the input.

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <memory>
#include <vector>

namespace xml {

class Element {
public:
    Element() = default;

    // The qualified name as written ("Rb-27s", "ds:Signature").
    const QString& name() const { return m_name; }
    const QXmlStreamAttributes& attributes() const { return m_attributes; }
    // The value of an attribute by its qualified name; empty when there is none.
    QString attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const;

    // The child elements in document order.
    const std::vector<Element>& children() const { return m_children; }
    const Element* firstChild(QStringView name) const;
    // The first element of that name below this one, depth first in document order.
    const Element* firstDescendant(QStringView name) const;

    // The character data directly inside the element (entities and CDATA sections resolved), the
    // runs of text between child elements joined; the text of the children is their own.
    const QString& text() const { return m_text; }

    // The element's markup exactly as the input holds it, from "<" of its start tag to the end of
    // its end tag; offsets are in UTF-16 units of the decoded input, from its first character.
    QString sourceText() const;
    qint64 startOffset() const { return m_start; }
    qint64 endOffset() const { return m_end; }
    // The line of the input where the start tag ends (1 for the first).
    qint64 lineNumber() const { return m_line; }

private:
    friend class Reader;

    QString m_name;
    QXmlStreamAttributes m_attributes;
    std::vector<Element> m_children;
    QString m_text;
    qint64 m_start = 0;
    qint64 m_end = 0;
    qint64 m_line = 0;
    // The source of the outermost element built, shared by everything inside it, and the offset
    // of its first character.
    std::shared_ptr<const QString> m_source;
    qint64 m_sourceStart = 0;
};

} // namespace xml
