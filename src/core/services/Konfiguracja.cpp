#include "Konfiguracja.h"

#include "core/errors/BladKrytyczny.h"
#include "core/users/Poswiadczenia.h"
#include "core/errors/Wyjatki.h"
#include "Sciezki.h"

#include "platform/ini/IniFile.h"
#include "platform/win/AdapterAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
const QString SekcjaWinIni = QStringLiteral("WENDRAL");
const QString NazwaSiostry = QStringLiteral("Kalmeno");
const QString SekcjaSiostry = QStringLiteral("ConfigKalmeno");
const QString Tak = QStringLiteral("tak");
// The maker's update pages; the INI key PathActuHTTP overrides them.
const QString StronaAktualizacji = QStringLiteral("https://aktualizacje.wendral.example/teravo");
const QString StronaAktualizacjiSiostry = QStringLiteral("https://aktualizacje.wendral.example/kalmeno");

QString Podfolder(const QString& folder, const QString& nazwa)
{
    return folder + QLatin1Char('/') + nazwa;
}

// The shared installation keeps this program's buffer and temporary files in "JO"; a folder that
// already ends so (read back from this computer's own section) keeps it once.
QString FolderJO(const QString& folder)
{
    QString bez = folder;
    while (bez.endsWith(QLatin1Char('/')) || bez.endsWith(QLatin1Char('\\')))
        bez.chop(1);
    const QString ostatni = bez.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (ostatni.compare(QLatin1String("JO"), Qt::CaseInsensitive) == 0)
        return folder;
    return Podfolder(bez, QStringLiteral("JO"));
}
} // namespace

QString DomyslnyKatalogGlowny()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString DomyslnyKatalogBestii()
{
    return QDir::toNativeSeparators(QDir::cleanPath(DomyslnyKatalogGlowny() + QStringLiteral("/Bestia")));
}

QString DomyslnyKatalogDanych()
{
    return Podfolder(DomyslnyKatalogGlowny(), QStringLiteral("dane"));
}

QString NazwaWpisuProgramu(const QString& nazwaPliku)
{
    const qsizetype kropka = nazwaPliku.indexOf(QLatin1Char('.'));
    if (kropka >= 0 && nazwaPliku.size() - kropka <= 10)
        return nazwaPliku.left(kropka);
    return nazwaPliku;
}

QString GetMACAddress()
{
    const QString adres = win::adapterAddress();
    return adres == QLatin1String("000000000000") ? QString() : adres;
}

QString TKonfiguracja::SekcjaWspolna() const
{
    return WspolnaInstalacja ? SekcjaSiostry : QStringLiteral("configQV");
}

namespace {
// A key of the program INI; "written": an empty value takes the default, which goes into the file.
struct CzytnikIni {
    TProfile& ini;
    QString plik;

    QString czytaj(const QString& sekcja, const QString& klucz)
    {
        ini.SetFileName(plik);
        ini.SetSection(sekcja);
        ini.SetEntry(klucz);
        ini.SetDefaultText(QString());
        return ini.Text();
    }
    QString czytajZapisz(const QString& sekcja, const QString& klucz, const QString& domyslna)
    {
        const QString wartosc = czytaj(sekcja, klucz);
        if (!wartosc.isEmpty())
            return wartosc;
        ini.SetText(domyslna);
        return domyslna;
    }
    bool czytajTak(const QString& sekcja, const QString& klucz) { return czytaj(sekcja, klucz) == Tak; }

    // A folder key as written in the file (a default built from folders as written is written so
    // too). A value the accessor would have to cut, or one no folder can have, fails the reading.
    QString czytajFolder(const QString& sekcja, const QString& klucz, const QString& domyslna = QString())
    {
        const QString wartosc = czytaj(sekcja, klucz);
        if (ini::readString(ini::resolvePath(plik), sekcja, klucz) != wartosc || !MozeBycKatalogiem(wartosc))
            throw EConvertError(QStringLiteral("'%1' in [%2] is not a folder name").arg(klucz, sekcja));
        if (!wartosc.isEmpty() || domyslna.isEmpty())
            return wartosc;
        ini.SetText(domyslna);
        return domyslna;
    }
};

// The folder a program INI's relative folders lie in; the folder of WIN.INI for a relative INI path.
QString KatalogPliku(const QString& plik)
{
    return QFileInfo(ini::resolvePath(plik)).absolutePath();
}
} // namespace

void TKonfiguracja::CzytajKonfiguracje()
{
    CzytajKonfiguracje(QCoreApplication::applicationFilePath(), GetMACAddress());
}

