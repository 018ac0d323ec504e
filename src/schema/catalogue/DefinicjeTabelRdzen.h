#pragma once
// Tables of the application core, the registers and the dictionaries: configuration, users and
// rights, periods, units and groups, the event log, the buffer register, report types and periods,
// partial reports, template versions, verification rules, the budget classification with paragraph
// groups (and their two views) and the smaller dictionaries.

namespace schema {
class Katalog;
void DodajTabeleRdzen(Katalog& k);
} // namespace schema
