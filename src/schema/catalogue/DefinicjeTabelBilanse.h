#pragma once
// Tables of the balance sheets, the financial statements, the Rb-3x, Rb-50 and Rb-27ZZ reports,
// the public-debt reports and Rb-UN/Rb-UZ, with their dictionaries and Kalmeno's editions.

namespace schema {
class Katalog;
// The width of PAR in QVRB34 and its buffer twin; an older database is widened at start.
inline constexpr int kSzerokoscParRb34 = 10;
void DodajTabeleBilanse(Katalog& k);
} // namespace schema
