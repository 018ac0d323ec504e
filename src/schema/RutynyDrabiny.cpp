/*
 * Leaves the registry as it was: no routine is added here.
 */
#include "RutynyDrabiny.h"

void ZarejestrujRutynyDrabiny(QHash<QString, RutynaKroku>&)
{
}
