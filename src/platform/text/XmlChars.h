#pragma once
// The characters an XML 1.0 document can hold: tab, line feed, carriage return, U+0020 to U+D7FF,
// U+E000 to U+FFFD and U+10000 to U+10FFFF. Any other (the C0 controls, a lone surrogate, U+FFFE,
// U+FFFF) has no form in a document, neither as itself nor as a character reference.

#include <QStringView>

namespace text {

bool isXmlChar(char32_t codePoint);

// The index of the first code point of the text that XML 1.0 cannot hold, -1 when there is none.
qsizetype firstNonXmlChar(QStringView s);

} // namespace text
