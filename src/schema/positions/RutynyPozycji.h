#pragma once
// The position dictionaries, balance positions, template versions and paragraph groups written by
// the upgrade; the same rows seed a fresh database.
//
// Besides the ladder's own routine names this registers the rows the pass writes inside its own
// work of a gate as "UpgradeDATA <gate> pozycje" (3.8.3, 3.8.5, 3.8.8, 3.9.5, 3.9.6, 3.9.8, 3.9.98,
// 4.0.3, 4.0.5, 4.0.7) and the template part of AktualizujReguleNDS2018 as
// "AktualizujReguleNDS2018 pozycje": the owners of those steps run them with UruchomRutyneAktualizacji.

#include "schema/ladder/UpgradeDATA.h"

#include <QHash>

namespace db {
class Connection;
}

void ZarejestrujRutynyPozycji(QHash<QString, RutynaKroku>& rejestr);

// The registered names that also write a fresh database, in the order they run.
QStringList RutynyPozycjiNowejBazy();

// Writes every dictionary row into a freshly created database (inside its creation transaction).
void WpiszPozycjeNowejBazy(db::Connection* baza);
