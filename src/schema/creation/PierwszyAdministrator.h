#pragma once
// A fresh database has no user: before the first sign-in the program asks for the administrator's
// login and password and creates that user with every right of the pattern and "Administrator".

#include <QString>

namespace db {
class Connection;
}

bool BazaBezUzytkownikow(db::Connection* baza);
// Creates the administrator in one transaction; returns the new user's identifier.
QString UtworzAdministratora(db::Connection* baza, const QString& login, const QString& haslo);
