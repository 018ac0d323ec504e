#pragma once
// The identifier of a new user, made from the login: the first free of the login's first four
// characters, its first three followed by 1..9, its first two followed by 1..99.

#include <QString>

namespace db {
class Connection;
}

// The users table as the storage mode names it.
QString TabelaUzytkownikow(bool serwer);
// Empty when no candidate is free.
QString GenerujIdentyfikatorUzytkownika(db::Connection* baza, const QString& login);
