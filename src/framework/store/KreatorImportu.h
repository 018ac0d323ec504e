#pragma once

// Whether the import wizard is open. While it runs, the modules of the position reports read no
// positions when they are made, and a new balance sheet does not carry last year over by itself:
// the reports the wizard shows come from the import buffer, not from the current period.
bool KreatorImportuDziala();

// Set by the wizard for as long as it is open.
void UstawKreatorImportuDziala(bool dziala);
