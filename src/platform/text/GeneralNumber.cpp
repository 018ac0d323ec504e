#include "platform/text/GeneralNumber.h"

#include <charconv>
#include <cmath>

namespace text {

QString generalNumber15(double x, QChar point)
{
    // When the shortest digits that read back as x are 15 or fewer, rounding x to 15 significant
    // digits gives those digits (x lies within half an ulp of them, well inside half a step of the
    // 15-digit grid). With a decimal exponent from -4 to 14 the 'g' form writes them without an
    // exponent and without trailing zeros. Every other number is left to Qt.
    char shortest[32];
    const std::to_chars_result r = std::to_chars(shortest, shortest + sizeof shortest, x, std::chars_format::scientific);
    if (r.ec == std::errc() && std::isfinite(x) && x != 0) {
        const char* p = shortest;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        char digits[20];
        int n = 0;
        for (; p < r.ptr && *p != 'e'; ++p)
            if (*p != '.' && n < int(sizeof digits))
                digits[n++] = *p;
        int exponent = 0;
        bool below = false;
        if (p < r.ptr && *++p == '-')
            below = true;
        for (++p; p < r.ptr; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (below)
            exponent = -exponent;
        if (n <= 15 && exponent >= -4 && exponent < 15) {
            char16_t text[40];
            int t = 0;
            if (negative)
                text[t++] = u'-';
            if (exponent < 0) {
                text[t++] = u'0';
                text[t++] = point.unicode();
                for (int i = exponent + 1; i < 0; ++i)
                    text[t++] = u'0';
                for (int i = 0; i < n; ++i)
                    text[t++] = char16_t(digits[i]);
            } else {
                for (int i = 0; i <= exponent; ++i)
                    text[t++] = i < n ? char16_t(digits[i]) : u'0';
                if (n > exponent + 1) {
                    text[t++] = point.unicode();
                    for (int i = exponent + 1; i < n; ++i)
                        text[t++] = char16_t(digits[i]);
                }
            }
            return QString(reinterpret_cast<const QChar*>(text), t);
        }
    }
    QString s = QString::number(x, 'g', 15);
    if (point != u'.')
        s.replace(u'.', point);
    return s;
}

} // namespace text
