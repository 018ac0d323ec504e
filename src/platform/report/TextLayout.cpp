#include "TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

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
    // Neighbouring objects mostly share their font: the last one is answered without a key.
    static FontSpec last;
    static const QFontMetricsF* lastMetrics = nullptr;
    if (lastMetrics && sameFont(fontSpec, last))
        return *lastMetrics;
    auto it = cache.find(fontKey(fontSpec));
    if (it == cache.end())
        it = cache.insert(fontKey(fontSpec), std::make_shared<QFontMetricsF>(toQFont(fontSpec), &device));
    last = fontSpec;
    lastMetrics = it.value().get();
    return *lastMetrics;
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

// Preparing a report lays out the same texts again and again (the column heads of every sheet's
// header, an amount column's repeated values): each answer is kept, keyed by everything it depends
// on, and the store is emptied when it grows past a bound.
constexpr qsizetype kRememberedLayouts = 20000;

template <typename Value>
class Remembered {
public:
    const Value* find(const QString& key) const
    {
        auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? nullptr : &it.value();
    }
    void keep(const QString& key, const Value& value)
    {
        if (m_values.size() >= kRememberedLayouts)
            m_values.clear();
        m_values.insert(key, value);
    }

private:
    QHash<QString, Value> m_values;
};

QString layoutKey(const FontSpec& font, const QString& text, double width, double height, char flags)
{
    QString key;
    key.reserve(font.family.size() + 19 + text.size());
    appendFontKey(key, font);
    appendExact(key, width);
    appendExact(key, height);
    key += QLatin1Char(flags);
    key += text;
    return key;
}

} // namespace

void appendExact(QString& key, double value)
{
    // The value's bits as four characters: exact, and without formatting a number.
    char16_t bits[4];
    static_assert(sizeof bits == sizeof value);
    std::memcpy(bits, &value, sizeof bits);
    key.append(reinterpret_cast<const QChar*>(bits), 4);
}

void appendFontKey(QString& key, const FontSpec& fontSpec)
{
    key += fontSpec.family;
    key += QLatin1Char('|');
    appendExact(key, fontSpec.size);
    const char flags[] = {fontSpec.bold ? 'b' : '-', fontSpec.italic ? 'i' : '-', fontSpec.underline ? 'u' : '-', fontSpec.strikeOut ? 's' : '-'};
    key += QLatin1StringView(flags, 4);
}

bool sameFont(const FontSpec& a, const FontSpec& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strikeOut == b.strikeOut
           && a.family == b.family;
}

QString fontKey(const FontSpec& fontSpec)
{
    QString key;
    appendFontKey(key, fontSpec);
    return key;
}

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
    if (!wrap)
        return brokenLines(font, text, width, wrap, breakWords);
    static Remembered<QStringList> remembered;
    const QString key = layoutKey(font, text, width, 0, char('0' + int(breakWords)));
    if (const QStringList* known = remembered.find(key))
        return *known;
    const QStringList result = brokenLines(font, text, width, wrap, breakWords);
    remembered.keep(key, result);
    return result;
}

QStringList TextLayout::brokenLines(const FontSpec& font, const QString& text, double width, bool wrap, bool breakWords)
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
    static Remembered<std::optional<double>> remembered;
    const QString key = layoutKey(font, text, width, height, char('0' + int(wrap)));
    if (const std::optional<double>* known = remembered.find(key))
        return *known;
    const std::optional<double> result = fittingSize(font, text, width, wrap, height);
    remembered.keep(key, result);
    return result;
}

std::optional<double> TextLayout::fittingSize(const FontSpec& font, const QString& text, double width, bool wrap, double height)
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
