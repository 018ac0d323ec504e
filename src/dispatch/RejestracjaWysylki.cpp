#include "RejestracjaWysylki.h"

#include "control/KontrZipQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujWysylke()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzKontrZip"), [](const ArgumentyOtwieracza&) { return OtworzKontrZip(); });
}
