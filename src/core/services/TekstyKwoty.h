#pragma once
// Small text and amount routines for captions of printouts and grids, file names, SQL value lists
// and amount arithmetic. Line breaks are "\n".

#include "core/services/Kwota.h"

#include <QDate>
#include <QString>
#include <QTime>

// The text read as a number with "." as the decimal point; 0 when it is not a number.
double TekstNaLiczbe(const QString& tekst);
// 1-based position of the last character of the last occurrence of `szukany` in `tekst`; 0 if none.
int OstatniePolozenie(const QString& szukany, const QString& tekst);
// The last `ile` characters (the whole text when it is shorter).
QString OstatnieZnaki(const QString& tekst, int ile);
// Splits the text into two lines at the blank nearest to its middle.
QString PodzielNaDwieLinie(const QString& tekst, bool przytnij);
// Removes every line break, or replaces each by one blank.
QString UsunNoweLinie(const QString& tekst, bool zamienNaSpacje);
// One word a line; a one-letter word stays on the line of the word before it. Without
// `bezSpacjiNaKoncu` every line but the last ends with a blank.
QString PodzielNaLinie(const QString& tekst, bool bezSpacjiNaKoncu);
// The amount as text with "." as the decimal point: `szerokosc` below 0 the plain notation,
// `miejsca` below 0 the plain notation right-aligned in the width, otherwise fixed with the width
// and decimals (a half away from zero).
QString FormatujKwote(int szerokosc, int miejsca, bool przytnij, Kwota kwota);
// kwota * procent / 100 to the fourth decimal; with `zaokraglij` to the grosz, a half away from zero.
Kwota ProcentZKwoty(bool zaokraglij, Kwota kwota, double procent);
Kwota AbsKwota(Kwota kwota);
// The present moment for file names: 2010-03-05_godz09_min07.
QString ZnacznikDatyCzasu();
// A date and a time as the program shows them to the clerk and in its log, in the Polish way
// whatever the computer's locale: 05.03.2010, 09:07:30.
QString DataPolska(const QDate& data);
QString CzasPolski(const QTime& czas);
// An amount or a percentage as the program shows it to the clerk: two decimals, a comma, blanks
// between thousands (5 432,10; 100,00), whatever the computer's locale.
QString KwotaPolska(double kwota);
// The format pattern of a date edit that shows dates the Polish way.
inline const QString kFormatDatyPolskiej = QStringLiteral("dd.MM.yyyy");
// The text as a quoted SQL text value, an embedded quote doubled.
QString WApostrofach(const QString& tekst);
// The text with the suffix appended unless it already ends with it.
QString DopiszKoncowke(const QString& tekst, const QString& koncowka);
