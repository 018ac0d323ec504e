#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"

#include "reports/liabilities_receivables/InpP2QV.h"
#include "reports/liabilities_receivables/InpU2QV.h"
#include "reports/liabilities_receivables/dmSprawQV_PU.h"
#include "reports/liabilities_receivables/dmSprawQV_ZN.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZobowiazaniaNaleznosci()
{
    RodzinaSprawozdan zn;
    zn.Kolejnosc = KolejnoscRodziny::ZN;
    // Rb-Z in both layouts; Rb-N only in the layout before 2008 (another family keeps the newer one).
    zn.Obejmuje = [](const QString& typ) {
        return typ == QLatin1String("Z") || (typ == QLatin1String("N") && !CzyPostac2008(QStringLiteral("N")));
    };
    zn.Utworz = [](const QString&) { return UtworzModulZN(); };
    zn.Zwolnij = [] { return ZwolnijModulZN(); };
    ZarejestrujRodzine(zn);

    RodzinaSprawozdan pu;
    pu.Kolejnosc = KolejnoscRodziny::PU;
    pu.Obejmuje = [](const QString& typ) { return typ == QLatin1String("P") || typ == QLatin1String("U"); };
    pu.Utworz = [](const QString&) { return UtworzModulPU(); };
    pu.Zwolnij = [] { return ZwolnijModulPU(); };
    ZarejestrujRodzine(pu);
    // The import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpP2"), [](const ArgumentyOtwieracza& a) { OtworzInpP2(a.Kreator, a.IdSpraw); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpU2"), [](const ArgumentyOtwieracza& a) { OtworzInpU2(a.Kreator, a.IdSpraw); return true; });
}
