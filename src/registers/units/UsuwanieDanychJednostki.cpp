/*
 * Deletes what one entry, a unit or a group, has stored for one period, table by table. The same
 * code is matched against KWARTAL in the report tables and against OKRES, with OKRES2 = 0, in the
 * others. The statements run one after another and the function opens no transaction itself, so a
 * caller that needs all or nothing has to hold one.
 */
#include "UsuwanieDanychJednostki.h"

#include "registers/ZapytaniaRejestrow.h"

const QStringList& TabeleSprawozdanJednostki()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList tabele{
        QStringLiteral("QVD2"),    QStringLiteral("QVD2SUM"), QStringLiteral("QVN2"),   QStringLiteral("QVPRBN"),
        QStringLiteral("QVPRBZE"), QStringLiteral("QVPRBZF"), QStringLiteral("QVPRBZK"), QStringLiteral("QVPRBZP"),
        QStringLiteral("QVRB30"),  QStringLiteral("QVRB31"),  QStringLiteral("QVRB32"), QStringLiteral("QVRB33"),
        QStringLiteral("QVRB50"),  QStringLiteral("QVRBZZ"),  QStringLiteral("QVW2"),   QStringLiteral("QVW2SUM"),
        QStringLiteral("QVZ2"),    QStringLiteral("QVZ2KZ"),  QStringLiteral("QVZ2PW"), QStringLiteral("QVBILJ"),
        QStringLiteral("QVZ2KP"),  QStringLiteral("QVZ2ZB")};
    return tabele;
}

void UsunDaneWpisuWOkresie(db::Connection* baza, RodzajWpisu rodzaj, const QVariant& idVek, int idQv, const QString& rok,
                           const QString& kod)
{
    const QVariantMap w{{QStringLiteral("idvek"), idVek}, {QStringLiteral("idqv"), idQv}, {QStringLiteral("rok"), rok},
                        {QStringLiteral("kod"), kod}};
    const QString wKwartale = QStringLiteral("ID_VEK = :idvek AND ID_QV = :idqv AND ROK = :rok AND KWARTAL = :kod");
    const QString wOkresie = QStringLiteral("ID_VEK = :idvek AND ID_QV = :idqv AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0");
    // QVSPRAWPLAN is cleared the same way but is not part of the shared list, so other callers of
    // TabeleSprawozdanJednostki do not get it.
    for (const QString& tabela : TabeleSprawozdanJednostki() + QStringList{QStringLiteral("QVSPRAWPLAN")})
        WykonajSql(baza, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, wKwartale), w);
    // Must precede the deletion from QVSPRAWOZD, whose rows supply the IDSPRAW values.
    WykonajSql(baza, QStringLiteral("DELETE FROM QVBLEDY WHERE IDSPRAW IN (SELECT IDSPRAW FROM QVSPRAWOZD WHERE %1)").arg(wOkresie), w);
    QStringList tabele{QStringLiteral("QVSPRAWOZD"), QStringLiteral("QVSPRAWAKT"), QStringLiteral("QVKONTR"), QStringLiteral("QVOBS")};
    if (rodzaj == RodzajWpisu::Jednostka)
        tabele << QStringLiteral("QVGRUPS") << QStringLiteral("QVSPRAWWYK");
    for (const QString& tabela : tabele)
        WykonajSql(baza, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, wOkresie), w);
    // For a group, idQv is matched against ID_GRUPY instead of ID_QV, and ID_VEK plays no part,
    // hence the separate bindings.
    if (rodzaj == RodzajWpisu::Grupa)
        WykonajSql(baza, QStringLiteral("DELETE FROM QVGRUPS WHERE ID_GRUPY = :idqv AND ROK = :rok AND OKRES = :kod AND OKRES2 = 0"),
                   {{QStringLiteral("idqv"), idQv}, {QStringLiteral("rok"), rok}, {QStringLiteral("kod"), kod}});
}
