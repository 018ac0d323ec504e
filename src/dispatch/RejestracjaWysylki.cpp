#include "RejestracjaWysylki.h"

#include "control/KontrZipQV.h"
#include "wizard/fmWizEksportQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujWysylke()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzKontrZip"), [](const ArgumentyOtwieracza&) { return OtworzKontrZip(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzWizEksport"), [](const ArgumentyOtwieracza&) { return OtworzWizEksport(); });
}
