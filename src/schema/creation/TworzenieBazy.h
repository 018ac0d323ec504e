#pragma once
// A complete current database made in an empty one (an empty data folder, or an empty server
// database): every table of the catalogue, the seed dictionaries and the version rows, so that the
// first start goes straight to the first-run wizard.
//
// The database counts as made only when the version rows WerPl and WerP, written last in the same
// transaction as the seed, are there. The work runs under the database lock (core/data/BlokadaBazy):
// a second computer waits for it. A database of ours that a killed run left without the version rows
// (every table it has is one of the catalogue's and holds no row) is cleared and made again.

#include <QString>

namespace db {
class Connection;
}

enum class WynikTworzeniaBazy { Utworzona, Istniala };

// True when the database is complete: CONF holds a version row (WerPl or WerP).
bool BazaUtworzona(db::Connection* baza);
// Creates the database when it is empty or an interrupted creation left it incomplete; a database
// that holds data is never touched (Istniala).
WynikTworzeniaBazy UtworzBazeJesliPusta(db::Connection* baza, const QString& katalogSeed);
// What the start does right after connecting, before anything is written: the embedded file is
// checked for damage (refused when damaged); an empty database is created; an existing one newer
// than the program is refused; otherwise it gets the configuration code column wide enough for the
// rows the start writes and the password column wide enough for a password's hash.
void PrzygotujPolaczonaBaze(db::Connection* baza, const QString& katalogSeed);

// The Polish sentence of a damaged embedded database file.
QString KomunikatUszkodzonejBazy(const QString& plik);

// A test of an interrupted start names, in TERAVO_PRZERWIJ_TWORZENIE, the point at which the start
// ends at once as if killed; unset (always in use) it does nothing.
void PunktPrzerwaniaTworzenia(const char* punkt);
