// The group report summed from the members' current reports, and the automatic parent sums inside
// one report. Every amount is added in ten-thousandths; the members' sums come from the database as
// whole grosze.

#include "reports/balance/positions_report/BilanseDM.h"
#include "reports/balance/positions_report/SumyAutomatyczne.h"

#include "framework/forms/WidokiPozycji.h"
#include "framework/store/SumaGroszySql.h"

#include "core/data/FQutilsZapytania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/Param.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

namespace {

const QString kBladGrupy = QStringLiteral(
    "Błąd w trakcie uzupełniania sprawozdania sumami wartości\rpochodzącymi z jednostek budżetowych wchodzących w skład grupy");

// The rows of the members' current versions of the period: the group's own report never, and only
// the members QVGRUPS lists for this year and period. The members come first, as a table of their
// own, then their current versions and the rows of each by IDSPRAW: the order in which both engines
// find every row through an index instead of searching the members again for every row.
QString ZrodloGrupy(const QString& tabela)
{
    // The text ends inside its WHERE clause, so a caller can append a further AND or a GROUP BY.
    // DISTINCT keeps a member listed twice from being counted twice, and the outer join keeps rows
    // whose position has no dictionary entry.
    return QStringLiteral(
               " FROM (SELECT DISTINCT G.ID_QV FROM QVGRUPS G WHERE G.ROK = :ROK AND G.OKRES = :KWARTAL"
               " AND G.ID_VEK = :ID_VEK AND G.ID_GRUPY = :ID_GRUPY) G"
               " INNER JOIN QVSPRAWAKT A ON A.ID_QV = G.ID_QV"
               " INNER JOIN %1 B ON B.IDSPRAW = A.IDSPRAW AND B.ID_QV = G.ID_QV"
               " LEFT OUTER JOIN S_SPRPOZ S ON S.ID_S_SPRPO = B.ID_S_SPRPO"
               " WHERE B.ROK = :ROK AND B.KWARTAL = :KWARTAL AND B.ID_VEK = :ID_VEK AND B.ID_QV <> :ID_GRUPY")
        .arg(tabela);
}

// Gives up to two rows for a position, one for the amounts below zero and one for the rest.
// Amounts of -3.00, 5.00 and 2.00 give -300 and 700 grosze, from which SumaAbs makes 10.00, while
// a plain sum would be 4.00. A null amount meets neither condition.
QString SqlSumyAbs(const db::Connection& baza, const QString& tabela, const QString& kolumna, const QString& wynik)
{
    const QString z = ZrodloGrupy(tabela) + QStringLiteral(" AND COALESCE(S.MNOZNIKSUM, 0) IN (-999, 999)");
    const QString suma = SumaGroszySql(baza, QStringLiteral("B.") + kolumna);
    return QStringLiteral("SELECT B.ID_S_SPRPO, %1 AS %2%3 AND B.%4 < 0 GROUP BY B.ID_S_SPRPO"
                          " UNION ALL SELECT B.ID_S_SPRPO, %1 AS %2%3 AND B.%4 >= 0 GROUP BY B.ID_S_SPRPO")
        .arg(suma, wynik, z, kolumna);
}

Kwota ZGroszy(const QVariant& v)
{
    // One grosz is a hundred ten-thousandths: 1234 grosze become 123400, which is 12.34. A null
    // sum counts as zero.
    return Kwota::ZDziesieciotysiecznych(v.isNull() ? 0 : v.toLongLong() * 100);
}

} // namespace

