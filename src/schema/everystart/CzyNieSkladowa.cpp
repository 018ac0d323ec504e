#include "CzyNieSkladowa.h"

#include "PomocnikiKazdegoStartu.h"

using namespace naprawy;

bool CzyNieSkladowa(db::Connection* baza, const QString& typSpr, int podtyp)
{
    if (!typSpr.startsWith(QLatin1String("RB3"), Qt::CaseInsensitive))
        return true;
    const QVariant ival4 = WartoscZapytania(baza, QStringLiteral("SELECT IVAL4 FROM QVSPRAWPLAN WHERE PODTYP = ?"), {podtyp});
    return !ival4.isValid() || ival4.isNull() || ival4.toInt() <= 0;
}
