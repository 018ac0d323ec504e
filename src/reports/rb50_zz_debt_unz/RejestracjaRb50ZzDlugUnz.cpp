#include "reports/rb50_zz_debt_unz/RejestracjaRb50ZzDlugUnz.h"

#include "reports/rb50_zz_debt_unz/debt/InpPRBNQV.h"
#include "reports/rb50_zz_debt_unz/debt/InpPRBZQV.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"
#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"
#include "reports/rb50_zz_debt_unz/unz/UNZ.h"
#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujRb50ZzDlugUnz()
{
    RodzinaSprawozdan unz;
    unz.Kolejnosc = KolejnoscRodziny::UNZ;
    unz.Obejmuje = [](const QString& typ) { return typ == QLatin1String("UN") || typ == QLatin1String("UZ"); };
    unz.Utworz = [](const QString&) { return UtworzModulUNZ(); };
    unz.Zwolnij = [] { return ZwolnijModulUNZ(); };
    // The rows of a new version, inside the creation's transaction; a failure undoes the creation.
    unz.GenerujNowe = [](const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        try {
            GenerujNoweSprawozdanieUNZ(typ, idSpraw, idVek, idQv, rok, okres, okres2);
            return true;
        } catch (...) {
            ZglosBlad(QStringLiteral("GenerujNoweSprawozdanieUNZ"), QStringLiteral("Nie utworzono pozycji nowego sprawozdania."), true,
                      QString(), true);
            return false;
        }
    };
    ZarejestrujRodzine(unz);
    // The main window's buttons; the import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzUN"), [](const ArgumentyOtwieracza& a) { OtworzUN(a.Kreator, a.IdSpraw); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzUZ"), [](const ArgumentyOtwieracza& a) { OtworzUZ(a.Kreator, a.IdSpraw); return true; });

    // The public-debt reports of a group of units; Podtyp is the plan row, the wizard passes its
    // buffer as IdSpraw.
    RodzinaSprawozdan prb;
    prb.Kolejnosc = KolejnoscRodziny::PRB;
    prb.Obejmuje = [](const QString& typ) { return typ == QLatin1String("PRBN") || typ == QLatin1String("PRBZ"); };
    prb.Utworz = [](const QString&) { return UtworzModulPRB(); };
    prb.Zwolnij = [] { return ZwolnijModulPRB(); };
    ZarejestrujRodzine(prb);
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpPRBN"), [](const ArgumentyOtwieracza& a) {
        OtworzInpPRBN(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpPRBZ"), [](const ArgumentyOtwieracza& a) {
        OtworzInpPRBZ(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
    // Rb-27ZZ's report module is the Rb-3x family's (registered there for every "RB" type).
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRBZZ"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRBZZ(a.Kreator, a.Podtyp, a.IdSpraw);
        return true;
    });
}
