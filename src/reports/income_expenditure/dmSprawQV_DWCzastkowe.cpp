// Partial reports of Rb-27S and Rb-28S: their current versions, the merge into the main report, the
// gates of the main report, the printout's data set and the chooser's list.

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

// The current versions of the unit's partial reports (a placeholder counts as none), as a join.
const char* const kBiezaceCzastkowe = "a.CZAST <> 0 AND a.ID_QV = :ID_QV AND a.TYPSPR = :TYPSPR AND a.ROK = :ROK "
                                      "AND a.OKRES = :OKRES AND a.OKRES2 = :OKRES2 AND a.WERSJA >= 0";

// Binds exactly the names kBiezaceCzastkowe uses, so a parameter added to that condition must be
// added here too. OtworzWykazCzastkowych extends the returned map with DKON for its own SQL.
QVariantMap ParametryCzastkowych(const QString& typ, int idQv, const QString& rok, const QString& okres, int okres2)
{
    return {{"ID_QV", idQv}, {"TYPSPR", typ}, {"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}};
}

// A sum read as an amount: the server's NUMERIC sum, in the embedded file a sum of whole grosze.
QString SumaKwotySql(const db::Connection& baza, const QString& kolumna)
{
    if (baza.isServer())
        return QStringLiteral("SUM(%1)").arg(kolumna);
    // The divisor is 100.0 and not 100 so that the division is not done on integers: 1234 grosze
    // give 12.34, where a whole-number division would give 12.
    return SumaGroszySql(baza, kolumna) + QStringLiteral(" / 100.0");
}

// An approval date counts only when it is later than this day; a null DATAZAK fails the same
// comparison, so both read as not approved.
const QDate kDzienZerowy(1999, 1, 1);

} // namespace

// Tests for versions, not for rows: a version without a single position row is still listed. The
// merge and the printout use it as their emptiness check, and it shares kBiezaceCzastkowe with
// their queries so that both look at the same versions. Nothing is caught here, so an error goes
// to the caller.
QList<int> TdtmSprawQV_DW::BiezaceCzastkowe(const QString& typ, int idQv, const QString& rok, const QString& okres, int okres2)
{
    QList<int> wersje;
    db::RowStream w(BazaSprawozdan(),
                    QStringLiteral("SELECT a.IDSPRAW FROM QVSPRAWAKT a WHERE %1 ORDER BY a.CZAST").arg(QLatin1String(kBiezaceCzastkowe)),
                    ParametryCzastkowych(typ, idQv, rok, okres, okres2));
    while (w.next())
        wersje << w.value(0).toInt();
    return wersje;
}

// The database groups and adds up the rows by classification, this method appends one memory row
// per group, and a second read adds the remarks. The chapter table is emptied but not refilled
// here, so the chapters have to be rebuilt afterwards. Nothing is written to the database.
void TdtmSprawQV_DW::SumujCzastkowe(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    Q_UNUSED(idVek);
    // Cleared before anything can return or throw, so that a true value can only come from this
    // call.
    m_czastkoweZsumowane = false;
    db::MemTable* pozycje = TabelaPozycji(typ);
    // Another type stops here quietly; TabelaDW2 below would raise for it.
    if (!pozycje)
        return;
    const QString tabela = TabelaDW2(typ);
    // The rows in memory stay when there is nothing to merge: emptied, the next save would wipe the
    // stored main report.
    if (BiezaceCzastkowe(typ, idQv, rok, okres, okres2).isEmpty()) {
        PokazKomunikat(QStringLiteral("Brak sprawozdań cząstkowych"));
        return;
    }
    db::Connection* baza = BazaSprawozdan();
    const bool w = typ == QLatin1String("W");
    // The codes must stay the first columns of both queries, five for "W" and four for "D": the
    // loops below tell codes from amounts and find the remark by that count.
    const QString klasyfikacja = w ? QStringLiteral("q.DZIAL, q.ROZDZIAL, q.KOD_GRPAR, q.PAR, q.PAR4")
                                   : QStringLiteral("q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4");
    QStringList sumy;
    // Each alias is the name of the memory table's field, which is how the column finds its target
    // below. The sums arrive as whole grosze.
    for (const QString& k : dw::KolumnyKwot(typ))
        sumy << SumaGroszySql(*baza, QStringLiteral("q.") + k) + QStringLiteral(" AS ") + k;
    // Whether any row of the merge has a remark: the remarks are read only then.
    sumy << QStringLiteral("MAX(CASE WHEN %1(q.UWAGI) > 0 THEN 1 ELSE 0 END) AS ZUWAGAMI")
                .arg(baza->isServer() ? QStringLiteral("CHAR_LENGTH") : QStringLiteral("LENGTH"));
    // Shared by the sums and the remarks, so both read rows chosen by the same condition; rows
    // with a STATUS other than '0' stay out of the merge.
    const QString zrodlo = QStringLiteral(" FROM %1 q JOIN QVSPRAWAKT a ON a.IDSPRAW = q.IDSPRAW WHERE %2 AND q.STATUS = '0'")
                               .arg(tabela, QLatin1String(kBiezaceCzastkowe));
    const QVariantMap parametry = ParametryCzastkowych(typ, idQv, rok, okres, okres2);

    // Lives until the method ends, so the chapters are attached again after an exception as well.
    dw::OdpietaTabela odpieta(pozycje, TabelaRozdzialow(typ));
    for (db::MemTable* t : {pozycje, TabelaRozdzialow(typ)}) {
        if (!t->Active())
            t->Open();
        // A row still being edited or inserted is dropped before the table is emptied; its changes
        // would be replaced by the merge anyway.
        if (t->State() != db::DataSetState::Browse)
            t->Cancel();
        t->EmptyTable();
    }
    bool zUwagami = false;
    try {
        {
            db::RowStream wiersze(baza,
                                  QStringLiteral("SELECT ") + klasyfikacja + QStringLiteral(", ") + sumy.join(QStringLiteral(", ")) +
                                      zrodlo + QStringLiteral(" GROUP BY ") + klasyfikacja,
                                  parametry);
            const int kodow = w ? 5 : 4;
            QList<int> pola;
            // Columns are matched to fields by name, upper-cased in case the connection returns
            // another spelling. ZUWAGAMI is selected last and is no amount, so its position is
            // kept and its entry removed: for "W" 5 codes, 9 amounts and the flag make 15 columns,
            // fUwagi is 14 and pola keeps 0 to 13.
            for (const QString& k : wiersze.columnNames())
                pola << pozycje->fieldIndex(k.toUpper());
            const int fUwagi = int(pola.size()) - 1;
            pola.removeLast();
            const int fStatus = pozycje->fieldIndex(QStringLiteral("STATUS"));
            while (wiersze.next()) {
                zUwagami = zUwagami || wiersze.value(fUwagi).toInt() > 0;
                pozycje->Append();
                for (int i = 0; i < pola.size(); ++i) {
                    const QVariant v = wiersze.value(i);
                    // Codes and null sums are copied unchanged, so a missing amount does not turn
                    // into 0; other sums go from grosze to the amount, 1050 becoming 10.5.
                    pozycje->setFieldValue(pola[i], i < kodow || v.isNull() ? v : QVariant(double(v.toLongLong()) / 100.0));
                }
                // STATUS is not among the selected columns, so the merged row gets the value the
                // source rows were filtered by.
                pozycje->setFieldValue(fStatus, QStringLiteral("0"));
                pozycje->Post();
            }
        }
        // Remarks of the same classification are joined in the order of the partial reports.
        if (zUwagami) {
            db::RowStream wiersze(baza,
                                  QStringLiteral("SELECT ") + klasyfikacja + QStringLiteral(", q.UWAGI") + zrodlo +
                                      QStringLiteral(" AND q.UWAGI IS NOT NULL ORDER BY a.CZAST, q.IDD"),
                                  parametry);
            const QString klucz = w ? QStringLiteral("DZIAL;ROZDZIAL;KOD_GRPAR;PAR;PAR4") : QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4");
            // Also the position of q.UWAGI in this query, as it follows the codes directly.
            const int kodow = w ? 5 : 4;
            db::Field& uwagi = pozycje->FieldByName(QStringLiteral("UWAGI"));
            while (wiersze.next()) {
                const QString uwaga = wiersze.value(kodow).toString();
                // The SQL leaves out only nulls; a remark of spaces gets this far and would
                // otherwise add an empty line.
                if (uwaga.trimmed().isEmpty())
                    continue;
                QVariantList wartosci;
                for (int i = 0; i < kodow; ++i)
                    wartosci << wiersze.value(i);
                // A remark with no merged row to go to is skipped, as adding a row for it would
                // bring in a classification without amounts.
                if (!pozycje->Locate(klucz, wartosci))
                    continue;
                pozycje->Edit();
                const QString dotad = uwagi.AsString();
                // The line break goes only between remarks: "a" from partial report 1 and "b" from
                // 2 give "a\r\nb", while a single remark stays as it was.
                uwagi.SetAsString(dotad.isEmpty() ? uwaga : dotad + QStringLiteral("\r\n") + uwaga);
                // JESTU exists only in the memory table and no query here fills it, so it is set
                // together with the remark.
                pozycje->FieldByName(QStringLiteral("JESTU")).SetAsString(QStringLiteral("U"));
                pozycje->Post();
            }
        }
        pozycje->First();
    } catch (...) {
        // Drops the half-filled row so the table is back in browse state. The former rows are
        // already gone and the groups posted so far remain, so the caller learns from the
        // exception and the flag still being false that the merge is incomplete.
        if (pozycje->State() != db::DataSetState::Browse)
            pozycje->Cancel();
        throw;
    }
    m_czastkoweZsumowane = true;
    // The rows in memory now come from the merge, so an earlier failed load no longer describes
    // them.
    m_nieudaneWczytanie = 0;
}

// An assignment counts only if it spans the whole period: for a period from 1 January to 31
// December, one valid until 30 June is not counted, and the result is true if there is no other.
bool TdtmSprawQV_DW::BezCzastkowych(int czast, int idQv, const QDate& poczatek, const QDate& koniec)
{
    if (czast > 0)
        return true;
    try {
        db::SqlQuery q(BazaSprawozdan());
        sprawqv::Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM SPRCZAST_QV WHERE ID_QV = :ID_QV AND DPOCZ <= :DPOCZ AND DKON >= :DKON"),
                        {{"ID_QV", idQv}, {"DPOCZ", poczatek}, {"DKON", koniec}});
        return q.FieldByName(QStringLiteral("ILE")).AsInteger() == 0;
    } catch (...) {
        // A failed read is reported and answered with false, so an error never passes for "no
        // partial reports".
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.BezCzastkowych"), QString(), true, QString(), true);
        return false;
    }
}

