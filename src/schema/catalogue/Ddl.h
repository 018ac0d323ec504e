#pragma once
// The DDL of the catalogue for each storage mode, generated from the one definition.

#include "Katalog.h"

#include "platform/db/connection/Connection.h"

namespace schema {

// Every text column of the embedded file is declared with SQLite's built-in RTRIM collation, so
// that any SQLite tool opens, counts and checks the file; the program's own queries sort and compare
// those columns by the Polish collation (db/SqlitePolishOrder.h). Never the program's collation in
// the file's DDL: a tool that lacks it could not read a table or index that names it.
inline const QString kKolacjaTekstuSqlite = QStringLiteral(" COLLATE ") + QLatin1String(db::kSqliteTextCollation);

QString TypKolumny(const Kolumna& kolumna, db::Engine silnik);
// Statements that create the table with its key, indexes and generated keys, in order.
QStringList DdlTabeli(const Tabela& tabela, db::Engine silnik);
// One index of the table, as DdlTabeli makes it.
QString DdlIndeksu(const Tabela& tabela, const Indeks& indeks, db::Engine silnik);
// The name an index has in the mode (the server's names are limited to 31 characters).
QString NazwaIndeksuWTrybie(const QString& nazwa, db::Engine silnik);
QStringList DdlWidoku(const Widok& widok, db::Engine silnik);
// Objects every database needs before its tables (the yes/no domain on the server).
QStringList DdlWstepne(db::Engine silnik);
QString NazwaGeneratora(const Tabela& tabela, const Kolumna& kolumna);
// The name of a table or column in the given mode: the server reserves some words, which it gets
// with "_" appended (the users table USER and its columns User and Position).
QString NazwaWTrybie(const QString& nazwa, db::Engine silnik);

} // namespace schema
