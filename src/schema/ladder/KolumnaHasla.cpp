/*
 * Hands the password column to the general server widening, width 128.
 */
#include "KolumnaHasla.h"

#include "KodKonfiguracji.h"

void PoszerzKolumneHasla(db::Connection* baza)
{
    PoszerzKolumneTekstowaSerwera(baza, QStringLiteral("USER_"), QStringLiteral("PAS"), 128);
}
