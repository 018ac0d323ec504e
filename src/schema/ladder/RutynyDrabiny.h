#pragma once
// The schema and data steps of the version ladder (the pass's own work of each gate).

#include "UpgradeDATA.h"

#include <QHash>

namespace db {
class Connection;
}

void ZarejestrujRutynyDrabiny(QHash<QString, RutynaKroku>& rejestr);
