/*
 * Tests the type's prefix first and reads QVSPRAWPLAN only for RB3 types, so other types cost no
 * query.
 */
#include "CzyNieSkladowa.h"

#include "PomocnikiKazdegoStartu.h"

using namespace naprawy;

bool MozeBycSkladowa(const QString& typSpr)
{
    return typSpr.startsWith(QLatin1String("RB3"), Qt::CaseInsensitive);
}

bool NieSkladowaWgIval4(const QVariant& ival4)
{
    // A null IVAL4 counts like 0; only 1 or more marks a component.
    return !ival4.isValid() || ival4.isNull() || ival4.toInt() <= 0;
}

bool CzyNieSkladowa(db::Connection* baza, const QString& typSpr, int podtyp)
{
    if (!MozeBycSkladowa(typSpr))
        return true;
    return NieSkladowaWgIval4(WartoscZapytania(baza, QStringLiteral("SELECT IVAL4 FROM QVSPRAWPLAN WHERE PODTYP = ?"), {podtyp}));
}