// The table name is part of the SQL text, not a parameter, so a change of table needs new texts.
// Without a connection or a table name the queries keep the texts they had.
void TdtmBilanse::UstawZapytaniaGrupy()
{
    db::Connection* baza = GrupSumNoAbs->connection();
    if (!baza || m_tabela.isEmpty())
        return;
    // Every position's sums in one pass over the rows: the plain ones, and those of the absolute
    // values, which the positions summed so (MNOZNIKSUM 999 or -999) take.
    GrupSumNoAbs->SetSQL(QStringLiteral("SELECT B.ID_S_SPRPO, %1 AS SPREV, %2 AS SCURR, %3 AS APREV, %4 AS ACURR%5"
                                        " GROUP BY B.ID_S_SPRPO")
                             .arg(SumaGroszySql(*baza, QStringLiteral("B.PREV")), SumaGroszySql(*baza, QStringLiteral("B.CURR")),
                                  SumaGroszySql(*baza, QStringLiteral("ABS(B.PREV)")),
                                  SumaGroszySql(*baza, QStringLiteral("ABS(B.CURR)")), ZrodloGrupy(m_tabela)));
    GrupSumAbsPrev->SetSQL(SqlSumyAbs(*baza, m_tabela, QStringLiteral("PREV"), QStringLiteral("SPREV")));
    GrupSumAbsCurr->SetSQL(SqlSumyAbs(*baza, m_tabela, QStringLiteral("CURR"), QStringLiteral("SCURR")));
}

bool TdtmBilanse::OtworzGrupSum()
{
    // Closes the two absolute-value queries as well. SumaAbs opens a query only when it is
    // inactive, so one left open would go on answering for the previous period or group.
    ZamknijGrupSum();
    return OtworzZapytanieGrupy(GrupSumNoAbs);
}

// All three queries are built on ZrodloGrupy and so take the same four parameters, which must be
// set before the opening.
bool TdtmBilanse::OtworzZapytanieGrupy(db::SqlQuery* q)
{
    q->ParamByName(QStringLiteral("ROK")).SetValue(m_rok);
    q->ParamByName(QStringLiteral("KWARTAL")).SetValue(m_okres);
    q->ParamByName(QStringLiteral("ID_VEK")).SetValue(IdVek);
    q->ParamByName(QStringLiteral("ID_GRUPY")).SetValue(IdGrupy);
    return OtworzTabele(q);
}

void TdtmBilanse::ZamknijGrupSum()
{
    GrupSumNoAbs->Close();
    GrupSumAbsPrev->Close();
    GrupSumAbsCurr->Close();
}

// Adds the magnitudes of the position's rows, at most one negative and one other. A position
// without rows gives zero, and so does a query that would not open.
Kwota TdtmBilanse::SumaAbs(db::SqlQuery* zapytanie, const QString& pole, int pozycja, const QString& funkcja)
{
    qint64 suma = 0;
    try {
        // The negative and the other amounts apart, read when first asked for.
        if (!zapytanie->Active() && !OtworzZapytanieGrupy(zapytanie))
            return Kwota::ZDziesieciotysiecznych(0);
        const int id = zapytanie->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
        const int kwota = zapytanie->FieldByName(pole).Index();
        // The scan does not stop at the first match, because a position with amounts of both signs
        // has two rows.
        for (int r = 0; r < zapytanie->RecordCount(); ++r)
            if (zapytanie->valueAt(r, id).toInt() == pozycja)
                suma += qAbs(ZGroszy(zapytanie->valueAt(r, kwota)).Dziesieciotysieczne());
    } catch (...) {
        ZglosBlad(funkcja,
                  QStringLiteral("Błąd w trakcie obliczania sum pochodzących z\r\njednostek budżetowych wchodzących w skład grupy."),
                  true, QString(), true);
    }
    return Kwota::ZDziesieciotysiecznych(suma);
}

Kwota TdtmBilanse::SumaAbsPrev(int pozycja)
{
    return SumaAbs(GrupSumAbsPrev, QStringLiteral("SPREV"), pozycja, QStringLiteral("BilanseDM.TdtmBilanse.SumaAbsPrev"));
}

Kwota TdtmBilanse::SumaAbsCurr(int pozycja)
{
    return SumaAbs(GrupSumAbsCurr, QStringLiteral("SCURR"), pozycja, QStringLiteral("BilanseDM.TdtmBilanse.SumaAbsCurr"));
}

bool TdtmBilanse::SumujDlaGrupy(db::DataSet* raport)
{
    return SumujGrupe(raport, QStringLiteral("BilanseDM.TdtmBilanse.SumujDlaGrupy"));
}

