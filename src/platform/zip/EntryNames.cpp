#include "platform/zip/EntryNames.h"

#include <QStringList>

namespace zip {

namespace {

QStringList parts(const QString& name)
{
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    for (const QString& part : parts(name)) {
        if (part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString normalizedEntryName(const QString& name)
{
    QStringList kept;
    for (const QString& part : parts(name)) {
        if (part != QLatin1String("."))
            kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}

} // namespace zip
