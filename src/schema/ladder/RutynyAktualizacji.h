#pragma once
// The upgrade routines built into the program, registered with the ladder on its first use.

#include "UpgradeDATA.h"

#include <QHash>

void ZarejestrujWbudowaneRutyny(QHash<QString, RutynaKroku>& rejestr);
