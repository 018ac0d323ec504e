/*
 * Holds nine named queries for the Rb-27ZZ printout and opens seven of them for one stored version
 * of the report. Otworz closes the previous set, builds each statement on the table names and
 * buffer condition given by the module, and reports whether there are remarks to print.
 * Zarejestruj then hands the queries to the report under the names set in the constructor, so
 * those names have to match the ones the templates use.
 */
#include "reports/rb50_zz_debt_unz/rb27zz/WydrukRBZZ.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQV.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

namespace rbzz {

QString NazwaSzablonu(int wariant)
{
    return (CzyOkresOd20140101() ? QStringLiteral("qv_frSprRBZZ") : QStringLiteral("qv_frSprRBZZ_5")) +
           (wariant == 1 ? QStringLiteral("_epodpis") : QString()) + QStringLiteral(".frf");
}

TZbioryWydrukuRBZZ::TZbioryWydrukuRBZZ(QObject* parent) : QObject(parent)
{
    // Pairs each member with its data set name. The pointers have no value before this loop, so a
    // query added to the class belongs here and in the lists of Zamknij and Zarejestruj.
    const std::pair<db::SqlQuery**, const char*> nazwy[] = {
        {&qryRBZZ, "frDBqryRBZZ"},  {&qryRBZZSum, "frDBqryRBZZSum"}, {&QryRBZZUwagi, "frDBQryRBZZUwagi"},
        {&qryDUA, "frdsqDUA"},      {&qryDUB, "frdsqDUB"},           {&qryDUAsum, "frdsqDUAsum"},
        {&qryDUBsum, "frdsqDUBsum"}, {&qryDUAuwagi, "frdsDUAuwagi"},  {&qryDUBuwagi, "frdsDUBuwagi"}};
    for (const auto& [q, nazwa] : nazwy) {
        *q = new db::SqlQuery(nullptr, this);
        (*q)->SetName(QString::fromLatin1(nazwa));
    }
}

void TZbioryWydrukuRBZZ::Zamknij()
{
    for (db::SqlQuery* q : {qryRBZZ, qryRBZZSum, QryRBZZUwagi, qryDUA, qryDUB, qryDUAsum, qryDUBsum, qryDUAuwagi, qryDUBuwagi})
        q->Close();
}

bool TZbioryWydrukuRBZZ::Otworz(const TdtmSprawQV& modul, int idSpraw, bool uzupelniajace)
{
    Zamknij();
    db::Connection* baza = modul.BazaSprawozdan();
    const QString glowne = modul.TabelaOdczytu(QStringLiteral("QVRBZZ"));
    const QString du = modul.TabelaOdczytu(QStringLiteral("QVRBZZDU"));
    const QString bufor = modul.WarunekBufora();
    // A remark saved empty is no remark; the server filters its memos record by record instead.
    const QString zUwaga = baza->isServer() ? QStringLiteral(" AND UWAGI IS NOT NULL")
                                            : QStringLiteral(" AND UWAGI IS NOT NULL AND TRIM(UWAGI) <> ''");
    // The connection and the text come before the parameters, which exist only once the SQL is
    // set. DU is set only for the supplementary queries, as the main ones have no such parameter.
    auto otworz = [&](db::SqlQuery* q, const QString& sql, const QString& czesc = QString()) {
        q->SetConnection(baza);
        q->SetSQL(sql);
        q->ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
        if (!czesc.isEmpty())
            q->ParamByName(QStringLiteral("DU")).SetValue(czesc);
        modul.UstawParametrBufora(q);
        q->Open();
    };
    QStringList sumy;
    // The amounts are added in grosze and divided by 100 once, so a sum of 1030 prints as 10.30
    // with no drift from adding fractions.
    for (const char* k : {"R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"})
        sumy << QStringLiteral("(%1) / 100.0 AS SUM%2").arg(SumaGroszySql(*baza, QString::fromLatin1(k)), QString::fromLatin1(k));
    otworz(qryRBZZ, QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R2, R4, R11, R12, R10, R5, R6 FROM %1 "
                                   "WHERE IDSPRAW = :IDSPRAW%2 ORDER BY DZIAL, ROZDZIAL, STATUS, PAR")
                        .arg(glowne, bufor));
    // Only rows of STATUS '0' are added; counting the control rows as well would distort the
    // division totals. The multi-argument arg fills all places at once, so a percent sign inside
    // the sums would not be taken for a place.
    otworz(qryRBZZSum, QStringLiteral("SELECT DZIAL, %1, COUNT(*) AS CNT FROM %2 WHERE IDSPRAW = :IDSPRAW AND STATUS = '0'%3 "
                                      "GROUP BY DZIAL HAVING COUNT(*) > 0 ORDER BY DZIAL")
                           .arg(sumy.join(QStringLiteral(", ")), glowne, bufor));
    otworz(QryRBZZUwagi, QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW%2%3 "
                                        "ORDER BY DZIAL, ROZDZIAL, PAR")
                             .arg(glowne, zUwaga, bufor));
    // Looks for the first remark that is not blank after trimming, which also covers the server,
    // where the SQL drops only nulls. The query is rewound for the report to read from its start.
    auto maUwagi = [](db::SqlQuery* q) {
        bool sa = false;
        for (q->First(); !q->Eof() && !sa; q->Next())
            sa = !q->FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty();
        q->First();
        return sa;
    };
    bool uwagi = maUwagi(QryRBZZUwagi);
    // Opened in every period: the remarks page reads them whether or not pages 2 and 3 print.
    for (const auto& [wiersze, opisy, czesc] : {std::tuple{qryDUA, qryDUAuwagi, "A"}, std::tuple{qryDUB, qryDUBuwagi, "B"}}) {
        otworz(wiersze, QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM %1 WHERE STATUS = '0' AND IDSPRAW = :IDSPRAW "
                                       "AND DU = :DU%2 ORDER BY DZIAL, ROZDZIAL, STATUS")
                            .arg(du, bufor),
               QString::fromLatin1(czesc));
        otworz(opisy, QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, UWAGI FROM %1 WHERE STATUS = '0' AND IDSPRAW = :IDSPRAW%2 "
                                     "AND DU = :DU%3 ORDER BY DZIAL, ROZDZIAL")
                          .arg(du, zUwaga, bufor),
               QString::fromLatin1(czesc));
        // The call stands before the "or" with the earlier result, so a remark already found is
        // kept. Without uzupelniajace the supplementary remarks are opened but not counted.
        uwagi = (uzupelniajace && maUwagi(opisy)) || uwagi;
    }
    return uwagi;
}

void TZbioryWydrukuRBZZ::Zarejestruj(report::Report& raport) const
{
    for (db::SqlQuery* q : {qryRBZZ, qryRBZZSum, QryRBZZUwagi, qryDUA, qryDUB, qryDUAsum, qryDUBsum, qryDUAuwagi, qryDUBuwagi})
        raport.registerDataSet(q->Name(), q);
}

} // namespace rbzz