// Counts the opposite, the assigned numbers that lack an approved current version, and holds when
// there are none. With 1, 2 and 3 assigned and only 1 and 3 approved, ILE is 1 and the answer is
// false; with nothing assigned ILE is 0 and the answer is true.
bool TdtmSprawQV_DW::CzastkoweZatwierdzone(const QString& typ, int czast, int idQv, const QString& rok, const QString& okres,
                                           const QDate& poczatek, const QDate& koniec)
{
    if (czast > 0)
        return true;
    try {
        db::SqlQuery q(BazaSprawozdan());
        sprawqv::Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM SPRCZAST_QV c WHERE c.ID_QV = :ID_QV AND c.DPOCZ <= :DPOCZ "
                                          "AND c.DKON >= :DKON AND NOT EXISTS (SELECT a.IDSPRAW FROM QVSPRAWAKT a "
                                          "JOIN QVSPRAWOZD s ON s.IDSPRAW = a.IDSPRAW WHERE a.ID_QV = c.ID_QV AND a.CZAST = c.CZAST "
                                          "AND a.TYPSPR = :TYPSPR AND a.ROK = :ROK AND a.OKRES = :OKRES AND s.DATAZAK > :DATA0)"),
                        {{"ID_QV", idQv},
                         {"DPOCZ", poczatek},
                         {"DKON", koniec},
                         {"TYPSPR", typ},
                         {"ROK", rok},
                         {"OKRES", okres},
                         {"DATA0", kDzienZerowy}});
        return q.FieldByName(QStringLiteral("ILE")).AsInteger() == 0;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.CzastkoweZatwierdzone"), QString(), true, QString(), true);
        return false;
    }
}

