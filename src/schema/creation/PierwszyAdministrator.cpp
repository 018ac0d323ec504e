/*
 * Tells whether the users' table is empty and writes the first user. The user's row and its RIGHTS
 * rows are committed together, so a failure part-way does not leave a user without rights.
 * UtworzAdministratora does not itself look for existing users: the caller checks that under the
 * database lock just before.
 */
#include "PierwszyAdministrator.h"

#include "core/users/HasloUzytkownika.h"
#include "core/users/IdentyfikatorUzytkownika.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

bool BazaBezUzytkownikow(db::Connection* baza)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(TabelaUzytkownikow(baza->isServer())));
    // A query that yields no row counts as "has users", so no administrator is asked for.
    return q.next() && q.value(0).toInt() == 0;
}

QString UtworzAdministratora(db::Connection* baza, const QString& login, const QString& haslo)
{
    const QString l = login.trimmed();
    if (l.isEmpty())
        throw Exception(QStringLiteral("Użytkownik musi mieć identyfikator"));
    // The login is stored as typed, only trimmed; the identifier made from it is in upper case.
    const QString id = GenerujIdentyfikatorUzytkownika(baza, l).toUpper();
    if (id.isEmpty())
        throw Exception(QStringLiteral("Użytkownik musi mieć identyfikator"));
    const bool serwer = baza->isServer();
    db::Transaction transakcja(baza);
    // An empty password is stored as Ptype 0 with a NULL Pas, any other as Ptype 1 with its hash.
    baza->exec(QStringLiteral("INSERT INTO %1 (UserID, %2, Rights, %3, Operator, Ptype, Pas, LOGIN) VALUES (?, ?, 'U', ?, ?, ?, ?, ?)")
                   .arg(TabelaUzytkownikow(serwer), serwer ? QStringLiteral("USER_") : QStringLiteral("\"User\""),
                        serwer ? QStringLiteral("POSITION_") : QStringLiteral("Position")),
               {id, QStringLiteral("Administrator"), QStringLiteral("Administrator"), id, haslo.isEmpty() ? 0 : 1,
                haslo.isEmpty() ? QVariant() : QVariant(SkrotHasla(haslo)), l});
    // Every right of the pattern, granted, and the administrator's own.
    QSqlQuery wzor = baza->exec(QStringLiteral("SELECT Modul, Opcja FROM RIGHPAT"));
    // The pattern is read to its end and the query finished before the inserts into RIGHTS begin.
    QList<std::pair<QString, QString>> prawa;
    while (wzor.next())
        prawa.append({wzor.value(0).toString(), wzor.value(1).toString()});
    wzor.finish();
    // Added only when the pattern lacks it, so that the right is not granted twice.
    if (!std::any_of(prawa.begin(), prawa.end(), [](const auto& p) {
            return p.first == QLatin1String("Uprawnienia") && p.second == QLatin1String("Administrator");
        }))
        prawa.append({QStringLiteral("Uprawnienia"), QStringLiteral("Administrator")});
    for (const auto& [grupa, opcja] : prawa)
        baza->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES (?, ?, ?, 'Tak', ?)"),
                   {id, grupa, opcja, id});
    transakcja.commit();
    return id;
}
