/*
 * Searches a parsed tree by qualified names as written, prefix included, and cuts an element's
 * markup out of the source text it shares with the elements around it.
 */
#include "platform/xml/Element.h"

namespace xml {

QString Element::attribute(QStringView name) const
{
    for (const QXmlStreamAttribute& a : m_attributes)
        if (a.qualifiedName() == name)
            return a.value().toString();
    return QString();
}

bool Element::hasAttribute(QStringView name) const
{
    for (const QXmlStreamAttribute& a : m_attributes)
        if (a.qualifiedName() == name)
            return true;
    return false;
}

const Element* Element::firstChild(QStringView name) const
{
    for (const Element& c : m_children)
        if (c.m_name == name)
            return &c;
    return nullptr;
}

const Element* Element::firstDescendant(QStringView name) const
{
    for (const Element& c : m_children) {
        if (c.m_name == name)
            return &c;
        if (const Element* d = c.firstDescendant(name))
            return d;
    }
    return nullptr;
}

QString Element::sourceText() const
{
    if (!m_source)
        return QString();
    // Offsets count from the start of the input, m_source from m_sourceStart: an element from 120
    // to 150 in a source starting at 100 is mid(20, 30).
    return m_source->mid(m_start - m_sourceStart, m_end - m_start);
}

} // namespace xml
