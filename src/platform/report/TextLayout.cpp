#include "TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <cmath>

#include <memory>

namespace report {

namespace {

// Metrics at a fixed high resolution, independent of screens and printers.
constexpr double kReferenceDpi = 1200;
constexpr double kMmPerPixel = 25.4 / kReferenceDpi;

const QFontMetricsF& metrics(const FontSpec& fontSpec)
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(kReferenceDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kReferenceDpi / 0.0254 + 0.5));
        return image;
    }();
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString key = QStringLiteral("%1|%2|%3%4%5%6").arg(fontSpec.family).arg(fontSpec.size).arg(fontSpec.bold).arg(fontSpec.italic)
                            .arg(fontSpec.underline).arg(fontSpec.strikeOut);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, std::make_shared<QFontMetricsF>(toQFont(fontSpec), &device));
    return *it.value();
}

// How many characters of text from `start` fit within `limit` (at least one, at most all of them).
// A prefix grows wider as it grows longer, so the count is found by doubling and halving: a few
// measurements of prefixes no longer than twice the answer, instead of one per character.
qsizetype fittingPrefix(const QFontMetricsF& fm, const QString& text, qsizetype start, double limit)
{
    const qsizetype available = text.size() - start;
    auto fits = [&](qsizetype n) { return fm.horizontalAdvance(text.mid(start, n)) <= limit; };
    qsizetype good = 1, bad = 2;   // good fits (or is the one character a line always takes); bad is too wide or untried
    while (bad <= available && fits(bad)) {
        good = bad;
        bad *= 2;
    }
    if (bad > available) {
        if (fits(available))
            return available;
        bad = available;
    }
    while (bad - good > 1) {
        const qsizetype mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

} // namespace

QFont toQFont(const FontSpec& fontSpec)
{
    QFont font(fontSpec.family);
    font.setPointSizeF(fontSpec.size);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikeOut);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

double TextLayout::lineHeight(const FontSpec& font) { return metrics(font).lineSpacing() * kMmPerPixel; }
double TextLayout::ascent(const FontSpec& font) { return metrics(font).ascent() * kMmPerPixel; }
double TextLayout::width(const FontSpec& font, const QString& text)
{
    return metrics(font).horizontalAdvance(text) * kMmPerPixel;
}

QStringList TextLayout::lines(const FontSpec& font, const QString& text, double width, bool wrap, bool breakWords)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    if (!wrap)
        return paragraphs;
    const QFontMetricsF& fm = metrics(font);
    const double limit = width / kMmPerPixel;
    QStringList out;
    for (const QString& paragraph : paragraphs) {
        if (fm.horizontalAdvance(paragraph) <= limit) {
            out.append(paragraph);
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= limit) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                out.append(line);
            if (!breakWords) {
                line = word;
                continue;
            }
            // A word wider than the box is broken where it no longer fits (a character a line at the least).
            qsizetype start = 0;
            for (;;) {
                const qsizetype n = fittingPrefix(fm, word, start, limit);
                if (start + n >= word.size())
                    break;
                out.append(word.mid(start, n));
                start += n;
            }
            line = word.mid(start);
        }
        out.append(line);
    }
    return out;
}

std::optional<double> TextLayout::shrunkSize(const FontSpec& font, const QString& text, double width, bool wrap, double height)
{
    QString normalized = text;
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // What must fit the width unbroken: the lines, or with wrap each word.
    const QStringList pieces = wrap ? normalized.split(QRegularExpression(QStringLiteral("[ \n]")), Qt::SkipEmptyParts)
                                    : normalized.split(QLatin1Char('\n'));
    const auto fits = [&](double size) {
        FontSpec f = font;
        f.size = size;
        const QFontMetricsF& fm = metrics(f);
        const double limit = width / kMmPerPixel;
        for (const QString& piece : pieces)
            if (fm.horizontalAdvance(piece) > limit)
                return false;
        return height <= 0 || lines(f, normalized, width, wrap).size() * lineHeight(f) <= height + 1e-9;
    };
    if (fits(font.size))
        return font.size;
    // Sizes least + k/10 below the text's own; fitting is taken to hold for every size below one that fits.
    const int steps = int(std::floor((font.size - kLeastShrunkSize) * 10 + 1e-9));
    if (steps < 0 || !fits(kLeastShrunkSize))
        return std::nullopt;
    int good = 0, bad = steps + 1;
    const auto sizeAt = [](int k) { return std::round((kLeastShrunkSize + k / 10.0) * 10) / 10; };
    while (bad - good > 1) {
        const int mid = (good + bad) / 2;
        (sizeAt(mid) < font.size && fits(sizeAt(mid)) ? good : bad) = mid;
    }
    return sizeAt(good);
}

} // namespace report
