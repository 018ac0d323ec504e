// Saving an Rb-28NWS version (its rows and its remark record in one transaction) and the group
// report of a group unit.

#include "reports/income_expenditure/dmSprawQV_NWS.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

// Replaces a stored version with the contents of memory, and fills memory with the sums of a
// group's members. ZapiszPozycje passes its refusals first, then has the generic writer replace
// the rows and ZapiszUwagiNWS replace the remarks before a single commit. LiczZbiorcze runs the
// other way, from a grouped query into MemNWS, and falls back on WczytajPozycje when it fails.
// Both work on the module's shared MemNWS, so a group report takes the place of the rows loaded
// before it.
const QString kUsunWierszeNWS = QStringLiteral("DELETE FROM QVNWS WHERE IDSPRAW=:IDSPRAW");
// JESTU is left out: it exists only in the memory table.
const QString kWstawWierszNWS = QStringLiteral(
    "INSERT INTO QVNWS (IDSPRAW, ID_VEK, ID_QV, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, UWAGI, DZIAL, "
    "ROZDZIAL, PAR, PAR4, R1, R4) VALUES (:IDSPRAW, :ID_VEK, :ID_QV, :REGON, :REGON_2, :WK, :PK, :GK, :GT, :PT, :ROK, "
    ":KWARTAL, :DAT_SKW, :UWAGI, :DZIAL, :ROZDZIAL, :PAR, :PAR4, :R1, :R4)");

// The remark columns taken from MemUwagi, from IDU on; the lead comes from the unit and the report.
const QStringList kKolumnyUwagNWS{"IDU",     "UWAGIA1", "UwagiA2", "UwagiA3", "UwagiA4", "UwagiM1", "UwagiF1", "UwagiF2",
                               "UwagiF3", "UwagiF4", "UwagiA5", "UwagiF5", "UWAGIA6", "UWAGIF6", "UWAGIA7", "UWAGIF7"};
// Each name here needs a value in prowadzace, built in ZapiszUwagiNWS. None may also stand in
// kKolumnyUwagNWS, since both lists go into one INSERT and a column may appear there only once.
const QStringList kProwadzaceUwagNWS{"IDSPRAW", "ID_QV", "ID_VEK", "REGON", "REGON_2", "WK", "PK",
                                  "GK",      "GT",    "PT",     "ROK",   "KWARTAL", "TYPSPR"};

// Columns and parameters come from the same list, so they agree in name and order: IDU is paired
// with :IDU.
QString WstawienieUwagNWS()
{
    const QStringList kolumny = kProwadzaceUwagNWS + kKolumnyUwagNWS;
    QStringList parametry;
    for (const QString& k : kolumny)
        parametry << u':' + k;
    return QStringLiteral("INSERT INTO QVUwagi (%1) VALUES (%2)").arg(kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
}

} // namespace

bool TdtmSprawQV_NWS::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                    const QString& okres, int okres2, bool sumaKontrolna)
{
    // Cleared before the first return, so a refused save leaves no control sum from an earlier
    // one.
    ZerujSumeKontrolna();
    if (typ != QLatin1String("NWS"))
        return false;
    try {
        // The check has its own try: if it throws, the approval state is unknown, and the save is
        // refused before anything is written.
        if (CzyZatwierdzona(idSpraw))
            return false;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_NWS.ZapiszPozycje"), QString(), true, QString(), true);
        return false;
    }
    // Rows that are not the stored version's whole content never replace it.
    if (m_nieudaneWczytanie == idSpraw)
        return false;

    db::Connection* baza = BazaSprawozdan();
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        // The generic writer joins this transaction and reports its own failure.
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemNWS, kUsunWierszeNWS, kWstawWierszNWS, sumaKontrolna)) {
            // The transaction is left uncommitted, and whatever the writer had added to the
            // control sum is cleared.
            ZerujSumeKontrolna();
            return false;
        }
        // With MemUwagi closed or empty the stored remarks stay untouched, because their DELETE is
        // also inside ZapiszUwagiNWS.
        if (MemUwagi->Active() && !MemUwagi->IsEmpty())
            ZapiszUwagiNWS(idSpraw, idVek, idQv, rok, okres, okres2);
        transakcja.commit();
        return true;
    } catch (...) {
        // The rows may already have been added to the control sum when the remarks fail, so it is
        // cleared here too. The message names the remarks because the writer reports trouble with
        // the rows itself.
        ZerujSumeKontrolna();
        ZglosBlad(QStringLiteral("TdtmSprawQV_NWS.ZapiszPozycje"), QStringLiteral("Nie zapisano uwag sprawozdania."), true,
                  QStringLiteral("QVUWAGI"), true);
        return false;
    }
}

