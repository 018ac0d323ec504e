#pragma once
// What every statement kept by position rows does with the positions of its period: reads them
// into its position table, fills a new version with one zero row per position, and brings an open
// version's rows up to a changed dictionary.

#include <QString>

namespace db {
class Connection;
class MemTable;
} // namespace db

// The rows of the position query (parameters POCZATEK and KONIEC: the period's first and last day)
// on the connection into the table, each column into the table's field of the same name.
void WczytajPozycjeOkresu(db::Connection* baza, db::MemTable* pozycje, const QString& sqlPozycji, const QString& rok, const QString& okres);

// The rows of a new version in the report table: one per row of the position query, amounts 0,
// with the unit's codes and the header's DAT_SKW. Raises on failure (rows already written stay).
void WstawWierszeNowegoSprawozdania(const QString& tabela, const QString& sqlPozycji, int idSpraw, int idVek, int idQv,
                                    const QString& rok, const QString& okres, int okres2);

// The report rows brought up to the valid positions: a row appended, amounts 0, for each position
// without one; each row of a position (ID_S_SPRPO 0 or more) no longer valid deleted, its amounts
// moved to the row of the position naming it in ZASTAP. Rows of negative ids are the clerk's own
// and stay. The number of rows appended and deleted.
int DopasujWierszeDoPozycji(db::MemTable* wiersze, db::MemTable* pozycje);
