#pragma once
// A complete current database made in an empty one (an empty data folder, or an empty server
// database): every table of the catalogue, the seed dictionaries and the version rows, so that the
// first start goes straight to the first-run wizard.

#include <QString>

namespace db {
class Connection;
}

enum class WynikTworzeniaBazy { Utworzona, Istniala };

// True when the database has the configuration table (it was created before).
bool BazaUtworzona(db::Connection* baza);
// Creates the database when it is empty. Two computers starting at once: one creates, the other
// waits and finds it made. A failure leaves nothing half-made in SQLite (one transaction).
WynikTworzeniaBazy UtworzBazeJesliPusta(db::Connection* baza, const QString& katalogSeed);
// What the start does right after connecting: an empty database is created, an existing one gets
// the configuration code column wide enough for the rows the start writes and the password column
// wide enough for a password's hash.
void PrzygotujPolaczonaBaze(db::Connection* baza, const QString& katalogSeed);
