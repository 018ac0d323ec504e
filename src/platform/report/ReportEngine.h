#pragma once
// Prepares a report's template over its data sets into pages (used by Report::prepare).

#include "PreparedReport.h"

namespace report {

class Report;

// Throws PrepareError.
PreparedReport prepareReport(Report& report);

struct PrepareError {
    QString message;
};

} // namespace report
