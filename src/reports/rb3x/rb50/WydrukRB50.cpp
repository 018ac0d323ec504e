/*
 * Picks the report template and supplies the data it prints. The constructor creates one query
 * object for each entry of a fixed table, and these objects are reused from print to print.
 * Zamknij comes first, so that a part not opened this time keeps no rows of the previous print.
 * Otworz then builds and opens the queries of one part and is called once per part needed, while
 * OtworzUwagi opens the two remark queries and tells whether they hold text. Zarejestruj hands
 * over all the queries, including those left closed.
 */
#include "reports/rb3x/rb50/WydrukRB50.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQV.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

namespace rb50 {

QString NazwaSzablonu(bool zaokraglenie, int wariant)
{
    // The gates in this order, a later one that holds overriding the earlier choice.
    QString nazwa = zaokraglenie ? QStringLiteral("qv_frSprRB50_zl_1") : QStringLiteral("qv_frSprRB50_1");
    if (CzyPostac2005(QString()))
        nazwa = zaokraglenie ? QStringLiteral("qv_frSprRB50_zl") : QStringLiteral("qv_frSprRB50_5");
    if (CzyOkresOd20140101())
        nazwa = zaokraglenie ? QStringLiteral("qv_frSprRB50_6_zl") : QStringLiteral("qv_frSprRB50_6");
    if (CzyOkresOd20171201())
        nazwa = zaokraglenie ? QStringLiteral("qv_frSprRB50_zl") : QStringLiteral("qv_frSprRB50");
    // The suffix goes before the extension: with the last gate holding, a rounded print in variant
    // 1 gives "qv_frSprRB50_zl_epodpis.frf". Other values of `wariant` leave the name without a
    // suffix.
    if (wariant == 1)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

namespace {

// One entry of the table below. The order of entries matters: within a section and part, Wiersze
// has to stand before Kontrolny, because Otworz walks them in this order and ties a control-row
// query to the row query it met last.
struct Opis {
    const char* nazwa;
    const char* symbol;
    bool powiat;
    TZbioryWydrukuRB50::Rodzaj typ;
};

using R = TZbioryWydrukuRB50::Rodzaj;

// The print data sets by the names the templates read.
const Opis kZbiory[] = {
    {"frDBqryRBD50", "D", false, R::Wiersze},       {"frDBqryRBD50_1", "D", false, R::Kontrolny},
    {"frDBqryRB50DSum", "D", false, R::Sumy},       {"frDBqryRBW50", "W", false, R::Wiersze},
    {"frDBqryRBW50_1", "W", false, R::Kontrolny},   {"frDBqryRB50WSum", "W", false, R::Sumy},
    {"frDBqryRBWA50", "A", false, R::Wiersze},      {"frDBqryRBWA50_1", "A", false, R::Kontrolny},
    {"frDBqryRB50WASum", "A", false, R::Sumy},      {"frDBqryRBWB50", "B", false, R::Wiersze},
    {"frDBqryRBWB50_1", "B", false, R::Kontrolny},  {"frDBqryRB50WBSum", "B", false, R::Sumy},
    {"frDBqryRB50DP", "D", true, R::Wiersze},       {"frDBqryRB50DP_1", "D", true, R::Kontrolny},
    {"frDBqryRB50DPSum", "D", true, R::Sumy},       {"frDBqryRB50WP", "W", true, R::Wiersze},
    {"frDBqryRB50WP_1", "W", true, R::Kontrolny},   {"frDBqryRB50WPSum", "W", true, R::Sumy},
    {"frDBqryRB50WAP", "A", true, R::Wiersze},      {"frDBqryRB50WAP_1", "A", true, R::Kontrolny},
    {"frDBqryRB50WAPSum", "A", true, R::Sumy},      {"frDBqryRB50WBP", "B", true, R::Wiersze},
    {"frDBqryRB50WBP_1", "B", true, R::Kontrolny},  {"frDBqryRB50WBPSum", "B", true, R::Sumy},
};

// Shared by the row and control-row queries. DZIAL and ROZDZIAL have to stay in the list, as the
// two are linked on these fields.
const QString kKolumny = QStringLiteral("IDSPRAW, KODN, SYMBOL, KOD, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2");

} // namespace

TZbioryWydrukuRB50::TZbioryWydrukuRB50(QObject* parent)
    : QObject(parent), m_uwagi(new db::SqlQuery(nullptr, this)), m_uwaga(new db::SqlQuery(nullptr, this))
{
    for (const Opis& o : kZbiory) {
        // The parent owns the query; m_zbiory keeps plain pointers, which stay valid as long as
        // this object lives.
        auto* q = new db::SqlQuery(nullptr, this);
        q->SetName(QString::fromLatin1(o.nazwa));
        m_zbiory << Zbior{QString::fromLatin1(o.nazwa), QString::fromLatin1(o.symbol), o.powiat, o.typ, q};
    }
    m_uwagi->SetName(QStringLiteral("frDBQryRB50Uwagi"));
    m_uwaga->SetName(QStringLiteral("frDBQryRB50Uwaga"));
}

void TZbioryWydrukuRB50::Zamknij()
{
    for (const Zbior& z : m_zbiory) {
        // Otworz closes a query before reuse but does not clear its link, so without this step a
        // control-row query would be reopened while still tied to the rows of the previous print.
        z.Zapytanie->SetMasterSource(nullptr, QString(), QString());
        z.Zapytanie->Close();
    }
    m_uwagi->Close();
    m_uwaga->Close();
}

// Touches the queries of the requested part alone, so a county part opened earlier stays open when
// the main part follows. For the county part `czesc` is ignored and KODN is always "P".
void TZbioryWydrukuRB50::Otworz(const TdtmSprawQV& modul, int idSpraw, bool powiat, const QString& czesc, const QString& status,
                                bool zaokraglenie)
{
    db::Connection* baza = modul.BazaSprawozdan();
    db::SqlQuery* wiersze = nullptr;
    for (const Zbior& z : m_zbiory) {
        if (z.Powiat != powiat)
            continue;
        db::SqlQuery& q = *z.Zapytanie;
        q.Close();
        q.SetConnection(baza);
        // The common tail of all three kinds of query. The buffer condition is appended as text
        // here, and its parameter is set further down, once the SQL that contains it is in place.
        const QString warunek = QStringLiteral(" FROM %1 WHERE IDSPRAW = :IDSPRAW AND SYMBOL = :SYMBOL AND KODN = :KODN")
                                    .arg(modul.TabelaOdczytu(QStringLiteral("QVRB50"))) +
                                modul.WarunekBufora();
        switch (z.Typ) {
        case Rodzaj::Wiersze:
            // Each chapter's control row follows its position rows; the rounded print reads the
            // chapter's figures from the control-row query.
            q.SetSQL(QStringLiteral("SELECT ") + kKolumny + warunek + (zaokraglenie ? QStringLiteral(" AND STATUS = '0'") : QString()) +
                     QStringLiteral(" ORDER BY DZIAL, ROZDZIAL, STATUS, PAR, PAR4"));
            wiersze = &q;
            break;
        case Rodzaj::Kontrolny:
            // `continue` moves on to the next data set, past the binding and opening below, so in
            // a plain print this query stays closed.
            if (!zaokraglenie)
                continue;
            q.SetSQL(QStringLiteral("SELECT ") + kKolumny + warunek + QStringLiteral(" AND STATUS = '1' ORDER BY DZIAL, ROZDZIAL"));
            break;
        case Rodzaj::Sumy:
            // The sums come in whole grosze, and dividing by 100.0 rather than 100 keeps the
            // fraction: 1250 gives 12.5, where integer division would give 12.
            q.SetSQL(QStringLiteral("SELECT DZIAL, (%1) / 100.0 AS SUMKW1, (%2) / 100.0 AS SUMKW2, COUNT(*) AS CNT")
                         .arg(SumaGroszySql(*baza, QStringLiteral("KW1")), SumaGroszySql(*baza, QStringLiteral("KW2"))) +
                     warunek + QStringLiteral(" AND STATUS = :parSTATUS GROUP BY DZIAL HAVING COUNT(*) > 0 ORDER BY DZIAL"));
            // The totals read rows of one STATUS at a time. Control rows already carry chapter
            // sums, so adding them together with the position rows would count the amounts twice.
            q.ParamByName(QStringLiteral("parSTATUS")).SetValue(status);
            break;
        }
        q.ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
        q.ParamByName(QStringLiteral("SYMBOL")).SetValue(z.Symbol);
        q.ParamByName(QStringLiteral("KODN")).SetValue(powiat ? QStringLiteral("P") : czesc);
        modul.UstawParametrBufora(&q);
        q.Open();
        // The control row of the chapter the rows stand on.
        if (z.Typ == Rodzaj::Kontrolny && wiersze)
            q.SetMasterSource(wiersze, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    }
}

bool TZbioryWydrukuRB50::OtworzUwagi(const TdtmSprawQV& modul, int idSpraw)
{
    db::Connection* baza = modul.BazaSprawozdan();
    m_uwagi->Close();
    m_uwagi->SetConnection(baza);
    // There is no condition on SYMBOL or KODN, so the remarks of all sections and parts come in
    // one set, ordered by part first. The buffer condition has to land before ORDER BY, hence its
    // own placeholder.
    m_uwagi->SetSQL(QStringLiteral("SELECT IDSPRAW, KODN, SYMBOL, KOD, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW "
                                   "AND UWAGI IS NOT NULL%2 ORDER BY KODN, SYMBOL, DZIAL, ROZDZIAL, PAR, PAR4")
                        .arg(modul.TabelaOdczytu(QStringLiteral("QVRB50")), modul.WarunekBufora()));
    m_uwagi->ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
    modul.UstawParametrBufora(m_uwagi);
    m_uwagi->Open();
    m_uwaga->Close();
    m_uwaga->SetConnection(baza);
    m_uwaga->SetSQL(QStringLiteral("SELECT UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW AND UWAGI IS NOT NULL%2")
                        .arg(modul.TabelaOdczytu(QStringLiteral("QVSPRAWOZD")), modul.WarunekBufora()));
    m_uwaga->ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
    modul.UstawParametrBufora(m_uwaga);
    m_uwaga->Open();
    auto niePuste = [](db::SqlQuery& q) {
        // IS NOT NULL still lets through empty and blank remarks, so the rows are walked until one
        // has visible text.
        for (q.First(); !q.Eof(); q.Next())
            if (!q.FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty())
                return true;
        return false;
    };
    // The single | runs both scans whatever the first one finds; the result is the same as with
    // ||.
    const bool sa = niePuste(*m_uwagi) | niePuste(*m_uwaga);
    // Each scan leaves its query on the row it found or past the end, so both go back to the first
    // row before the report reads them.
    m_uwagi->First();
    m_uwaga->First();
    return sa;
}

void TZbioryWydrukuRB50::Zarejestruj(report::Report& raport) const
{
    for (const Zbior& z : m_zbiory)
        raport.registerDataSet(z.Nazwa, z.Zapytanie);
    raport.registerDataSet(m_uwagi->Name(), m_uwagi);
    raport.registerDataSet(m_uwaga->Name(), m_uwaga);
}

} // namespace rb50
