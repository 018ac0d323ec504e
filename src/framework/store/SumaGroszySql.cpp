#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"

QString SumaGroszySql(const db::Connection& baza, const QString& kolumna)
{
    // The server sums NUMERIC exactly and the sum scaled by 100 is whole; the embedded file holds
    // doubles, each taken to the grosz before it is added.
    if (baza.isServer())
        return QStringLiteral("CAST(SUM(%1) * 100 AS BIGINT)").arg(kolumna);
    return QStringLiteral("SUM(CAST(ROUND(%1 * 100) AS INTEGER))").arg(kolumna);
}
