// The sums that span several Rb-3x reports: the components of a summary report (plan rows whose IVAL4
// is the summary's PODTYP) and the members of a group of units, into memRB3xZbior; the approval gate
// of a summary and the reopening or correction of a summary after a component changed.
//
// Every statement binds its values. Amounts are summed in SQL to whole grosze (SumaGroszySql).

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

using sprawqv::DataZatwierdzenia;
using sprawqv::Otworz;
using sprawqv::PoleMemMain;

namespace {

// The types whose table has no R5.
bool BezR5(const QString& typ)
{
    // Both callers negate this into zR5, which must be the same for Sumy and for WypelnijZbior:
    // one leaves R5 out of the query, the other does not ask for it.
    return typ == QLatin1String("RB32") || typ == QLatin1String("RB34");
}

// Builds the amount part of a SELECT, each sum under its plain column name. The prefix "db." is
// fixed here, so the calling query must give the report table the alias db. Without R5 the list
// has two sums instead of three.
QString Sumy(const db::Connection& baza, bool zR5)
{
    QStringList sumy;
    for (const char* k : {"R1", "R4", "R5"}) {
        if (!zR5 && QLatin1String(k) == QLatin1String("R5"))
            continue;
        sumy << SumaGroszySql(baza, QStringLiteral("db.") + QLatin1String(k)) + QStringLiteral(" AS ") + QLatin1String(k);
    }
    return sumy.join(QStringLiteral(", "));
}

// Turns a sum in whole grosze into an amount: 12345 gives 123.45, and a null sum gives 0.
double ZGroszy(const QVariant& v)
{
    return v.isNull() ? 0.0 : double(v.toLongLong()) / 100.0;
}

} // namespace

// Replaces the contents of memRB3xZbior with the rows of a query, for both SumujSkladniki and
// SumujGrupe. The flags describe the query: `zR5` that it returns R5, `zKlasyfikacja` that it
// returns DZIAL and ROZDZIAL but no unit or period. Errors are passed to the caller, which reports
// them.
void TdtmSprawQV_RB::WypelnijZbior(const QString& sql, const QVariantMap& parametry, bool zR5, bool zKlasyfikacja)
{
    // The query is opened before the table is touched, so a statement that fails to open leaves
    // the previous sums in place. A failure while reading rows leaves those posted so far.
    db::RowStream wiersze(BazaSprawozdan(), sql, parametry);
    QHash<QString, int> kolumny;
    for (int i = 0; i < wiersze.columnNames().size(); ++i)
        kolumny.insert(wiersze.columnNames()[i].toUpper(), i);
    memRB3xZbior->DisableControls();
    try {
        memRB3xZbior->CheckBrowseMode();
        memRB3xZbior->EmptyTable();
        const QString rok = PoleMemMain("ROK").toString();
        const QString okres = PoleMemMain("OKRES").toString();
        while (wiersze.next()) {
            memRB3xZbior->Append();
            auto pole = [&](const char* n) -> db::Field& { return memRB3xZbior->FieldByName(QString::fromLatin1(n)); };
            // A name that the query did not return would be looked up as column 0 and give a wrong
            // value without an error; keep the SELECT lists of both callers in step with the names
            // used here.
            auto wartosc = [&](const char* n) { return wiersze.value(kolumny.value(QString::fromLatin1(n))); };
            // A group sum runs over a single unit and period, fixed by its WHERE, so these values
            // come from the main record. A sum of components carries its own unit and period in
            // each row, and DZIAL and ROZDZIAL then stay unset.
            if (zKlasyfikacja) {
                pole("ID_VEK").SetValue(PoleMemMain("ID_VEK"));
                pole("ROK").SetAsString(rok);
                pole("KWARTAL").SetAsString(okres);
                pole("DZIAL").SetValue(wartosc("DZIAL"));
                pole("ROZDZIAL").SetValue(wartosc("ROZDZIAL"));
            } else {
                pole("ID_VEK").SetValue(wartosc("ID_VEK"));
                pole("ROK").SetValue(wartosc("ROK"));
                pole("KWARTAL").SetValue(wartosc("KWARTAL"));
            }
            pole("KOD").SetValue(wartosc("KOD"));
            pole("PAR").SetValue(wartosc("PAR"));
            pole("PAR4").SetValue(wartosc("PAR4"));
            pole("R1").SetAsFloat(ZGroszy(wartosc("R1")));
            pole("R4").SetAsFloat(ZGroszy(wartosc("R4")));
            // For a type without R5 the field is left unset, not written as 0.
            if (zR5)
                pole("R5").SetAsFloat(ZGroszy(wartosc("R5")));
            memRB3xZbior->Post();
        }
        memRB3xZbior->First();
    } catch (...) {
        // Matches the DisableControls above on the failing path; the normal path has its own call
        // at the end.
        memRB3xZbior->EnableControls();
        throw;
    }
    memRB3xZbior->EnableControls();
}

