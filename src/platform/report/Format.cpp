/*
 * Turns a value into the text a report prints. displayText chooses by the type stored in the
 * QVariant, handing numbers with a digit format to formatNumber and dates to formatDate. A number
 * format goes through knownFormat, which reads it into sections and keeps the result, and
 * formatSection then prints the section picked by the sign of the rounded value. That store and
 * its last-used shortcut are function statics without a lock, so numbers must be formatted on one
 * thread at a time.
 */
#include "Format.h"

#include <QDateTime>
#include <QHash>

#include <vector>

#include <cmath>

namespace report {

namespace {

// toNumber reverses both marks, so a printed 1 234,50 can be read back as a number.
const QChar kDecimal = QLatin1Char(',');
const QChar kThousands = QLatin1Char(' ');

// One section of a number format, read once: the literal text around its digit placeholders and
// what the placeholders ask for.
struct FormatSection {
    bool placeholders = false;   // without any the section prints as written
    QString literal;             // the section itself, or the text before its placeholders
    QString suffix;
    bool grouped = false;
    int minInt = 0, maxFrac = 0, minFrac = 0;
    bool isEmpty() const { return !placeholders && literal.isEmpty(); }
};

// For "#,##0.00 zł" the placeholders run from index 0 to 7, the suffix is " zł", the comma sets
// grouped, and the counts are minInt 1, maxFrac 2 and minFrac 2. The run stops at the first other
// character, so later digits belong to the suffix.
FormatSection readSection(const QString& format)
{
    FormatSection s;
    int first = 0;
    while (first < format.size() && format[first] != QLatin1Char('0') && format[first] != QLatin1Char('#'))
        ++first;
    if (first == format.size()) {
        s.literal = format;
        return s;
    }
    int last = first;
    for (int i = first; i < format.size(); ++i)
        if (QStringLiteral("0#,.").contains(format[i]))
            last = i;
        else
            break;
    s.placeholders = true;
    s.literal = format.left(first);
    s.suffix = format.mid(last + 1);
    const QString digits = format.mid(first, last - first + 1);
    const int dot = int(digits.indexOf(QLatin1Char('.')));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
    s.grouped = intPart.contains(QLatin1Char(','));
    s.minInt = int(intPart.count(QLatin1Char('0')));
    s.maxFrac = int(fracPart.size());
    // Decimals are required up to the last 0 and optional after it: "0.0#" gives minFrac 1 and
    // maxFrac 2, so 2.5 prints as 2,5 and 2.25 as 2,25.
    s.minFrac = int(fracPart.lastIndexOf(QLatin1Char('0')) + 1);
    return s;
}

// A format string read into its sections, and the decimals its first section rounds to.
struct NumberFormat {
    std::vector<FormatSection> sections;
    double scale = 1;
};

NumberFormat readFormat(const QString& format)
{
    NumberFormat f;
    // Splitting keeps empty parts and yields at least one, even for an empty format, so the first
    // section can be used without a check.
    const QStringList sections = format.split(QLatin1Char(';'));
    for (const QString& s : sections)
        f.sections.push_back(readSection(s));
    // Rounded as printed, so that a value printed as zero takes the zero section and no minus sign.
    const QString& first = sections.first();
    const int dot = int(first.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (dot >= 0)
        while (dot + 1 + decimals < first.size() && QStringLiteral("0#").contains(first[dot + 1 + decimals]))
            ++decimals;
    f.scale = std::pow(10.0, decimals);
    return f;
}

// Every amount cell of a printout names the same few formats: each is read once and kept (the
// store is emptied should a program's formats ever outgrow it).
const NumberFormat& knownFormat(const QString& format)
{
    static QHash<QString, NumberFormat> known;
    static QString lastText;
    // Points into the hash, where an insert or clear may move or destroy entries. Each call that
    // changes the hash sets it again before returning, and callers must not hold the returned
    // reference across another call.
    static const NumberFormat* last = nullptr;
    if (last && format == lastText)
        return *last;
    auto it = known.constFind(format);
    if (it == known.constEnd()) {
        if (known.size() >= 256)
            known.clear();
        it = known.insert(format, readFormat(format));
    }
    lastText = format;
    last = &it.value();
    return *last;
}

QString formatSection(double value, const FormatSection& s)
{
    if (!s.placeholders)
        return s.literal;
    // The sign is dropped here; formatNumber decides whether a minus is printed.
    const QString text = QString::number(std::fabs(value), 'f', s.maxFrac);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? text : text.left(dot);
    QString frac = s.maxFrac > 0 && dot >= 0 ? text.mid(dot + 1) : QString();
    while (frac.size() > s.minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // Without a 0 before the decimal mark the zero is left out: "#.00" prints 0.5 as ,50.
    if (whole == QLatin1String("0") && s.minInt == 0)
        whole.clear();
    while (whole.size() < s.minInt)
        whole.prepend(QLatin1Char('0'));
    // Works from the right, so an inserted space does not shift the places still to come: 1234567
    // becomes 1234 567, then 1 234 567. Padding comes first, so added zeros are grouped too.
    if (s.grouped)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, kThousands);
    QString out;
    out.reserve(s.literal.size() + whole.size() + 1 + frac.size() + s.suffix.size());
    out += s.literal;
    out += whole;
    if (!frac.isEmpty()) {
        out += kDecimal;
        out += frac;
    }
    out += s.suffix;
    return out;
}

} // namespace

// The sections are for positive, negative and zero values. An empty third section prints zero as
// blank, while an empty second one falls back to the first with a minus.
QString formatNumber(double value, const QString& format)
{
    const NumberFormat& f = knownFormat(format);
    // With "0.00", -0.004 becomes -0.4 when scaled and rounds to zero, so it prints as 0,00.
    const double rounded = std::round(value * f.scale) / f.scale;
    if (rounded == 0 && f.sections.size() > 2)
        return formatSection(0, f.sections[2]);
    if (rounded < 0) {
        // A negative section must show the sign itself: with "0.00;(0.00)" -5 prints as (5,00),
        // with "0.00" alone as -5,00.
        if (f.sections.size() > 1 && !f.sections[1].isEmpty())
            return formatSection(rounded, f.sections[1]);
        return QLatin1Char('-') + formatSection(rounded, f.sections[0]);
    }
    return formatSection(rounded, f.sections[0]);
}

// Reads the format as runs of one letter, ignoring case; m is the month and n the minute. "d mmmm
// yyyy" gives 5 maja 2024. There is no quoting, so these letters are replaced wherever they stand.
QString formatDate(const QDateTime& value, const QString& format)
{
    static const QStringList months{QStringLiteral("stycznia"), QStringLiteral("lutego"), QStringLiteral("marca"),
                                    QStringLiteral("kwietnia"), QStringLiteral("maja"), QStringLiteral("czerwca"),
                                    QStringLiteral("lipca"), QStringLiteral("sierpnia"), QStringLiteral("września"),
                                    QStringLiteral("października"), QStringLiteral("listopada"), QStringLiteral("grudnia")};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        switch (c.unicode()) {
        case 'd': out += run >= 2 ? two(d.day()) : QString::number(d.day()); break;
        case 'm':
            out += run >= 4 ? months.value(d.month() - 1)
                            : run == 3 ? months.value(d.month() - 1).left(3)
                                       : run == 2 ? two(d.month()) : QString::number(d.month());
            break;
        case 'y': out += run >= 4 ? QString::number(d.year()) : two(d.year() % 100); break;
        case 'h': out += run >= 2 ? two(t.hour()) : QString::number(t.hour()); break;
        case 'n': out += run >= 2 ? two(t.minute()) : QString::number(t.minute()); break;
        case 's': out += run >= 2 ? two(t.second()) : QString::number(t.second()); break;
        default: out += format.mid(i, run); break;
        }
        i += run;
    }
    return out;
}

QString displayText(const QVariant& value, const QString& format)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::Short: {
        const double v = value.toDouble();
        // A format without 0 or # is ignored for numbers.
        if (!format.isEmpty() && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))))
            return formatNumber(v, format);
        // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0,3. Very large or
        // small values would get an exponent and are printed with two decimals: 0.00001 becomes
        // 0,00.
        QString s = QString::number(v, 'g', 15);
        if (s.contains(QLatin1Char('e')))
            s = QString::number(v, 'f', 2);
        return s.replace(QLatin1Char('.'), kDecimal);
    }
    case QMetaType::QDate:
        return formatDate(value.toDate().startOfDay(), format.isEmpty() ? QStringLiteral("dd.mm.yyyy") : format);
    case QMetaType::QDateTime:
        // Date fields arrive as moments at midnight: they print as dates; a time of day is shown when there is one.
        if (format.isEmpty())
            return formatDate(value.toDateTime(), value.toDateTime().time() == QTime(0, 0) ? QStringLiteral("dd.mm.yyyy")
                                                                                          : QStringLiteral("dd.mm.yyyy hh:nn"));
        return formatDate(value.toDateTime(), format);
    default:
        return value.toString();
    }
}

} // namespace report
