#pragma once
// The positions of a unit balance sheet of 2011's annual period for the balance benchmarks: `ile`
// rows of QVBILPOZ, the first half assets ("A"), the rest liabilities ("P"), named "Pozycja n";
// their ids in that order.

#include "BenchPomiar.h"

#include "platform/db/connection/Connection.h"

#include <QList>
#include <QSqlQuery>

namespace bench_bilans {

inline QList<int> WstawPozycjeBilansu(db::Connection* c, int ile)
{
    QList<int> pozycje;
    QSqlQuery poz(c->database());
    poz.prepare(QStringLiteral("INSERT INTO QVBILPOZ (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYP, NAZWA, WIDOCZNE, KOLEJ, PARENT, TYPSPR, "
                               "STATUS, ID_S_BILPOZ) VALUES (1, 0, '11', '4', 0, ?, ?, 'T', ?, 0, 'BILJ', 'B', ?) RETURNING ID_BILPOZ"));
    for (int p = 0; p < ile; ++p) {
        bench_pomiar::Wstaw(poz, {p < ile / 2 ? QStringLiteral("A") : QStringLiteral("P"), QStringLiteral("Pozycja %1").arg(p), 100 + p, p + 1});
        poz.next();
        pozycje << poz.value(0).toInt();
        poz.finish();
    }
    return pozycje;
}

} // namespace bench_bilans
