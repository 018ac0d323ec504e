/*
 * Names the users table for the storage mode and finds a free identifier for a new user by
 * counting the rows that already hold each candidate.
 */
#include "IdentyfikatorUzytkownika.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

QString TabelaUzytkownikow(bool serwer)
{
    return serwer ? QStringLiteral("USER_") : QStringLiteral("\"USER\"");
}

QString GenerujIdentyfikatorUzytkownika(db::Connection* baza, const QString& login)
{
    db::SqlQuery licz(baza);
    licz.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UserID = :ID").arg(TabelaUzytkownikow(baza->isServer())));
    auto wolny = [&](const QString& kandydat) {
        // One query serves all candidates: it is closed, given the next value and opened again.
        licz.Close();
        licz.ParamByName(QStringLiteral("ID")).SetAsString(kandydat);
        licz.Open();
        return licz.Fields(0).AsInteger() == 0;
    };
    const QString l = login.trimmed();
    if (l.isEmpty())
        return {};
    // For "kowalski" the candidates are "kowa", then "kow1" to "kow9", then "ko1" to "ko99".
    if (wolny(l.left(4)))
        return l.left(4);
    for (int i = 1; i <= 9; ++i)
        if (wolny(l.left(3) + QString::number(i)))
            return l.left(3) + QString::number(i);
    for (int i = 1; i <= 99; ++i)
        if (wolny(l.left(2) + QString::number(i)))
            return l.left(2) + QString::number(i);
    return {};
}
