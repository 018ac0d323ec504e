/*
 * Decides whether a folder can serve as an export target. ZbadajNosnik asks the file system about
 * the folder, and its answer is handed to OcenKatalog, which combines it with a containment test
 * on canonical paths and returns the first verdict that applies. Nothing is kept between calls.
 */
#include "KatalogDocelowy.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace KatalogDocelowy {

QString Kanoniczna(const QString& sciezka)
{
    const QFileInfo f(QDir::fromNativeSeparators(sciezka));
    const QString kanoniczna = f.canonicalFilePath();
    // A folder that is not there has no canonical path: its cleaned absolute path stands in.
    return kanoniczna.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : kanoniczna;
}

} // namespace KatalogDocelowy

TNosnikKatalogu ZbadajNosnik(const QString& folder)
{
    TNosnikKatalogu n;
    const QFileInfo f(folder);
    n.istnieje = f.isDir();
    if (!n.istnieje)
        return n;
    n.zapisywalny = f.isWritable();
    const QStorageInfo nosnik(folder);
    const QByteArray typ = nosnik.fileSystemType().toLower();
    n.tylkoDoOdczytu = nosnik.isValid() && (nosnik.isReadOnly() || typ == "iso9660" || typ == "udf");
    return n;
}

bool KatalogWewnatrz(const QString& folder, const QString& katalog)
{
    if (folder.trimmed().isEmpty() || katalog.trimmed().isEmpty())
        return false;
    const QString f = KatalogDocelowy::Kanoniczna(folder);
    QString k = KatalogDocelowy::Kanoniczna(katalog);
    if (f.compare(k, Qt::CaseInsensitive) == 0)
        return true;
    // The closing slash makes the prefix test stop at a folder boundary: against "/dane/arch" the
    // folder "/dane/arch2" would otherwise match. A root such as "/" already ends in one.
    if (!k.endsWith(u'/'))
        k += u'/';
    return f.startsWith(k, Qt::CaseInsensitive);
}

OcenaKatalogu OcenKatalog(const QString& folder, const QStringList& katalogiProgramu, const TNosnikKatalogu& nosnik)
{
    // Tested first because a read-only disc would usually fail the write test below too, and then
    // get the less exact Niedostepny.
    if (nosnik.tylkoDoOdczytu)
        return OcenaKatalogu::NapedCD;
    for (const QString& k : katalogiProgramu)
        if (KatalogWewnatrz(folder, k))
            return OcenaKatalogu::KatalogProgramu;
    if (!nosnik.istnieje || !nosnik.zapisywalny)
        return OcenaKatalogu::Niedostepny;
    return OcenaKatalogu::Dobry;
}
