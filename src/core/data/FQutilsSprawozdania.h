#pragma once
// Routines the report modules share: the current version number of a report, the sign rule of an
// amount, the tests that tell which form of a report applies to a period, the signatories row of a
// version and two small look-ups.

#include <QString>

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
} // namespace db

// WERSJA of the report's current-version row: -1 when the report does not exist yet, -2 after a
// failure (reported). The short form takes the current unit and period of MemMain.
int PodajNrWerSpr(int idVek, int idQv, const QString& rok, const QString& okres, int okres2, const QString& typ, int podtyp);
int PodajNrWerSpr(const QString& typ, int podtyp);

// Raised while the combined balance sheet of a group is to be rebuilt from its members' unit
// sheets: by the opening of a new combined sheet and before a requested rebuild; the rebuild
// lowers it.
extern bool BilansLacznyDoPrzeliczenia;

// With `sprawdz` set: the amount of `pole` in the current record must follow the sign its position
// allows (DOPUSZCZAZNAK > 0: not negative; < 0: not positive; 0: any). A breach warns (when a
// caption is given) and ends the post with the silent abort.
void SprawdzZnakKwoty(bool sprawdz, db::DataSet* dane, const QString& pole, const QString& opis);
void SprawdzZnakKwotyBilansu(bool sprawdz, db::DataSet* dane, const QString& pole, const QString& opis);

// Form gates of a period (empty year and period: the current ones).
bool NowyWzor2008(const QString& rok = QString(), const QString& okres = QString());
bool NowyWzor2010(const QString& typ, const QString& rok = QString(), const QString& okres = QString());
bool NowyWzor2010Q4(const QString& rok = QString(), const QString& okres = QString());

// The signatories row of a version, in edit (found) or insert (appended) state; false after a
// reported failure.
bool SprawozdPodpisyAppendEdit(db::DataSet* podpisy, int idSpraw);
// Whether some row of the memory table has a remark in UWAGI.
bool SaUwagi(db::MemTable* tabela);
// TYP_QV of the unit in the query of units (empty when it is not there); the query keeps its row.
QString PodajTypJednostki(int idQv, db::DataSet* jednostki);
