#pragma once

#include <QString>

// The rounding view's text as a printout names it: the view's choice without the screen's mode in
// brackets ("(EDYCJA DANYCH) w groszach" prints as "w groszach"), for a printout is never edited.
QString TekstZaokragleniaWydruku(const QString& tekstWidoku);
