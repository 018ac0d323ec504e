/*
 * Adds nothing to the registry and writes nothing to the database.
 */
#include "RutynyPozycji.h"

void ZarejestrujRutynyPozycji(QHash<QString, RutynaKroku>&)
{
}

void WpiszPozycjeNowejBazy(db::Connection*)
{
}
