#pragma once
// The report control code (Stamp): a short text printed on an approved report that ties the print to
// the approved data. Approval and the intake make it; dispatch reads it back.
//
// Layout: 20 characters of the alphabet "0-9A-Za-z" (62 signs, so letter case is significant).
// The first 19 characters are one number N in base 62, most significant sign first; the 20th is a
// check sign: (sum over i of (i + 1) * value of sign i) mod 61, so changing any one sign (a letter's
// case included) is always caught, except the one pair '0'/'z'.
// N is a mixed-radix number of, from the most significant part:
//   ROK     the two-digit year, 0..99
//   OKRES   the period code, one sign of "0-9A-Z", 0..35
//   TYPSPR  the type's fixed number, radix 32 (0 and 30..31 unused): D 1, W 2, NWS 3, F 4, Z 5,
//           N 6, ZN 7, P 8, U 9, WS 10, ST 11, UN 12, UZ 13, RB30..RB34 14..18, RB50 19, RBZZ 20,
//           PRBN 21, PRBZ 22, BILJ 23, BILL 24, BILS 25, BILB 26, ZS 27, FJ 28, ZZZZ 29
//   WERSJA  0..9999
//   ID_QV   the unit, taken as an unsigned 32-bit number (negative identifiers included)
//   random  six digits drawn anew at each generation, 0..999999
//   digest  30 bits of SHA-256 over the control sum in grosze and every part above; it cannot be
//           read back, only compared by whoever knows the sum.
// Types are numbered once and for ever (kTypyKodu); a new type takes the next free number.

#include <QString>

// The code of these values; empty when a value does not fit the layout (year not two digits, an
// unknown type, a version outside 0..9999, a period code not one sign of 0-9A-Z).
QString GenerujKodKontrolny(const QString& rok, const QString& okres, const QString& typSpr, int wersja, int idQv,
                            double sumaKontrolna);

// Reads a code back. A code that does not decode (length, alphabet, check sign, a part out of its
// range) shows "Błąd - nieprawidłowy kod " + the code and gives false; the outputs are then empty.
bool SprawdzKodKontrolny(const QString& kod, QString& rok, QString& okres, QString& typSpr, int& wersja, int& idQv);

