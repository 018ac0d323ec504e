/*
 * Produces the member restriction as two SQL fragments, one of them empty, so a caller can insert
 * both whatever the connection's dialect.
 */
#include "framework/store/CzlonkowieGrupySql.h"

#include "platform/db/connection/Connection.h"

CzlonkowieGrupy CzlonkowieGrupyWZapytaniu(const db::Connection& baza, const QString& a, const QString& warunkiCzlonka)
{
    // DISTINCT matters for the join: a member listed twice would otherwise double its rows in the
    // sum.
    const QString grupa = QStringLiteral("SELECT DISTINCT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK "
                                         "AND G.OKRES = :OKRES") +
                          warunkiCzlonka;
    return CzlonkowieZWyboru(baza, a, grupa);
}

CzlonkowieGrupy CzlonkowieZWyboru(const db::Connection& baza, const QString& a, const QString& wyborCzlonkow)
{
    if (baza.isServer())
        return {QStringLiteral(" JOIN (%1) C ON C.ID_QV = %2.ID_QV").arg(wyborCzlonkow, a), QString()};
    return {QString(), QStringLiteral(" AND %1.ID_QV IN (%2)").arg(a, wyborCzlonkow)};
}