bool TdtmSprawQV_DW::OtworzWykazCzastkowych(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                                            int okres2)
{
    Q_UNUSED(idVek);
    // Closed before any check, so that a false result does not leave the previous printout's rows
    // open.
    qrPrintPar->Close();
    if (typ != QLatin1String("D") && typ != QLatin1String("W"))
        return false;
    try {
        if (BiezaceCzastkowe(typ, idQv, rok, okres, okres2).isEmpty())
            return false;
        db::Connection* baza = BazaSprawozdan();
        const bool w = typ == QLatin1String("W");
        // R12 of "W" and R11 of "D" are not in these lists, unlike in KolumnyKwot. The spelling
        // here becomes the alias, while the column itself is upper-cased: r12U gives q.R12U AS
        // r12U.
        const QStringList kolumny = w ? QStringList{"r1", "r4", "r10", "r11", "r12U", "r12B", "r14", "r9"}
                                      : QStringList{"r1", "r4", "r9", "r10", "r2", "r3", "r5", "r6", "r7", "r8", "r11z", "r11r"};
        QStringList sumy;
        // Summed as amounts and not as grosze, unlike in the merge, because the data set is read
        // directly without a conversion step.
        for (const QString& k : kolumny)
            sumy << SumaKwotySql(*baza, QStringLiteral("q.") + k.toUpper()) + QStringLiteral(" AS ") + k;
        // The names come through left joins valid on the period's last day: a row whose code has no
        // name then is still summed, and a code has one name that day.
        const QString sql =
            QStringLiteral("SELECT p.NAZWA AS nazwa_par, q.DZIAL AS dzial, d.NAZWA AS nazwa_dzial, q.ROZDZIAL AS rozdzial, "
                           "r.NAZWA AS nazwa_rozdzial, q.PAR AS par, q.PAR4 AS par4, c.NAZWA AS nazwa, ") +
            sumy.join(QStringLiteral(", ")) +
            QStringLiteral(" FROM %1 q JOIN QVSPRAWAKT a ON a.IDSPRAW = q.IDSPRAW "
                           "LEFT JOIN S_SPRCZAST c ON c.CZAST = a.CZAST "
                           "LEFT JOIN %2 p ON p.PAR = q.PAR AND p.DPOCZ <= :DKON AND p.DKON >= :DKON "
                           "LEFT JOIN S_DZIAL d ON d.DZIAL = q.DZIAL AND d.DPOCZ <= :DKON AND d.DKON >= :DKON "
                           "LEFT JOIN S_ROZDZ r ON r.DZIAL = q.DZIAL AND r.ROZDZIAL = q.ROZDZIAL AND r.DPOCZ <= :DKON "
                           "AND r.DKON >= :DKON WHERE %3 AND q.STATUS = '0' "
                           "GROUP BY c.NAZWA, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4, p.NAZWA, d.NAZWA, r.NAZWA "
                           "ORDER BY c.NAZWA, q.DZIAL, q.ROZDZIAL, q.PAR, q.PAR4")
                .arg(TabelaDW2(typ), w ? QStringLiteral("S_PARW") : QStringLiteral("S_PARD"), QLatin1String(kBiezaceCzastkowe));
        QVariantMap p = ParametryCzastkowych(typ, idQv, rok, okres, okres2);
        // Only this SQL has DKON, the day on which the names of the codes must be valid.
        p.insert(QStringLiteral("DKON"), KoniecOkresu(rok, okres));
        sprawqv::Otworz(*qrPrintPar, sql, p);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.OtworzWykazCzastkowych"), QString(), true, QString(), true);
        qrPrintPar->Close();
        return false;
    }
}

