#pragma once
// The link of every balance position of S_BILANSPOZ to its row of the BeSTi@ symbols S_BILBESTIA,
// by which the balance amounts of an XML package are placed.

#include "schema/ladder/UpgradeDATA.h"

#include <QList>

// Position -> identifier pairs, in the order they are written.
QList<std::pair<int, int>> PozycjeIdBestia();
// Adds ID_BILBESTIA, writes every pair and drops two server defaults of the balance buffers; each
// statement on its own, failures ignored.
void PrzypiszIdBestiaPozycjomBilansu(KontekstAktualizacji& k);
