/*
 * Reads and writes UTF-16 by code point; a lone surrogate passes through both ways unchanged.
 */
#include "platform/text/CodePoints.h"

namespace text {

char32_t nextCodePoint(QStringView s, qsizetype& i)
{
    // Needs i below s.size() on entry.
    const QChar c = s[i++];
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

void appendCodePoint(QString& s, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        // The high half goes first: U+1F600 becomes D83D, DE00.
        s.append(QChar(QChar::highSurrogate(codePoint)));
        s.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        s.append(QChar(char16_t(codePoint)));
    }
}

} // namespace text
