#pragma once
// How values become the text of workbook parts: XML escapes, cell references, numbers and sheet
// names as spreadsheet programs accept them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace xlsxteksty {

// The text escaped for element content and attribute values, in UTF-8: the five XML entities, and a
// character XML 1.0 forbids (or a carriage return, which a reader would fold away) as "_xHHHH_"; an
// underscore that would read as the start of such an escape is itself escaped ("_x005F_").
QByteArray Xml(const QString& tekst);

// Whether a text needs xml:space="preserve" to keep its blanks at either end.
bool ZachowajOdstepy(const QString& tekst);

// "A" for column 0, "Z" for 25, "AA" for 26 ...
QByteArray LiteraKolumny(int kolumna);

// The shortest general decimal form with up to 15 significant digits and "." as the separator,
// whatever the locale; empty for a number that is not finite.
QByteArray Liczba(double liczba);

// A sheet name spreadsheet programs accept, distinct (ignoring case) from the names taken: the
// characters [ ] : * ? / \ become "_", apostrophes at either end are dropped, at most 31 characters;
// an empty name becomes "sheet" + numer; a taken one gets " (2)", " (3)" ... within the 31.
QString NazwaArkusza(const QString& nazwa, int numer, const QStringList& zajete);

} // namespace xlsxteksty
