#pragma once
// Row access shared by the loading of buffered reports: rows read as column -> value (column names
// upper-cased), copies into database tables by column name, the data comparison and the copy of
// the signatories. Their statements are the module's, kept prepared from one load to the next
// (PoleceniaLadowania.h).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {
class Connection;
class RowInserter;
}

namespace ladowanie {

class PoleceniaLadowania;

// The buffer twin and the database table of a report-table code for loading: the readers' map
// with F (QVF2) and F2UZUPELNIENIE; empty for a code without a pair.
QString TabelaBuforaLadowania(const QString& kod);
QString TabelaBazyLadowania(const QString& kod);
// A date or timestamp value as the engine gave it (ISO text in SQLite); invalid when empty.
QDateTime Data(const QVariant& wartosc);
// The table's columns in their order, upper-cased; read once per engine and table.
QStringList Kolumny(db::Connection* baza, const QString& tabela);
// The slice's header of the buffered IDSPRAW; empty when there is none.
QVariantMap WierszBufora(PoleceniaLadowania& polecenia, db::Connection* bufor, int bufId, int idSpraw);
// The slice's rows of a buffer table meeting the condition (values bound), in the order given, at
// most ile of them (0: all).
QList<QVariantMap> WierszeBufora(PoleceniaLadowania& polecenia, db::Connection* bufor, const QString& tabela, int bufId, const QString& warunek,
                                 const QVariantList& wartosci, const QString& porzadek = QString(), int ile = 0);
// Appends a row to the database table: every column but the first (its generated key) from the
// row of the same name, the values of nadpisane first; columns neither holds are left out.
void WstawKopie(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QVariantMap& wiersz, const QVariantMap& nadpisane);
// The buffered rows of one report (its buffered IDSPRAW) into the database table, in key order,
// every column but the generated key from the buffer column of the same name or the value of
// nadpisane. buforWBazie: the name by which baza reaches the buffer table, the rows then moved by
// one statement; empty: read through bufor and appended by one prepared insert. Returns the rows.
int KopiujWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, const QString& tabelaBufora, const QString& tabela,
                  int idSprawBufora, const QVariantMap& nadpisane, const QString& buforWBazie);
// Appends the rows (values in the columns' order) to the database table in their order, through
// row inserts kept by the module (db::RowInserter), so each value is stored as a row's own insert
// stores it. In the embedded file up to 32 rows go in one statement: an insert into a table with
// a generated key reads and writes the engine's record of the last key once per statement, which
// was most of a row's cost when every row had its own. On the server one row a statement.
void WstawWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QStringList& kolumny,
                  const QList<QVariantList>& wiersze);
// The same for ile rows given one at a time: wiersz(i, zapis, od) sets the values of row i in
// the insert's parameters od, od + 1 ... (one a column), with no list of the rows made first.
using WartosciWiersza = std::function<void(qsizetype wiersz, db::RowInserter& zapis, int od)>;
void WstawWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QStringList& kolumny, qsizetype ile,
                  const WartosciWiersza& wiersz);
// The buffered signatories of the report (when there are any) into the version's row, edited or
// appended; every column of the same name but ID, IDSPRAW and BUF_ID.
void PrzepiszPodpisujacych(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, int idSprawBufora, int idSpraw);
// Whether a column of QVSPRAWPLAN is compared as a number by the look-up of a list row (the others
// as trimmed text).
bool JestLiczbowaWPlanie(const QString& kolumna);
// The look-up of the lowest PODTYP of the list rows whose columns hold the bound values, in the
// columns' order.
QString ZapytaniePodtypuWPlanie(const QStringList& kolumny);
// The buffered rows of one report as DaneZgodne compares them (the compared columns of each, in
// the key's order): read at the check's first comparison and kept for the next stored version the
// same check compares, the buffer unchanged meanwhile.
struct WierszeDoPorownania {
    bool wczytane = false;
    std::vector<QVariantList> wiersze;
};
// Whether the buffered rows of the report and the stored rows of the version are equal in the
// type's main table: the same number of rows, pair by pair every column from the third to the
// last but one of the buffer twin. No table pair: equal. porownywane: the buffered rows, read
// into it when not yet read; none: read for this call alone.
bool DaneZgodne(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, const QString& typ, int idSprawBufora, int idSpraw,
                WierszeDoPorownania* porownywane = nullptr);

} // namespace ladowanie
