/*
 * Builds the text of a several-row insert and, apart from it, works out how many rows fit; the
 * builder itself checks no limit.
 */
#include "platform/db/bulk/MultiRowInsert.h"

namespace db {

QString multiRowInsertSql(const QString& table, const QStringList& columns, qsizetype rows)
{
    QStringList tuples;
    tuples.reserve(rows);
    for (qsizetype r = 0; r < rows; ++r) {
        QStringList parameters;
        parameters.reserve(columns.size());
        // With 3 columns row 1 starts at :P3, so no two values share a name.
        for (qsizetype c = 0; c < columns.size(); ++c)
            parameters << QStringLiteral(":P%1").arg(r * columns.size() + c);
        tuples << u'(' + parameters.join(QStringLiteral(", ")) + u')';
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")));
}

qsizetype rowsPerStatement(qsizetype wanted, qsizetype columns)
{
    qsizetype rows = wanted < 1 ? 1 : wanted;
    // 100 rows of 30 columns become 50, then 25 (750 values); one row stays even when its columns
    // alone pass 999.
    while (rows > 1 && rows * columns > 999)
        rows /= 2;
    return rows;
}

} // namespace db
