/*
 * Hands the framework a set of callbacks for the type "ZS" and a named opener, through which the
 * module is created and released, a new version is filled and the window is opened.
 */
#include "reports/balance/profit_loss/RejestracjaZS.h"

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujRachunekZyskowIStrat()
{
    RodzinaSprawozdan zs;
    zs.Kolejnosc = KolejnoscRodziny::ZS;
    zs.Obejmuje = [](const QString& typ) { return typ == QLatin1String("ZS"); };
    zs.Utworz = [](const QString&) { return UtworzModulZS(); };
    zs.Zwolnij = [] { return ZwolnijModulZS(); };
    // The filler returns nothing, so true says only that it finished without an exception.
    zs.GenerujNowe = [](const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        GenerujNoweSprawozdanieZS(idSpraw, idVek, idQv, rok, okres, okres2);
        return true;
    };
    ZarejestrujRodzine(zs);
    // The balance tab's button, and the import wizard (Kreator: the report sits in the buffer IdSpraw).
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpZS"), [](const ArgumentyOtwieracza& a) {
        OtworzInpZS(a.Kreator, a.IdSpraw);
        return true;
    });
}
