#include "RejestracjaZestawien.h"

#include "summaries/paragraphs/MorvikFM.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZestawienia()
{
    ZarejestrujOtwieracz(QStringLiteral("MorvikWE"), [](const ArgumentyOtwieracza&) { MorvikWE(); return true; });
}
