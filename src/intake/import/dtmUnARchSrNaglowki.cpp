/*
 * Walks the buffered headers and fills in what the later steps of the import expect, one edit and
 * one post per row. Values shared by all rows, namely the signature table's name and the
 * supervising unit's ID_VEK, are fetched once before the loop. A header may also draw its closing
 * date from the signature rows and pass ID_VEK on to its plan row. Errors travel up to the caller
 * after the open edits are cancelled.
 */
#include "dtmUnARchSrNaglowki.h"

#include "dtmUnARchSr.h"

#include "core/data/dmMainQV.h"
#include "framework/forms/KodKontrolny.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QRandomGenerator>

namespace {

// Day 0 of the stored dates: a date on or before it counts as none.
const QDate kDzienZerowy(1899, 12, 30);

// Null, invalid and day-0 values all count as no date; the day after day 0 is the first that
// counts.
bool JestData(const db::Field& pole)
{
    return !pole.IsNull() && pole.AsDate().isValid() && pole.AsDate() > kDzienZerowy;
}

// The signatures of a header's family: the package reader writes the budget units' reports and the
// supervising unit's own ones into separate tables.
QString TabelaPodpisow(const QString& tabelaNaglowkow)
{
    const QString t = tabelaNaglowkow.toUpper();
    if (t == QLatin1String("BUF_QVSPRAWOZD"))
        return QStringLiteral("BUF_QVSPRAWOZDEPODPIS");
    if (t == QLatin1String("BUF_SPRAWOZD"))
        return QStringLiteral("BUF_SPRAWOZDEPODPIS");
    // An empty name tells UzupelnijNaglowek to leave DATAZAK alone, as there is no table to
    // search.
    return {};
}

// The earliest validity date of the report's verified signatures; none when it has no such date.
QDate DataPodpisow(TdtmUnARchSr& modul, const QString& tabela, int idSpraw)
{
    db::SqlQuery q(modul.DBi_QV());
    q.SetSQL(QStringLiteral("SELECT DATA_WAZNOSCI FROM %1 WHERE IDSPRAW = :IDSPRAW AND BUF_ID = :BUF_ID "
                            "AND CZY_KWALIFIKOWANY = 1")
                 .arg(tabela));
    q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    q.ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(modul.BufId());
    q.Open();
    // An invalid QDate stands for "none yet", so the first usable date is taken and later ones
    // only when earlier. Rows with an empty or day-0 date are skipped, and with nothing usable the
    // result stays invalid.
    QDate najwczesniejsza;
    for (q.First(); !q.Eof(); q.Next()) {
        const db::Field& pole = q.Fields(0);
        if (JestData(pole) && (!najwczesniejsza.isValid() || pole.AsDate() < najwczesniejsza))
            najwczesniejsza = pole.AsDate();
    }
    return najwczesniejsza;
}

// Works on the header table's current row. An exception leaves that row in edit mode; the calling
// loop cancels it.
void UzupelnijNaglowek(TdtmUnARchSr& modul, const QString& tabelaPodpisow, bool zPlanem, const QVariant& idVek)
{
    db::SqlTable& n = *modul.TblSprawozd;
    n.Edit();
    n.FieldByName(QStringLiteral("ZRODLODAN")).SetAsString(QStringLiteral("X"));
    if (n.FieldByName(QStringLiteral("PODTYP")).IsNull())
        n.FieldByName(QStringLiteral("PODTYP")).SetAsInteger(0);
    // A STAMP of blanks only counts as empty, while an existing code is never replaced.
    if (n.FieldByName(QStringLiteral("STAMP")).AsString().trimmed().isEmpty()) {
        // A report of the supervising unit itself has no budget unit.
        const db::Field* jednostka = n.FindField(QStringLiteral("ID_QV"));
        // The last argument is a random number from 0 to 89, so repeated calls for the same header
        // can differ. A table without ID_QV passes unit 0.
        const QString kod = GenerujKodKontrolny(n.FieldByName(QStringLiteral("ROK")).AsString(), n.FieldByName(QStringLiteral("OKRES")).AsString(),
                                                n.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(),
                                                n.FieldByName(QStringLiteral("WERSJA")).AsInteger(), jednostka ? jednostka->AsInteger() : 0,
                                                QRandomGenerator::global()->bounded(90));
        // When no code could be made, STAMP stays as it was.
        if (!kod.isEmpty())
            n.FieldByName(QStringLiteral("STAMP")).SetAsString(kod);
    }
    n.FieldByName(QStringLiteral("NODATA")).SetAsString(QStringLiteral("N"));
    // A real closing date is kept; signatures are consulted only when there is none.
    if (!tabelaPodpisow.isEmpty() && !JestData(n.FieldByName(QStringLiteral("DATAZAK")))) {
        const QDate podpisany = DataPodpisow(modul, tabelaPodpisow, n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
        if (podpisany.isValid())
            n.FieldByName(QStringLiteral("DATAZAK")).SetAsDate(podpisany);
    }
    if (zPlanem) {
        n.FieldByName(QStringLiteral("ID_VEK")).SetValue(idVek);
        db::SqlTable& plan = *modul.TblSprawPlan;
        // An empty PODTYP has become 0 by now, so such a header looks for the plan row of subtype
        // 0. Without a matching row only the header gets ID_VEK.
        if (plan.Locate(QStringLiteral("PODTYP"), n.FieldByName(QStringLiteral("PODTYP")).AsInteger())) {
            plan.Edit();
            try {
                plan.FieldByName(QStringLiteral("ID_VEK")).SetValue(idVek);
                plan.Post();
            } catch (...) {
                // The plan row has an edit of its own, which the caller does not know about, so it
                // is cancelled here before the error goes on to cancel the header's edit.
                plan.Cancel();
                throw;
            }
        }
    }
    n.Post();
}

} // namespace

// Opens both tables if needed and leaves them open. No transaction is started here, so headers
// posted before a failing one are not taken back by this function.
void UzupelnijNaglowkiPaczki(TdtmUnARchSr& modul)
{
    db::SqlTable& naglowki = *modul.TblSprawozd;
    db::SqlTable& plan = *modul.TblSprawPlan;
    if (!naglowki.Active())
        naglowki.Open();
    if (!plan.Active())
        plan.Open();
    const QString podpisy = TabelaPodpisow(naglowki.TableName());
    // Taken from the main module's current row, so that row must already be on the right
    // supervising unit.
    const QVariant idVek = dtmMainQV->MemMain()->FieldByName(QStringLiteral("ID_VEK")).Value();
    for (naglowki.First(); !naglowki.Eof(); naglowki.Next()) {
        try {
            // With an empty plan table, ID_VEK is left untouched in the headers as well.
            UzupelnijNaglowek(modul, podpisy, !plan.IsEmpty(), idVek);
        } catch (...) {
            naglowki.Cancel();
            throw;
        }
    }
}