bool TdtmSprawQV_RB::SumujSkladniki(const QString& typ, int podtyp)
{
    const QString tabela = TabelaRaportuRb(typ);
    // RB50 and RBZZ do have a table name, so the empty-name test alone would let them through. The
    // refusal is a plain false without a message, unlike a failed query, which is reported.
    if (tabela.isEmpty() || typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ"))
        return false;
    try {
        const bool zR5 = !BezR5(typ);
        // The path goes from a row to its report's entry in QVSPRAWAKT, from there to the plan row
        // with the same PODTYP, and the plan's IVAL4 names the summary. Unit and period are part
        // of the grouping, so different periods are not merged. The table name comes from the
        // fixed kTypy list; the values are bound.
        const QString sql = QStringLiteral("SELECT db.ID_VEK, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4, %1 FROM %2 db "
                                           "JOIN QVSPRAWAKT a ON a.IDSPRAW = db.IDSPRAW "
                                           "JOIN QVSPRAWPLAN p ON p.PODTYP = a.PODTYP "
                                           "WHERE p.IVAL4 = :IVAL4 AND a.TYPSPR = :TYPSPR "
                                           "GROUP BY db.ID_VEK, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4 "
                                           "ORDER BY db.ID_VEK, db.ROK, db.KWARTAL, db.KOD, db.PAR, db.PAR4")
                                .arg(Sumy(*BazaSprawozdan(), zR5), tabela);
        // The last flag is false because this query selects the unit and period and no
        // classification.
        WypelnijZbior(sql, {{"IVAL4", podtyp}, {"TYPSPR", typ}}, zR5, false);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.SumujSkladniki"), QStringLiteral("Nie policzono sum składników sprawozdania."), true,
                  QString(), true);
        return false;
    }
}

