#pragma once
// Loading a report's template file of the templates folder once: a report that already holds the
// file is not loaded again.

#include <QString>

namespace report {
class Report;
}

// True when the report holds the file `nazwa` of the templates folder afterwards. A missing file
// and a file that does not load are reported and answer false.
bool InicjujRaport(report::Report& raport, const QString& nazwa);
