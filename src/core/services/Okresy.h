#pragma once
// Reporting periods: a two-digit year ROK ("09" is 2009) and a one-character period code OKRES
// (1-4 quarters, A-L months). Names, first and last days, and the month code <-> quarter code with
// a sub-period marker (OKRES2: -200, -100, -50 for the months of a quarter, 0 the whole quarter).
// Only the first character of a period code is examined. A null QDate means "no date".

#include <QDate>
#include <QString>

// Names of a period; empty for an empty code or one outside 1-4, A-L.
QString NazwaOkresuRzymska(const QString& kod);
QString NazwaOkresuRzymskaDuza(const QString& kod);
QString NazwaOkresuArabska(const QString& kod);
// The last-day text ("31 marca", "29 lutego" in a leap year). A year that is not a number raises
// EConvertError.
QString TekstKoncaOkresu(const QString& rok, const QString& kod);

// First and last day of a period, the day after it; a null date for a bad code or year.
QDate PoczatekOkresu(const QString& rok, const QString& kod);
QDate KoniecOkresu(const QString& rok, const QString& kod);
QDate DzienPoOkresie(const QString& rok, const QString& kod);

// Quarter code + marker -> month code; any other combination is returned unchanged.
QString PolaczKodOkresu(const QString& kod, int okres2);
// Month code -> quarter code and marker; another code gives itself and 0. False (outputs untouched)
// for an empty code.
bool RozbijKodOkresu(const QString& kod, QString& kwartal, int& okres2);
// The sub-period value the current state keeps for a period code.
int Okres2DlaKodu(const QString& kod);

// "20" followed by the two-digit year.
QString PelnyRok(const QString& rok);
// The previous two-digit year ("10" -> "09"); a year of 1 or less is returned unchanged. A text that
// is not a number raises EConvertError.
QString PoprzedniRok(const QString& rok);
// The first `dlugosc` characters of the text, with `wypelnienie` put in front until it is at least
// `dlugosc` long.
QString DopelnijZLewej(const QString& tekst, int dlugosc, const QString& wypelnienie);
bool CzyRokPrzestepny(int rok);
// The same day a year earlier, the end of February kept at the end of February.
QDate TenSamDzienRokWczesniej(const QDate& data);
// Whether the period ends on or after the day the new form of the report applies.
bool NowyWzor2005(const QString& rok, const QString& kod, const QString& nazwaFormularza);
