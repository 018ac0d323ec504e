#pragma once

// Registers the balance-sheet family for BILJ and BILL with the report store and the opener
// "OtworzInpBilJ" of the main window and the import wizard (the type comes as Typ; Kreator opens
// the buffered sheet IdSpraw).
void ZarejestrujBilansJednostkowy();
