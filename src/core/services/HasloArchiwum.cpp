#include "core/services/HasloArchiwum.h"

// This is obfuscation, not secrecy: anyone holding the program can derive the password. The
// derivation must never change, or archives written earlier would no longer open.
QString ArchivePasswordFromName(const QString& nazwaPliku)
{
    const qsizetype ukosnik = qMax(nazwaPliku.lastIndexOf(u'/'), nazwaPliku.lastIndexOf(u'\\'));
    const QString nazwa = nazwaPliku.mid(ukosnik + 1).toUpper();
    if (nazwa.size() <= 6 || nazwa.startsWith(u'M') || nazwa.startsWith(QLatin1String("PRB_")))
        return {};
    // The leading part: the name without its extension.
    const qsizetype kropka = nazwa.lastIndexOf(u'.');
    const QString czesc = kropka > 0 ? nazwa.left(kropka) : nazwa;
    quint64 liczba = 5381;
    for (const QChar c : czesc)
        liczba = (liczba * 33 + c.unicode()) % 1000000007u;
    return QStringLiteral("k") + QString::number(liczba);
}
