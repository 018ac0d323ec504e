#pragma once
// The verification-rule rows written by the upgrade; the same rows seed a fresh database.

#include "schema/ladder/UpgradeDATA.h"

#include <QHash>

namespace db {
class Connection;
}

void ZarejestrujRutynyRegul(QHash<QString, RutynaKroku>& rejestr);

// Writes every rule row into a freshly created database (inside its creation transaction).
void WpiszRegulyNowejBazy(db::Connection* baza);
