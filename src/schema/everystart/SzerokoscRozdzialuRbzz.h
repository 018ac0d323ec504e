#pragma once
// ROZDZIAL of Rb-27ZZ's supplementary data holds, in a dział's sum row, the dział's control number
// (dział 700 with 70005 and 70095 is 140800), wider than the 5 characters an older database has.
// Widened to 10 in QVRBZZDU and its buffer twin, rows kept: on the server in place, in its own
// character set; in the embedded file by a rebuild in one transaction (rows copied by name, the
// columns in their order, indexes and triggers back, the built-in collation), so that a start
// killed half-way leaves the old table whole and the next start does the same again.

#include <QString>

struct KontekstAktualizacji;
namespace db {
class Connection;
}

void PoszerzRozdzialDanychUzupelniajacych(KontekstAktualizacji& k);
// One table of one database; nothing when it is missing or already wide enough.
void PoszerzRozdzialTabeli(db::Connection* baza, const QString& tabela);
