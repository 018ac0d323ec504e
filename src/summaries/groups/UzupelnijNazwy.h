#pragma once
// The names of the units of a unit-rows table, from the register of the current period.

#include <QList>

class TTabelaJednostek;

// Every unit row gets the name of its unit in QVOBS of the current year and period (empty when the
// unit is missing there); ID_QV 0 the supervising unit's name. The rows are then ordered by NAZWA.
void UzupelnijNazwy(TTabelaJednostek& jednostki);
// The same for the (open) tables of several pages, the register read once for all of them.
void UzupelnijNazwy(const QList<TTabelaJednostek*>& jednostki);
