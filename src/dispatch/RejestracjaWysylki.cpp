#include "RejestracjaWysylki.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujWysylke()
{
}
