// The Rb-50 routines of the report module: the group report rebuilt from its members, and the save
// of a report read from an archive, whose control rows the form recomputes at every load.
//
// Every statement binds its values; amounts are summed in SQL to whole grosze (SumaGroszySql).

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QVariant Pole(const db::DataSet& ds, const char* nazwa)
{
    return ds.FieldByName(QString::fromLatin1(nazwa)).Value();
}

// Runs a query whose first column is a count and returns that number; a result without rows gives
// 0.
qint64 Licz(db::Connection* baza, const QString& sql, const QVariantMap& parametry)
{
    db::RowStream w(baza, sql, parametry);
    return w.next() ? w.value(0).toLongLong() : 0;
}

} // namespace

// Works in two stages. The first replaces the group report's rows with the sums of its members'
// position rows; an error there is reported and gives false. The second only counts members for
// the closing message, so an error in it is reported but the result stays true, as the new rows
// are already stored.
bool TdtmSprawQV_RB::LiczZbiorczeRB50()
{
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return false;
    db::Connection* baza = BazaSprawozdan();
    const db::DataSet& n = *MemSprawozd;
    const int idSpraw = Pole(n, "IDSPRAW").toInt();
    const QVariant idQv = Pole(n, "ID_QV");
    const QVariant idVek = Pole(n, "ID_VEK");
    const QString rok = Pole(n, "ROK").toString();
    const QString okres = Pole(n, "OKRES").toString();
    const QVariant okres2 = Pole(n, "OKRES2");
    // This code does double duty: it selects the members' rows by CZESC and is stored in the rows
    // written for the group.
    const QString czesc = rxqrQVSprawPlan->Active() && !rxqrQVSprawPlan->IsEmpty()
                              ? rxqrQVSprawPlan->FieldByName(QStringLiteral("VAL1")).AsString()
                              : QString();
    // The same values feed the sums and the counts below. QVRB50 keeps the period in KWARTAL,
    // which is compared with the OKRES parameter.
    const QVariantMap grupa{{"ROK", rok}, {"OKRES", okres}, {"ID_VEK", idVek}, {"ID_GRUPY", idQv}};
    try {
        const QVariantMap kody = sprawqv::KodyJednostki(baza, idVek.toInt(), idQv.toInt(), rok, okres, okres2.toInt());
        const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(*baza, QStringLiteral("S"));
        // One result row per section, part and full classification. KOD is not in the grouping
        // key, so the lowest one is taken. STATUS '0' keeps the members' control rows out, since
        // they would add the chapter sums on top of the positions. The insert below reads the
        // columns by index, so their order here must not change on its own.
        const QString sumy = QStringLiteral("SELECT S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4, MIN(S.KOD) AS KOD, %1 AS SKW1, %2 AS SKW2 "
                                            "FROM QVRB50 S JOIN QVSPRAWAKT M ON M.IDSPRAW = S.IDSPRAW%3 "
                                            "WHERE S.ROK = :ROK AND S.KWARTAL = :OKRES AND S.ID_VEK = :ID_VEK AND S.CZESC = :CZESC "
                                            "AND S.STATUS = '0'%4 GROUP BY S.SYMBOL, S.KODN, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4")
                                 .arg(SumaGroszySql(*baza, QStringLiteral("S.KW1")), SumaGroszySql(*baza, QStringLiteral("S.KW2")),
                                      c.Zlaczenie, c.Warunek);
        QVariantMap p = grupa;
        p.insert(QStringLiteral("CZESC"), czesc);
        // The delete and all the inserts share one transaction, so a failure halfway does not
        // commit a report that has lost its old rows and has only some of the new ones.
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        // Removes rows of every STATUS, control rows included, while the insert writes position
        // rows only. Running before the sums are read, it also keeps the report's own old rows
        // from being added in.
        baza->exec(QStringLiteral("DELETE FROM QVRB50 WHERE IDSPRAW = ?"), {idSpraw});
        {
            // The braces end the reader and the prepared insert before the commit.
            db::RowStream w(baza, sumy, p);
            QSqlQuery wstaw(baza->database());
            wstaw.prepare(QStringLiteral("INSERT INTO QVRB50 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, "
                                         "CZESC, SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, PAR, PAR4, DAT_SKW, UWAGI, STATUS, KW1, KW2) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, '0', ?, ?)"));
            while (w.next()) {
                // The order follows the column list of the insert, leaving out UWAGI and STATUS,
                // which are literals there. KOD is column 6 of the sums but goes in ahead of
                // DZIAL. Amounts return from grosze to złoty: members with 100.10 and 50.05 sum to
                // 15015, stored as 150.15.
                const QVariantList wartosci{idSpraw, idQv, idVek, kody.value("REGON"), kody.value("REGON_2"), kody.value("WK"),
                                            kody.value("PK"), kody.value("GK"), kody.value("GT"), kody.value("PT"), rok, okres, czesc,
                                            w.value(0), w.value(1), w.value(6), w.value(2), w.value(3), w.value(4), w.value(5),
                                            Pole(n, "DAT_SKW"), double(w.value(7).toLongLong()) / 100.0,
                                            double(w.value(8).toLongLong()) / 100.0};
                for (int i = 0; i < wartosci.size(); ++i)
                    wstaw.bindValue(i, wartosci[i]);
                // QSqlQuery reports a failure through its return value, so it is turned into an
                // exception here to skip the commit and reach the handler below.
                if (!wstaw.exec())
                    throw db::Connection::errorFrom(wstaw.lastError(), QStringLiteral("QVRB50"));
            }
        }
        transakcja.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.LiczZbiorczeRB50"), QStringLiteral("Nie przeliczono sprawozdania zbiorczego."), true,
                  QString(), true);
        return false;
    }
    try {
        // DISTINCT counts a member once even if it has several rows in the group table for the
        // period.
        const qint64 czlonkowie = Licz(baza,
                                       QStringLiteral("SELECT COUNT(DISTINCT ID_QV) FROM QVGRUPS WHERE ID_GRUPY = :ID_GRUPY "
                                                      "AND ROK = :ROK AND OKRES = :OKRES"),
                                       grupa);
        // Members with rows of the period, read in one pass over the rows of the period.
        const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(*baza, QStringLiteral("R"));
        const qint64 zWierszami = Licz(baza,
                                       QStringLiteral("SELECT COUNT(DISTINCT R.ID_QV) FROM QVRB50 R%1 WHERE R.ROK = :ROK AND R.KWARTAL = :OKRES%2")
                                           .arg(c.Zlaczenie, c.Warunek),
                                       grupa);
        // With 12 members of which 9 have rows, 3 are missing. A member whose report exists but
        // has no rows counts as missing too.
        const qint64 brakujace = czlonkowie - zWierszami;
        QVariantMap otwarte = grupa;
        otwarte.insert(QStringLiteral("OKRES2"), okres2);
        otwarte.insert(QStringLiteral("GRANICA"), QDate(1999, 1, 1));
        // Counts reports, not members, so this figure need not fit within the other two. A closing
        // date earlier than 1 January 1999 is treated like no date at all, and versions numbered
        // below 0 are left out.
        const qint64 nieZakonczone = Licz(baza,
                                          QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT A JOIN QVGRUPS G ON G.ID_QV = A.ID_QV "
                                                         "JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW WHERE G.ID_GRUPY = :ID_GRUPY "
                                                         "AND A.TYPSPR = 'RB50' AND G.ID_VEK = :ID_VEK AND G.ROK = :ROK AND G.OKRES = :OKRES "
                                                         "AND G.OKRES2 = :OKRES2 AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :OKRES2 "
                                                         "AND S.WERSJA > -1 AND (S.DATAZAK IS NULL OR S.DATAZAK < :GRANICA)"),
                                          otwarte);
        PokazKomunikat(QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3")
                           .arg(czlonkowie)
                           .arg(brakujace)
                           .arg(nieZakonczone),
                       0x4);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.LiczZbiorczeRB50"), QStringLiteral("Nie policzono sprawozdań jednostek grupy."), true,
                  QString(), true);
    }
    return true;
}

// Gives false without writing for another report type, in buffer mode, or when the header table is
// closed or empty. Otherwise the keys come from the header's current row, so the header has to
// stand on the report being saved, and the result is that of ZapiszPozycje.
bool TdtmSprawQV_RB::ZapiszRB50(const QString& typ)
{
    if (typ != QLatin1String("RB50") || TrybBufora || !MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return false;
    const db::DataSet& n = *MemSprawozd;
    // The header's own unit, whichever unit the main window shows; ZapiszPozycje re-reads the
    // approval inside its transaction and writes nothing over an approved version.
    return ZapiszPozycje(typ, Pole(n, "IDSPRAW").toInt(), Pole(n, "ID_VEK").toInt(), Pole(n, "ID_QV").toInt(), Pole(n, "ROK").toString(),
                         Pole(n, "OKRES").toString(), Pole(n, "OKRES2").toInt(), false);
}
