#pragma once
// The signatories table of the report versions and its buffer copy: made on the server when
// missing, and the buffer's unique index held on (IDSPRAW, BUF_ID) so that several workstations may
// buffer the same report at once.

#include "schema/ladder/UpgradeDATA.h"

// Server mode: creates the missing tables and repairs the buffer index; true when every statement
// succeeded (the embedded mode answers true at once).
bool QVSPRAWOZDPODPISY_PoprawDlaInterbejs(KontekstAktualizacji& k);
// Embedded mode: the unique index of this workstation's buffer table on (IDSPRAW, BUF_ID).
bool BUFQVSprawozdPodpisyIDSpraw_PoprawIndeksParadox(KontekstAktualizacji& k);
