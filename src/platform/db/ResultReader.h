#pragma once
// Reads an executed statement's columns and rows into data-set records, the same way for every
// data set: column types from the declaration (SQLite) or the engine (Firebird), fixed-length text
// without its padding, undeclared columns typed by their values.

#include "Connection.h"
#include "DataSet.h"

#include <QSqlQuery>

namespace db {

std::vector<FieldDef> fieldDefsOf(const QSqlQuery& query, Engine engine);
void readRecords(QSqlQuery& query, Engine engine, std::vector<FieldDef>& defs, std::vector<RecordPtr>& records);

} // namespace db
