#pragma once
// Restructure of an SQLite table that keeps its data: what the embedded mode needs where a column
// must take a given position or a column's check (default, minimum, maximum, required) changes.
// The table is rebuilt under a new definition in one transaction, its rows copied by column name,
// its indexes and triggers re-created, its generated-key counter kept.

#include <QList>
#include <QString>

namespace db {
class Connection;
}

struct KolumnaSqlite {
    QString nazwa;
    QString typ;            // as declared ("VARCHAR(10)", "INTEGER" ...)
    bool wymagana = false;  // NOT NULL
    QString domyslna;       // DEFAULT expression, or empty
    QString warunek;        // CHECK expression, or empty
    int pozycjaKlucza = 0;  // 1-based place in the primary key, 0 when not in it
    bool autoNumer = false; // INTEGER PRIMARY KEY AUTOINCREMENT
};

// Views that name a table are not checked while it is briefly missing in a rebuild; the check is
// back on once the work has ended, whichever way (after the rollback of a failure).
class BezSprawdzaniaWidokow {
public:
    explicit BezSprawdzaniaWidokow(db::Connection* baza);
    ~BezSprawdzaniaWidokow();
    BezSprawdzaniaWidokow(const BezSprawdzaniaWidokow&) = delete;
    BezSprawdzaniaWidokow& operator=(const BezSprawdzaniaWidokow&) = delete;

private:
    db::Connection* m_baza;
};

QList<KolumnaSqlite> KolumnyTabeliSqlite(db::Connection* baza, const QString& tabela);
// Rebuilds the table with the given columns; a column absent before starts empty (or its default).
void PrzebudujTabeleSqlite(db::Connection* baza, const QString& tabela, const QList<KolumnaSqlite>& kolumny);
