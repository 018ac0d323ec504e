#pragma once
// The tables of reports: headers, current versions, the plan of reports, the satellites of a version
// and the position tables of the report families kept in rows (income and expenditure, surplus or
// deficit, liabilities and receivables, tax incomes, lost incomes, Rb-WS, Rb-ST), with the sibling
// program's editions and the buffer twins that differ from the generated ones.

namespace schema {
class Katalog;
void DodajTabeleSprawozdania(Katalog& katalog);
} // namespace schema