bool TdtmSprawQV_RB::SumujGrupe(const QString& typ)
{
    const QString tabela = TabelaRaportuRb(typ);
    if (tabela.isEmpty() || typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ"))
        return false;
    try {
        const bool zR5 = !BezR5(typ);
        // The classification of the group report is taken from the current plan row; with the plan
        // closed or empty it is an empty string, which is then compared like any other value.
        const QString dzial = rxqrQVSprawPlan->Active() && !rxqrQVSprawPlan->IsEmpty()
                                  ? rxqrQVSprawPlan->FieldByName(QStringLiteral("DZIAL")).AsString()
                                  : QString();
        const QString rok = PoleMemMain("ROK").toString();
        const QString okres = PoleMemMain("OKRES").toString();
        // ROKOKRES joins year and period as text, to match g.ROK || g.OKRES in the member query:
        // "14" and "1" give "141". The parameters that only one variant of the condition uses are
        // added below, next to that condition.
        QVariantMap parametry{{"ROK", rok},
                              {"KWARTAL", okres},
                              {"ID_VEK", PoleMemMain("ID_VEK").toInt()},
                              {"GRUPA", PoleMemMain("ID_QV").toInt()},
                              {"ROKOKRES", rok + okres},
                              {"TYPSPR", typ}};
        // The same rule as for DZIAL above: no current plan row gives an empty string, never a
        // read from a closed query.
        auto zPlanu = [this](const char* pole) {
            return rxqrQVSprawPlan->Active() && !rxqrQVSprawPlan->IsEmpty()
                       ? rxqrQVSprawPlan->FieldByName(QString::fromLatin1(pole)).AsString()
                       : QString();
        };
        // One of three fixed conditions: the classification, or for Rb-34 the symbol.
        QString wybor;
        // In Rb-34 a plan DZIAL of "0" selects rows by the symbol in VAL1, with no condition on
        // DZIAL or ROZDZIAL.
        if (typ == QLatin1String("RB34") && dzial == QLatin1String("0")) {
            wybor = QStringLiteral(" AND db.SYMBOL = :VAL1");
            parametry.insert(QStringLiteral("VAL1"), zPlanu("VAL1"));
        } else {
            // Otherwise Rb-34 leaves out the rows with SYMBOL "0". SumujCzesciRB34 writes the
            // chapter summary under that symbol, and counting it beside the chapters would double
            // the amounts.
            wybor = typ == QLatin1String("RB34") ? QStringLiteral(" AND db.SYMBOL <> '0'") : QString();
            wybor += QStringLiteral(" AND db.DZIAL = :DZIAL AND db.ROZDZIAL = :ROZDZIAL");
            parametry.insert(QStringLiteral("DZIAL"), dzial);
            parametry.insert(QStringLiteral("ROZDZIAL"), zPlanu("ROZDZIAL"));
        }
        // The members joined in as every group sum joins them (on the server a look-up of the members
        // for every row grows with the square of the group).
        const CzlonkowieGrupy c = CzlonkowieZWyboru(
            *BazaSprawozdan(), QStringLiteral("db"),
            QStringLiteral("SELECT DISTINCT g.ID_QV FROM QVGRUPS g WHERE g.ID_GRUPY = :GRUPA AND g.ROK || g.OKRES = :ROKOKRES"));
        // The placeholders are numbered by the order of the arguments and not by their place in
        // the text: %4, the join of the members, stands before %3, the chosen condition. All five
        // are replaced in one arg call, so a percent sign inside an inserted piece is not replaced
        // again.
        const QString sql =
            QStringLiteral("SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD, %1 FROM %2 db "
                           "JOIN QVSPRAWAKT a ON a.IDSPRAW = db.IDSPRAW "
                           "JOIN QVSPRAWPLAN p ON p.PODTYP = a.PODTYP%4 "
                           "WHERE db.ROK = :ROK AND db.KWARTAL = :KWARTAL AND db.ID_VEK = :ID_VEK AND a.TYPSPR = :TYPSPR%3%5 "
                           "GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD "
                           "ORDER BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, db.KOD")
                .arg(Sumy(*BazaSprawozdan(), zR5), tabela, wybor, c.Zlaczenie, c.Warunek);
        // The last flag is true because the query returns DZIAL and ROZDZIAL; the unit and period
        // are filled in from the main record.
        WypelnijZbior(sql, parametry, zR5, true);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.SumujGrupe"), QStringLiteral("Nie policzono sum sprawozdań jednostek grupy."), true,
                  QString(), true);
        return false;
    }
}

// Stops at the first component that is not closed. If the plan has no components the loop does not
// run and the answer is true. An error is reported and answered with false, so a failed check
// counts as not closed.
bool TdtmSprawQV_RB::CzySkladnikiZamkniete(int podtyp)
{
    try {
        db::SqlQuery plan(BazaSprawozdan());
        Otworz(plan, QStringLiteral("SELECT PODTYP FROM QVSPRAWPLAN WHERE IVAL4 = :IVAL4"), {{"IVAL4", podtyp}});
        db::SqlQuery q(BazaSprawozdan());
        for (plan.First(); !plan.Eof(); plan.Next()) {
            // The same query object is opened anew for each component, with its PODTYP bound.
            Otworz(q, QStringLiteral("SELECT S.DATAZAK FROM QVSPRAWOZD S, QVSPRAWAKT A WHERE A.PODTYP = :PODTYP AND S.IDSPRAW = A.IDSPRAW"),
                   {{"PODTYP", plan.FieldByName(QStringLiteral("PODTYP")).AsInteger()}});
            // A component without any report is not closed either.
            if (q.IsEmpty() || !DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
                return false;
        }
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.CzySkladnikiZamkniete"), QStringLiteral("Nie sprawdzono składników sprawozdania."),
                  true, QString(), true);
        return false;
    }
}

