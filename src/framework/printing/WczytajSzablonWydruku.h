#pragma once
// Loading a print template from the templates folder into a report.

#include <QString>

namespace report {
class Report;
}

// Loads the template file `nazwa` (with its ".frf") of the templates folder into the report. A missing
// file shows "Brak pliku definiującego wydruk sprawozdania" with the name and answers false; the report
// is then left without a template, so that nothing stale is printed. A file that does not parse raises
// Exception with the place of the fault (the report is left empty as well).
bool WczytajSzablonWydruku(report::Report& raport, const QString& nazwa);
bool WczytajSzablonWydruku(report::Report& raport, const QString& nazwa, const QString& katalog);
