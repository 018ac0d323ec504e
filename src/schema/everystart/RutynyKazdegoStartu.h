#pragma once
// The repairs run at every start, and the buffer schema of a workstation.

#include "schema/ladder/UpgradeDATA.h"

#include <QHash>

namespace db {
class Connection;
}

void ZarejestrujRutynyKazdegoStartu(QHash<QString, RutynaKroku>& rejestr);
