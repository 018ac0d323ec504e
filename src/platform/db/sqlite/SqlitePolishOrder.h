#pragma once
// The embedded file declares its text columns with SQLite's built-in RTRIM collation, so that any
// SQLite tool reads, counts and checks every table and index. RTRIM's equality is the Polish one
// (identical but for trailing spaces), so keys, unique indexes, joins, GROUP BY and DISTINCT mean
// what they mean on the server; its order is binary. The program's own queries get the Polish
// order back here: before the program's connection prepares a statement, the Polish collation is
// written into the places where text order decides the result.

#include <QSet>
#include <QString>

namespace db {

// The collation of every text column of the embedded file.
inline constexpr char kSqliteTextCollation[] = "RTRIM";
// The collation the program's connection registers (db/SqlitePolish.h).
inline constexpr char kPolishCollation[] = "PXW_PLK";

// Column names of the file, upper-cased: those of text columns, and those that name only columns of
// other kinds (a number or a date sorts and compares the same under any collation).
struct SqliteColumnNames {
    QSet<QString> text;
    QSet<QString> otherOnly;
};

// The statement with "COLLATE PXW_PLK" added to
//  - each ORDER BY term (of a select, a window or an aggregate) that has no collation of its own
//    and is not a bare column known only as a non-text one;
//  - the argument of MIN and MAX with one argument, under the same rule;
//  - a comparison <, <=, >, >= or [NOT] BETWEEN whose operand is a bare text column.
// Schema statements (CREATE, ALTER, DROP ...) are left as they are: nothing of the program's
// collation may reach the file. Texts in quotes and comments are never touched.
QString withPolishCollation(const QString& sql, const SqliteColumnNames& columns);

// False when the statement has nothing withPolishCollation would change (a quick look only).
bool mayNeedPolishCollation(const QString& sql);

} // namespace db
