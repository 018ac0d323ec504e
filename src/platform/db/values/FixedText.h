#pragma once
// Fixed-length text columns (the server's CHAR) come padded with blanks that are not part of the value.

#include <QString>

namespace db {

inline QString withoutPadding(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == s.size() ? s : s.left(n);
}

} // namespace db
