/*
 * Totals the amount columns of a group's member units and puts them into the group's own one-row
 * report. The caller passes results along: KolumnyKwotTabeli picks the columns, ZapytanieSumGrupy
 * turns them into one SELECT, ParametryGrupyOkresu supplies its parameters, and ZastapSumamiGrupy
 * runs it and refills the memory table. Between the database and that last step amounts travel as
 * whole grosze.
 */
#include "framework/store/SumyGrupy.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"

QStringList KolumnyKwotTabeli(const QString& tabela)
{
    QStringList kwoty;
    bool poUwagach = false;
    for (const QString& k : KolumnyTabeli(tabela)) {
        // The flag is tested before it is raised, so UWAGI itself is never taken; a table without
        // UWAGI gives an empty list. After UWAGI, a Float, an Integer and a Float column give the
        // first and the third.
        if (poUwagach && PoleKolumny(tabela, k).type == db::FieldType::Float)
            kwoty << k;
        poUwagach = poUwagach || k.compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) == 0;
    }
    return kwoty;
}

QString ZapytanieSumGrupy(const db::Connection& baza, const QString& tabela, const QStringList& kolumny)
{
    QStringList sumy;
    for (const QString& k : kolumny)
        sumy << SumaGroszySql(baza, QStringLiteral("T.") + k) + QStringLiteral(" AS ") + k;
    // The join with QVSPRAWAKT limits the sums to current versions. Membership is tested with IN,
    // so a unit listed twice in QVGRUPS is not added twice.
    return QStringLiteral("SELECT %1 FROM %2 T JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW"
                          " WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :ID_VEK"
                          " AND T.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK"
                          " AND G.OKRES = :OKRES AND G.OKRES2 = :OKRES2)")
        .arg(sumy.join(QStringLiteral(", ")), tabela);
}

QVariantMap ParametryGrupyOkresu()
{
    // The group is itself a unit, so its ID_QV is bound as ID_GRUPY.
    return {{"ROK", sprawqv::PoleMemMain("ROK").toString()},
            {"OKRES", sprawqv::PoleMemMain("OKRES").toString()},
            {"OKRES2", sprawqv::PoleMemMain("Okres2").toInt()},
            {"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
            {"ID_GRUPY", sprawqv::PoleMemMain("ID_QV").toInt()}};
}

void ZastapSumamiGrupy(db::Connection* baza, const QString& sql, const QVariantMap& parametry, db::MemTable& pamiec)
{
    db::RowStream wiersze(baza, sql, parametry);
    const bool jest = wiersze.next();
    // The sums are collected before the memory table is touched, so a failed read leaves its row
    // as it was.
    QList<QPair<int, qint64>> sumy;
    for (int i = 0; i < wiersze.columnNames().size(); ++i)
        if (const db::Field* f = pamiec.FindField(wiersze.columnNames()[i])) {
            // No result row and a NULL sum both end as 0.
            const QVariant grosze = jest ? wiersze.value(i) : QVariant();
            sumy.append({f->Index(), grosze.isNull() ? 0 : grosze.toLongLong()});
        }
    if (!pamiec.Active())
        pamiec.Open();
    pamiec.CheckBrowseMode();
    if (pamiec.IsEmpty()) {
        pamiec.Append();
    } else {
        pamiec.First();
        pamiec.Edit();
    }
    // Grosze become an amount only here: 12345 is stored as 123.45.
    for (const auto& [pole, grosze] : sumy)
        pamiec.Fields(pole).SetValue(double(grosze) / 100.0);
    pamiec.Post();
}
