#pragma once
// A number in the general form of up to 15 significant digits, the text QString::number(x, 'g', 15)
// gives, made without its cost where the shortest text that reads back as x is short enough.

#include <QChar>
#include <QString>

namespace text {

// QString::number(x, 'g', 15), its decimal point written as `point`.
QString generalNumber15(double x, QChar point = u'.');

} // namespace text
