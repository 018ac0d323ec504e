#pragma once
// Every-start completion of the Rb-UN and Rb-UZ position dictionary (S_UNZPOZ): a database whose
// type has no positions of its own gets the authored tree of the program's seed.

#include "schema/ladder/UpgradeDATA.h"

// Both modes: for "UN" and "UZ", when the type has no position besides the two Rb-UZ positions of
// 2013 (88 and 89, which the liabilities step writes), the seed's rows of the type that the table
// lacks (by ID_S_POZ), in one transaction. A type that has positions is left as it is.
bool UzupelnijPozycjeUNZ(KontekstAktualizacji& k);
