#pragma once
// The report module of a statement kept by position rows: its rows loaded with the remarks, and
// saved with the remarks in one transaction.

#include "framework/store/dmSprawQV.h"

class TdtmSprawQVPozycji : public TdtmSprawQV {
    Q_OBJECT
public:
    using TdtmSprawQV::TdtmSprawQV;

protected:
    // The version's rows of the table in KOLEJ order, then its remarks; the shared amount check is
    // off meanwhile. A failure is reported under `funkcja`.
    bool WczytajWierszeIUwagi(const QString& tabela, int idSpraw, db::MemTable* wiersze, const QString& funkcja);
    // The rows (all of them, as they stand in `wiersze`) and the remarks in one transaction: false,
    // writing nothing, for an approved version; a failing remarks write undoes the rows.
    bool ZapiszWierszeIUwagi(const QString& typ, const QString& tabela, db::MemTable* wiersze, int idSpraw, int idVek, int idQv,
                             const QString& rok, const QString& okres, int okres2, bool sumaKontrolna, const QString& funkcja);
};
