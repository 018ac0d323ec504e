#include "platform/zip/EntryNames.h"

#include <QStringList>

namespace zip {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QStringList parts(const QString& name)
{
    QString slashed = name;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return slashed.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Whether the name is already its own normal form: "/" between non-empty parts, none of them ".".
bool isNormal(const QString& name)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name.at(i) != QLatin1Char('/')) {
            if (name.at(i) == QLatin1Char('\\'))
                return false;
            continue;
        }
        const qsizetype length = i - start;
        if (length == 0 || (length == 1 && name.at(start) == QLatin1Char('.')))
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

bool isSafeEntryName(const QString& name)
{
    if (name.isEmpty() || isSeparator(name.at(0)))
        return false;
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    // A ".." part, between separators of either kind or the name's ends.
    for (qsizetype i = 0; i + 1 < name.size(); ++i)
        if (name.at(i) == QLatin1Char('.') && name.at(i + 1) == QLatin1Char('.') && (i == 0 || isSeparator(name.at(i - 1))) &&
            (i + 2 == name.size() || isSeparator(name.at(i + 2))))
            return false;
    return true;
}

QString normalizedEntryName(const QString& name)
{
    // Entries are named in their normal form nearly always: that name is its own answer.
    if (isNormal(name))
        return name;
    QStringList kept;
    for (const QString& part : parts(name)) {
        if (part != QLatin1String("."))
            kept.append(part);
    }
    return kept.join(QLatin1Char('/'));
}

} // namespace zip
