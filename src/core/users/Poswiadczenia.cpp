#include "Poswiadczenia.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {
const QString KluczHasla = QStringLiteral("PasswordInterbase");
const QString UslugaMagazynu = QStringLiteral("Teravo");
// A store that does not answer in this time is taken as absent: the program must not hang at start.
constexpr int CzasMagazynuMs = 5000;

// Once the store failed to answer, this process keeps to the credentials file: a job left behind
// would hold up every job queued after it.
bool g_magazynMilczy = false;

// Odmowa: the store answered but would not remove the entry.
enum class Odpowiedz { Jest, Brak, Odmowa, Milczy };

// Runs one job of the credential store to its end, or to the time limit.
Odpowiedz WykonajZadanie(QKeychain::Job* zadanie, QString* odczytane = nullptr)
{
    if (g_magazynMilczy) {
        delete zadanie;
        return Odpowiedz::Milczy;
    }
    zadanie->setAutoDelete(true);
    // Never a plain-text copy kept by the library itself: the credentials file is our fallback.
    zadanie->setInsecureFallback(false);
    Odpowiedz wynik = Odpowiedz::Milczy;
    bool koniec = false;
    QEventLoop petla;
    // The loop is the context: a job finishing after the time limit no longer reaches these locals.
    QObject::connect(zadanie, &QKeychain::Job::finished, &petla, [&](QKeychain::Job* z) {
        koniec = true;
        if (z->error() == QKeychain::NoError) {
            wynik = Odpowiedz::Jest;
            if (auto* odczyt = qobject_cast<QKeychain::ReadPasswordJob*>(z); odczyt && odczytane)
                *odczytane = odczyt->textData();
        } else if (z->error() == QKeychain::EntryNotFound) {
            wynik = Odpowiedz::Brak;
        } else if (z->error() == QKeychain::CouldNotDeleteEntry) {
            wynik = Odpowiedz::Odmowa;
        }
        petla.quit();
    });
    QTimer::singleShot(CzasMagazynuMs, &petla, &QEventLoop::quit);
    zadanie->start();
    if (!koniec)
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    if (wynik == Odpowiedz::Milczy)
        g_magazynMilczy = true;
    return wynik;
}

Odpowiedz CzytajZMagazynu(const QString& klucz, QString& haslo)
{
    auto* zadanie = new QKeychain::ReadPasswordJob(UslugaMagazynu);
    zadanie->setKey(klucz);
    return WykonajZadanie(zadanie, &haslo);
}

Odpowiedz ZapiszWMagazynie(const QString& klucz, const QString& haslo)
{
    auto* zadanie = new QKeychain::WritePasswordJob(UslugaMagazynu);
    zadanie->setKey(klucz);
    zadanie->setTextData(haslo);
    return WykonajZadanie(zadanie);
}

Odpowiedz UsunZMagazynu(const QString& klucz)
{
    auto* zadanie = new QKeychain::DeletePasswordJob(UslugaMagazynu);
    zadanie->setKey(klucz);
    return WykonajZadanie(zadanie);
}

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
    // No entry left: no file to keep.
    if (wpisy.isEmpty())
        return !QFileInfo::exists(sciezka) || QFile::remove(sciezka);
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

// Every entry of the credentials file that the store takes leaves the file; the rest stay there.
QMap<QString, QString> PrzeniesDoMagazynu()
{
    QMap<QString, QString> wpisy = Wczytaj();
    if (wpisy.isEmpty())
        return wpisy;
    bool przeniesione = false;
    for (auto it = wpisy.begin(); it != wpisy.end();) {
        if (ZapiszWMagazynie(it.key(), it.value()) == Odpowiedz::Jest) {
            it = wpisy.erase(it);
            przeniesione = true;
        } else {
            ++it;
        }
    }
    // A file that could not be rewritten still holds the copies: the callers see them as they are,
    // so that no old copy is later moved over a newer value.
    if (przeniesione && !Zapisz(wpisy))
        return Wczytaj();
    return wpisy;
}
} // namespace

QString PlikPoswiadczen()
{
    return QFileInfo(ini::winIniPath()).absoluteDir().filePath(QStringLiteral("poswiadczenia"));
}

QString CzytajHasloSerwera(const QString& plikIni)
{
    const QString klucz = Sekcja(plikIni);
    const QMap<QString, QString> wpisy = PrzeniesDoMagazynu();
    // An entry the store did not take is the newest: a write that reached the store leaves none.
    if (wpisy.contains(klucz))
        return wpisy.value(klucz);
    QString haslo;
    if (CzytajZMagazynu(klucz, haslo) != Odpowiedz::Jest)
        return QString();
    return haslo;
}

bool ZapiszHasloSerwera(const QString& plikIni, const QString& haslo)
{
    // One line per entry in the file: a line break would split it.
    if (haslo.contains(QLatin1Char('\n')) || haslo.contains(QLatin1Char('\r')))
        return false;
    const QString klucz = Sekcja(plikIni);
    QMap<QString, QString> wpisy = PrzeniesDoMagazynu();
    if (haslo.isEmpty()) {
        // Both places forget it; only a store that answers and refuses makes it a failure.
        if (UsunZMagazynu(klucz) == Odpowiedz::Odmowa)
            return false;
    } else if (ZapiszWMagazynie(klucz, haslo) != Odpowiedz::Jest) {
        wpisy.insert(klucz, haslo);
        return Zapisz(wpisy);
    }
    // An older value left in the file would otherwise win over the store's.
    if (!wpisy.contains(klucz))
        return true;
    wpisy.remove(klucz);
    return Zapisz(wpisy);
}

QString PrzeniesIOdczytajHasloSerwera(const QString& plikIni, const QString& sekcjaWspolna)
{
    if (plikIni.isEmpty())
        return QString();
    ini::IniFile plik(ini::resolvePath(plikIni));
    const QString stare = plik.readString(sekcjaWspolna, KluczHasla);
    // The INI value goes only once it is safely kept.
    if (!stare.isEmpty()) {
        if (!ZapiszHasloSerwera(plikIni, stare))
            return stare;
        // A file that cannot be written keeps the password readable by everyone who reads the
        // file: the user must know, since only he can make it writable or clean it.
        if (!plik.deleteKey(sekcjaWspolna, KluczHasla))
            PokazKomunikat(QStringLiteral("Hasło serwera bazy danych zostało przeniesione do bezpiecznego magazynu haseł, ale "
                                          "plik konfiguracji „%1” nie pozwala na zapis i nadal zawiera to hasło jawnie (wpis "
                                          "PasswordInterbase w sekcji [%2]). Należy zezwolić na zapis do tego pliku albo "
                                          "usunąć z niego ten wpis.")
                               .arg(QDir::toNativeSeparators(plik.path()), sekcjaWspolna),
                           0x1);
    }
    return CzytajHasloSerwera(plikIni);
}
