#pragma once
// The report data module of the State Treasury report Rb-ZN (type "ZN", one report per budget
// part): the Rb-N module's code over other tables. Both parts are kept in QVZN2, told apart by
// PODTYPSPR ("ZNZ" liabilities, "ZNN" receivables); both have the sixteen sector columns and both
// get the position totals by the tree. CZESC of every row is VAL1 of the report's plan row.

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"

class TdtmSprawQV_ZN2 : public TdtmSprawQV_N21 {
    Q_OBJECT
public:
    explicit TdtmSprawQV_ZN2(QObject* parent = nullptr);

    // The report's part A (liabilities) and part B (receivables): the tables MemN21 and MemN21B.
    db::MemTable* MemZN2;
    db::MemTable* MemZN2N;
    db::DataSource* SrcZN2;
    db::DataSource* SrcZN2N;
};

extern TdtmSprawQV_ZN2* dtmSprawQV_ZN2;

bool UtworzModulZN2();
bool ZwolnijModulZN2();
// Fills a new Rb-ZN version; raises on failure.
void GenerujNoweSprawozdanieZN2(int idSpraw, int idVek, int idQv, int okres2, const QString& okres, const QString& rok);
