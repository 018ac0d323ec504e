#pragma once
// The DDL of the catalogue for each storage mode, generated from the one definition.

#include "Katalog.h"

#include "platform/db/Connection.h"

namespace schema {

QString TypKolumny(const Kolumna& kolumna, db::Engine silnik);
// Statements that create the table with its key, indexes and generated keys, in order.
QStringList DdlTabeli(const Tabela& tabela, db::Engine silnik);
QStringList DdlWidoku(const Widok& widok, db::Engine silnik);
// Objects every database needs before its tables (the yes/no domain on the server).
QStringList DdlWstepne(db::Engine silnik);
QString NazwaGeneratora(const Tabela& tabela, const Kolumna& kolumna);
// The name of a table or column in the given mode: the server reserves some words, which it gets
// with "_" appended (the users table USER and its columns User and Position).
QString NazwaWTrybie(const QString& nazwa, db::Engine silnik);

} // namespace schema
