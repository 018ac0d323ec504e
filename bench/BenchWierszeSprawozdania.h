#pragma once
// Paragraph rows (STATUS 0) and their chapter totals (STATUS 1) of income or expenditure reports in
// the report table (QVD2 or QVW2), laid out as the engine's report fixture lays them: chapters of
// `przyRozdziale` paragraphs, ten chapters a section, `wierszy` paragraph rows a report.

#include "platform/db/connection/Connection.h"

#include <QSqlQuery>
#include <QVariant>

inline void WypelnijWierszeSprawozdan(db::Connection* c, const QString& tabela, int odRaportu, int doRaportu, int wierszy,
                                      int przyRozdziale, int* ostatnieIdd)
{
    c->startTransaction();
    QSqlQuery q = c->exec(QStringLiteral("SELECT 1"));
    q.prepare(QStringLiteral("INSERT INTO %1 (IDD, IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?)")
                  .arg(tabela));
    int& idd = *ostatnieIdd;
    const auto wstaw = [&](int id, const QString& dzial, const QString& rozdzial, const char* status, const QString& par, double r1,
                           double r4) {
        for (const QVariant& v : QVariantList{++idd, id, dzial, rozdzial, QString::fromLatin1(status), par, r1, r4})
            q.addBindValue(v);
        q.exec();
    };
    for (int id = odRaportu; id <= doRaportu; ++id) {
        int wiersz = 0;
        for (int r = 0; wiersz < wierszy; ++r) {
            const QString dzial = QString::number(600 + (r / 10) * 10);
            const QString rozdzial = dzial + QStringLiteral("%1").arg(r % 10 + 1, 2, 10, QLatin1Char('0'));
            double plan = 0, wyk = 0;
            for (int p = 0; p < przyRozdziale && wiersz < wierszy; ++p, ++wiersz) {
                const double pl = 1000 + (wiersz * 37 % 5000) * 12.25;
                const double wy = wiersz % 7 == 0 ? 0 : pl * 0.75;
                plan += pl;
                wyk += wy;
                wstaw(id, dzial, rozdzial, "0", QString::number(401 + p), pl, wy);
            }
            wstaw(id, dzial, rozdzial, "1", QString(), plan, wyk);
        }
    }
    c->commit();
}
