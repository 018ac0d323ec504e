#include "KodKonfiguracji.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace {
constexpr int kSzerokoscKodu = 20;
}

void PoszerzKodKonfiguracji(db::Connection* baza)
{
    if (!baza->isServer() || !baza->hasTable(QStringLiteral("CONF")))
        return;
    QSqlQuery q = baza->exec(QStringLiteral(
        "SELECT F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE RF.RDB$RELATION_NAME = 'CONF' AND RF.RDB$FIELD_NAME = 'KOD'"));
    if (!q.next() || q.value(0).toInt() >= kSzerokoscKodu)
        return;
    const QString zestaw = q.value(1).toString();
    q.finish();
    const QString zestawZnakow = zestaw.isEmpty() || zestaw == QLatin1String("NONE")
                                     ? QString()
                                     : QStringLiteral(" CHARACTER SET ") + zestaw;
    baza->exec(QStringLiteral("ALTER TABLE CONF ALTER COLUMN KOD TYPE VARCHAR(%1)%2").arg(kSzerokoscKodu).arg(zestawZnakow));
}
