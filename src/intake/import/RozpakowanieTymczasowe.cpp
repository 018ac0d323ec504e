/*
 * Works out what an extraction would write and refuses archives that would clash with files
 * already in the folder. The overload taking an archive only reads the entry names and passes them
 * to the other, which does the checking. An empty plan can mean a refusal, an unreadable archive
 * or one with nothing to write; *odmowa is set only on refusal.
 */
#include "RozpakowanieTymczasowe.h"

#include "intake/PlikiTymczasowe.h"

#include "platform/text/Quote.h"
#include "platform/zip/EntryNames.h"
#include "platform/zip/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QString OdmowaNazwyPozycji(const QString& archiwum, const QString& pozycja)
{
    // One arg call fills both markers in a single pass, so a "%2" inside the archive's name stays
    // as it is.
    return QStringLiteral("Archiwum \"%1\" zawiera plik o niedozwolonej nazwie \"%2\". Rozpakowanie przerwano.")
        .arg(text::briefQuote(QFileInfo(archiwum).fileName()), text::briefQuote(pozycja));
}

QStringList PlikiKatalogu(const QString& katalog)
{
    QStringList pliki;
    const QDir dir(katalog);
    QDirIterator it(katalog, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        pliki << dir.relativeFilePath(it.next());
    return pliki;
}

QStringList PlanRozpakowania(const QString& archiwum, const QString& katalog, QString* odmowa)
{
    zip::Reader czytnik;
    if (!czytnik.open(archiwum))
        return {};
    return PlanRozpakowania(czytnik.names(), archiwum, katalog, odmowa);
}

QStringList PlanRozpakowania(const QStringList& pozycje, const QString& archiwum, const QString& katalog, QString* odmowa)
{
    const QDir dir(katalog);
    const QStringList istniejace = PlikiKatalogu(katalog);
    const QStringList programu = PlikiTymczasowe(katalog);
    QStringList plan;
    for (const QString& pozycja : pozycje) {
        const QString wzgledna = zip::normalizedEntryName(pozycja);
        if (!zip::isSafeEntryName(pozycja) ||
            wzgledna.compare(NazwaListyPlikowTymczasowych(), Qt::CaseInsensitive) == 0) {
            *odmowa = OdmowaNazwyPozycji(archiwum, pozycja);
            return {};
        }
        if (wzgledna.isEmpty())
            continue;
        const bool folder = pozycja.endsWith(u'/') || pozycja.endsWith(u'\\');
        const QStringList czesci = wzgledna.split(u'/');
        QString droga;
        // A file's last part is not a folder: "a/b/c.xml" plans "a/", then "a/b/", and the file
        // itself below. Folders already on disk are left out, so emptying will not remove them.
        for (qsizetype i = 0; i < czesci.size() - (folder ? 0 : 1); ++i) {
            droga += czesci.at(i) + u'/';
            if (!QFileInfo::exists(dir.filePath(droga)) && !plan.contains(droga))
                plan << droga;
        }
        if (folder)
            continue;
        // The entry is compared without case, but the list is asked for the spelling on disk: with
        // "Dane.xml" present, the entry "dane.xml" passes only if "Dane.xml" is listed.
        for (const QString& plik : istniejace)
            if (plik.compare(wzgledna, Qt::CaseInsensitive) == 0 && !programu.contains(plik)) {
                *odmowa = QStringLiteral("W katalogu tymczasowym jest plik \"%1\", którego program nie utworzył. "
                                         "Rozpakowanie przerwano.")
                              .arg(text::briefQuote(plik));
                return {};
            }
        plan << wzgledna;
    }
    return plan;
}

void ZachowajWybranyPlik(const QString& katalog, const QString& plik)
{
    const QString baza = QFileInfo(katalog).canonicalFilePath();
    const QString sciezka = QFileInfo(plik).canonicalFilePath();
    // The added slash keeps a sibling such as "/tmp/ab" from counting as inside "/tmp/a".
    if (!baza.isEmpty() && sciezka.startsWith(baza + u'/'))
        WyrejestrujPlikiTymczasowe(katalog, {QDir(baza).relativeFilePath(sciezka)});
}

