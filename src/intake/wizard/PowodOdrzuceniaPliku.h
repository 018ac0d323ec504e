#pragma once
// Why the import wizard cannot take the chosen file, told under its description: a clerk who
// renamed an archive, or picked a file of another kind, learns why "Dalej>>" stays off.

#include "intake/import/WczytywanyPlik.h"

#include <QString>

// The reason for a file the recognition did not accept (empty for a contractor's file, whose
// description already names the contractor instead of a unit).
QString PowodOdrzuceniaPliku(const TWczytywanyPlik& plik);
