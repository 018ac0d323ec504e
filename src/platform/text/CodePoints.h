#pragma once
// Walking a QString by Unicode code points (surrogate pairs joined, a lone surrogate as itself).

#include <QString>
#include <QStringView>

namespace text {

// The code point at i; moves i past it.
char32_t nextCodePoint(QStringView s, qsizetype& i);

void appendCodePoint(QString& s, char32_t codePoint);

} // namespace text
