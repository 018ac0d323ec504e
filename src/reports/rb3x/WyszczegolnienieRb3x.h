#pragma once
// The wording of the fixed rows of Rb-30, Rb-31, Rb-32, Rb-33 and Rb-34 valid in the current period: for
// a section code KOD and a row code PAR of such a row the result becomes its text; any other pair
// leaves the result as it was.

#include <QString>

void PodajWyszczegolnienieRB30(const QString& kod, const QString& par, QString& wynik);
void PodajWyszczegolnienieRB31(const QString& kod, const QString& par, QString& wynik);
void PodajWyszczegolnienieRB32(const QString& kod, const QString& par, QString& wynik);
void PodajWyszczegolnienieRB33(const QString& kod, const QString& par, QString& wynik);
void PodajWyszczegolnienieRB34(const QString& kod, const QString& par, QString& wynik);
