#pragma once
// The password column of an older server database: the sibling keeps it 20 characters wide, as the
// password is typed; its salted hash needs 128. Widened right after connecting, before the first
// sign-in replaces a typed password with its hash.

namespace db {
class Connection;
}

// Server: USER_.Pas narrower than 128 characters is widened in place, in its own character set, rows
// kept. SQLite keeps a text of any length: nothing to do.
void PoszerzKolumneHasla(db::Connection* baza);
