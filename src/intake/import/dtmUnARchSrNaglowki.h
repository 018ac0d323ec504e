#pragma once
// Completing the report headers a coded package import left in the buffer-access module's header
// table, before the wizard tests and matches them.

class TdtmUnARchSr;

// Over every header row of the module's header table (opened when closed), each posted:
// - ZRODLODAN "X"; NODATA "N"; an empty PODTYP 0;
// - an empty STAMP gets a control code of the header's year, period, type, version and unit;
// - an empty DATAZAK takes the earliest validity date of the report's signatures that the reader
//   verified (CZY_KWALIFIKOWANY 1) in the signature table of the header's family; a report with
//   unverified signatures only stays open;
// - when the plan table holds rows, the current supervising unit's ID_VEK goes into the header and
//   into the header's own plan row (the one of its PODTYP).
// A failing post cancels the row's edit and passes on.
void UzupelnijNaglowkiPaczki(TdtmUnARchSr& modul);
