#pragma once
// Field copies between data sets: equally named fields of two current records, and the single-field
// copies between a dBASE member, a buffer table and a database table. In the embedded mode the three
// keep their fields in the same order and a field goes to the field of the same index; on the server
// the columns may stand in another order and carry the long names, so the partner is found by name
// (the index serves only when the name is not there). Logical member fields travel as the "T"/"N"
// flags of the database in both modes.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

// The dBASE name of a database column in the member file named (its file name, any letter case):
// the names dBASE cuts to ten characters, "OKRES" as "KWARTAL" in "KONTR.DBF", and the columns the
// "F2…" members name by their 2005 form (B1P/B1W only when postac2005). Names are compared and
// returned in upper case; a name without a row comes back as it is, upper-cased.
QString NazwaPolaDBF(const QString& kolumnaBazy, const QString& plikDBF, bool postac2005);
// The database column of a dBASE field of the member file named: the same rows read backwards.
QString NazwaPolaBazy(const QString& poleDBF, const QString& plikDBF, bool postac2005);
// Which of those rows apply to the member file named, one bit a row: two files of the same answer
// give every column the same dBASE name.
quint32 RegulyNazwPolaDBF(const QString& plikDBF, bool postac2005);

// Copies the values of equally named fields of the current records of Zrodlo and Cel (both in edit
// where they are written). Values always go from Zrodlo to Cel; WgCelu only chooses whose field list
// and index range drive the copy.
class TPrzypiszPolaWgNazw {
public:
    TPrzypiszPolaWgNazw(db::DataSet* zrodlo, bool wgCelu, db::DataSet* cel);

    db::DataSet* Zrodlo() const { return m_zrodlo; }
    db::DataSet* Cel() const { return m_cel; }
    // A new data set resets the range (to all fields of the walked one) and empties the skip list.
    void SetZrodlo(db::DataSet* zrodlo);
    void SetCel(db::DataSet* cel);

    void PomijajPole(const QString& nazwa);
    // Always true; a failure is logged and passed on.
    bool PrzypiszPola();

    QStringList Pomijane;   // upper-cased names
    bool WgCelu = false;
    int OdPola = 0;
    int DoPola = -1;

private:
    db::DataSet* Przechodzony() const { return WgCelu ? m_cel : m_zrodlo; }

    db::DataSet* m_zrodlo = nullptr;
    db::DataSet* m_cel = nullptr;
};

// -1 for the first or last index: the walked data set's own. False when either data set is absent or
// the copy failed (reported to the user).
bool PrzypiszPolaWgNazw(db::DataSet* zrodlo, db::DataSet* cel, bool wgCelu, int odPola = -1, int doPola = -1);

// The single-field copies; -1 as the second index means the same index as the first. A failure is
// logged with the names of both data sets and passed on, so that the caller's loop over fields and
// records stops at the first bad value.

// Export: dBASE field pole of the member from the query.
void PrzypiszDoDBF(db::DataSet& dbf, int pole, db::DataSet& zapytanie, int poleZapytania = -1);
// Import driven by the target's field: on the server the member field of its dBASE name.
void Dbf2Db_PoPolachDB(db::DataSet& cel, int pole, db::DataSet& dbf, int poleDBF = -1);
// Import driven by the member's field: on the server the target field of its database name.
void Dbf2Db_PoPolachDBF(db::DataSet& cel, int pole, db::DataSet& dbf, int poleDBF = -1);
// Target field pole from the buffer: on the server the buffer field of the same name.
void Bufor2Db_PoPolachDB(db::DataSet& cel, int pole, db::DataSet& bufor, int poleBufora = -1);
// Whether buffer field pole differs from its database field (two empty values are equal).
bool BUFvsDB_PoPolachBUF(db::DataSet& bufor, int pole, db::DataSet& baza, int poleBazy = -1);
