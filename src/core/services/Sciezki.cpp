#include "core/services/Sciezki.h"

#include <QDir>
#include <QFile>

QString ZakonczSciezke(const QString& sciezka)
{
    QString wynik = sciezka;
    wynik.replace(u'\\', u'/');
    if (wynik.isEmpty() || wynik.endsWith(u':') || wynik.endsWith(u'/'))
        return wynik;
    const QChar c = wynik.front();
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
