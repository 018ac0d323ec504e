/*
 * Turns template names into file paths inside one folder. The folder is a single string shared by
 * the whole process and read on every call, so a newly set one counts from the next lookup. The
 * signed-report name is worked out on text alone, so whether that layout exists shows only when
 * PlikSzablonu looks for it.
 */
#include "framework/printing/SzablonyWydrukow.h"

#include "schema/creation/DaneStartowe.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString g_katalog;
}

QString KatalogSzablonow()
{
    return g_katalog.isEmpty() ? QDir(KatalogDanychProgramu()).filePath(QStringLiteral("FRM")) : g_katalog;
}

void UstawKatalogSzablonow(const QString& katalog)
{
    g_katalog = katalog;
}

QString PlikSzablonu(const QString& katalog, const QString& nazwa)
{
    const QString n = nazwa.trimmed();
    // The ".." test matches anywhere in the name, so even "a..frf" is refused.
    if (n.isEmpty() || n == QLatin1String(".") || n.contains(QLatin1String("..")) || n.contains(QLatin1Char('/'))
        || n.contains(QLatin1Char('\\')) || n.contains(QLatin1Char(':')))
        return QString();
    const QDir dir(katalog);
    if (QFileInfo(dir.filePath(n)).isFile())
        return dir.filePath(n);
    // Needed where the file system tells letter case apart; of several names differing only in
    // case, the first listed wins.
    const QStringList pliki = dir.entryList(QDir::Files);
    for (const QString& plik : pliki)
        if (plik.compare(n, Qt::CaseInsensitive) == 0)
            return dir.filePath(plik);
    return QString();
}

QString NazwaZEpodpisem(const QString& nazwa, bool epodpis)
{
    if (!epodpis)
        return nazwa;
    // "qv_frSprD.FRF" becomes "qv_frSprD_epodpis.FRF": the ending keeps its own case.
    if (nazwa.endsWith(QLatin1String(".frf"), Qt::CaseInsensitive))
        return nazwa.left(nazwa.size() - 4) + QStringLiteral("_epodpis") + nazwa.right(4);
    return nazwa + QStringLiteral("_epodpis");
}
