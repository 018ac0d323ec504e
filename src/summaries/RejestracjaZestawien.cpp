#include "RejestracjaZestawien.h"

#include "summaries/groups/fmGrupySpr.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZestawienia()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzGrupySpr"), [](const ArgumentyOtwieracza& a) {
        OtworzGrupySpr(a.Typ);
        return true;
    });
}
