#pragma once
// The configuration code column of an older server database: the sibling keeps it 6 characters
// wide, and the program's own rows ("PokazSumyGrupowych") need 20. Widened right after connecting,
// before the start writes any such row.

#include <QString>

namespace db {
class Connection;
}

// Server: CONF.Kod narrower than 20 characters is widened in place, in its own character set, rows
// kept. SQLite keeps a text of any length: nothing to do.
void PoszerzKodKonfiguracji(db::Connection* baza);

// Server: a text column of the program's own naming (upper case) narrower than the width is widened
// in place, in its own character set, rows kept. A missing table or column is left alone.
void PoszerzKolumneTekstowaSerwera(db::Connection* baza, const QString& tabela, const QString& kolumna, int szerokosc);
