#pragma once
// Sums of amount columns in SQL, exact to the grosz in both storage modes: the families' group
// reports and the print data read them back as whole grosze.

#include <QString>

namespace db {
class Connection;
}

// The SQL of one amount column's sum read back as whole grosze, in the connection's dialect.
QString SumaGroszySql(const db::Connection& baza, const QString& kolumna);
