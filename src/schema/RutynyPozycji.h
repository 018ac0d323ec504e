#pragma once
// The position dictionaries, balance positions, template versions and paragraph groups written by
// the upgrade; the same rows seed a fresh database.

#include "UpgradeDATA.h"

#include <QHash>

namespace db {
class Connection;
}

void ZarejestrujRutynyPozycji(QHash<QString, RutynaKroku>& rejestr);

// Writes every dictionary row into a freshly created database (inside its creation transaction).
void WpiszPozycjeNowejBazy(db::Connection* baza);
