#pragma once
// Statements of the registers with named values (":ID_QV"), bound by position as the connection
// binds them. Values only: table names come from the callers' fixed lists.

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Connection;
}

// Runs the statement; a failure raises db::Error.
QSqlQuery WykonajSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci = {});
// The first column of the first row, an invalid value without a row.
QVariant WartoscSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci = {});
// The rows as maps of column names (upper case) to values.
QList<QVariantMap> WierszeSql(db::Connection* baza, const QString& sql, const QVariantMap& wartosci = {});
// A comma-separated list of identifiers as whole numbers; anything else in it is left out.
QList<int> ListaIdentyfikatorow(const QString& lista);
