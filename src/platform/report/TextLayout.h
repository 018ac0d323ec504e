#pragma once
// Measuring and breaking texts in millimetres, the same for every output: the lines are fixed when
// the report is prepared, so the preview, the printer and PDF show the same pages.

#include "Template.h"

#include <QFont>
#include <QStringList>

namespace report {

QFont toQFont(const FontSpec& fontSpec);
// Inner padding of a text object (mm), left and right.
constexpr double kTextPadding = 0.5;

class TextLayout {
public:
    static double lineHeight(const FontSpec& font);   // mm
    static double ascent(const FontSpec& font);       // mm
    static double width(const FontSpec& font, const QString& text);
    // The text's lines; with wrap, broken at spaces (or within a word longer than the width).
    static QStringList lines(const FontSpec& font, const QString& text, double width, bool wrap);
};

} // namespace report
