#include "reports/liabilities_receivables/RejestracjaZobowiazanNaleznosci.h"

#include "reports/liabilities_receivables/liabilities/FrmInpN2QV.h"
#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"
#include "reports/liabilities_receivables/liabilities/FrmInpZ2QV.h"
#include "reports/liabilities_receivables/one_row/InpP2QV.h"
#include "reports/liabilities_receivables/one_row/InpRbSTQV.h"
#include "reports/liabilities_receivables/one_row/InpU2QV.h"
#include "reports/liabilities_receivables/receivables/RejestracjaRbN.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"
#include "reports/liabilities_receivables/structural/InpWS.h"
#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/errors/ZglosBlad.h"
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
    // The main window's Rb-Z button for periods from 2008, and the import wizard (Kreator: the report
    // sits in the buffer IdSpraw).
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpZ21"), [](const ArgumentyOtwieracza& a) { OtworzInpZ21(a.Kreator, a.IdSpraw); return true; });
    // The forms of periods before 2008; the import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpZ2"), [](const ArgumentyOtwieracza& a) { OtworzInpZ2(a.Kreator, a.IdSpraw); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpN2"), [](const ArgumentyOtwieracza& a) { OtworzInpN2(a.Kreator, a.IdSpraw); return true; });

    RodzinaSprawozdan st;
    st.Kolejnosc = KolejnoscRodziny::RbST;
    st.Obejmuje = [](const QString& typ) { return typ == QLatin1String("ST"); };
    st.Utworz = [](const QString&) { return UtworzModulRbST(); };
    st.Zwolnij = [] { return ZwolnijModulRbST(); };
    ZarejestrujRodzine(st);
    // The import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpRbST"), [](const ArgumentyOtwieracza& a) {
        OtworzInpRbST(a.Kreator, a.IdSpraw);
        return true;
    });
    ZarejestrujRbN();

    RodzinaSprawozdan pu;
    pu.Kolejnosc = KolejnoscRodziny::PU;
    pu.Obejmuje = [](const QString& typ) { return typ == QLatin1String("P") || typ == QLatin1String("U"); };
    pu.Utworz = [](const QString&) { return UtworzModulPU(); };
    pu.Zwolnij = [] { return ZwolnijModulPU(); };
    ZarejestrujRodzine(pu);
    // The import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpP2"), [](const ArgumentyOtwieracza& a) { OtworzInpP2(a.Kreator, a.IdSpraw); return true; });
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpU2"), [](const ArgumentyOtwieracza& a) { OtworzInpU2(a.Kreator, a.IdSpraw); return true; });

    RodzinaSprawozdan ws;
    ws.Kolejnosc = KolejnoscRodziny::WS;
    ws.Obejmuje = [](const QString& typ) { return typ == QLatin1String("WS"); };
    ws.Utworz = [](const QString&) { return UtworzModulWS(); };
    ws.Zwolnij = [] { return ZwolnijModulWS(); };
    // The rows of a new version, inside the creation's transaction; a failure undoes the creation.
    ws.GenerujNowe = [](const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2) {
        try {
            GenerujNoweSprawozdanieWS(idSpraw, idVek, idQv, rok, okres, okres2);
            return true;
        } catch (...) {
            ZglosBlad(QStringLiteral("GenerujNoweSprawozdanieWS"), QStringLiteral("Nie utworzono pozycji nowego sprawozdania."), true,
                      QString(), true);
            return false;
        }
    };
    ZarejestrujRodzine(ws);
    // The main window's Rb-WS button; the import wizard passes its buffer as IdSpraw.
    ZarejestrujOtwieracz(QStringLiteral("OtworzInpWS"), [](const ArgumentyOtwieracza& a) { OtworzInpWS(a.Kreator, a.IdSpraw); return true; });
}
