#pragma once
// Routines the balance-sheet windows share over the year's balance positions: loading the rows of
// the period into a memory table, copying a memory table into a table, and rounding balance
// amounts to whole złoty and to thousands.

#include "core/services/Kwota.h"

#include <QString>

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

// Empties and opens the memory table, opens the query with its parameters Rok, Okres, Okres2 (0)
// and ID_VEK, and appends every row, equally named fields copied (calculated fields off meanwhile).
// With tylkoWazne a row is taken only when it is valid over the whole current period (MemMain):
// DPOCZ not after its first day, DKON not before its last day, and DKON not before DPOCZ.
void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::MemTable& pamiec, const QString& rok, bool tylkoWazne, int idVek,
                          const QString& okres);

// Appends every row of the memory table to the table, fields by position (the first to the
// first ..., as many as the table has), posting each row.
void KopiujDoTabeli(db::DataSet& pamiec, db::DataSet& tabela);

// The amount in whole złoty, a half away from zero (2.5 -> 3, -2.5 -> -3). 64-bit: a large
// unit's balance exceeds the 32-bit range.
qint64 ZaokraglijKwote(Kwota kwota);
// The amount rounded to whole złoty first, then to thousands, each half away from zero
// (1499.50 -> 1500 -> 2; 1499.49 -> 1499 -> 1).
qint64 ZaokraglijDoTysiecy(Kwota kwota);
