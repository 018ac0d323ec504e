#pragma once
// The definitions of the catalogue's tables, grouped by subsystem.

namespace schema {
class Katalog;
void DodajDefinicjeTabel(Katalog& katalog);
} // namespace schema
