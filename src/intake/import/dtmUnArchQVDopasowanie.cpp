// Matching incoming units to the register: the unit rows of the buffer, the proposals of the
// matching table, applying and undoing them over every buffer table of the slice.

#include "dtmUnArchQV.h"

void TdtmUnArchQV::UtworzMemQV() {}
