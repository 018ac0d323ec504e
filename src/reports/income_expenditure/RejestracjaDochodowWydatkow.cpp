/*
 * Enters the report families and the form openers into the program's registries. Types D and W
 * share one module, while NWS has its own. The functions handed over create, release or open
 * things only when they are called, so registering builds no module and no window.
 */
#include "RejestracjaDochodowWydatkow.h"

#include "reports/income_expenditure/FrmInpD2QV.h"
#include "reports/income_expenditure/FrmInpNWSQV.h"
#include "reports/income_expenditure/FrmInpW2QV.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_NWS.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujDochodyWydatki()
{
    RodzinaSprawozdan dw;
    dw.Kolejnosc = KolejnoscRodziny::DW;
    dw.Obejmuje = [](const QString& typ) { return typ == QLatin1String("D") || typ == QLatin1String("W"); };
    dw.Utworz = [](const QString&) { return UtworzModulDW(); };
    dw.Zwolnij = [] { return ZwolnijModulDW(); };
    ZarejestrujRodzine(dw);
    // The braces fill the fields by position, so reordering RodzinaSprawozdan would break this
    // line. The null at the end means this family gives no release function.
    ZarejestrujRodzine({KolejnoscRodziny::NWS, [](const QString& typ) { return typ == QLatin1String("NWS"); }, [](const QString&) { return UtworzModulNWS(); }, nullptr});
    // The import wizard passes its buffer as IdSpraw and the buffered report's CZAST as Czesc.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpD2"), [](const ArgumentyOtwieracza& a) { OtworzInpD2(a.Kreator, a.IdSpraw, a.Czesc); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpW2"), [](const ArgumentyOtwieracza& a) { OtworzInpW2(a.Kreator, a.IdSpraw, a.Czesc); return true; });
    // This opener takes no CZAST, so a.Czesc is not passed on.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpNWS"), [](const ArgumentyOtwieracza& a) { OtworzInpNWS(a.Kreator, a.IdSpraw); return true; });
}
