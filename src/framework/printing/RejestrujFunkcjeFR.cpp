/*
 * Makes eight functions callable from report templates. RejestrujFunkcjeFR registers each name
 * with a small lambda that carries the function's number, and a call from a template goes through
 * it to Wywolaj, which checks the argument count, converts the values and calls the routine. The
 * enum, the list of names and the switch must therefore agree on the numbers.
 */
#include "framework/printing/RejestrujFunkcjeFR.h"

#include "core/data/FQutilsRaporty.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Zaokraglenia.h"

#include "platform/report/Expression.h"
#include "platform/report/Report.h"

namespace {

// Each value is the position of the name in Nazwy, so a new function goes to the same place in
// both. The underscore keeps R4vsR1only_ apart from the routine R4vsR1only that Wywolaj calls.
enum NumerFunkcji { JESTNULL, R4VSR1, R4vsR1only_, R4VSR1X, ROUNDPL, ROUNDX, ROUNDXPL, USTAWNULL };

// Must run before the arguments are indexed, since it guarantees that they exist. Too many are
// refused as well as too few: R4VSR1 with one argument raises "R4VSR1 wymaga 2 argumentów".
void WymagajArgumentow(int numer, const QVariantList& argumenty, int ile)
{
    if (argumenty.size() != ile)
        throw report::ExpressionError{
            QStringLiteral("%1 wymaga %2 argumentów").arg(TFRUserFunctions::Nazwy().at(numer)).arg(ile), 0};
}

// An amount of a template in fixed point; a value that does not fit gives 0, as the percentage
// routines do for any bad input.
Kwota KwotaArgumentu(const QVariant& wartosc)
{
    // Only an Exception becomes zero; an error of another type goes on to the caller.
    try {
        return Kwota::ZLiczby(report::toNumber(wartosc));
    } catch (const Exception&) {
        return {};
    }
}

// A data set named without its module belongs to the owner of the report being printed.
QObject* WlascicielDrukowanegoRaportu()
{
    // When no report is being prepared, the owner passed on is null.
    const report::Report* raport = report::Report::preparing();
    return raport ? raport->owner() : nullptr;
}

} // namespace

const QStringList& TFRUserFunctions::Nazwy()
{
    // Built once, at the first call, and shared afterwards, so the returned reference stays valid.
    static const QStringList nazwy{QStringLiteral("JESTNULL"), QStringLiteral("R4VSR1"),  QStringLiteral("R4vsR1only"),
                                   QStringLiteral("R4VSR1X"),  QStringLiteral("ROUNDPL"), QStringLiteral("ROUNDX"),
                                   QStringLiteral("ROUNDXPL"), QStringLiteral("USTAWNULL")};
    return nazwy;
}

// Runs the function with the given number on the template's arguments; a number outside the enum
// answers 0.
QVariant TFRUserFunctions::Wywolaj(int numer, const QVariantList& a)
{
    switch (numer) {
    case JESTNULL:
        WymagajArgumentow(numer, a, 3);
        return JestNull(a[0].toString(), a[1].toString(), a[2].toString());
    case R4VSR1:
        WymagajArgumentow(numer, a, 2);
        return R4vsR1(a[0], a[1]).NaDouble();
    case R4vsR1only_:
        WymagajArgumentow(numer, a, 1);
        return R4vsR1only(a[0].toString(), WlascicielDrukowanegoRaportu()).NaDouble();
    case R4VSR1X:
        WymagajArgumentow(numer, a, 3);
        // The template gives the flag last, but the routine takes it first.
        return R4vsR1X(report::isTrue(a[2]), KwotaArgumentu(a[0]), KwotaArgumentu(a[1])).NaDouble();
    case ROUNDPL:
        WymagajArgumentow(numer, a, 1);
        return RoundPL(report::toNumber(a[0]));
    case ROUNDX:
        WymagajArgumentow(numer, a, 2);
        // The order is turned round here: ROUNDX(12.345, 2) in a template becomes RoundX(2,
        // 12.345). The conversion to int cuts off a fraction, so 2.9 places count as 2.
        return RoundX(int(report::toNumber(a[1])), report::toNumber(a[0]));
    case ROUNDXPL:
        WymagajArgumentow(numer, a, 2);
        return RoundXPL(int(report::toNumber(a[1])), report::toNumber(a[0]));
    case USTAWNULL:
        WymagajArgumentow(numer, a, 0);
        return UstawNull();
    default:
        return 0;
    }
}

void RejestrujFunkcjeFR()
{
    const QStringList& nazwy = TFRUserFunctions::Nazwy();
    // The number is captured by value, so each registered function keeps its own after the loop
    // has moved on.
    for (int numer = 0; numer < nazwy.size(); ++numer)
        report::Report::registerLibraryFunction(
            nazwy.at(numer), [numer](const QVariantList& argumenty) { return TFRUserFunctions::Wywolaj(numer, argumenty); });

    const QString pozostale = QStringLiteral("Pozostałe");
    const QString matematyczne = QStringLiteral("Matematyczne");
    // Descriptions are added apart from the registration above, so a new function needs its own
    // line here. Each text holds the call's form, a slash and then the explanation.
    const auto dodaj = [](const QString& kategoria, const QString& opis) {
        report::Report::addFunctionDescription(kategoria, opis);
    };
    dodaj(pozostale, QStringLiteral("JestNull(<nazwa_modułu>,<nazwa_tabeli>,<nazwa_pola> )/Zwraca true, jeśli pole zawiera null"));
    dodaj(pozostale, QStringLiteral("R4vsR1(<R1 : variant>,<R4 : variant>)/Funkcja zwraca procent wykonania planu R4:R1 "
                                    "(uwzględniając niezgodności wynikające z zaokrągleń)"));
    dodaj(pozostale, QStringLiteral("R4vsR1only(<DataSet>)/Funkcja zwraca procent wykonania planu z pól R4:R1 "
                                    "(uwzględniając niezgodności wynikające z zaokrągleń)"));
    dodaj(pozostale, QStringLiteral("R4vsR1X(<R1 : real>,<R4 : real>,<Oblicz : boolean>)/Jeśli \"Oblicz\" ma wartosc TRUE, "
                                    "funkcja zwraca procent wykonania planu R4:R1 (uwzględniając niezgodności wynikające "
                                    "z zaokrągleń), w przeciwnym wypadku ignoruje swoje wywołanie."));
    dodaj(matematyczne, QStringLiteral("ROUNDPL(<Liczba>)/Zwraca liczbę zaokrągloną zgodnie z polskim zwyczajem"));
    dodaj(matematyczne, QStringLiteral("ROUNDX(<Liczba>,<Dokładność>)/Zwraca liczbę zaokrągloną do ilości podanych miejsc "
                                       "po przecinku"));
    dodaj(matematyczne, QStringLiteral("ROUNDXPL(<Liczba>,<Dokładność>)/Zwraca liczbę zaokrągloną wg polskich norm do "
                                       "ilości podanych miejsc po przecinku"));
    dodaj(pozostale, QStringLiteral("UstawNull()/zwraca null"));
}
