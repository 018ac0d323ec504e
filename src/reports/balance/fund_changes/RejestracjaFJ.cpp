/*
 * Connects the fund-changes report to the shared report store and to the opener registry. The
 * callbacks capture nothing and only forward to the module's functions, so they depend on no
 * object outliving this call.
 */
#include "reports/balance/fund_changes/RejestracjaFJ.h"

#include "reports/balance/fund_changes/InpFJQV.h"
#include "reports/balance/fund_changes/dmSprawQV_FJ.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZmianyWFunduszu()
{
    RodzinaSprawozdan fj;
    fj.Kolejnosc = KolejnoscRodziny::FJ;
    // The comparison is exact: a type in lower case or with spaces around it does not belong to
    // this family.
    fj.Obejmuje = [](const QString& typ) { return typ == QLatin1String("FJ"); };
    fj.Utworz = [](const QString&) { return UtworzModulFJ(); };
    fj.Zwolnij = [] { return ZwolnijModulFJ(); };
    fj.GenerujNowe = [](const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        return GenerujNoweSprawozdanieFJ(idSpraw, idVek, idQv, rok, okres, okres2);
    };
    ZarejestrujRodzine(fj);
    // The balance tab's button, and the import wizard (Kreator: the report sits in the buffer IdSpraw).
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpFJ"), [](const ArgumentyOtwieracza& a) {
        OtworzInpFJ(a.Kreator, a.IdSpraw);
        return true;
    });
}
