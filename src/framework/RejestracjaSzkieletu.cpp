#include "RejestracjaSzkieletu.h"

#include "FrmFunSpec.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujOtwieraczeSzkieletu()
{
    ZarejestrujOtwieracz(QStringLiteral("PokazFunkcjeDodatkowe"), [](const ArgumentyOtwieracza&) { return PokazFunkcjeDodatkowe(); });
}
