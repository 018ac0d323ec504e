/*
 * Loads the unit numbers and names of the current year and period into one hash, then hands each
 * open table a lookup from ID_QV to a name. The single-table overload wraps its argument in a list
 * and uses the same path. Null and closed tables are dropped first, and with none left the
 * database is not read.
 */
#include "UzupelnijNazwy.h"

#include "summaries/groups/TabelaJednostek.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>

void UzupelnijNazwy(TTabelaJednostek& jednostki)
{
    UzupelnijNazwy(QList<TTabelaJednostek*>{&jednostki});
}

void UzupelnijNazwy(const QList<TTabelaJednostek*>& jednostki)
{
    QList<TTabelaJednostek*> otwarte;
    for (TTabelaJednostek* t : jednostki)
        if (t && t->Active())
            otwarte << t;
    if (otwarte.isEmpty() || !dtmMainQV)
        return;
    const db::MemTable* memMain = BiezacyMemMain();
    QHash<int, QString> nazwy;
    {
        db::RowStream q(dtmMainQV->DBi_QV(), QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = :Rok AND OKRES = :Okres ORDER BY ID_QV"),
                        {{QStringLiteral("Rok"), memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : QString()},
                         {QStringLiteral("Okres"), memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : QString()}});
        // QHash::insert overwrites, so if an ID_QV came twice the name read last would stay.
        while (q.next())
            nazwy.insert(q.value(0).toInt(), q.value(1).toString());
    }
    QString nazwaVek;
    if (dtmMainQV->Listy()) {
        db::SqlQuery* vek = dtmMainQV->Listy()->rxqrVekObs();
        if (vek && vek->Active() && !vek->IsEmpty())
            nazwaVek = vek->FieldByName(QStringLiteral("NAZWA")).AsString();
    }
    for (TTabelaJednostek* t : otwarte) {
        // The tables leave here unlinked; a caller that shows them under a sum sets the master
        // source afterwards, as LiczSumy does.
        t->SetMasterSource(nullptr, QString(), QString());
        t->UstawNazwy([&](int idQv) { return idQv == 0 ? nazwaVek : nazwy.value(idQv); });
    }
}
