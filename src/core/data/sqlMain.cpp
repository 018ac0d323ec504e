/*
 * Keeps SQL statements under fixed numbers and runs one per call on the connection given at
 * construction. Wykonaj fetches the text from Tekst, binds the caller's values by name and
 * executes it. Nothing is remembered between calls, so running dependent statements in the right
 * order is up to the caller.
 */
#include "sqlMain.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

// Statement 2 puts this list into both its INSERT and its SELECT, which keeps source and target
// columns in the same order.
const char* kKolumnyOkresu = "Rok, Okres, Okres2, TypOkresu, Operator, TStamp, Zamkniecie, Otwarcie, OpZam, OpOtw, DPOCZ, DKON";

} // namespace

QString TSqlMain::Tekst(int numer)
{
    switch (numer) {
    case 0:
        return QStringLiteral(
            "INSERT INTO PARAMS (typuzytk, idvek, typvek, jedb, regon, wk, pk, gk, gt, pt, nazwa, wojewodztwo, powiat, gmina, typgminy) "
            "VALUES (:typuzytk, :idvek, :typvek, :jedb, :regon, :wk, :pk, :gk, :gt, :pt, :nazwa, :wojewodztwo, :powiat, :gmina, :typgminy)");
    case 2:
        // Every period of OKRES that OKRESD lacks (by year and period code).
        return QStringLiteral("INSERT INTO OKRESD (%1) SELECT %1 FROM OKRES o WHERE NOT EXISTS "
                              "(SELECT 1 FROM OKRESD d WHERE d.Rok = o.Rok AND d.Okres = o.Okres)")
            .arg(QLatin1String(kKolumnyOkresu));
    case 3: return QStringLiteral("UPDATE OKRESD SET OpZam = Okres || '000' WHERE Okres2 = 0");
    // Okres2 = -120 gives Okres followed by 120. A value such as -20 matches none of statements 3,
    // 4 and 12, so that row keeps the OpZam copied by statement 2.
    case 4: return QStringLiteral("UPDATE OKRESD SET OpZam = Okres || CAST(-Okres2 AS VARCHAR(3)) WHERE Okres2 <= -100");
    // The added zero turns -50 into 050, a three-character ending like the 000 of statement 3.
    case 12: return QStringLiteral("UPDATE OKRESD SET OpZam = Okres || '0' || CAST(-Okres2 AS VARCHAR(2)) WHERE Okres2 = -50");
    case 23:
        return QStringLiteral(
            "INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, WK, PK, GK, GT, PT, TYP_QV, EDYCJA, DPOCZ, DKON) "
            "VALUES (:ID_QV, :ID_VEK, 0, :URZAD, :WK, :PK, :GK, :GT, :PT, 'G', 'T', :DPOCZ, :DKON)");
    case 24: return QStringLiteral("ALTER TABLE QVSPRAWAKT ADD RODZSPR VARCHAR(1), ADD KONS VARCHAR(1)");
    case 25: return QStringLiteral("UPDATE QVSPRAWAKT SET RODZSPR = 'J' WHERE ID_QV < 90000");
    case 28: return QStringLiteral("DELETE FROM CONF WHERE Kod = 'Bufor' OR Kod = 'Temp'");
    default: return {};
    }
}

void TSqlMain::Wykonaj(int numer, const QVariantMap& parametry) const
{
    const QString tekst = Tekst(numer);
    if (tekst.isEmpty())
        throw db::Error(QStringLiteral("sqlMain: brak instrukcji %1").arg(numer));
    db::SqlQuery q(m_baza);
    q.SetName(QStringLiteral("sqlMain"));
    q.SetSQL(tekst);
    // A parameter the caller does not give is empty.
    for (int i = 0; i < q.ParamCount(); ++i)
        q.Params(i).Clear();
    // A name the statement does not have is skipped without an error, so a misspelt key leaves its
    // parameter empty.
    for (auto it = parametry.begin(); it != parametry.end(); ++it)
        if (db::Param* p = q.FindParam(it.key()))
            p->SetValue(it.value());
    q.ExecSQL();
}
