/*
 * Registers five summary windows under text names, so that code holding only a name can open them
 * through the registry.
 */
#include "RejestracjaZestawien.h"

#include "summaries/paragraphs/MorvikFM.h"
#include "summaries/groups/fmGrupySpr.h"
#include "summaries/comparisons/fmPorownajOkresy.h"
#include "summaries/paragraph_groups/fmGrPZestaw.h"
#include "summaries/rb3x_collective/fmRBZestawQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZestawienia()
{
    ZarejestrujOtwieracz(QStringLiteral("MorvikWE"), [](const ArgumentyOtwieracza&) { MorvikWE(); return true; });
    // The only opener here that uses its arguments: Typ is passed on to the window. Like the
    // others, it returns true once the call comes back, whatever happened in the window.
    ZarejestrujOtwieracz(QStringLiteral("OtworzGrupySpr"), [](const ArgumentyOtwieracza& a) {
        OtworzGrupySpr(a.Typ);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzPorownajOkresy"), [](const ArgumentyOtwieracza&) {
        OtworzPorownajOkresy();
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzGrPZestaw"), [](const ArgumentyOtwieracza&) { OtworzGrPZestaw(); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzRBZestaw"), [](const ArgumentyOtwieracza&) {
        OtworzRBZestaw();
        return true;
    });
}
