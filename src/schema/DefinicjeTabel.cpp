/*
 * Leaves the catalogue it is given unchanged: no table is added here.
 */
#include "DefinicjeTabel.h"

#include "Katalog.h"

namespace schema {

void DodajDefinicjeTabel(Katalog& katalog)
{
    Q_UNUSED(katalog);
}

} // namespace schema
