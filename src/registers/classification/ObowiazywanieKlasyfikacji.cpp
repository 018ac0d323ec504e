/*
 * Tests a validity period against one day or against a whole period, first on QDate values and
 * then as SQL conditions. Both forms hold the same comparisons, so a change to one needs the same
 * change in the other.
 */
#include "ObowiazywanieKlasyfikacji.h"

bool ObowiazujeWDniu(const QDate& dpocz, const QDate& dkon, const QDate& dzien)
{
    return dpocz.isValid() && dkon.isValid() && dzien.isValid() && dpocz <= dzien && dzien <= dkon;
}

bool ObowiazujeWOkresie(const QDate& dpocz, const QDate& dkon, const QDate& od, const QDate& doDnia)
{
    // Closed ranges overlap when each starts no later than the other ends.
    return (!dpocz.isValid() || !doDnia.isValid() || dpocz <= doDnia) && (!dkon.isValid() || !od.isValid() || dkon >= od);
}

namespace {
QString Kolumna(const QString& alias, const char* nazwa)
{
    return alias.isEmpty() ? QString::fromLatin1(nazwa) : alias + QLatin1Char('.') + QLatin1String(nazwa);
}
} // namespace

QString WarunekObowiazujeWDniu(const QString& alias, const QString& parametrDnia)
{
    // A NULL date makes its comparison unknown, so the row drops out.
    return QStringLiteral("(%1 <= :%3 AND %2 >= :%3)").arg(Kolumna(alias, "DPOCZ"), Kolumna(alias, "DKON"), parametrDnia);
}

QString WarunekObowiazujeWOkresie(const QString& alias, const QString& parametrOd, const QString& parametrDo)
{
    const QString dpocz = Kolumna(alias, "DPOCZ");
    const QString dkon = Kolumna(alias, "DKON");
    return QStringLiteral("((%1 IS NULL OR %1 <= :%3) AND (%2 IS NULL OR %2 >= :%4))").arg(dpocz, dkon, parametrDo, parametrOd);
}
