/*
 * Registers openers under text names, so that framework windows can be opened by name through the
 * opener registry.
 */
#include "RejestracjaSzkieletu.h"

#include "framework/plan/frmSprawPlanQV.h"
#include "framework/printing/fmDrukWys.h"
#include "framework/verification/FrmFunkcjeSpecjalne.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujOtwieraczeSzkieletu()
{
    // The lambdas only adapt the signature: the arguments are ignored and the function's result is
    // passed back.
    ZarejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"), [](const ArgumentyOtwieracza&) { return PokazFunkcjeDodatkowe(); });
    ZarejestrujOtwieracz(QStringLiteral("PokazWykazSprawozdan"), [](const ArgumentyOtwieracza&) { return PokazWykazSprawozdan(); });
    ZarejestrujOtwieracz(QStringLiteral("PokazWykazAktualnych"), [](const ArgumentyOtwieracza&) { return PokazWykazAktualnych(); });
}
