/*
 * Leaves the registry as it was: no routine is added here.
 */
#include "RutynyKazdegoStartu.h"

void ZarejestrujRutynyKazdegoStartu(QHash<QString, RutynaKroku>&)
{
}
