#include "platform/db/values/FloatFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace db {

namespace {

struct NumberPattern {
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

// The magnitude as decimal digits rounded half away from zero to `decimals` places; works on the
// 15 significant digits a double holds, so 1,005 rounds as it was typed.
void roundedDigits(double magnitude, int decimals, QString& intPart, QString& fracPart)
{
    const QString sci = QString::number(magnitude, 'e', 14);   // d.dddddddddddddde±XX
    const int ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(ePos + 1).toInt();
    int pointAt = exponent + 1;   // digits before the decimal point
    if (magnitude == 0.0) {
        digits = QStringLiteral("0");
        pointAt = 1;
    }
    // Pad so that every wanted digit exists: zeros before (small values) and after.
    if (pointAt <= 0) {
        digits.prepend(QString(1 - pointAt, QLatin1Char('0')));
        pointAt = 1;
    }
    const int keep = pointAt + decimals;
    if (digits.size() < keep + 1)
        digits.append(QString(keep + 1 - digits.size(), QLatin1Char('0')));
    const bool up = digits[keep] >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++pointAt;
        }
    }
    intPart = digits.left(pointAt);
    fracPart = digits.mid(pointAt);
}

QString grouped(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

QString formatWith(const NumberPattern& p, double value)
{
    QString intPart, fracPart;
    roundedDigits(std::fabs(value), p.maxDecimals, intPart, fracPart);
    while (fracPart.size() > p.minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    while (intPart.size() > p.minIntDigits && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    while (intPart.size() < p.minIntDigits)
        intPart.prepend(QLatin1Char('0'));
    bool zero = true;
    for (const QString* part : {&intPart, &fracPart})
        for (QChar c : *part)
            zero = zero && c == QLatin1Char('0');
    QString out = p.grouped ? grouped(intPart) : intPart;
    if (!fracPart.isEmpty())
        out += QLatin1Char(',') + fracPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return p.prefix + out + p.suffix;
}

} // namespace

QString formatFloat(const QString& format, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (format.isEmpty()) {
        // The shortest text of 15 significant digits, without an exponent where it fits.
        if (std::fabs(value) >= 1e15)
            return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        NumberPattern general;
        general.minIntDigits = 1;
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
            const int stop = end < 0 ? int(format.size()) : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lower)
            ++run;
        auto number = [&](int v, int width) { out += QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
        const int width = run >= 2 ? 2 : 1;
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
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace())
            t += c == QLatin1Char(',') ? QLatin1Char('.') : c;
    // Only a sign, digits and one decimal separator: "1.234,5" or "1e5" is no amount a clerk types.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    bool valid = number.match(t).hasMatch();
    const double value = valid ? QLocale::c().toDouble(t, &valid) : 0.0;
    if (ok)
        *ok = valid;
    return valid ? value : 0.0;
}

} // namespace db
