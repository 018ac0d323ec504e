#pragma once
// The printed list of the groups of units, each with its members in the current period; their
// REGON marked as on the list of units. The template "frWykazGrupQV.frf" reads the groups as
// "frGrupy" and the members as "frJednostkiGrupy" (linked by ID_QV = ID_GRUPY).

#include <memory>

class QObject;
class TdtmZarzGrpQV;
namespace report {
class Report;
}

// The report of the list with its template loaded (WczytajSzablonWydruku) and its data sets open;
// nullptr when the template is missing (the loader has said so).
std::unique_ptr<report::Report> PrzygotujWykazGrup(TdtmZarzGrpQV& modul, QObject* wlasciciel);
// Shows the list in the preview.
void PokazWykazGrup(TdtmZarzGrpQV& modul);
