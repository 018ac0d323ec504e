#include "RejestracjaSzkieletu.h"

#include "framework/verification/FrmFunSpec.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujOtwieraczeSzkieletu()
{
    ZarejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"), [](const ArgumentyOtwieracza&) { return PokazFunkcjeDodatkowe(); });
}
