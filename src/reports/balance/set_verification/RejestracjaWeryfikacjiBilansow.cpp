/*
 * Registers an opener under a fixed text key; its lambda ignores the arguments and returns the
 * called function's result.
 */
#include "RejestracjaWeryfikacjiBilansow.h"

#include "WeryfikacjaBilansowZestawDM.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujWeryfikacjeBilansowZestaw()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzWeryfikacjaBilansowZestaw"),
                         [](const ArgumentyOtwieracza&) { return OtworzWeryfikacjaBilansowZestaw(); });
}
