#pragma once
// The upgrade step that gives the users table its login column, filled from the user identifiers.

namespace db {
class Connection;
}

void DodajLoginUzytkownika(db::Connection* baza);