void TdtmSprawQV_NWS::ZapiszUwagiNWS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    // Call it only inside the caller's transaction: it deletes before it inserts, and an exception
    // in between must take the delete back. Errors are left to ZapiszPozycje.
    db::SqlQuery q(BazaSprawozdan());
    sprawqv::Otworz(q, QStringLiteral("SELECT REGON,WK,PK,GK,GT,PT,REGON_2 FROM QVOBS WHERE ROK=:ROK AND OKRES=:OKRES "
                                      "AND OKRES2=:OKRES2 AND ID_VEK=:ID_VEK AND ID_QV=:ID_QV"),
                    {{"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
    QVariantMap prowadzace{{"IDSPRAW", idSpraw}, {"ID_QV", idQv},       {"ID_VEK", idVek},
                           {"ROK", rok},         {"KWARTAL", okres},    {"TYPSPR", QStringLiteral("NWS")}};
    // If QVOBS has no row for the unit and period, these columns are written as null and the
    // remark is still saved.
    for (const char* k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
        prowadzace.insert(QString::fromLatin1(k), q.IsEmpty() ? QVariant() : q.FieldByName(QString::fromLatin1(k)).Value());
    // The values are already in prowadzace, so the same query object can be reused for the DELETE
    // and the INSERT.
    q.Close();

    // Deleting first keeps repeated saves from piling up records: after each save the version has
    // as many as MemUwagi holds.
    sprawqv::Wykonaj(q, QStringLiteral("DELETE FROM QVUwagi WHERE IDSPRAW=:IDSPRAW"), {{"IDSPRAW", idSpraw}});
    // Posts a remark still being edited, so the loop below reads its latest text.
    MemUwagi->CheckBrowseMode();
    q.SetSQL(WstawienieUwagNWS());
    // Every record the table holds is written: a remark typed in memory is never dropped.
    for (MemUwagi->First(); !MemUwagi->Eof(); MemUwagi->Next()) {
        sprawqv::Parametry(q, prowadzace);
        for (const QString& k : kKolumnyUwagNWS) {
            // A column that the memory table lacks is written as null instead of stopping the
            // save.
            const db::Field* f = MemUwagi->FindField(k);
            q.ParamByName(k).SetValue(f ? f->Value() : QVariant());
        }
        q.ExecSQL();
    }
}

// ---- group report ------------------------------------------------------------------------------

bool TdtmSprawQV_NWS::LiczZbiorcze()
{
    // The error is caught inside, so the code after the handler runs on both paths and the
    // controls disabled here are enabled again.
    db::Connection* baza = BazaSprawozdan();
    MemNWS->DisableControls();
    bool wynik = false;
    try {
        const QString rok = sprawqv::PoleMemMain("ROK").toString();
        const QString okres = sprawqv::PoleMemMain("OKRES").toString();
        // The members listed for this period, as the Rb-27S/Rb-28S group report takes them; the
        // amounts are summed exactly and read back as whole grosze.
        const QString sql =
            QStringLiteral("SELECT %1 AS R1, %2 AS R4, S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4 FROM QVNWS S, QVSPRAWAKT M "
                           "WHERE M.OKRES=:OKRES AND S.ROK=:ROK AND S.ID_VEK=:ID_VEK AND M.IDSPRAW=S.IDSPRAW "
                           "AND S.ID_QV IN (SELECT ID_QV FROM QVGRUPS WHERE ID_GRUPY=:ID_GRUPY AND ROK || OKRES=:ROKOKRES) "
                           "GROUP BY S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4 ORDER BY S.DZIAL, S.ROZDZIAL, S.PAR, S.PAR4")
                .arg(SumaGroszySql(*baza, QStringLiteral("S.R1")), SumaGroszySql(*baza, QStringLiteral("S.R4")));
        // The group is itself a unit, so the ID_QV chosen on the main window serves as ID_GRUPY.
        // ROKOKRES must be joined just as the query joins ROK || OKRES: "24" and "4" give "244".
        db::RowStream wiersze(baza, sql,
                              {{"OKRES", okres},
                               {"ROK", rok},
                               {"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
                               {"ID_GRUPY", sprawqv::PoleMemMain("ID_QV").toInt()},
                               {"ROKOKRES", rok + okres}});
        if (!MemNWS->Active())
            MemNWS->Open();
        MemNWS->CheckBrowseMode();
        MemNWS->EmptyTable();
        const int fDzial = MemNWS->fieldIndex(QStringLiteral("DZIAL"));
        const int fRozdzial = MemNWS->fieldIndex(QStringLiteral("ROZDZIAL"));
        const int fPar = MemNWS->fieldIndex(QStringLiteral("PAR"));
        const int fPar4 = MemNWS->fieldIndex(QStringLiteral("PAR4"));
        const int fR1 = MemNWS->fieldIndex(QStringLiteral("R1"));
        const int fR4 = MemNWS->fieldIndex(QStringLiteral("R4"));
        // A null sum stays null instead of becoming 0; 12345 grosze become 123.45.
        auto kwota = [](const QVariant& g) { return g.isNull() ? QVariant() : QVariant(double(g.toLongLong()) / 100.0); };
        while (wiersze.next()) {
            // Only the amounts and the classification are set here, not IDSPRAW or the unit's
            // columns.
            MemNWS->Append();
            // Values are taken by position, so these numbers must follow the order of the SELECT
            // list.
            MemNWS->setFieldValue(fR1, kwota(wiersze.value(0)));
            MemNWS->setFieldValue(fR4, kwota(wiersze.value(1)));
            MemNWS->setFieldValue(fDzial, wiersze.value(2));
            MemNWS->setFieldValue(fRozdzial, wiersze.value(3));
            MemNWS->setFieldValue(fPar, wiersze.value(4));
            MemNWS->setFieldValue(fPar4, wiersze.value(5));
            MemNWS->Post();
        }
        MemNWS->First();
        wynik = true;
    } catch (...) {
        // The unfinished row is cancelled so that it is not posted later as a real one. A failure
        // to cancel is swallowed, and the original error is reported next.
        try {
            if (MemNWS->Active() && MemNWS->State() != db::DataSetState::Browse)
                MemNWS->Cancel();
        } catch (...) {
        }
        ZglosBlad(QStringLiteral("TdtmSprawQV_NWS.LiczZbiorcze"), QStringLiteral("Nie policzono sprawozdania zbiorczego."), true,
                  QString(), true);
    }
    MemNWS->EnableControls();
    // After a failure the form shows the stored rows again, not a half-filled group report.
    if (!wynik && MemSprawozd->Active() && !MemSprawozd->IsEmpty())
        WczytajPozycje(QStringLiteral("NWS"), MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    // Stays false even when the stored rows came back. If that reload fails too, WczytajPozycje
    // marks the version and saving it is refused.
    return wynik;
}
