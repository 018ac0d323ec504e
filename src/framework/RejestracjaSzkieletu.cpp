#include "RejestracjaSzkieletu.h"

#include "framework/printing/fmDrukWys.h"
#include "framework/verification/FrmFunkcjeSpecjalne.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujOtwieraczeSzkieletu()
{
    ZarejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"), [](const ArgumentyOtwieracza&) { return PokazFunkcjeDodatkowe(); });
    ZarejestrujOtwieracz(QStringLiteral("PokazWykazAktualnych"), [](const ArgumentyOtwieracza&) { return PokazWykazAktualnych(); });
}
