#pragma once
// The indexes on IDSPRAW that the catalogue gives its tables, and the look-up index of S_ROZDZ by
// ROZDZIAL, added at every start to a database (and, in the embedded mode, to the workstation's
// buffer files) made before them.

#include "schema/ladder/UpgradeDATA.h"

namespace db {
class Connection;
}

// Makes those of the catalogue's indexes that the database lacks on the tables it has; the number
// made. An index that cannot be made (its table held by another program) waits for the next start.
int DodajIndeksyIdSpraw(db::Connection* baza);
// The same in the database and the buffer files of the embedded mode.
void DodajIndeksyIdSpraw(KontekstAktualizacji& k);
