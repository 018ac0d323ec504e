/*
 * Hooks the Rb reports into two registries: the report store learns which types the RB module
 * serves and how to create and release it, and the opener registry gets six named openers, each
 * unpacking the generic arguments for its window's function. Nothing is opened here. The lambdas
 * capture nothing and run only when a registry calls them, so this has to run before the first
 * opening by name.
 */
#include "reports/rb3x/RejestracjaRb3x.h"

#include "reports/rb3x/FrmInpRB30QV.h"
#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"
#include "reports/rb3x/rb31_32/FrmInpRB32QV.h"
#include "reports/rb3x/rb33_34/FrmInpRB33QV.h"
#include "reports/rb3x/rb33_34/FrmInpRB34QV.h"
#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujRb3x()
{
    RodzinaSprawozdan rb;
    rb.Kolejnosc = KolejnoscRodziny::RB;
    // A case-sensitive prefix test, so a type such as "RB99" would reach this module too, although
    // no opener is registered for it here.
    rb.Obejmuje = [](const QString& typ) { return typ.startsWith(QLatin1String("RB")); };
    rb.Utworz = [](const QString&) { return UtworzModulRB(); };
    rb.Zwolnij = [] { return ZwolnijModulRB(); };
    ZarejestrujRodzine(rb);
    // The import wizard passes its buffer as IdSpraw and the buffered report's PODTYP.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB30"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB30(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB31"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB31(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB32"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB32(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB33"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB33(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB34"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB34(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRB50"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRB50(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
}