// Overwrites PREV and CURR of the report's rows with the members' sums. False means nothing to sum
// into (no active data set, a refused post, no rows), a dictionary or query that did not open, or
// an error on the way. Year, period, VEK and group are taken from the current row and stay in the
// engine afterwards.
bool TdtmBilanse::SumujGrupe(db::DataSet* raport, const QString& funkcja)
{
    if (!raport || !raport->Active())
        return false;
    try {
        // A row still being edited is posted first, since the loop below moves through the report
        // and edits rows itself.
        if (raport->State() != db::DataSetState::Browse)
            raport->Post();
    } catch (...) {
        return false;
    }
    if (raport->IsEmpty())
        return false;
    // Remembered so that the cursor can return to the same row after the loop has run to the end.
    const QVariant idd = raport->FieldByName(QStringLiteral("IDD")).Value();
    raport->DisableControls();
    bool wynik = false;
    try {
        if (OtworzPozycje()) {
            UstawOkres(raport->FieldByName(QStringLiteral("ROK")).AsString().trimmed(),
                       raport->FieldByName(QStringLiteral("KWARTAL")).AsString().trimmed());
            IdVek = raport->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
            // The group report's own ID_QV serves as the group number. The queries use it both to
            // find the members and to leave out the group's own rows.
            IdGrupy = raport->FieldByName(QStringLiteral("ID_QV")).AsInteger();
            if (OtworzGrupSum()) {
                // Both sums of every position, read once.
                struct SumyPozycji {
                    std::pair<Kwota, Kwota> zwykle, bezwzgledne;
                };
                // The query groups by position, so each key comes once and no sum is overwritten
                // by a later row. The hash spares a search through the query for every report row.
                QHash<int, SumyPozycji> sumy;
                const auto kolumna = [this](const char* nazwa) { return GrupSumNoAbs->FieldByName(QString::fromLatin1(nazwa)).Index(); };
                const int id = kolumna("ID_S_SPRPO"), prev = kolumna("SPREV"), curr = kolumna("SCURR"), aprev = kolumna("APREV"),
                          acurr = kolumna("ACURR");
                for (int r = 0; r < GrupSumNoAbs->RecordCount(); ++r)
                    sumy.insert(GrupSumNoAbs->valueAt(r, id).toInt(),
                                {{ZGroszy(GrupSumNoAbs->valueAt(r, prev)), ZGroszy(GrupSumNoAbs->valueAt(r, curr))},
                                 {ZGroszy(GrupSumNoAbs->valueAt(r, aprev)), ZGroszy(GrupSumNoAbs->valueAt(r, acurr))}});
                TBezZdarzenZapisu bez(raport);
                for (raport->First(); !raport->Eof(); raport->Next()) {
                    const int pozycja = PozycjaWiersza(raport);
                    const Pozycja* p = PozycjaSlownika(pozycja);
                    // A position unknown to the dictionary keeps the amounts it had.
                    if (!p)
                        continue;
                    // A position for which the members have no rows gets a default entry here, and
                    // its old amounts are replaced by it.
                    const SumyPozycji z = sumy.value(pozycja);
                    // With member amounts of -3.00 and 5.00 an ordinary position takes 2.00, and
                    // one with a multiplier of 999 or -999 takes 8.00.
                    const std::pair<Kwota, Kwota> kwoty = qAbs(p->mnoznik) == 999 ? z.bezwzgledne : z.zwykle;
                    raport->Edit();
                    raport->FieldByName(QStringLiteral("PREV")).SetAsFloat(kwoty.first.NaDouble());
                    raport->FieldByName(QStringLiteral("CURR")).SetAsFloat(kwoty.second.NaDouble());
                    raport->Post();
                }
                wynik = true;
            }
        }
    } catch (...) {
        // Cancel drops just the row being edited; rows posted earlier in the loop keep their new
        // sums. It has its own try so that a failing Cancel does not hide the first error, which
        // is reported below.
        try {
            if (raport->State() != db::DataSetState::Browse)
                raport->Cancel();
        } catch (...) {
        }
        ZglosBlad(funkcja, kBladGrupy, true, QString(), true);
        wynik = false;
    }
    // A failure to find the row again is ignored, so that the controls are still switched back on.
    try {
        raport->Locate(QStringLiteral("IDD"), idd);
    } catch (...) {
    }
    raport->EnableControls();
    return wynik;
}

