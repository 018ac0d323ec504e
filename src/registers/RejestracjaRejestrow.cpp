#include "RejestracjaRejestrow.h"

#include "groups/fmZarzGrpQV.h"
#include "periods/fmNowyOkres.h"
#include "units/fmZarzadzQV.h"

#include "core/services/RejestrOtwieraczy.h"
#include "mainform/StartProgramu.h"

void ZarejestrujRejestry()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzNowyOkres"), [](const ArgumentyOtwieracza& a) { return OtworzNowyOkres(a.Flaga); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzadz"), [](const ArgumentyOtwieracza&) { return OtworzZarzadz(); });
    ZarejestrujOtwieracz(QStringLiteral("OtworzZarzGrp"), [](const ArgumentyOtwieracza&) { return OtworzZarzGrp(); });
    UstawOtworzNowyOkres([](bool start) { return OtworzNowyOkres(start); });
}
