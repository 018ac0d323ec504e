#pragma once
// PAR of the Rb-34 rows (QVRB34 and its buffer twin) widened to the catalogue's 10 characters in a
// database an older program made with 7: the control number of a chapter summary in the ministry's
// mode adds the chapter on every row and passes 7 digits, which the server refuses to store.
//
// The server widens the column in place (its position, character set, rows and indexes kept). The
// embedded file rebuilds the table with the wider declaration in one transaction, its rows copied
// by column name, its indexes, triggers, key counter and the built-in collation kept, so a start
// killed in the middle leaves the table as it was and the next start does it again. A table that is
// already wide enough, or missing, is left alone.

#include "schema/ladder/UpgradeDATA.h"

namespace db {
class Connection;
}

// One table of one database; throws db::Error (the embedded rebuild rolled back first).
void PoszerzParRb34(db::Connection* baza, const QString& tabela);
// QVRB34 of the data and BUF_QVRB34 of the workstation's buffer (the server's, or the buffer file).
// A table that could not be widened is reported and the start goes on: the next start tries again.
bool PoszerzParRb34(KontekstAktualizacji& k);
