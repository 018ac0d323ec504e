#pragma once
// Inserts of several rows a statement, for RowInserter: on SQLite each run of an insert pays the
// statement's start and, for a table with a generated key, a read and write of the engine's record
// of the last key, so rows written by runs of one statement cost far less than a statement each.

#include <QString>
#include <QStringList>

namespace db {

// "INSERT INTO table (columns) VALUES (...), (...)" of `rows` rows; the parameters are :P0, :P1 ...
// row by row, row r's column c being parameter r * columns.size() + c.
QString multiRowInsertSql(const QString& table, const QStringList& columns, qsizetype rows);

// How many rows of so many columns one statement takes, at most `wanted`, halved while their values
// would pass 999 parameters (the engine's oldest limit).
qsizetype rowsPerStatement(qsizetype wanted, qsizetype columns);

} // namespace db
