#include "RejestracjaRejestrow.h"

#include "classification/FrmKlasyfB.h"
#include "groups/fmZarzGrpQV.h"
#include "paragraph_groups/fmGrupyP.h"
#include "periods/fmNowyOkres.h"
#include "units/fmZarzadzQV.h"

#include "core/services/RejestrOtwieraczy.h"
#include "mainform/StartProgramu.h"

void ZarejestrujRejestry()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzNowyOkres"), [](const ArgumentyOtwieracza& a) { return OtworzNowyOkres(a.Flaga); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzadz"), [](const ArgumentyOtwieracza&) { return OtworzZarzadz(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzGrp"), [](const ArgumentyOtwieracza&) { return OtworzZarzGrp(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzKlasyfB"), [](const ArgumentyOtwieracza&) { return OtworzKlasyfB(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzGrupyP"), [](const ArgumentyOtwieracza&) { return OtworzGrupyP(); });
    UstawOtworzNowyOkres([](bool start) { return OtworzNowyOkres(start); });
}
