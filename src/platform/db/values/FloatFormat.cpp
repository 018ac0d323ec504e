/*
 * Turns numbers and dates into display text by a pattern, and reads typed number text back.
 * formatFloat has parsePattern split the pattern into a NumberPattern, or builds one itself when
 * the pattern is empty, and hands it to formatWith, which gets its digits from roundedDigits and
 * adds sign, grouping, comma and literals. Rounding is done on decimal digits, not on the binary
 * value. formatDate walks its pattern run by run, and parseFloatText works alone; no state passes
 * between calls.
 */
#include "platform/db/values/FloatFormat.h"

#include <QLocale>
#include <QVarLengthArray>
#include <QRegularExpression>

#include <cmath>

namespace db {

namespace {

struct NumberPattern {
    // Copied as they stand: the sign goes after the prefix, not before it.
    QString prefix, suffix;     // literal text around the digits
    int minIntDigits = 0;
    bool grouped = false;       // blanks between thousands
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0');
}

// Everything from the first to the last "#", "0" or "." is the number's shape; the text on either
// side is literal. "### ##0.00" gives minIntDigits 1, grouped, and 2 for both minDecimals and
// maxDecimals; "0.0##" gives minDecimals 1 and maxDecimals 3. Other characters inside the shape
// are dropped.
NumberPattern parsePattern(const QString& format)
{
    NumberPattern p;
    int first = -1, last = -1;
    for (int i = 0; i < format.size(); ++i)
        if (isPlaceholder(format[i]) || format[i] == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0) {
        p.prefix = format;
        return p;
    }
    p.prefix = format.left(first);
    p.suffix = format.mid(last + 1);
    bool inDecimals = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('.')) {
            inDecimals = true;
        } else if (inDecimals) {
            if (c == QLatin1Char('0'))
                ++p.minDecimals, ++p.maxDecimals;
            else if (c == QLatin1Char('#'))
                ++p.maxDecimals;
        } else if (c == QLatin1Char('0')) {
            ++p.minIntDigits;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char(',')) {
            p.grouped = true;
        }
    }
    // A "#" after a "0" among the decimals still counts up to the maximum only.
    p.minDecimals = std::min(p.minDecimals, p.maxDecimals);
    return p;
}

// The magnitude's decimal digits rounded half away from zero to `decimals` places, the point
// after the first `pointAt`; works on the 15 significant digits a double holds, so 1,005 rounds
// as it was typed.
using Digits = QVarLengthArray<char16_t, 48>;

// On return digits holds exactly pointAt + decimals digits, with pointAt at least 1. 1.005 to 2
// places is written "1.00500000000000e+00"; keep is 3, the digit at index 3 is 5, so 100 becomes
// 101, that is 1.01.
void roundedDigits(double magnitude, int decimals, Digits& digits, int& pointAt)
{
    const QString sci = QString::number(magnitude, 'e', 14);   // d.dddddddddddddde±XX
    const qsizetype ePos = sci.indexOf(QLatin1Char('e'));
    digits.clear();
    for (qsizetype i = 0; i < ePos; ++i)
        if (sci[i] != QLatin1Char('.'))
            digits.append(sci[i].unicode());
    pointAt = QStringView(sci).mid(ePos + 1).toInt() + 1;   // digits before the decimal point
    if (magnitude == 0.0) {
        digits = {u'0'};
        pointAt = 1;
    }
    // Pad so that every wanted digit exists: zeros before (small values) and after.
    if (pointAt <= 0) {
        // 0.05 comes as 5e-02 with pointAt -1: two zeros in front make it 005..., with the point
        // after the first.
        digits.insert(digits.cbegin(), qsizetype(1 - pointAt), u'0');
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
    // One digit beyond those kept must exist, because the rounding below reads digits[keep].
    if (digits.size() < keep + 1)
        digits.insert(digits.cend(), keep + 1 - digits.size(), u'0');
    const bool up = digits[keep] >= u'5';
    digits.resize(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                ++digits[i];
                break;
            }
        }
        // The carry ran through nines only: 9.995 to 2 places goes from 999 to 000, and the new
        // leading 1 makes it 10.00.
        if (i < 0) {
            digits.insert(digits.cbegin(), u'1');
            ++pointAt;
        }
    }
}

