#pragma once
// The two upgrade passes run at every start: version-gated ladders of steps that bring an older
// database to the current schema, and the steps that run at every start whatever the version.
// Each step is an entry of the ladder; its routine is registered by the unit that builds it (an
// entry without a routine does nothing).

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

enum class TrybKroku { Oba, Paradox, Serwer };

struct KontekstAktualizacji {
    db::Connection* DB_QV = nullptr;
    db::Connection* DBi_QV = nullptr;
    bool JestInterbase = false;
    bool WspolnaInstalacja = false;
    QString PathData;
    QString PathBufor;
    QString PathBuforIni;
    // Reconnects DBi_QV (the ladder does it twice); empty: nothing to do.
    std::function<void()> PolaczPonownieDBi;
};

using RutynaKroku = std::function<bool(KontekstAktualizacji&)>;

struct KrokAktualizacji {
    QString brama;          // empty: runs at every start
    TrybKroku tryb = TrybKroku::Oba;
    QStringList rutyny;     // the routines of the step, run in order (each a registered name)
    bool ignorujWynik = false;
};

// Registers the routine of a step under its name ("UpgradeDATA 3.9.7" for a pass's own work of a
// gate, or the routine's own name such as "DodajLoginUzytkownika").
void ZarejestrujRutyneAktualizacji(const QString& nazwa, RutynaKroku rutyna);
bool JestRutynaAktualizacji(const QString& nazwa);
// Runs a registered routine from inside another one (true when none is registered under the name).
bool UruchomRutyneAktualizacji(const QString& nazwa, KontekstAktualizacji& kontekst);

KrokAktualizacji KrokDrabiny(const char* brama, TrybKroku tryb, QStringList rutyny, bool ignorujWynik = false);
// The pass's own work under a gate is registered as "<pass> <gate>", e.g. "UpgradeDATA 3.9.7".
QString RutynaWlasna(const char* przebieg, const char* brama);

const QList<KrokAktualizacji>& KrokiUpgradeDATAInterbase();
const QList<KrokAktualizacji>& KrokiUpgradeDATA();
// The every-start steps that follow the recording of the version.
const QList<KrokAktualizacji>& KrokiPoZapisieWersji();

// The passes; both answer true. A step that answers false (and whose answer counts) ends the start
// through BladKrytyczny. UpgradeDATA records the program's version near its end.
bool UpgradeDATAInterbase(KontekstAktualizacji& kontekst, QString& wersja);
bool UpgradeDATA(KontekstAktualizacji& kontekst, QString& wersja);

inline const QString kKomunikatNieudanaAktualizacja =
    QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty.");
inline const QString kKomunikatRestart = QStringLiteral(
    "Program dokonał aktualizacji bazy danych. Zmiany będą widoczne w aplikacji po ponownym uruchomieniu. ");
inline const QString kKomunikatWspolnaInstalacja = QStringLiteral(
    "Program został zainstalowany wspólnie z programem i bazą Kalmeno. W celu poprawnej aktualizacji bazy danych "
    "należy jako pierwszy uruchomić program <Kalmeno>");
