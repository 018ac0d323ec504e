#pragma once
// Data-set operations that need care when several computers share the data: starting an edit with
// chosen handlers silenced, posting and forcing the change to disk, re-reading without losing the
// current record, locating after a refresh, keeping a grid's visible position across a re-read; and
// a few small look-ups and grid measures.

#include <QDate>
#include <QString>
#include <QVariant>

class QTableView;
class QWidget;

namespace db {
class DataSet;
class MemTable;
} // namespace db

// Flags of EditX: the handlers switched off while the edit starts (an edit of an empty data set
// inserts a record, hence the insert bits).
enum : int {
    edBezBeforeEdit = 0x01,
    edBezAfterEdit = 0x02,
    edBezBeforeInsert = 0x04,
    edBezAfterInsert = 0x08,
    edBezBeforeEdit2 = 0x10,
    edBezAfterEdit2 = 0x20,
};

// Flags of PostX; the pairs have the same effect.
enum : int {
    psBezZapisuBufora = 0x0001,     // no flush of the record cache after the post
    psCommit = 0x0002,              // flush also what is not a local table
    psForceCommit = 0x0004,
    psRefresh = 0x0008,             // RefreshX without reopening
    psRefreshOtworz = 0x0010,       // RefreshX with reopening, as the last step
    psBezBeforePost = 0x0020,
    psBezAfterPost = 0x0040,
    psBezWyjatku = 0x0080,          // the error is not passed on
    psForceCommit2 = 0x0100,
    psBezBeforePost2 = 0x0200,
    psBezAfterPost2 = 0x0400,
    psBezWyjatku2 = 0x0800,
};

// Result bits of PostX: exactly psOK on success; every failure holds psBlad.
enum : int {
    psOK = 0x01,
    psBrakZbioru = 0x02,
    psBlad = 0x04,
    psBladForceCommit = 0x08,
    psBladRefresh = 0x10,
};

// Flags of LocateX.
enum : int {
    lcBezWielkosciLiter = 0x01,
    lcCzesciowyKlucz = 0x02,
    lcOdswiez = 0x04,
    lcRefreshOtworz = 0x08,
    lcRefreshOtworz2 = 0x10,
};

// True when the data set is in edit or insert state afterwards.
bool EditX(db::DataSet* dataSet, int flagi = 0);
bool EditDataSet(db::DataSet* dataSet, int flagi = 0);

// On a failure the message, when given, is shown (never the exception's text); the error then goes
// on to the caller unless psBezWyjatku or psBezWyjatku2 is set.
int PostX(db::DataSet* dataSet, int flagi = 0, const QString& komunikat = QString());
int PostDataSet(db::DataSet* dataSet, int flagi = 0, const QString& komunikat = QString());

bool ForceCommit(db::DataSet* dataSet);
bool ForceCommitDataSet(db::DataSet* dataSet);

// Re-reads the data set and returns to the current record: by the key fields (";"-separated; "*"
// the table's index), else by bookmark. zachowajCzescioweKlucze: key fields missing from the data
// set are dropped rather than emptying the key. In server mode the data set is always reopened.
bool RefreshX(db::DataSet* dataSet, bool otworz, const QString& polaKlucza = QString(),
              bool zachowajCzescioweKlucze = false);
bool RefreshDataSet(db::DataSet* dataSet, bool otworz);
bool RefreshQuery(db::DataSet* zapytanie);

bool LocateX(db::DataSet* dataSet, const QString& polaKlucza, const QVariant& wartosci, int flagi = 0);
bool LocateDataSet(db::DataSet* dataSet, const QString& polaKlucza, const QVariant& wartosci, int flagi = 0);

// Positions the query (ordered by unit) on the first row of the unit (ID_QV, ID_VEK) whose DPOCZ is
// null or not after dataPocz and whose DKON is null or not before dataKon; false when there is none.
// Given a period's last and first day it finds the rows valid at some time in the period.
bool ZnajdzWaznyWOkresie(db::DataSet* zapytanie, const QVariant& idQV, const QVariant& idVek, const QDate& dataPocz,
                         const QDate& dataKon);

// The grid's data set was re-read: shows its current record again on the grid row (0 = the top
// row on screen) it occupied before, without moving the record.
void KombinacjaAlpejska(QTableView* grid, int wiersz);
// The row on screen of the data set's current record, counted from the top row shown (outside the
// rows shown when it is scrolled away); -1 without a record. Callers keep it for KombinacjaAlpejska.
int WierszGrida(const QTableView* grid);

// Focuses a visible control that can take the focus; true when it has the focus afterwards.
bool UstawFokus(QWidget* kontrolka);
int SzerokoscPaskaPrzewijania();
// The widths plus the margin of the visible columns other than the given one; 0 for a column outside.
int SzerokoscKolumnGrida(const QTableView* grid, int kolumna, int margines);

// The row with KOD equal to the code and PAR a blank, else empty, else null.
bool ZnajdzKodPar(db::MemTable* tabela, const QVariant& kod);
// The ID_BILPOZ of the balance position of the year corresponding to the position; 0 when none.
// The query holds QVBILPOZ rows of several years and is left on the row found.
int ZnajdzPozycjeBilansuWRoku(db::DataSet* zapytanie, int idBilPoz, const QVariant& rok, bool tylkoRodzic);
