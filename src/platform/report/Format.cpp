#include "Format.h"

#include <QDateTime>

#include <cmath>

namespace report {

namespace {

const QChar kDecimal = QLatin1Char(',');
const QChar kThousands = QLatin1Char(' ');

QString formatSection(double value, const QString& format)
{
    // Literal text around the digit placeholders stays as it is.
    int first = 0;
    while (first < format.size() && format[first] != QLatin1Char('0') && format[first] != QLatin1Char('#'))
        ++first;
    if (first == format.size())
        return format;
    int last = first;
    for (int i = first; i < format.size(); ++i)
        if (QStringLiteral("0#,.").contains(format[i]))
            last = i;
        else
            break;
    const QString prefix = format.left(first), suffix = format.mid(last + 1);
    const QString digits = format.mid(first, last - first + 1);
    const int dot = int(digits.indexOf(QLatin1Char('.')));
    const QString intPart = dot < 0 ? digits : digits.left(dot);
    const QString fracPart = dot < 0 ? QString() : digits.mid(dot + 1);
    const bool grouped = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int maxFrac = int(fracPart.size());
    const int minFrac = int(fracPart.lastIndexOf(QLatin1Char('0')) + 1);

    QString text = QString::number(std::fabs(value), 'f', maxFrac);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString frac = maxFrac > 0 ? text.section(QLatin1Char('.'), 1, 1) : QString();
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (whole == QLatin1String("0") && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(QLatin1Char('0'));
    if (grouped)
        for (int i = int(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(i, kThousands);
    QString out = whole;
    if (!frac.isEmpty())
        out += kDecimal + frac;
    return prefix + out + suffix;
}

} // namespace

QString formatNumber(double value, const QString& format)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    // Rounded as printed, so that a value printed as zero takes the zero section and no minus sign.
    const QString& first = sections.first();
    const int dot = int(first.indexOf(QLatin1Char('.')));
    int decimals = 0;
    if (dot >= 0)
        while (dot + 1 + decimals < first.size() && QStringLiteral("0#").contains(first[dot + 1 + decimals]))
            ++decimals;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    if (rounded == 0 && sections.size() > 2)
        return formatSection(0, sections[2]);
    if (rounded < 0) {
        if (sections.size() > 1 && !sections[1].isEmpty())
            return formatSection(rounded, sections[1]);
        return QLatin1Char('-') + formatSection(rounded, first);
    }
    return formatSection(rounded, first);
}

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
        if (!format.isEmpty() && (format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'))))
            return formatNumber(v, format);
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
