#include "RejestracjaBilansu.h"

#include "fmBilPozQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujPozycjeBilansu()
{
    // The main window passes the tree as Typ.
    ZarejestrujOtwieracz(QStringLiteral("OtworzBilPoz"), [](const ArgumentyOtwieracza& a) { return OtworzBilPoz(a.Typ); });
}
