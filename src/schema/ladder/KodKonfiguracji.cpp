/*
 * Widens a server text column when the system catalogue shows it narrower than asked; the CONF
 * code column goes through the same general routine.
 */
#include "KodKonfiguracji.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

void PoszerzKolumneTekstowaSerwera(db::Connection* baza, const QString& tabela, const QString& kolumna, int szerokosc)
{
    if (!baza->isServer() || !baza->hasTable(tabela))
        return;
    QSqlQuery q = baza->exec(QStringLiteral(
        "SELECT F.RDB$CHARACTER_LENGTH, TRIM(CS.RDB$CHARACTER_SET_NAME) FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE RF.RDB$RELATION_NAME = ? AND RF.RDB$FIELD_NAME = ?"),
        {tabela, kolumna});
    // No row means the column does not exist. The width is counted in characters, not bytes, and
    // an equal or wider column is left, so a repeated call changes nothing.
    if (!q.next() || q.value(0).toInt() >= szerokosc)
        return;
    const QString zestaw = q.value(1).toString();
    q.finish();
    // The set is named again in the new type, which would otherwise take the database's default.
    const QString zestawZnakow = zestaw.isEmpty() || zestaw == QLatin1String("NONE")
                                     ? QString()
                                     : QStringLiteral(" CHARACTER SET ") + zestaw;
    baza->exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)%4").arg(tabela, kolumna).arg(szerokosc).arg(zestawZnakow));
}

void PoszerzKodKonfiguracji(db::Connection* baza)
{
    PoszerzKolumneTekstowaSerwera(baza, QStringLiteral("CONF"), QStringLiteral("KOD"), 20);
}
