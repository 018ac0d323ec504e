#include "XmlChars.h"

#include "CodePoints.h"

namespace text {

bool isXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    return c <= 0xD7FF || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

qsizetype firstNonXmlChar(QStringView s)
{
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype at = i;
        // The common case, one plain character, without the walk by code points.
        const char16_t u = s[i].unicode();
        if (u >= 0x20 && u < 0xD800) {
            ++i;
            continue;
        }
        if (!isXmlChar(nextCodePoint(s, i)))
            return at;
    }
    return -1;
}

} // namespace text
