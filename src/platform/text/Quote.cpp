#include "Quote.h"

namespace text {

QString briefQuote(QStringView value, int limit)
{
    const bool cut = value.size() > limit;
    QString quoted = value.left(limit).toString();
    // A surrogate pair is never split in two.
    if (cut && !quoted.isEmpty() && quoted.back().isHighSurrogate())
        quoted.chop(1);
    for (QChar& c : quoted)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    if (cut)
        quoted += QChar(0x2026);
    return quoted;
}

} // namespace text