void TKonfiguracja::CzytajKonfiguracje(const QString& sciezkaProgramu, const QString& adresKarty)
{
    try {
        const QFileInfo program(sciezkaProgramu);
        KatalogProgramu = QDir::cleanPath(program.absolutePath());
        const QString wpis = NazwaWpisuProgramu(program.fileName());

        // Where the program INI lies, and whether it is the sibling's (the shared installation).
        CzytnikIni winIni{Ini, QStringLiteral("WIN.INI")};
        const bool toTeravo = wpis.compare(QLatin1String("Teravo"), Qt::CaseInsensitive) == 0;
        PlikIni = winIni.czytaj(SekcjaWinIni, toTeravo ? NazwaSiostry : wpis);
        WspolnaInstalacja = false;
        if (!PlikIni.isEmpty() && toTeravo) {
            CzytnikIni siostra{Ini, PlikIni};
            WspolnaInstalacja = siostra.czytaj(SekcjaSiostry, QStringLiteral("Teravo")) == Tak;
        }
        if (!WspolnaInstalacja)
            PlikIni = winIni.czytaj(SekcjaWinIni, wpis);
        // No installer records the program INI here: the first start does, beside WIN.INI, so that
        // the folders and switches of this computer are kept from then on.
        if (PlikIni.isEmpty()) {
            PlikIni = QFileInfo(ini::winIniPath()).dir().filePath(wpis + QStringLiteral(".ini"));
            ini::writeString(QStringLiteral("WIN.INI"), SekcjaWinIni, wpis, PlikIni);
        }
        PlikIni = SciezkaWzgledemKatalogu(PlikIni, KatalogPliku(QStringLiteral("WIN.INI")));

        CzytnikIni r{Ini, PlikIni};
        RB30Sum = r.czytajTak(QStringLiteral("RB3x"), QStringLiteral("RB30Sum"));
        IsTel = r.czytajTak(QStringLiteral("Druk"), QStringLiteral("IsTel"));
        DrukujPodpisy = r.czytajTak(QStringLiteral("Druk"), QStringLiteral("DrukujPodpisy"));

        const QString wspolna = SekcjaWspolna();
        const bool jestSekcjaKomputera =
            !adresKarty.isEmpty() && !r.czytaj(adresKarty, QStringLiteral("PathData")).isEmpty();
        const QString foldery = jestSekcjaKomputera ? adresKarty : wspolna;
        // This computer's own section is written at the start of its first start, its sign of the
        // embedded database only once that start has made the database (ZapiszBazeUzywana).
        KatalogDanychUzywany = jestSekcjaKomputera && r.czytaj(adresKarty, kWpisBazaUzywana) == Tak &&
                               r.czytaj(adresKarty, QStringLiteral("GDBPath")).trimmed().isEmpty();

        // Relative folders lie beside the program INI, wherever the program was started from; the
        // defaults are built from the folders as written and are written so.
        const QString katalogIni = KatalogPliku(PlikIni);
        auto uzyj = [&katalogIni](const QString& zapisany) {
            const QString folder = SciezkaWzgledemKatalogu(zapisany, katalogIni);
            if (!MozeBycKatalogiem(folder))
                throw EConvertError(QStringLiteral("The folder '%1' is too long").arg(zapisany));
            return folder;
        };
        // A missing data folder is not written back: the user's own folder must not become the
        // common section's value for every other computer.
        QString data = r.czytajFolder(foldery, QStringLiteral("PathData"));
        if (data.isEmpty())
            data = DomyslnyKatalogDanych();
        PathData = uzyj(data);
        const QString glowny = r.czytajFolder(foldery, QStringLiteral("PathMain"), DomyslnyKatalogGlowny());
        PathMain = uzyj(glowny);
        PathFrm = uzyj(r.czytajFolder(foldery, QStringLiteral("PathFrm"), Podfolder(data, QStringLiteral("FRM"))));
        PathTemp = uzyj(r.czytajFolder(foldery, QStringLiteral("PathTemp"), Podfolder(data, QStringLiteral("Temp"))));
        PathBuforIni = uzyj(r.czytajFolder(foldery, QStringLiteral("PathBufor"), Podfolder(data, QStringLiteral("Bufor"))));
        PathBufor = PathBuforIni;
        if (WspolnaInstalacja) {
            PathTemp = FolderJO(PathTemp);
            PathBufor = FolderJO(PathBufor);
        }
        PathArch = uzyj(r.czytajFolder(foldery, QStringLiteral("PathArch"), Podfolder(glowny, QStringLiteral("Arch"))));
        PathArchZIP = uzyj(r.czytajFolder(foldery, QStringLiteral("PathArchZIP"), Podfolder(glowny, QStringLiteral("ArchZIP"))));
        PathTools = uzyj(r.czytajFolder(foldery, QStringLiteral("PathTools"), Podfolder(glowny, QStringLiteral("Tools"))));
        PathBackup = uzyj(r.czytajFolder(foldery, QStringLiteral("PathBackup"), Podfolder(glowny, QStringLiteral("Backup"))));
        PathPoczta = uzyj(r.czytajFolder(foldery, QStringLiteral("PathPoczta"), Podfolder(glowny, QStringLiteral("Poczta"))));

        PathFTP = uzyj(r.czytajFolder(wspolna, QStringLiteral("PathFTP")));
        ProgFTP = r.czytaj(wspolna, QStringLiteral("ProgFTP"));
        EksportFTP = r.czytajTak(wspolna, QStringLiteral("EksportFTP")) && !ProgFTP.isEmpty();
        CommunicationSrv = r.czytaj(wspolna, QStringLiteral("CommunicationSrv"));
        GDBPath = r.czytaj(wspolna, QStringLiteral("GDBPath"));
        PasswordInterbase = PrzeniesIOdczytajHasloSerwera(PlikIni, wspolna);
        UserInterbase = r.czytaj(wspolna, QStringLiteral("UserInterbase"));
        const qint64 megabajty = r.czytaj(wspolna, QStringLiteral("LimitRozpakowaniaMB")).trimmed().toLongLong();
        LimitRozpakowania = megabajty > 0 && megabajty <= (qint64(1) << 40) ? megabajty << 20 : DomyslnyLimitRozpakowania;
        PathActuHTTP = r.czytajZapisz(wspolna, QStringLiteral("PathActuHTTP"),
                                      WspolnaInstalacja ? StronaAktualizacjiSiostry : StronaAktualizacji);
        UstawStroneAktualizacji(PathActuHTTP);

        if (!jestSekcjaKomputera)
            ZapiszUstawieniaKomputera(adresKarty);

        PlikPomocy = Podfolder(KatalogProgramu, QStringLiteral("VIVevi.dar"));
        const QString porzadek = r.czytajZapisz(QStringLiteral("Settings"), QStringLiteral("ListaQVSort"), QStringLiteral("0"));
        bool ok = false;
        ListaQVSort = porzadek.toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(porzadek));
        EksportXlsx = r.czytajTak(QStringLiteral("Zaawansowane"), QStringLiteral("EksportXlsx"));
        OtwieranieZak = r.czytajTak(QStringLiteral("Zaawansowane"), QStringLiteral("OtwieranieZak"));
        CzastRb34 = false;
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        BladKrytyczny(QStringLiteral("Błąd w odczycie konfiguracji systemu."));
    }
}

