#pragma once
// The expenditure paragraphs of the current period in columns, per chapter, section and unit.

// Creates the module when there is none; false when it could not be created.
bool UtworzW2ZestawKolumnPar();
// Frees the module; nothing when there is none.
void ZniszczW2ZestawKolumnPar();
