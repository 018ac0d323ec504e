#include "RejestracjaSzkieletu.h"

#include "framework/verification/FrmFunkcjeSpecjalne.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujOtwieraczeSzkieletu()
{
    ZarejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"), [](const ArgumentyOtwieracza&) { return PokazFunkcjeDodatkowe(); });
}
