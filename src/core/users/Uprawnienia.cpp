/*
 * Keeps the signed-in user and an optional database override in file-level variables and answers
 * rights questions by querying RIGHTS and RIGHTQV afresh on each call. The checks end in a query
 * by user id on BazaUprawnien(), so without a database or a signed-in user they refuse.
 */
#include "Uprawnienia.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"

#include <optional>

namespace {

QString g_userId;
QString g_login;
db::Connection* g_baza = nullptr;

const QString kUprawnienia = QStringLiteral("Uprawnienia");

// Val1 of the signed-in user's row, or nothing when the row is missing.
std::optional<QString> Wartosc(const QString& grupa, const QString& opcja)
{
    db::Connection* baza = BazaUprawnien();
    if (!baza || g_userId.isEmpty())
        return std::nullopt;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT Val1 FROM RIGHTS WHERE UserID = ? AND Grupa = ? AND Opcja = ?"),
                             {g_userId, grupa, opcja});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

bool Przyznane(const QString& grupa, const QString& opcja)
{
    const auto w = Wartosc(grupa, opcja);
    // A NULL Val1 reads as an empty string and refuses like a missing row; the comparison is
    // case-sensitive, so "tak" does not grant.
    return w && *w == QLatin1String("Tak");
}

} // namespace

QString CurrentUserID()
{
    return g_userId;
}

QString CurrentUserLogin()
{
    return g_login;
}

void UstawBiezacegoUzytkownika(const QString& userId, const QString& login)
{
    g_userId = userId;
    g_login = login;
}

void UstawBazeUprawnien(db::Connection* baza)
{
    g_baza = baza;
}

db::Connection* BazaUprawnien()
{
    if (g_baza)
        return g_baza;
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

bool HasRightBase(const QString& grupa, const QString& opcja, const QString& typ)
{
    if (!Przyznane(grupa, opcja))
        return false;
    if (typ.isEmpty())
        return true;
    // Without the row of all report types the user holds none.
    const auto wszystkie = Wartosc(kUprawnienia, QStringLiteral("Wszystkie sprawozdania"));
    if (!wszystkie)
        return false;
    // For example, "Wszystkie sprawozdania" standing at some value other than "Tak" still leaves
    // the user the types that have their own "Tak" row.
    return *wszystkie == QLatin1String("Tak") || Przyznane(QStringLiteral("Sprawozdania"), typ);
}

bool HasRight(const QString& grupa, const QString& opcja, const QString& typ)
{
    if (typ.isEmpty())
        return HasRightBase(grupa, opcja);
    // The inner calls pass no type, so here, unlike in HasRightBase with a type, a missing
    // "Wszystkie sprawozdania" row does not stop the single type's row from granting.
    return (HasRightBase(grupa, QStringLiteral("Wszystkie sprawozdania")) || HasRightBase(QStringLiteral("Sprawozdania"), typ)) &&
           HasRightBase(grupa, opcja);
}

bool HasUnitRight(int idQV)
{
    return HasRight(kUprawnienia, QStringLiteral("Wszystkie QV")) || HasListedUnitRight(idQV);
}

bool HasListedUnitRight(int idQV)
{
    if (idQV == -2)
        return false;
    db::Connection* baza = BazaUprawnien();
    if (!baza || g_userId.isEmpty())
        return false;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM RIGHTQV WHERE ID_QV = ? AND USERID = ?"), {idQV, g_userId});
    return q.next() && q.value(0).toInt() > 0;
}

void PrzekazUzytkownikaListom(TListyJednostek* listy)
{
    // The lambda holds no user of its own: it asks HasRight when called, for whoever is signed in
    // at that moment.
    if (listy)
        listy->UstawUzytkownika(g_userId, [](const QString& grupa, const QString& opcja) { return HasRight(grupa, opcja); });
}
