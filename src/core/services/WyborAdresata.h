#pragma once
// The addressee of printouts, chosen for the run of the program. The chooser window lives with the
// registers, above the report forms that print; it installs itself here when the program is built,
// so that the forms reach it and the print variable "adresatQV" reads the last choice.

#include <QString>

#include <functional>

// Shows the chooser: 1 when an addressee was chosen, 2 when cancelled (also without a chooser).
int UstalAdresata();
void UstawWyborAdresata(std::function<int()> wybor);

// The full address of the last confirmed choice (the print variable "adresatQV"); empty before one.
QString AdresatQV();
// The key (IDTF) of the last confirmed choice; 0 before one.
int ZapamietanyIdtfAdresata();
void ZapamietajAdresata(int idtf, const QString& adres);
