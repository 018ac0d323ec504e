#pragma once
// Registration of the ladder's own steps, one function per group of steps (each in its own file).

#include "UpgradeDATA.h"

#include <QHash>

void ZarejestrujKrokiPierwszegoPrzebiegu(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujKrokiDrabinyParadox(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujKrokiDrabiny2010(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujTabeleZobowiazan(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujTabeleNDSiPDP(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujPodpisElektroniczny(QHash<QString, RutynaKroku>& rejestr);
void ZarejestrujKolacjeWbudowana(QHash<QString, RutynaKroku>& rejestr);