bool SumujDlaGrupy(db::DataSet* raport, const QString& typSpr, const QString& tabela)
{
    if (!raport)
        return false;
    // Made for this call and freed with it.
    TdtmBilanse silnik(nullptr, typSpr, tabela);
    return silnik.SumujGrupe(raport, QStringLiteral("BilanseDM.SumujDlaGrupy"));
}

// ---- automatic parent sums ------------------------------------------------------------------

bool WstawSumeAuto(db::DataSet* raport, int parent, QObject*)
{
    try {
        // The dictionary is read anew on each call. For many parents PrzeliczSumyAutomatyczne
        // reads it once and shares it.
        TSumyAutomatyczne sumy(raport, TSumyAutomatyczne::WczytajSlownik(raport));
        sumy.WstawSume(parent);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.WstawSumeAuto(tds,iParent,self)"), QStringLiteral("Błąd w trakcie obliczania sum automatycznych."),
                  false, QString(), true);
        return false;
    }
}

void WypelnijListeSum(db::DataSet* raport, db::MemTable* lista, QObject*)
{
    TSumyAutomatyczne::WypelnijListe(raport, lista, TSumyAutomatyczne::WczytajSlownik(raport));
}

// True needs at least one parent summed and none failed. The list is refilled here, so what it
// held before the call does not matter.
bool PrzeliczSumyAutomatyczne(ui::DataGrid* grid, db::MemTable* lista, QObject*)
{
    db::DataSet* raport = grid ? grid->dataSet() : nullptr;
    if (!raport)
        return false;
    try {
        // This post comes before AfterPost is taken off, so the user's own edit still runs the
        // handler.
        if (raport->State() != db::DataSetState::Browse)
            raport->Post();
    } catch (...) {
        return false;
    }
    TZapiszKursor kursor;
    const db::Bookmark zakladka = raport->GetBookmark();
    const db::DataSetEvent poZapisie = raport->AfterPost;
    // Keeps the handler from running for the sums posted below; it is put back at the end.
    raport->AfterPost = nullptr;
    raport->DisableControls();
    bool wynik = false;
    try {
        const TSlownikSum slownik = TSumyAutomatyczne::WczytajSlownik(raport);
        TSumyAutomatyczne::WypelnijListe(raport, lista, slownik);
        TSumyAutomatyczne sumy(raport, slownik);
        // The order of the list matters. If position 10 has the child 11, and 11 has the children
        // 12 and 13, then 11 must be summed first, because 10 adds the amount stored in row 11.
        for (lista->First(); !lista->Eof(); lista->Next()) {
            try {
                sumy.WstawSume(lista->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger());
                wynik = true;
            } catch (...) {
                ZglosBlad(QStringLiteral("FQutils.WstawSumeAuto(tds,iParent,self)"),
                          QStringLiteral("Błąd w trakcie obliczania sum automatycznych."), false, QString(), true);
                wynik = false;
                // The parents still to come lie no deeper and could add up a sum that was not
                // renewed, so the work stops at the first failure. Sums already written stay.
                break;
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.PrzeliczSumyAutomatyczne"), QStringLiteral("Błąd w trakcie obliczania sum automatycznych."),
                  false, QString(), true);
        wynik = false;
    }
    try {
        // The bookmark is tested first, and an error in going back is ignored, so that the
        // controls and the handler are restored.
        if (raport->BookmarkValid(zakladka))
            raport->GotoBookmark(zakladka);
    } catch (...) {
    }
    raport->EnableControls();
    raport->AfterPost = poZapisie;
    return wynik;
}

void KomunikatTylkoPodglad(bool przerwij)
{
    const QString& tekst = KomunikatWidokuTylkoDoPodgladu();
    PokazKomunikat(tekst, 0x4);
    if (przerwij)
        RaiseAbort(tekst);
}
