#pragma once
// Tables of the balance sheets, the financial statements, the Rb-3x, Rb-50 and Rb-27ZZ reports,
// the public-debt reports and Rb-UN/Rb-UZ, with their dictionaries and Kalmeno's editions.

namespace schema {
class Katalog;
void DodajTabeleBilanse(Katalog& k);
} // namespace schema
