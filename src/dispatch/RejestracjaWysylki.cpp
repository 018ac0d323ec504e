/*
 * Binds opener names to the functions that show the dispatch windows, so that callers can open a
 * window by its name without including its header.
 */
#include "RejestracjaWysylki.h"

#include "control/KontrZipQV.h"
#include "outside/fmExpObce.h"
#include "sign/fmPodpis.h"
#include "sign/fmPodpisWieluSpr.h"
#include "wizard/fmWizEksportQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujWysylke()
{
    ZarejestrujOtwieracz(QStringLiteral("OknoEPodpis"), [](const ArgumentyOtwieracza& a) { return OknoEPodpis(a.IdSpraw, a.Typ); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzKontrZip"), [](const ArgumentyOtwieracza&) { return OtworzKontrZip(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzWizEksport"), [](const ArgumentyOtwieracza&) { return OtworzWizEksport(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzExpObce"), [](const ArgumentyOtwieracza&) { return OtworzExpObce(); });
    // This function's result counts as true only when it is 0; the other openers pass theirs on as
    // it is.
    ZarejestrujOtwieracz(QStringLiteral("OtworzPodpisWieluSpr"), [](const ArgumentyOtwieracza&) { return OtworzPodpisWieluSpr() == 0; });
}
