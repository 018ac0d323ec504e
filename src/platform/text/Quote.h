#pragma once
// A value quoted in a message: at most `limit` characters of it, then "…", so that a message about
// a bad value stays a line long however long the value is.

#include <QString>
#include <QStringView>

namespace text {

inline constexpr int kQuoteLimit = 60;

// "12,5" stays "12,5"; a value past the limit keeps its first `limit` characters and gets "…".
// Line breaks and other control characters read as blanks.
QString briefQuote(QStringView value, int limit = kQuoteLimit);

} // namespace text
