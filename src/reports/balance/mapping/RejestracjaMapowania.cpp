/*
 * Puts OtworzBilMap in the opener registry under its own name, ignoring the arguments.
 */
#include "RejestracjaMapowania.h"

#include "fmBilMapQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujMapowanieBilansu()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzBilMap"), [](const ArgumentyOtwieracza&) { return OtworzBilMap(); });
}