// ---- the chooser's list ------------------------------------------------------------------------

void UtworzListeCzastkowych(db::MemTable& m)
{
    // The old definition is removed first, so the fields are not added twice when the table has
    // been built before.
    m.Close();
    m.ClearFields();
    m.AddField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    m.AddField(QStringLiteral("CZAST"), db::FieldType::Integer);
    m.AddField(QStringLiteral("WERSJA"), db::FieldType::Integer);
    m.AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    m.AddField(QStringLiteral("KOD"), db::FieldType::String, 10);
    m.AddField(QStringLiteral("WersjaSl"), db::FieldType::String, 20);
    m.AddField(QStringLiteral("StatusSpraw"), db::FieldType::String, 20);
    m.AddField(QStringLiteral("NODATA"), db::FieldType::String, 10);
    m.AddIndex(QStringLiteral("CzastIndex"), QStringLiteral("CZAST"), db::UniqueIndex);
    m.CreateTable();
    // The list is shown by CZAST whatever the order of appending, so the main report, number 0,
    // stands ahead of the partial ones even when it is added after them.
    m.SetIndexName(QStringLiteral("CzastIndex"));
}

// Fills the list in three steps whose order matters, since the first row of a number wins: stored
// reports, then the main report if it was not among them, then assigned partial reports that have
// no row yet. Run the other way round, a "Brak" row would hide an existing report.
bool WypelnijListeCzastkowych(db::MemTable& m, const QString& typ, const QString& rok, const QString& okres, int idQv)
{
    try {
        // A table already open keeps its fields and index and is only emptied.
        if (!m.Active())
            UtworzListeCzastkowych(m);
        m.EmptyTable();
        db::Connection* baza = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
        if (!baza)
            return false;
        QString przedrostek;
        {
            db::RowStream w(baza, QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = :TYPSPR"), {{"TYPSPR", typ}});
            if (w.next())
                przedrostek = w.value(0).toString().trimmed();
        }
        // Added even when the type has no name in S_TYPSPR; the names then begin with the dash
        // alone.
        przedrostek += QStringLiteral(" - ");
        auto dopisz = [&m](int idSpraw, int czast, int wersja, const QString& nazwa, const QString& kod, const QString& wersjaSl,
                           const QString& status, const QString& noData) {
            if (m.Locate(QStringLiteral("CZAST"), czast))
                return;   // one row per number (a report kept for more than one sub-period)
            m.Append();
            // With idSpraw 0 the field is left null, which marks an entry without a stored report.
            if (idSpraw)
                m.FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
            m.FieldByName(QStringLiteral("CZAST")).SetAsInteger(czast);
            m.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(wersja);
            m.FieldByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
            m.FieldByName(QStringLiteral("KOD")).SetAsString(kod);
            m.FieldByName(QStringLiteral("WersjaSl")).SetAsString(wersjaSl);
            m.FieldByName(QStringLiteral("StatusSpraw")).SetAsString(status);
            m.FieldByName(QStringLiteral("NODATA")).SetAsString(noData);
            m.Post();
        };
        {
            // Neither CZAST 0 nor placeholder versions are excluded, so the main report and
            // reports with version -1 come through here too. OKRES2 is not compared, which is how
            // one number can come back more than once.
            db::RowStream w(baza,
                            QStringLiteral("SELECT a.IDSPRAW, a.CZAST, a.WERSJA, s.DATAZAK, s.NODATA, c.NAZWA, c.KOD FROM QVSPRAWOZD s "
                                           "JOIN QVSPRAWAKT a ON a.IDSPRAW = s.IDSPRAW LEFT JOIN S_SPRCZAST c ON c.CZAST = a.CZAST "
                                           "WHERE a.ID_QV = :ID_QV AND a.TYPSPR = :TYPSPR AND a.ROK = :ROK AND a.OKRES = :OKRES "
                                           "ORDER BY a.CZAST"),
                            {{"ID_QV", idQv}, {"TYPSPR", typ}, {"ROK", rok}, {"OKRES", okres}});
            while (w.next()) {
                const int wersja = w.value(2).toInt();
                const bool zatwierdzone = sprawqv::DataZatwierdzenia(w.value(3));
                QString wersjaSl, status;
                // Version -1 reads "Brak" in both columns, 0 reads "Pierwotne" and 2 reads
                // "Korekta 2"; the approval date decides the status only from version 0 up.
                if (wersja < 0) {
                    wersjaSl = status = QStringLiteral("Brak");
                } else {
                    wersjaSl = wersja == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta ") + QString::number(wersja);
                    status = zatwierdzone ? QStringLiteral("Zatwierdzone") : QStringLiteral("Otwarte");
                }
                // The mark needs both an approval and NODATA equal to "T"; an open report shows
                // nothing here even with the flag set.
                const QString noData =
                    zatwierdzone && w.value(4).toString().trimmed() == QLatin1String("T") ? QStringLiteral("negatywne") : QString();
                dopisz(w.value(0).toInt(), w.value(1).toInt(), wersja, przedrostek + u' ' + w.value(5).toString(),
                       w.value(6).toString(), wersjaSl, status, noData);
            }
        }
        // The main report can be chosen even before it has been stored: it then gets a row with
        // version -1 and no IDSPRAW.
        if (!m.Locate(QStringLiteral("CZAST"), 0))
            dopisz(0, 0, -1, przedrostek, QString(), QStringLiteral("Brak"), QStringLiteral("Brak"), QString());
        {
            // Takes only partial numbers assigned to the unit from the first to the last day of
            // the period, the same rule as in BezCzastkowych; numbers listed above are turned away
            // by dopisz.
            db::RowStream w(baza,
                            QStringLiteral("SELECT c.CZAST, c.NAZWA, c.KOD FROM S_SPRCZAST c JOIN SPRCZAST_QV q ON q.CZAST = c.CZAST "
                                           "WHERE q.ID_QV = :ID_QV AND q.DPOCZ <= :DPOCZ AND q.DKON >= :DKON ORDER BY c.CZAST"),
                            {{"ID_QV", idQv}, {"DPOCZ", PoczatekOkresu(rok, okres)}, {"DKON", KoniecOkresu(rok, okres)}});
            while (w.next())
                dopisz(0, w.value(0).toInt(), -1, przedrostek + w.value(1).toString(), w.value(2).toString(), QStringLiteral("Brak"),
                       QStringLiteral("Brak"), QString());
        }
        m.First();
        return true;
    } catch (...) {
        // After a failure the table may hold part of the list, so the caller has to go by the
        // result and not by the rows.
        ZglosBlad(QStringLiteral("WybierzSprCzast"), QString(), true, QString(), true);
        return false;
    }
}
