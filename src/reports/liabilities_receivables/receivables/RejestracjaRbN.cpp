/*
 * Registers Rb-N and Rb-ZN with the report framework, so that it can pick a family by report type,
 * create and release its data module, and fill new versions. Both families fill their rows through
 * one helper, which turns exceptions into a reported error and a false result. The callbacks read
 * the global module pointers when they are called, not at registration, so a module has to be
 * created before its filler is used. Two window openers are registered under fixed names as well.
 */
#include "reports/liabilities_receivables/receivables/RejestracjaRbN.h"

#include "reports/liabilities_receivables/receivables/FrmInpN21QV.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/RejestrOtwieraczy.h"

namespace {

// The rows of a new version, inside the creation's transaction; a failure undoes the creation.
bool GenerujPozycje(TdtmSprawQV_N21* modul, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    // A module that is not open gives false without a message; only an exception is reported.
    if (!modul)
        return false;
    try {
        modul->GenerujNoweSprawozdanie(idSpraw, idVek, idQv, rok, okres, okres2);
        return true;
    } catch (...) {
        // The exception stops here, so the false below is the caller's only sign that the creation
        // must be undone.
        ZglosBlad(modul->objectName() + QStringLiteral(".GenerujNoweSprawozdanie"),
                  QStringLiteral("Nie utworzono pozycji nowego sprawozdania."), true, QString(), true);
        return false;
    }
}

} // namespace

void ZarejestrujRbN()
{
    RodzinaSprawozdan n;
    n.Kolejnosc = KolejnoscRodziny::N21Wg2008;
    // Type N alone is not enough: the family applies only while CzyPostac2008 holds for it,
    // whereas Rb-ZN below is matched by type alone.
    n.Obejmuje = [](const QString& typ) { return typ == QLatin1String("N") && CzyPostac2008(QStringLiteral("N")); };
    n.Utworz = [](const QString&) { return UtworzModulN21(); };
    n.Zwolnij = [] { return ZwolnijModulN21(); };
    n.GenerujNowe = [](const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        return GenerujPozycje(dtmSprawQV_N21, idSpraw, idVek, idQv, rok, okres, okres2);
    };
    ZarejestrujRodzine(n);

    RodzinaSprawozdan zn;
    zn.Kolejnosc = KolejnoscRodziny::ZN2;
    zn.Obejmuje = [](const QString& typ) { return typ == QLatin1String("ZN"); };
    zn.Utworz = [](const QString&) { return UtworzModulZN2(); };
    zn.Zwolnij = [] { return ZwolnijModulZN2(); };
    zn.GenerujNowe = [](const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        // The Rb-ZN module is passed as a TdtmSprawQV_N21, so its rows come from the same code
        // working on its own layout.
        return GenerujPozycje(dtmSprawQV_ZN2, idSpraw, idVek, idQv, rok, okres, okres2);
    };
    ZarejestrujRodzine(zn);

    // The import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpN21"), [](const ArgumentyOtwieracza& a) { OtworzInpN21(a.Kreator, a.IdSpraw); return true; });
    // The answer is true whenever OtworzInpZN2 returns; a failure can reach the caller only as an
    // exception.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpZN2"), [](const ArgumentyOtwieracza& a) { OtworzInpZN2(a.Kreator, a.IdSpraw); return true; });
}
