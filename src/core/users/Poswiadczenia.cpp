#include "Poswiadczenia.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const QString KluczHasla = QStringLiteral("PasswordInterbase");

// One section per program INI file, so two installations keep their own passwords.
QString Sekcja(const QString& plikIni)
{
    return QFileInfo(ini::resolvePath(plikIni)).absoluteFilePath();
}

// The file as lines "section<TAB>password"; our own format, read and written only here.
QMap<QString, QString> Wczytaj()
{
    QMap<QString, QString> wpisy;
    QFile plik(PlikPoswiadczen());
    if (!plik.open(QIODevice::ReadOnly))
        return wpisy;
    const QStringList linie = QString::fromUtf8(plik.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& linia : linie) {
        const qsizetype tab = linia.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            wpisy.insert(linia.left(tab), linia.mid(tab + 1));
    }
    return wpisy;
}

bool Zapisz(const QMap<QString, QString>& wpisy)
{
    const QString sciezka = PlikPoswiadczen();
    if (!QDir().mkpath(QFileInfo(sciezka).absolutePath()))
        return false;
    QByteArray tresc;
    for (auto it = wpisy.cbegin(); it != wpisy.cend(); ++it)
        tresc += it.key().toUtf8() + '\t' + it.value().toUtf8() + '\n';
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return false;
    // The temporary file gets the owner-only rights before any secret is in it.
    if (!plik.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        plik.cancelWriting();
        return false;
    }
    if (plik.write(tresc) != tresc.size())
        return false;
    return plik.commit();
}
} // namespace

QString PlikPoswiadczen()
{
    return QFileInfo(ini::winIniPath()).absoluteDir().filePath(QStringLiteral("poswiadczenia"));
}

QString CzytajHasloSerwera(const QString& plikIni)
{
    return Wczytaj().value(Sekcja(plikIni));
}

bool ZapiszHasloSerwera(const QString& plikIni, const QString& haslo)
{
    // One line per entry: a line break would split it.
    if (haslo.contains(QLatin1Char('\n')) || haslo.contains(QLatin1Char('\r')))
        return false;
    QMap<QString, QString> wpisy = Wczytaj();
    if (haslo.isEmpty())
        wpisy.remove(Sekcja(plikIni));
    else
        wpisy.insert(Sekcja(plikIni), haslo);
    return Zapisz(wpisy);
}

QString PrzeniesIOdczytajHasloSerwera(const QString& plikIni, const QString& sekcjaWspolna)
{
    if (plikIni.isEmpty())
        return QString();
    ini::IniFile plik(ini::resolvePath(plikIni));
    const QString stare = plik.readString(sekcjaWspolna, KluczHasla);
    // The INI value goes only once it is safely in the credentials file.
    if (!stare.isEmpty()) {
        if (!ZapiszHasloSerwera(plikIni, stare))
            return stare;
        plik.deleteKey(sekcjaWspolna, KluczHasla);
    }
    return CzytajHasloSerwera(plikIni);
}
