#pragma once
// The repairs the second upgrade pass makes at every start whatever the stored version: group
// pseudo-units on the server, Rb-34 classification and hand-over, BeSTi@ symbols, buffer columns and
// indexes, the special-functions right, the plan's IVAL4, Rb-50 and Rb-27ZZ reports without a plan
// subtype, and the period types of one configured supervising unit. Each checks before it writes.

#include "schema/ladder/UpgradeDATA.h"

// The CONF row (ParNum) naming the supervising unit for which Rb-27S and Rb-28S are not due in any
// period; no row or no value: nothing is changed.
inline const QString kKodJednostkiBezDW = QStringLiteral("BezDW");

void DodajPseudojednostkiGrup(KontekstAktualizacji& k);
void PoprawRb34ISymboleBestia(KontekstAktualizacji& k);
// Embedded mode: buffer columns of the report tables, the PDP columns and ID_OBCY of the data, the
// special-functions right, IVAL4 and the Rb-50 / Rb-27ZZ clean-up; false when the PDP columns could
// not be added.
bool KolumnyBuforowIPlanu(KontekstAktualizacji& k);
void UzupelnijIVAL4(KontekstAktualizacji& k);
void UsunSprawozdaniaBezPodtypu(KontekstAktualizacji& k);
void TypyOkresowJednostki(KontekstAktualizacji& k);
// Embedded mode: further buffer columns and the ndxDR indexes of the buffered Rb-27S and Rb-27ZZ rows.
void KolumnyIIndeksyBuforow(KontekstAktualizacji& k);
