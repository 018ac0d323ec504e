/*
 * Passes one catalogue by reference through the subsystem builders in turn.
 */
#include "DefinicjeTabel.h"

#include "DefinicjeTabelBilanse.h"
#include "DefinicjeTabelRdzen.h"
#include "DefinicjeTabelSprawozdania.h"
#include "Katalog.h"

namespace schema {

void DodajDefinicjeTabel(Katalog& katalog)
{
    // Also adds two views and the hand-built buffer twins of QVOBS and QVDOP.
    DodajTabeleRdzen(katalog);
    DodajTabeleSprawozdania(katalog);
    DodajTabeleBilanse(katalog);
}

} // namespace schema
