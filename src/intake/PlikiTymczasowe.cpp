#include "PlikiTymczasowe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace {

QString SciezkaListy(const QString& katalog)
{
    return QDir(katalog).filePath(NazwaListyPlikowTymczasowych());
}

bool ZapiszListe(const QString& katalog, const QStringList& nazwy)
{
    if (nazwy.isEmpty()) {
        const QString lista = SciezkaListy(katalog);
        return !QFileInfo::exists(lista) || QFile::remove(lista);
    }
    if (!QDir().mkpath(katalog))
        return false;
    QSaveFile plik(SciezkaListy(katalog));
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    plik.write(nazwy.join(QLatin1Char('\n')).toUtf8());
    plik.write("\n");
    return plik.commit();
}

// A name of the list may only lead to a place inside the folder: the list lies in a folder other
// programs can write, so what it names is checked before anything is deleted.
bool WewnatrzKatalogu(const QString& katalog, const QString& nazwa)
{
    if (nazwa.isEmpty() || nazwa.startsWith(QLatin1Char('/')) || nazwa.contains(QLatin1Char('\\')) ||
        nazwa.contains(QLatin1Char(':')))
        return false;
    const QStringList czesci = nazwa.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (czesci.isEmpty() || czesci.contains(QStringLiteral("..")) || czesci.contains(QStringLiteral(".")))
        return false;
    // No link on the way: the folder holding the name must be the folder itself or one inside it.
    const QString baza = QFileInfo(katalog).canonicalFilePath();
    const QString rodzic = QFileInfo(QDir(katalog).filePath(nazwa)).dir().canonicalPath();
    return !baza.isEmpty() && (rodzic == baza || rodzic.startsWith(baza + QLatin1Char('/')));
}

} // namespace

QString NazwaListyPlikowTymczasowych()
{
    return QStringLiteral(".PlikiProgramu.lst");
}

QStringList PlikiTymczasowe(const QString& katalog)
{
    QFile plik(SciezkaListy(katalog));
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList nazwy;
    for (const QByteArray& wiersz : plik.readAll().split('\n'))
        if (!wiersz.isEmpty() && !nazwy.contains(QString::fromUtf8(wiersz)))
            nazwy << QString::fromUtf8(wiersz);
    return nazwy;
}

bool JestPlikiemTymczasowym(const QString& katalog, const QString& nazwa)
{
    return PlikiTymczasowe(katalog).contains(nazwa);
}

bool ZarejestrujPlikiTymczasowe(const QString& katalog, const QStringList& nazwy)
{
    QStringList lista = PlikiTymczasowe(katalog);
    for (const QString& nazwa : nazwy)
        if (!nazwa.isEmpty() && nazwa != NazwaListyPlikowTymczasowych() && !lista.contains(nazwa))
            lista << nazwa;
    return ZapiszListe(katalog, lista);
}

void WyrejestrujPlikiTymczasowe(const QString& katalog, const QStringList& nazwy)
{
    QStringList lista = PlikiTymczasowe(katalog);
    const qsizetype przed = lista.size();
    for (const QString& nazwa : nazwy)
        lista.removeAll(nazwa);
    if (lista.size() != przed)
        ZapiszListe(katalog, lista);
}

bool UsunPlikiTymczasowe(const QString& katalog)
{
    const QStringList lista = PlikiTymczasowe(katalog);
    if (lista.isEmpty())
        return true;
    const QDir dir(katalog);
    QStringList zostaja;
    QStringList foldery;
    bool wszystkie = true;
    for (const QString& nazwa : lista) {
        if (!WewnatrzKatalogu(katalog, nazwa))
            continue;
        if (nazwa.endsWith(QLatin1Char('/'))) {
            foldery << nazwa;
            continue;
        }
        const QFileInfo plik(dir.filePath(nazwa));
        // A folder now stands where the file was: it is not the program's to delete.
        if ((!plik.exists() && !plik.isSymLink()) || (plik.isDir() && !plik.isSymLink()))
            continue;
        if (!QFile::remove(plik.filePath())) {
            zostaja << nazwa;
            wszystkie = false;
        }
    }
    // The deepest folders first; one that still holds a file of someone else's stays listed.
    std::sort(foldery.begin(), foldery.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& nazwa : std::as_const(foldery)) {
        const QFileInfo folder(dir.filePath(nazwa.chopped(1)));
        if (folder.exists() && !folder.isSymLink() && !QDir().rmdir(folder.filePath()))
            zostaja << nazwa;
    }
    return ZapiszListe(katalog, zostaja) && wszystkie;
}

QString NowyPlikListy(const QString& katalog, const QString& zawartosc)
{
    for (int proba = 0; proba < 20; ++proba) {
        const QString nazwa = QString::number(QRandomGenerator::global()->bounded(999999999)) + QStringLiteral(".log");
        const QString sciezka = QDir(katalog).filePath(nazwa);
        if (QFileInfo::exists(sciezka) || JestPlikiemTymczasowym(katalog, nazwa))
            continue;
        if (!ZarejestrujPlikiTymczasowe(katalog, {nazwa}))
            return {};
        QFile plik(sciezka);
        if (!plik.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // Made by someone else meanwhile: not ours to list.
            WyrejestrujPlikiTymczasowe(katalog, {nazwa});
            continue;
        }
        const QByteArray dane = zawartosc.toUtf8() + "\r\n";
        if (plik.write(dane) == dane.size() && plik.flush())
            return sciezka;
        plik.close();
        if (QFile::remove(sciezka))
            WyrejestrujPlikiTymczasowe(katalog, {nazwa});
        return {};
    }
    return {};
}
