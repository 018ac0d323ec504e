/*
 * Takes the unit key from PARAMS, reads the periods that start in 2003 or later, and has
 * TJednostkiOkresu write the unit list of each in turn. The periods are read in full before the
 * first write.
 */
#include "JednostkiWOkresach.h"

#include "core/data/JednostkiOkresu.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"

#include <QDate>
#include <QSqlQuery>

namespace {

struct OkresListy {
    QString rok, kod;
    QDate koniec;
};

QList<OkresListy> OkresyOd2003(db::Connection* baza)
{
    QList<OkresListy> out;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD WHERE DPOCZ >= ? ORDER BY ROK, OKRES, OKRES2"),
                             {QDate(2003, 1, 1)});
    while (q.next())
        out << OkresListy{q.value(0).toString(), PolaczKodOkresu(q.value(1).toString(), q.value(2).toInt()), q.value(3).toDate()};
    return out;
}

} // namespace

void PrzepiszJednostkiDoOkresow(db::Connection* baza)
{
    QSqlQuery p = baza->exec(QStringLiteral("SELECT IDVEK FROM PARAMS"));
    // An empty PARAMS or a null key ends the work without an error, as there is no unit to list.
    if (!p.next() || p.value(0).isNull())
        return;
    const QVariant idVek = p.value(0);
    p.finish();
    const TJednostkiOkresu lista(baza);
    for (const OkresListy& o : OkresyOd2003(baza))
        lista.Zapisz(idVek, o.rok, o.kod, o.koniec);
}
