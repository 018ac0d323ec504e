#pragma once
// The classification grid of the Rb-28NWS form: the shared grid over MemNWS with the expenditure
// paragraphs and their fourth digits, two amounts (R1 the plan, R4 the execution) and no chapter
// total rows: the chapter and section sums live in the report module (MemNWS_S, MemNWS_Dzial) and
// are rebuilt from the rows whenever the current row changes as a whole. A new row starts with
// empty amounts, which become 0 when it is posted.

#include "SiatkaKlasyfikacji.h"

class TdtmSprawQV_NWS;

class TSiatkaKlasyfikacjiNWS : public TSiatkaKlasyfikacji {
    Q_OBJECT
public:
    // Grid columns of this form.
    enum Kolumna { KolDzial = 0, KolRozdzial = 1, KolPar = 2, KolPar4 = 3, KolR1 = 4, KolR4 = 5, KolU = 6 };

    TSiatkaKlasyfikacjiNWS(TdtmSprawQV_NWS* modul, bool czwartaCyfra, ui::DataGrid* grid, ui::LookupList* look1,
                           ui::LookupList* look2, QObject* parent = nullptr);

    // The shared grid's events, the empty amounts of a new row and the sums on a row change.
    void Podlacz() override;

    // Rebuilds the chapter and section sums with the grid's own handling off; the current row stays.
    void PrzeliczSumy();

private:
    TdtmSprawQV_NWS* m_modul;
};
