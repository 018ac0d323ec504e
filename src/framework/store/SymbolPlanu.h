#pragma once
// The plan row's symbol (VAL1) is written into every row of an Rb-30 to Rb-33 report as RODZ and of
// an Rb-34 report as SYMBOL. The plan takes only a symbol those columns hold, so that a report saves
// alike in both storage modes.

#include <QString>

// The refusal of a symbol longer than the type's rows hold (trailing blanks not counted); empty when
// it fits or the type writes no symbol.
QString KomunikatZaDlugiegoSymbolu(const QString& typ, const QString& symbol);
