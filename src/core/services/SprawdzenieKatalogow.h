#pragma once
// The start's checks that this computer's settings fit the shared database: the data folder
// recorded in CONF (DBDir), and the buffer and temporary folders, which no two computers may share
// (CONF rows Bufor and Temp, one per computer, told apart by the adapter address in Opis).
// Also the group-sums and signature settings the start reads from the INI file and CONF, and, before
// the embedded database is opened, that its file is where this computer has found it before.

#include <QString>

#include <functional>

namespace db {
class Connection;
}
struct TKonfiguracja;

// What the user chose in the network-settings warning.
enum class WyborUstawienSieci { ZakonczProgram, UstawJakWBazie, UstawWBazieJakWKomputerze, Zamknieto };

struct SprawdzenieKataloguBazy {
    // Shows the warning with the recorded folder and this computer's; returns the choice.
    std::function<WyborUstawienSieci(const QString& wBazie, const QString& wKomputerze)> pokazOstrzezenie;
    // Writes the data folder into this computer's section of the program INI.
    std::function<void(const QString& katalog)> zapiszWIni;
};

void SprawdzKatalogBazy(db::Connection* baza, const QString& pathData, const SprawdzenieKataloguBazy& interakcja);

// Embedded mode, before the database is opened: when the data folder holds no database file but
// this computer has finished a start with one there (KatalogDanychUzywany), the fatal stop names the
// folder, the INI entry to check and how to start a new database; opening would make a new, empty
// one, and the clerk's data would seem gone. A first start that ended before its database was made
// left no sign, and the next start makes the database.
void SprawdzPlikBazy(const QString& plikBazy, const TKonfiguracja& konfiguracja, const QString& adresKarty);
void SprawdzKatalogBufora(db::Connection* baza, const QString& adresKarty, const QString& pathBufor);
void SprawdzKatalogTemp(db::Connection* baza, const QString& adresKarty, const QString& pathTemp);

// -1 hidden, 0 or more shown. iniPokazSumyGrupowych: the INI value PokazSumyGrupowych of [SumyGrupowych].
int CzytajStanSumGrupowych(db::Connection* baza, const QString& iniPokazSumyGrupowych);
// 0 usable, 1 shown but disabled. iniPokazPodpis: the INI value PokazPodpis of [PodpisElektroniczny].
int CzytajStanPodpisu(db::Connection* baza, const QString& iniPokazPodpis);
