#pragma once
// A group unit with its members for the group benchmarks of one report type and budget part in
// period "11"/"1": the group's pseudo-unit, then per unit (the group first, its members 1001, 1002,
// ...) a plan row, a header and its current version, and each member's place in the group; the
// member's rows come from the benchmark (`wiersze`: IDSPRAW, ID_QV, the member's number from 1).

#include "BenchPomiar.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>

#include <functional>

namespace bench_grupa {

inline void WstawGrupe(db::Connection* c, const QString& typ, const QString& czesc, int grupa, int idSprawGrupy, int czlonkow,
                       const std::function<void(int idSpraw, int idQv, int numer)>& wiersze)
{
    using bench_pomiar::Wstaw;
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, ?, ?, 0, ?, 0)"));
    QSqlQuery naglowek(c->database());
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData, AUTOSUM) VALUES (?, ?, 1, '11', '1', 0, ?, ?, 0, 0, 'N', 'T')"));
    QSqlQuery plan(c->database());
    plan.prepare(QStringLiteral("INSERT INTO QVSPRAWPLAN (PODTYP, ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4) "
                                "VALUES (?, 1, ?, '11', '1', 0, ?, ?, 0)"));
    QSqlQuery grupy(c->database());
    grupy.prepare(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, '11', '1', 0, 1)"));
    c->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, TYP_QV) VALUES ('11', '1', 0, ?, 1, '1', 'G')"),
            {grupa});
    for (int i = 0; i <= czlonkow; ++i) {
        const int idQv = i == 0 ? grupa : 1000 + i;
        const int podtyp = 500000 + i;
        const int idSpraw = i == 0 ? idSprawGrupy : 100000 + i;
        Wstaw(plan, {podtyp, idQv, typ, czesc});
        Wstaw(naglowek, {idSpraw, idQv, typ, podtyp});
        Wstaw(akt, {idQv, typ, podtyp, idSpraw});
        if (i == 0)
            continue;
        Wstaw(grupy, {grupa, idQv});
        wiersze(idSpraw, idQv, i);
    }
}

} // namespace bench_grupa
