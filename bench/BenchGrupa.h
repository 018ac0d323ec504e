#pragma once
// A group unit with its members for the group benchmarks of one report type and budget part in
// period "11"/"1": the group's pseudo-unit, then per unit (the group first, its members 1001, 1002,
// ...) a plan row, a header and its current version, and each member's place in the group; the
// member's rows come from the benchmark (`wiersze`: IDSPRAW, ID_QV, the member's number from 1).

#include "BenchPomiar.h"

#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QVariantMap>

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

// The bare sums of one section's rows of an Rb-30..Rb-33 table (`tabela`, report type `typ`) over
// the group's members, R1, R4 and R5 as whole grosze by classification, the members joined in as
// the program joins them on each engine (a look-up of the members for every row takes seconds on
// the server); its parameters for period "11"/"1".
struct SumyRozdzialuRb3x {
    QString sql;
    QVariantMap parametry;
};

inline SumyRozdzialuRb3x SuroweSumyRozdzialuRb3x(db::Connection& c, const QString& tabela, const QString& typ, const QString& dzial,
                                                 const QString& rozdzial, int grupa)
{
    QStringList sumy;
    for (const char* k : {"R1", "R4", "R5"})
        sumy << SumaGroszySql(c, QStringLiteral("db.") + QLatin1String(k));
    const CzlonkowieGrupy czl = CzlonkowieZWyboru(
        c, QStringLiteral("db"), QStringLiteral("SELECT DISTINCT g.ID_QV FROM QVGRUPS g WHERE g.ID_GRUPY = :GRUPA AND g.ROK || g.OKRES = :ROKOKRES"));
    SumyRozdzialuRb3x wynik;
    wynik.sql = QStringLiteral("SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD, %1 FROM %2 db "
                               "JOIN QVSPRAWAKT a ON a.IDSPRAW = db.IDSPRAW JOIN QVSPRAWPLAN p ON p.PODTYP = a.PODTYP%3 "
                               "WHERE db.ROK = :ROK AND db.KWARTAL = :KWARTAL AND db.ID_VEK = :ID_VEK AND a.TYPSPR = :TYPSPR AND db.DZIAL = :DZIAL "
                               "AND db.ROZDZIAL = :ROZDZIAL%4 "
                               "GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD ORDER BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD")
                      .arg(sumy.join(QStringLiteral(", ")), tabela, czl.Zlaczenie, czl.Warunek);
    wynik.parametry = {{"ROK", QStringLiteral("11")}, {"KWARTAL", QStringLiteral("1")}, {"ID_VEK", 1},
                       {"TYPSPR", typ},                {"DZIAL", dzial},                {"ROZDZIAL", rozdzial},
                       {"GRUPA", grupa},               {"ROKOKRES", QStringLiteral("111")}};
    return wynik;
}

} // namespace bench_grupa
