#pragma once
// Recognising a chosen incoming file from its name (and an XML file from its first 500 bytes) and
// describing it to the user. The register look-ups are the import module's.

#include "intake/import/WczytywanyPlik.h"

class TdtmUnArchQV;

// Fills the record from its Nazwa and Katalog: kind, year, period, unit, and the description; the
// year and period also go to the module. A name no rule knows, or a failure on the way, leaves
// kind 0 and nothing but Nazwa and Katalog. True when the file can be read: its unit was found,
// or it is one budget unit's file.
bool RozpoznajPlik(TWczytywanyPlik& plik, TdtmUnArchQV& modul);

// Builds Opis from the record.
void OpiszPlik(TWczytywanyPlik& plik, TdtmUnArchQV& modul);
