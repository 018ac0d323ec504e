#include "PlikiTymczasowe.h"

#include "platform/os/FileWrite.h"
#include "platform/text/OsNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>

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
// programs can write, so what it names is checked before anything is deleted. The folder's real
// path, and that of each folder holding a name, is resolved once for one emptying.
class MiejscaWKatalogu {
public:
    explicit MiejscaWKatalogu(const QString& katalog) : m_katalog(katalog), m_baza(QFileInfo(katalog).canonicalFilePath()) {}

    bool Wewnatrz(const QString& nazwa)
    {
        if (nazwa.isEmpty() || nazwa.startsWith(QLatin1Char('/')) || nazwa.contains(QLatin1Char('\\')) ||
            nazwa.contains(QLatin1Char(':')))
            return false;
        // A name directly in the folder is held by the folder itself.
        if (!nazwa.contains(QLatin1Char('/')))
            return nazwa != QLatin1String("..") && nazwa != QLatin1String(".") && !m_baza.isEmpty();
        const QStringList czesci = nazwa.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (czesci.isEmpty() || czesci.contains(QStringLiteral("..")) || czesci.contains(QStringLiteral(".")))
            return false;
        // No link on the way: the folder holding the name must be the folder itself or one inside it.
        const QString droga = QFileInfo(m_katalog.filePath(nazwa)).path();
        auto it = m_rodzice.constFind(droga);
        if (it == m_rodzice.cend())
            it = m_rodzice.insert(droga, QFileInfo(droga).canonicalFilePath());
        const QString& rodzic = it.value();
        return !m_baza.isEmpty() && (rodzic == m_baza || rodzic.startsWith(m_baza + QLatin1Char('/')));
    }

private:
    QDir m_katalog;
    QString m_baza;
    QHash<QString, QString> m_rodzice;   // a folder as named -> its real path
};

// QFile::remove without the file object it makes for every call: some sixty files an archive.
bool UsunPlik(const QString& sciezka)
{
    return !sciezka.isEmpty() && os::removeFile(text::osPath(sciezka));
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
    // A name listed twice counts once, at its first place.
    QStringList nazwy;
    QSet<QString> wczesniejsze;
    for (const QByteArray& wiersz : plik.readAll().split('\n')) {
        if (wiersz.isEmpty())
            continue;
        QString nazwa = QString::fromUtf8(wiersz);
        if (!wczesniejsze.contains(nazwa)) {
            wczesniejsze.insert(nazwa);
            nazwy << std::move(nazwa);
        }
    }
    return nazwy;
}

bool JestPlikiemTymczasowym(const QString& katalog, const QString& nazwa)
{
    return PlikiTymczasowe(katalog).contains(nazwa);
}

bool ZarejestrujPlikiTymczasowe(const QString& katalog, const QStringList& nazwy)
{
    QStringList lista = PlikiTymczasowe(katalog);
    QSet<QString> wLiscie(lista.cbegin(), lista.cend());
    for (const QString& nazwa : nazwy)
        if (!nazwa.isEmpty() && nazwa != NazwaListyPlikowTymczasowych() && !wLiscie.contains(nazwa)) {
            wLiscie.insert(nazwa);
            lista << nazwa;
        }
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
    MiejscaWKatalogu miejsca(katalog);
    QStringList zostaja;
    QStringList foldery;
    bool wszystkie = true;
    for (const QString& nazwa : lista) {
        if (!miejsca.Wewnatrz(nazwa))
            continue;
        if (nazwa.endsWith(QLatin1Char('/'))) {
            foldery << nazwa;
            continue;
        }
        // Removing never deletes a folder (a link goes itself): why it failed is asked only then.
        const QString sciezka = dir.filePath(nazwa);
        if (UsunPlik(sciezka))
            continue;
        const QFileInfo plik(sciezka);
        // Gone already, or a folder now stands where the file was: it is not the program's to delete.
        if ((!plik.exists() && !plik.isSymLink()) || (plik.isDir() && !plik.isSymLink()))
            continue;
        zostaja << nazwa;
        wszystkie = false;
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
