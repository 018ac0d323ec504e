#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"

#include "reports/liabilities_receivables/dmSprawQV_ZN.h"
#include "reports/liabilities_receivables/RejestracjaRbN.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/BramkiOkresow.h"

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
    ZarejestrujRbN();
}