void TKonfiguracja::ZapiszBazeUzywana(const QString& adresKarty)
{
    if (adresKarty.isEmpty() || KatalogDanychUzywany)
        return;
    Ini.SetFileName(PlikIni);
    Ini.SetSection(adresKarty);
    Ini.SetEntry(kWpisBazaUzywana);
    Ini.SetText(Tak);
    KatalogDanychUzywany = true;
}

void TKonfiguracja::ZapiszUstawieniaKomputera(const QString& adresKarty)
{
    // Without an adapter address there is no section of this computer to write.
    if (adresKarty.isEmpty())
        return;
    Ini.SetFileName(PlikIni);
    Ini.SetSection(adresKarty);
    const std::pair<const char*, const QString*> foldery[] = {
        {"PathData", &PathData},       {"PathMain", &PathMain},     {"PathFrm", &PathFrm},
        {"PathTemp", &PathTemp},       {"PathBufor", &PathBufor},   {"PathArch", &PathArch},
        {"PathTools", &PathTools},     {"PathArchZIP", &PathArchZIP}, {"PathBackup", &PathBackup},
        {"PathPoczta", &PathPoczta}};
    for (const auto& [klucz, wartosc] : foldery) {
        Ini.SetEntry(QString::fromLatin1(klucz));
        Ini.SetText(*wartosc);
    }
    if (!GDBPath.trimmed().isEmpty()) {
        Ini.SetEntry(QStringLiteral("GDBPath"));
        Ini.SetText(GDBPath);
    }
}

void TKonfiguracja::SprawdzAktualizacje()
{
    try {
        CzytnikIni r{Ini, PlikIni};
        r.czytajZapisz(QStringLiteral("Settings"), QStringLiteral("Quilbor"), QStringLiteral("OFF"));
        // The maker's updater would run a downloaded program: it is never started here.
    } catch (...) {
    }
}

int TKonfiguracja::MinutyDBPing()
{
    CzytnikIni r{Ini, PlikIni};
    bool ok = false;
    const int minuty = r.czytaj(QStringLiteral("Settings"), QStringLiteral("timeoutMins")).toInt(&ok);
    return ok ? minuty : 0;
}

int TKonfiguracja::SekundyCzekaniaNaBaze()
{
    CzytnikIni r{Ini, PlikIni};
    bool ok = false;
    const int sekundy = r.czytaj(QStringLiteral("Settings"), QStringLiteral("CzasCzekaniaNaBaze")).trimmed().toInt(&ok);
    // A day at most: the milliseconds of the wait stay a whole number.
    return ok && sekundy > 0 ? qMin(sekundy, 24 * 60 * 60) : 0;
}