// Acts only on an approved summary, and the sending date decides how: unsent, its approval date is
// cleared in place; sent, the stored version stays as it is and a new version receives a copy of
// its rows. An error is reported here and does not reach the caller.
void TdtmSprawQV_RB::OtworzSumaryczne(int podtyp)
{
    db::Connection* baza = BazaSprawozdan();
    try {
        db::SqlQuery q(baza);
        Otworz(q, QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE PODTYP = :PODTYP"), {{"PODTYP", podtyp}});
        if (q.IsEmpty())
            return;
        // Kept in a variable because the same query object is reopened in the next step.
        const int idSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        Otworz(q, QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // A summary that is not approved is still open, so there is nothing to reopen.
        if (q.IsEmpty() || !DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
            return;
        if (!DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAWYSLANIA")).Value())) {
            // The message is shown only after the commit, so it cannot announce a reopening that
            // failed.
            db::Transaction transakcja(baza, db::Transaction::JoinRunning);
            db::SqlQuery u(baza);
            sprawqv::Wykonaj(u, QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = NULL WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
            transakcja.commit();
            PokazKomunikat(QStringLiteral("Sprawozdanie zbiorcze zostało otwarte"), 0x4);
            return;
        }
        // A sent summary gets a correction holding its own stored rows; the component's rows in
        // memory take no part.
        const QString typ = q.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
        // A type outside this module has no table here, so the method ends without a correction or
        // a message.
        const QString tabela = TabelaRaportuRb(typ);
        if (tabela.isEmpty())
            return;
        {
            // Creating the version and copying its rows are one transaction, so a failed copy does
            // not leave a committed correction without rows.
            db::Transaction transakcja(baza, db::Transaction::JoinRunning);
            // The unit, period and type are read from `q`, which still stands on the old version's
            // record; it must not be reopened before this call.
            const int nowy = UtworzWersjeRzucajac(typ, q.FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                                                  q.FieldByName(QStringLiteral("ID_QV")).AsInteger(),
                                                  q.FieldByName(QStringLiteral("ROK")).AsString(),
                                                  q.FieldByName(QStringLiteral("OKRES")).AsString(),
                                                  q.FieldByName(QStringLiteral("OKRES2")).AsInteger(), podtyp, false, 0);
            if (nowy <= 0)
                throw std::runtime_error("korekta");
            // IDSPRAW is removed because the statement supplies it as the new version's number,
            // and IDD so that the old rows' values are not copied. From IDD, IDSPRAW, KOD, R1 the
            // list "KOD, R1" remains.
            QStringList kolumny = KolumnyTabeli(tabela);
            kolumny.removeIf([](const QString& k) {
                return k.compare(QLatin1String("IDD"), Qt::CaseInsensitive) == 0 || k.compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0;
            });
            const QString lista = kolumny.join(QStringLiteral(", "));
            db::SqlQuery u(baza);
            // The same list is used for the target and the source, so the columns match by
            // position whatever order KolumnyTabeli returns.
            sprawqv::Wykonaj(u, QStringLiteral("INSERT INTO %1 (IDSPRAW, %2) SELECT :NOWY, %2 FROM %1 WHERE IDSPRAW = :STARY").arg(tabela, lista),
                             {{"NOWY", nowy}, {"STARY", idSpraw}});
            transakcja.commit();
        }
        // Outside the inner block, so the message comes after the commit and after the transaction
        // object is gone.
        PokazKomunikat(QStringLiteral("Dokonano korekty sprawozdania zbiorczego. "), 0x4);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.OtworzSumaryczne"), QStringLiteral("Nie otwarto sprawozdania zbiorczego."), true,
                  QString(), true);
    }
}
