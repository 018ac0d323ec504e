#pragma once
// The number and date patterns fields are shown with: the clerks' forms ("### ##0.00", "#0",
// "yyyy-mm-dd"), always with "," as the decimal separator and a blank between thousands.

#include <QDateTime>
#include <QString>

namespace db {

// "#": an optional digit, "0": a required one, ".": the decimal point; blanks inside the integer
// part group thousands and show only between digits. Decimals: the '0's give the minimum, '0's
// and '#'s the maximum, rounded half away from zero. Negative values get "-" in front; -0 has none.
// An empty pattern gives the shortest exact text.
QString formatFloat(const QString& format, double value);
// "yyyy", "yy", "mm", "dd", "hh", "nn", "ss"; other characters are copied.
QString formatDate(const QString& format, const QDateTime& value);
// Typed number text: blanks dropped, "." or "," as the decimal separator.
double parseFloatText(const QString& text, bool* ok);

} // namespace db
