#pragma once
// The start of the program in the main window's FormCreate, step by step in a fixed order: the
// configuration, the error reporter, the global data module with the first-run check, the settings
// read from the INI file and CONF, the folder checks, the version check and the upgrade, the start
// tables, the version labels, the first period, the keep-alive, the sign-in and the unit lists.

#include "core/services/Konfiguracja.h"
#include "core/services/SprawdzenieKatalogow.h"

#include <QString>

#include <functional>

class TAppException;
class TdtmMainQV;
class QObject;

// What the start asks of the main window; an empty hook is skipped.
struct OknoStartu {
    // Step 8: repaint before the checks.
    std::function<void()> Odswiez;
    // Step 12: LblVer (bold red when testowa) and LblVerB.
    std::function<void(const QString& lblVer, const QString& lblVerB, bool testowa)> UstawEtykietyWersji;
    // Step 13: the tab "Sprawozdania", the table of current reports refreshed, the logged-out state.
    std::function<void()> PokazSprawozdania;
    // Step 16: the sign-in dialog and SetUserClick; false when the dialog was cancelled.
    std::function<bool()> PytajIZaloguj;
    // Steps 17-18: the unit lists refreshed, the first unit of kind "J", the captions.
    std::function<void()> PoZalogowaniu;
    // The network-settings warning (the program's own window when empty).
    std::function<WyborUstawienSieci(const QString& wBazie, const QString& wKomputerze)> OstrzezenieSieci;
    // The first administrator of a database without users (login and password); false: refused.
    std::function<bool(QString* login, QString* haslo)> PierwszyAdministrator;
};

// Where the start reads its configuration: the program's path and this computer's adapter address
// (the real ones when empty, for tests a fixture's).
struct ZrodloKonfiguracji {
    QString SciezkaProgramu;
    QString AdresKarty;
    bool Podany = false;
};

// The fields of the main window the start fills.
struct StanStartu {
    TKonfiguracja Konfiguracja;
    QString WersjaBazy;
    QString DataWersjiProgramu;
    int StanSumGrupowych = -1;
    int StanPodpisu = 1;
    bool PokazWieloPodpis = false;
    TdtmMainQV* Modul = nullptr;
};

// The program's version text and its build date.
inline const QString kWersjaProgramuTekst = QStringLiteral("3.10.4");

// "Wersja: 3.10.4" + "i" (server) or "p" (embedded) + " build: " + build + a line break + "(" + date + ")",
// and " /testowa/" + the private-build text when there is one.
QString EtykietaWersji(bool serwer, const QString& numerKompilacji, const QString& dataWersji,
                       const QString& wersjaTestowa);

// The new-period wizard, registered by the unit that builds it (argument: true at start with no
// period yet); true when a period was opened. Until it is registered the start goes on without it.
void UstawOtworzNowyOkres(std::function<bool(bool)> kreator);

// Runs the start; false when it ended in a fatal stop (the message has been shown; the message
// loop must not run). The data module is created as a child of wlasciciel.
bool FormCreate(TAppException& reporter, StanStartu& stan, OknoStartu& okno, QObject* wlasciciel,
                const ZrodloKonfiguracji& zrodlo = {});

// The main window's FormClose: after a fatal stop at once; otherwise the INI accessor is pointed at
// the program INI again and "Koniec programu ?" decides.
bool MoznaZamknacProgram(TKonfiguracja* konfiguracja = nullptr);
