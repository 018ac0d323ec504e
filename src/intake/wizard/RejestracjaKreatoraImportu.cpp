#include "RejestracjaKreatoraImportu.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujKreatorImportu()
{
    // The wizard's form registers itself here once it is built.
}
