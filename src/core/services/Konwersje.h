#pragma once
// Strict reading of whole numbers from texts: codes, years and factors must be plain numbers,
// never a prefix of one.

#include <QString>
#include <optional>

// An optional sign followed by decimal digits only, within 32 bits; anything else gives nothing.
std::optional<int> CalkowitaZTekstu(const QString& tekst);
// The same, raising EConvertError for a text that is not such a number.
int CalkowitaZTekstuLubBlad(const QString& tekst);
