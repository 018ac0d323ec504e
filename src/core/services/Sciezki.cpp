/*
 * Brings folder names to one form, anchors relative ones to a given folder, tests them against the
 * system's limits and empties a folder of its files.
 */
#include "core/services/Sciezki.h"

#include <QDir>
#include <QFile>

#include <climits>

QString ZakonczSciezke(const QString& sciezka)
{
    QString wynik = sciezka;
    wynik.replace(u'\\', u'/');
    if (wynik.isEmpty() || wynik.endsWith(u':') || wynik.endsWith(u'/'))
        return wynik;
    const QChar c = wynik.front();
    // A bare "C" becomes "C:/"; without this case it would end as the relative folder "C/".
    if (wynik.size() == 1 && ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
        return wynik + QStringLiteral(":/");
    return wynik + u'/';
}

void UsunPlikiKatalogu(const QString& katalog)
{
    // An empty name would mean the current folder, which is never the one meant.
    if (katalog.isEmpty())
        return;
    const QDir dir(ZakonczSciezke(katalog));
    for (const QString& plik : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(plik));
}

QString SciezkaWzgledemKatalogu(const QString& sciezka, const QString& katalog)
{
    if (sciezka.isEmpty())
        return sciezka;
    const bool dysk = sciezka.size() >= 2 && sciezka.at(1) == u':' && sciezka.at(0).isLetter();
    if (dysk || sciezka.startsWith(u'/') || sciezka.startsWith(u'\\'))
        return sciezka;
    QString wzgledna = sciezka;
    wzgledna.replace(u'\\', u'/');
    // Folding the ".." parts makes "../dane" in "/opt/qv" come out as "/opt/dane".
    return QDir::cleanPath(QDir(katalog).absoluteFilePath(wzgledna));
}

bool MozeBycKatalogiem(const QString& sciezka)
{
    if (sciezka.contains(QChar(u'\0')))
        return false;
    const QByteArray bajty = QFile::encodeName(sciezka);
    // The limits count bytes, and a Polish letter takes two in UTF-8. PATH_MAX includes the
    // closing NUL and NAME_MAX does not, hence ">=" here and ">" below.
    if (bajty.size() >= PATH_MAX)
        return false;
    for (const QByteArray& czesc : bajty.split('/'))
        if (czesc.size() > NAME_MAX)
            return false;
    return true;
}
