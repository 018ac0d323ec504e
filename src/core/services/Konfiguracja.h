#pragma once
// The configuration the main window holds for the whole run: where the program INI file lies, the
// folders, the server settings and the switches, read once at start. The per-computer section of
// the INI, named by the adapter address, gives this computer's folders once it exists.

#include "Profile.h"

#include <QString>

// The entry of this computer's INI section that says it has finished a start with the embedded
// database of its data folder.
inline const QString kWpisBazaUzywana = QStringLiteral("BazaUzywana");

struct TKonfiguracja {
    // The shared INI accessor (MainForm.Ini).
    TProfile Ini;

    QString KatalogProgramu;
    QString PlikIni;
    bool WspolnaInstalacja = false;
    // This computer has finished a start with the embedded database in PathData (its own section
    // of the INI holds the sign BazaUzywana and names no server).
    bool KatalogDanychUzywany = false;

    QString PathData;
    QString PathMain;
    QString PathFrm;
    QString PathTemp;
    QString PathBufor;
    QString PathBuforIni;  // PathBufor as read, before the shared installation's "JO"
    QString PathArch;
    QString PathArchZIP;
    QString PathTools;
    QString PathBackup;
    QString PathPoczta;

    QString PathFTP;
    QString ProgFTP;
    bool EksportFTP = false;
    QString CommunicationSrv;
    QString GDBPath;
    QString PasswordInterbase;  // from the credentials file; never logged or shown
    QString UserInterbase;
    QString PathActuHTTP;
    // The most an incoming archive may hold unpacked, its entries added up, whether declared or
    // inflated: the common section's LimitRozpakowaniaMB in megabytes, 512 MB when missing or not a
    // positive number (no real shipment comes near it; a ZIP bomb is stopped there).
    static constexpr qint64 DomyslnyLimitRozpakowania = qint64(512) << 20;
    qint64 LimitRozpakowania = DomyslnyLimitRozpakowania;

    int ListaQVSort = 0;
    bool RB30Sum = false;
    bool IsTel = false;
    bool DrukujPodpisy = false;
    bool EksportXlsx = false;
    bool OtwieranieZak = false;
    bool CzastRb34 = false;

    QString PlikPomocy;

    // The common section: "configQV", or "ConfigKalmeno" in the shared installation.
    QString SekcjaWspolna() const;

    // Fills the fields from WIN.INI and the program INI of the given executable. The adapter
    // address names the per-computer section; empty means this computer has none. A relative
    // folder lies in the program INI's folder. Any failure (a ListaQVSort that is not a number, a
    // folder no system can hold) is the fatal stop of the start-up.
    void CzytajKonfiguracje(const QString& sciezkaProgramu, const QString& adresKarty);
    void CzytajKonfiguracje();

    // Writes the folders held here (and GDBPath when not blank) into the section of the address.
    void ZapiszUstawieniaKomputera(const QString& adresKarty);
    // Writes the sign BazaUzywana into the section of the address: the embedded database of
    // PathData is made and its first start finished, so from now on a missing file stops the start.
    void ZapiszBazeUzywana(const QString& adresKarty);

    // The maker's updater is never started: only its switch gets its default "OFF".
    void SprawdzAktualizacje();

    // Settings/timeoutMins: 0 when missing or not a number.
    int MinutyDBPing();
    // Settings/CzasCzekaniaNaBaze: the seconds a start waits for another computer's creation or
    // upgrade of the database; 0 (the lock's own default) when missing, not a number or not above 0.
    int SekundyCzekaniaNaBaze();
};

// This computer's adapter address, or empty when no adapter answers (every such computer would
// otherwise share the section "000000000000").
QString GetMACAddress();

// Where a new installation keeps its data: the user's data folder, as the program's own folder is
// read-only.
QString DomyslnyKatalogDanych();
QString DomyslnyKatalogGlowny();
// Where the BeSTi@ copies go when "Eksport obcy"/BestiaDir is empty: "Bestia" beside the user's data.
QString DomyslnyKatalogBestii();

// The entry of WIN.INI section "WENDRAL" an executable looks itself up by: its file name without
// the extension.
QString NazwaWpisuProgramu(const QString& nazwaPliku);
