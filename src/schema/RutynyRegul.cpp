/*
 * Adds nothing to the registry and writes nothing to the database.
 */
#include "RutynyRegul.h"

void ZarejestrujRutynyRegul(QHash<QString, RutynaKroku>&)
{
}

void WpiszRegulyNowejBazy(db::Connection*)
{
}
