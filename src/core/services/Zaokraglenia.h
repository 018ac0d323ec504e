#pragma once
// Rounding of amounts and the plan-execution percentage. The intermediate steps run in long double
// (the x87 extended format, 64-bit mantissa), so results follow the exact binary value of the
// argument: RoundX(2, 2.675) is 2.67, RoundXPL(2, 2.675) is 2.68.

#include "core/services/Kwota.h"

#include <QVariant>

// x rounded to an integer, a half away from zero.
double RoundPL(double x);
// x rounded to `miejsca` decimals (0 to 9; fewer than 0 counts as 0), a half to the even neighbour.
// More than 9 decimals: the error is logged and the operation ends with the silent abort.
double RoundX(int miejsca, double x);
// The same, a half away from zero (the product is rounded to a double first).
double RoundXPL(int miejsca, double x);

// R4 as a percentage of R1; 0 when `oblicz` is false or R1 is 0. Never 100.00 when the amounts
// differ to the grosz: 100.01 above the plan, 99.99 below it.
Kwota R4vsR1X(bool oblicz, Kwota R1, Kwota R4);
// The same for values of any kind; 0 when either is empty, null or not a number.
Kwota R4vsR1(const QVariant& R1, const QVariant& R4);

// A long double rounded to an integer, a half to the even neighbour, whatever the FPU mode.
long double ZaokraglijDoParzystej(long double x);
