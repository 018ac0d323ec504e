#pragma once
// Measuring and breaking texts in millimetres, the same for every output: the lines are fixed when
// the report is prepared, so the preview, the printer and PDF show the same pages.

#include "Template.h"

#include <QFont>
#include <QStringList>

#include <optional>

namespace report {

QFont toQFont(const FontSpec& fontSpec);
// Whether two objects print in the same font, and a key naming the font (for caches of metrics).
bool sameFont(const FontSpec& a, const FontSpec& b);
QString fontKey(const FontSpec& fontSpec);
// Appends a number to a cache key exactly, as characters of its bits.
void appendExact(QString& key, double value);
void appendFontKey(QString& key, const FontSpec& fontSpec);
// Inner padding of a text object (mm), left and right.
constexpr double kTextPadding = 0.5;
// The least size (points) a shrinking text is made: digits and letters still print legibly.
constexpr double kLeastShrunkSize = 4.0;

class TextLayout {
public:
    static double lineHeight(const FontSpec& font);   // mm
    static double ascent(const FontSpec& font);       // mm
    static double width(const FontSpec& font, const QString& text);
    // The text's lines; with wrap, broken at spaces (and, with breakWords, within a word longer than
    // the width).
    static QStringList lines(const FontSpec& font, const QString& text, double width, bool wrap, bool breakWords = true);
    // The size (points) a shrinking text prints at: its own, or the largest smaller one, by tenths of
    // a point down to kLeastShrunkSize, at which every line fits the width unbroken (with wrap: every
    // word) and, for a height above 0, all its lines fit that height. Empty when none does.
    static std::optional<double> shrunkSize(const FontSpec& font, const QString& text, double width, bool wrap, double height);

private:
    // The same, worked out afresh (the public ones remember their answers).
    static QStringList brokenLines(const FontSpec& font, const QString& text, double width, bool wrap, bool breakWords);
    static std::optional<double> fittingSize(const FontSpec& font, const QString& text, double width, bool wrap, double height);
};

} // namespace report
