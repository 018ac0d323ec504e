#pragma once
// The program's functions for the print templates: rounding, the plan-execution percentage and the
// null tests of the program's data sets, called from a template's [expressions] by name.

#include <QString>
#include <QStringList>
#include <QVariant>

class TFRUserFunctions {
public:
    // The function names; a function's number is its place in the list.
    static const QStringList& Nazwy();
    // The function of that number over the evaluated arguments; 0 for a number outside the list.
    // A wrong number of arguments raises report::ExpressionError (the printing stops with the
    // band's place); JESTNULL may end the printing with the silent abort.
    static QVariant Wywolaj(int numer, const QVariantList& argumenty);
};

// Registers the functions and their descriptions with the report engine for every report of the
// run. Registering again changes nothing.
void RejestrujFunkcjeFR();
