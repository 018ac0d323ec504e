#pragma once
// The importer of coded XML report packages.

#include <QString>

class TdtmImport {
public:
    // The period code of a package: for "Miesiac" the month's letter ("A" January ... "L"
    // December), for "Kwartal" the quarter "1" ... "4", and "5" (the year) gives "L". Empty for
    // anything else. Needs no importer: the recognition asks before any package is read.
    static QString KodOkresuPaczki(const QString& typOkresu, const QString& wartosc);
};
