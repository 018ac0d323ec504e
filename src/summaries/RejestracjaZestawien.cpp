#include "RejestracjaZestawien.h"

#include "core/services/RejestrOtwieraczy.h"

void ZarejestrujZestawienia()
{
}
