/*
 * Ties the opener's name to OtworzDyskWiz, handing over the file from the arguments.
 */
#include "RejestracjaKreatoraImportu.h"
#include "fmDyskWizQV.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujKreatorImportu()
{
    ZarejestrujOtwieracz(QStringLiteral("OtworzDyskWiz"), [](const ArgumentyOtwieracza& a) { return OtworzDyskWiz(a.Plik); });
}