QString formatWith(const NumberPattern& p, double value)
{
    Digits digits;
    int pointAt = 0;
    roundedDigits(std::fabs(value), p.maxDecimals, digits, pointAt);
    // The integer digits [from, pointAt), the decimals [pointAt, to).
    qsizetype to = digits.size();
    // Optional zeros go from both ends, down to the pattern's minimum: 1.50 under "0.0#" keeps one
    // decimal, and under "#" an integer part of 0 vanishes.
    while (to - pointAt > p.minDecimals && digits[to - 1] == u'0')
        --to;
    qsizetype from = 0;
    while (pointAt - from > p.minIntDigits && digits[from] == u'0')
        ++from;
    const qsizetype pad = std::max<qsizetype>(0, p.minIntDigits - (pointAt - from));
    // Looks at the digits after rounding, so -0.001 under "0.00" shows "0,00" without a minus.
    bool zero = true;
    for (qsizetype i = from; i < to; ++i)
        zero = zero && digits[i] == u'0';
    const qsizetype intDigits = pad + pointAt - from;

    QString out;
    out.reserve(p.prefix.size() + 2 + intDigits * 4 / 3 + (to - pointAt) + p.suffix.size());
    out += p.prefix;
    if (value < 0 && !zero)
        out += QLatin1Char('-');
    // Zero under a pattern without any "0" would otherwise leave no digit at all; 0.5 under "#.##"
    // still shows ",5".
    if (intDigits == 0 && to == pointAt)
        out += QLatin1Char('0');
    for (qsizetype i = 0; i < intDigits; ++i) {
        // Counts from the right, padding zeros included: with 7 digits the blanks fall before i =
        // 1 and i = 4, as in "1 234 567".
        if (p.grouped && i > 0 && (intDigits - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += i < pad ? QChar(u'0') : QChar(digits[from + i - pad]);
    }
    if (to > pointAt) {
        out += QLatin1Char(',');
        out += QStringView(digits.constData() + pointAt, to - pointAt);
    }
    out += p.suffix;
    return out;
}

} // namespace

QString formatFloat(const QString& format, double value)
{
    // Infinities and NaN have no digits to lay out, so the pattern is ignored.
    if (!std::isfinite(value))
        return QString::number(value);
    if (format.isEmpty()) {
        // The shortest text of 15 significant digits, without an exponent where it fits.
        if (std::fabs(value) >= 1e15)
            return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        NumberPattern general;
        general.minIntDigits = 1;
        // Integer digits and decimals share 15 places: 1234.5 has 4 integer digits, leaves 11
        // decimals, and formatWith trims the zeros to "1234,5". Below 1 the leading zero counts as
        // one, leaving 14.
        const int intDigits = value == 0.0 ? 1 : std::max(1, int(std::floor(std::log10(std::fabs(value)))) + 1);
        general.maxDecimals = std::max(0, 15 - intDigits);
        return formatWith(general, value);
    }
    return formatWith(parsePattern(format), value);
}

QString formatDate(const QString& format, const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(format.indexOf(c, i + 1));
            // A quote without its partner takes the rest of the pattern as literal text.
            const int stop = end < 0 ? int(format.size()) : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        // Letter case does not matter, and a run longer than two still gives two digits, except
        // for the year.
        while (i + run < format.size() && format[i + run].toLower() == lower)
            ++run;
        auto number = [&](int v, int width) { out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
        const int width = run >= 2 ? 2 : 1;
        // "m" is the month wherever it stands; minutes are "n". 5 March 2024 is "5.3.24" under
        // "d.m.yy".
        if (lower == QLatin1Char('y'))
            run >= 3 ? number(d.year(), 4) : number(d.year() % 100, 2);
        else if (lower == QLatin1Char('m'))
            number(d.month(), width);
        else if (lower == QLatin1Char('d'))
            number(d.day(), width);
        else if (lower == QLatin1Char('h'))
            number(t.hour(), width);
        else if (lower == QLatin1Char('n'))
            number(t.minute(), width);
        else if (lower == QLatin1Char('s'))
            number(t.second(), width);
        else
            out += format.mid(i, run);
        i += run;
    }
    return out;
}

double parseFloatText(const QString& text, bool* ok)
{
    // Whitespace goes wherever it stands, so grouped text as formatFloat writes it reads back: "1
    // 234,50" becomes "1234.50".
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            t += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    // Only a sign, digits and one decimal separator: "1.234,5" or "1e5" is no amount a clerk types.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    bool valid = number.match(t).hasMatch();
    // The conversion can still refuse what the expression let through, so it writes to valid as
    // well; a refused text gives 0.0.
    const double value = valid ? QLocale::c().toDouble(t, &valid) : 0.0;
    if (ok)
        *ok = valid;
    return valid ? value : 0.0;
}

} // namespace db
