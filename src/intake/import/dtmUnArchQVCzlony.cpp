// The member tables of an unpacked archive: their names after the archive's, opening them by report
// type, their in-memory orders.

#include "dtmUnArchQV.h"

void TdtmUnArchQV::UtworzTabeleCzlonow() {}
