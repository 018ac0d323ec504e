#pragma once
// Routines the print templates call on the program's data sets: finding a data set by name, testing
// a field for null and the plan-execution percentage of a record.

#include "core/services/Kwota.h"

#include <QString>
#include <QVariant>

class QObject;
namespace db {
class DataSet;
}

// The data set named "module.component", or "component" of the owner of the report being printed.
// Modules are the registered data modules, then the top-level windows; names ignore letter case.
// nullptr when there is no such module or its component of that name is not a data set.
db::DataSet* ZnajdzDataSet(const QString& nazwa, QObject* wlascicielRaportu = nullptr);

// Whether the field of the data set `komponent` of the module `modul` (its name compared exactly)
// is null in the current record. A missing module or data set asks the user whether to go on:
// No stops the printing silently (EAbort), Yes gives false. Any other failure is reported and asked
// about the same way: No passes it on, Yes gives false.
bool JestNull(const QString& modul, const QString& komponent, const QString& pole);

// The null value.
QVariant UstawNull();

// R4vsR1X(true, R1, R4) of the fields R1 and R4 of the named data set's current record; 0 when
// there is no such data set, and 0 after reporting any other failure.
Kwota R4vsR1only(const QString& nazwa, QObject* wlascicielRaportu = nullptr);
