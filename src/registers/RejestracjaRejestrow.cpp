/*
 * Connects the register windows to the rest of the program by handing over functions, so that
 * other code can open a window by name or through a hook without including its header. Nothing is
 * opened here; the lambdas run when they are called later.
 */
#include "RejestracjaRejestrow.h"

#include "addressees/fmAdresat.h"
#include "classification/FrmKlasyfB.h"
#include "groups/fmZarzGrpQV.h"
#include "paragraph_groups/fmGrupyP.h"
#include "partial_reports/fmSlownikSprCzast.h"
#include "periods/ListaSprawozdan.h"
#include "periods/fmNowyOkres.h"
#include "rule_dictionary/fmEdycjaSlowBledow.h"
#include "units/fmZarzadzQV.h"

#include "core/services/RejestrOtwieraczy.h"
#include "framework/plan/frmSprawPlanQV.h"
#include "mainform/StartProgramu.h"

void ZarejestrujRejestry()
{
    // The names are lookup keys and must match the callers' text exactly. This opener alone passes
    // an argument on; the others ignore theirs.
    ZarejestrujOtwieracz(QStringLiteral("OtworzNowyOkres"), [](const ArgumentyOtwieracza& a) { return OtworzNowyOkres(a.Flaga); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzadz"), [](const ArgumentyOtwieracza&) { return OtworzZarzadz(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzGrp"), [](const ArgumentyOtwieracza&) { return OtworzZarzGrp(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzKlasyfB"), [](const ArgumentyOtwieracza&) { return OtworzKlasyfB(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzGrupyP"), [](const ArgumentyOtwieracza&) { return OtworzGrupyP(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzSlownikSprCzast"), [](const ArgumentyOtwieracza&) { return OtworzSlownikSprCzast(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzEdycjaSlowBledow"), [](const ArgumentyOtwieracza&) { return OtworzEdycjaSlowBledow(); });
    ZainstalujWyborAdresata();
    // A second route to the same window: here the flag arrives as a plain bool instead of inside
    // ArgumentyOtwieracza.
    UstawOtworzNowyOkres([](bool start) { return OtworzNowyOkres(start); });
    // The plan window makes the placeholders of its new positions when it closes.
    TfrmSprawPlanQV::UstawTworzenieListyRb3x(UtworzListeSprawozdanRb3x);
}
