/*
 * Ties the types BILJ and BILL to one shared module, which is why Utworz ignores the type it is
 * given, and adds the opener of their window. The opener returns true once OtworzInpBilJ returns,
 * whatever came of the call.
 */
#include "reports/balance/sheet/RejestracjaBilansuJednostkowego.h"

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujBilansJednostkowy()
{
    RodzinaSprawozdan rodzina;
    rodzina.Kolejnosc = KolejnoscRodziny::Bil;
    rodzina.Obejmuje = [](const QString& typ) { return typ == QLatin1String("BILJ") || typ == QLatin1String("BILL"); };
    rodzina.Utworz = [](const QString&) { return UtworzModulBil(); };
    rodzina.Zwolnij = [] { return ZwolnijModulBil(); };
    ZarejestrujRodzine(rodzina);
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpBilJ"), [](const ArgumentyOtwieracza& a) {
        OtworzInpBilJ(a.Kreator, a.Typ, a.IdSpraw);
        return true;
    });
}
