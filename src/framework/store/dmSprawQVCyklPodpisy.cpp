// The small satellites of a version kept in memory: its named parameters (MemSprawozdparams) and its
// signatories (MemSprawozdPodpisy, with the unit's default names from QVDOP stored for an open
// version that has none). Writes run in one transaction and never from the buffer.

#include "framework/store/dmSprawQV.h"

#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsZapytania.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"

using sprawqv::Otworz;
using sprawqv::Wykonaj;

namespace {

// A parameter a type's version always carries, added on loading when missing.
struct ParametrTypu {
    // Compared with the trimmed NAZWA of the stored rows, case included, to decide whether the
    // parameter is missing.
    QString Nazwa;
    // Used only when the parameter is added; a stored row keeps the description it has.
    QString Opis;
};

// A type not named here has no required parameters, so WczytajParametry then shows just the stored
// ones.
QList<ParametrTypu> ParametryTypu(const QString& typ)
{
    // The description follows the period gate at the moment of loading, so the same parameter can
    // be added with either text.
    if (typ == QLatin1String("WS"))
        return {{QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"),
                 CzyOkresOd20140101()
                     ? QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")
                     : QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym")}};
    if (typ == QLatin1String("RB34"))
        return {{QStringLiteral("SUMY_ROZP"), QStringLiteral("sumy według rozporządzenia")}};
    return {};
}

QString PolePodpisow(const db::DataSet& ds, const char* nazwa)
{
    // An empty result gives an empty string instead of a field read without a row. A unit with no
    // matching entry in QVDOP thus gets a row with blank names.
    return ds.IsEmpty() ? QString() : ds.FieldByName(QString::fromLatin1(nazwa)).AsString();
}

} // namespace

// ---- parameters -------------------------------------------------------------------------------

bool TdtmSprawQV::WczytajParametry(int idSpraw, const QString& typ)
{
    try {
        if (!MemSprawozdparams->Active())
            MemSprawozdparams->Open();
        // Each load replaces the previous content, so parameters of another version do not mix
        // with these.
        MemSprawozdparams->EmptyTable();
        db::SqlQuery q(BazaSprawozdan());
        QVariantMap parametry{{"IDSPRAW", idSpraw}};
        // BUF_ID is bound only in buffer mode, when the text from WarunekBufora() asks for it.
        if (TrybBufora)
            parametry.insert(QStringLiteral("BUF_ID"), IdBufora);
        // The five columns are copied by position below, so their order must stay that of the
        // first five fields of MemSprawozdparams.
        Otworz(q,
               QStringLiteral("SELECT IDSPRAWOZDPARAMS, IDSPRAW, NAZWA, WARTOSC, OPIS FROM %1 WHERE IDSPRAW = :IDSPRAW")
                       .arg(TabelaOdczytu(QStringLiteral("QVSPRAWOZDPARAMS"))) +
                   WarunekBufora() + QStringLiteral(" ORDER BY IDSPRAWOZDPARAMS"),
               parametry);
        QStringList nazwy;
        for (q.First(); !q.Eof(); q.Next()) {
            MemSprawozdparams->Append();
            for (int i = 0; i < 5; ++i)
                MemSprawozdparams->Fields(i).SetValue(q.Fields(i).Value());
            MemSprawozdparams->Post();
            // Names are collected trimmed, because a padded column value would not equal the
            // type's name and the parameter would be added twice.
            nazwy << q.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
        }
        // Required parameters missing from the stored ones are added in memory only; they reach
        // the database with the next ZapiszParametry. A version of type RB34 with no stored
        // SUMY_ROZP gets that row with its description and no WARTOSC.
        for (const ParametrTypu& p : ParametryTypu(typ)) {
            if (nazwy.contains(p.Nazwa))
                continue;
            MemSprawozdparams->Append();
            MemSprawozdparams->FieldByName(QStringLiteral("IDSPRAWOZD")).SetAsInteger(idSpraw);
            MemSprawozdparams->FieldByName(QStringLiteral("NAZWA")).SetAsString(p.Nazwa);
            MemSprawozdparams->FieldByName(QStringLiteral("OPIS")).SetAsString(p.Opis);
            MemSprawozdparams->Post();
        }
        MemSprawozdparams->First();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.WczytajParametry"), QStringLiteral("Nie wczytano parametrów sprawozdania."), true,
                  QString(), true);
        return false;
    }
}

bool TdtmSprawQV::ZapiszParametry(int idSpraw)
{
    // Never loaded: nothing of the stored parameters is known to be replaced.
    if (!MemSprawozdparams->Active())
        return true;
    // The buffer's keys are not the main tables' keys.
    if (TrybBufora)
        return false;
    try {
        // An edit still in progress is posted first, so the loop below reads it too.
        PostX(MemSprawozdparams);
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        db::SqlQuery q(BazaSprawozdan());
        // The whole set is replaced instead of compared row by row, which also covers renamed and
        // removed parameters. An open but empty table therefore deletes all stored ones. Delete
        // and inserts share the transaction, so a failed insert brings the old rows back.
        Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWOZDPARAMS WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // The text is set once and only the parameters change from row to row. IDSPRAWOZDPARAMS is
        // not among the columns, so the rows do not take over their former keys.
        q.SetSQL(QStringLiteral("INSERT INTO QVSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC, OPIS) "
                                "VALUES (:IDSPRAW, :NAZWA, :WARTOSC, :OPIS)"));
        // The loop moves the table's position, so the user's row is remembered here and restored
        // after it.
        const db::Bookmark miejsce = MemSprawozdparams->GetBookmark();
        for (MemSprawozdparams->First(); !MemSprawozdparams->Eof(); MemSprawozdparams->Next()) {
            // The key comes from the argument and not from the row, so the parameters in memory
            // can be stored under another version than the one they were read for.
            q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
            for (const char* pole : {"NAZWA", "WARTOSC", "OPIS"})
                q.ParamByName(QString::fromLatin1(pole)).SetValue(MemSprawozdparams->FieldByName(QString::fromLatin1(pole)).Value());
            q.ExecSQL();
        }
        if (MemSprawozdparams->BookmarkValid(miejsce))
            MemSprawozdparams->GotoBookmark(miejsce);
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszParametry"), QStringLiteral("Nie zapisano parametrów sprawozdania."), true,
                  QString(), true);
        return false;
    }
}

// ---- signatories ------------------------------------------------------------------------------

namespace {

// Gives 0 when there is no current version. Callers that write test for a current row separately
// and do not rely on this value.
int KluczBiezacejWersji(const db::MemTable& wersje)
{
    return wersje.Active() && !wersje.IsEmpty() ? wersje.FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
}

// The live query on the stored signatories of a version (the buffer's twin of the slice while the
// module reads the buffer).
bool OtworzPodpisyWersji(TdtmSprawQV& m, int idSpraw)
{
    db::SqlQuery* q = m.QVSPRAWOZDpodpisy;
    // The query is shared by loading and saving, so it is closed before it gets a new text. The
    // parameters follow the text, since they are named in it.
    q->Close();
    q->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(m.TabelaOdczytu(QStringLiteral("QVSPRAWOZDPODPISY"))) +
              m.WarunekBufora());
    q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    // Runs after the text is set, because the buffer condition is part of that text.
    m.UstawParametrBufora(q);
    return OtworzTabele(q);
}

// Whether the user may change the signatories of this report type and unit.
bool MozeZmieniacPodpisy(const QString& typ, int idQv)
{
    // Both rights are needed: one for the report type, the other for the unit.
    return HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"), typ) && HasUnitRight(idQv);
}

} // namespace

// Fills MemSprawozdPodpisy with a single row for the version asked for; -2 stands for the current
// version of MemSprawozd. When the version has no stored signatories, the current one may first
// get the unit's default names, and the query then shows that row.
bool TdtmSprawQV::QVSprawozdPodpisyWczytaj(int idSpraw)
{
    bool wynik = false;
    try {
        const bool jestBiezacy = MemSprawozd->Active() && !MemSprawozd->IsEmpty();
        const int biezacy = KluczBiezacejWersji(*MemSprawozd);
        if (OtworzPodpisyWersji(*this, idSpraw == -2 ? biezacy : idSpraw)) {
            if (!MemSprawozdPodpisy->Active())
                MemSprawozdPodpisy->Open();
            // A pending edit is closed before the table is emptied and filled again.
            PostX(MemSprawozdPodpisy);
            bool gotowe = true;
            // Defaults are stored only when nothing is stored for the version read, a current
            // version exists in the main tables, it is not approved, and the user may change
            // signatories. Failing any of these, loading goes on without a write and shows an
            // empty row.
            if (QVSPRAWOZDpodpisy->IsEmpty() && jestBiezacy && !TrybBufora &&
                !sprawqv::DataZatwierdzenia(MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value()) &&
                MozeZmieniacPodpisy(MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(),
                                    MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger()))
                gotowe = ZapiszDomyslnePodpisy(biezacy);
            if (gotowe) {
                MemSprawozdPodpisy->EmptyTable();
                // One row is appended even when nothing is stored, with null in all four fields,
                // so that there is a row to edit. The save later reads the names from it.
                MemSprawozdPodpisy->Append();
                for (const char* pole : {"ID", "IDSPRAW", "PRZEWZARZ", "SKARBNIK"}) {
                    const QString nazwa = QString::fromLatin1(pole);
                    MemSprawozdPodpisy->FieldByName(nazwa).SetValue(QVSPRAWOZDpodpisy->IsEmpty()
                                                                        ? QVariant()
                                                                        : QVSPRAWOZDpodpisy->FieldByName(nazwa).Value());
                }
                MemSprawozdPodpisy->Post();
                wynik = true;
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.QVSprawozdPodpisyWczytaj"), QString(), true, QString(), true);
        wynik = false;
    }
    // Both queries are closed on every path, after an error too. From here on the names live only
    // in MemSprawozdPodpisy.
    QVDOP->Close();
    QVSPRAWOZDpodpisy->Close();
    return wynik;
}

// Returns true with QVSPRAWOZDpodpisy open on the version biezacy, which may differ from the
// version the loader was asked for. The unit and period are read from the current row of
// MemSprawozd, so the caller must have checked that there is one.
bool TdtmSprawQV::ZapiszDomyslnePodpisy(int biezacy)
{
    // The last day of the period decides whose names apply, not the day of loading.
    const QDate dzien = KoniecOkresu(MemSprawozd->FieldByName(QStringLiteral("ROK")).AsString().trimmed(),
                                     MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString().trimmed());
    QVDOP->Close();
    // An entry applies when the day lies between DPOCZ and DKON, both ends included: for a period
    // ending on 31 March, one valid from 1 January to 31 March still counts. Of several, the one
    // with the highest HISTORIA comes first and is used. The day is bound twice, under two names.
    QVDOP->SetSQL(QStringLiteral("SELECT PRZEWZARZ, SKARNIK FROM QVDOP WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK "
                                 "AND DPOCZ <= :DZIEN AND DKON >= :DZIEN2 ORDER BY HISTORIA DESC"));
    QVDOP->ParamByName(QStringLiteral("ID_QV")).SetAsInteger(MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger());
    QVDOP->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(MemSprawozd->FieldByName(QStringLiteral("ID_VEK")).AsInteger());
    QVDOP->ParamByName(QStringLiteral("DZIEN")).SetValue(dzien);
    QVDOP->ParamByName(QStringLiteral("DZIEN2")).SetValue(dzien);
    // Without the unit's entry query nothing is written, and the loader then leaves its table as
    // it was and returns false.
    if (!OtworzTabele(QVDOP))
        return false;
    db::Connection* baza = BazaSprawozdan();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    db::SqlQuery q(baza);
    // The row is the current version's: the version read may be an older one (a correction copies
    // the corrected version's signatories), whose key then has no stored row either.
    Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", biezacy}});
    const bool jest = q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
    q.Close();
    // A row already stored for the current version is left alone, so the defaults never overwrite
    // names entered earlier.
    if (!jest)
        Wykonaj(q,
                QStringLiteral("INSERT INTO QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (:IDSPRAW, :PRZEWZARZ, :SKARBNIK)"),
                {{"IDSPRAW", biezacy},
                 {"PRZEWZARZ", PolePodpisow(*QVDOP, "PRZEWZARZ")},
                 {"SKARBNIK", PolePodpisow(*QVDOP, "SKARNIK")}});
    // Committed before the query is opened again, so the loader reads a row that is already final.
    transakcja.commit();
    QVDOP->Close();
    // The live query shows the stored row.
    return OtworzPodpisyWersji(*this, biezacy);
}

// Writes the names from memory to the current version, then closes the memory table. The result is
// false only when the signatories were not loaded. True does not mean that something was written:
// an approved version, a missing right or a reported error end in true as well.
bool TdtmSprawQV::QVSprawozdPodpisyZapisz(bool zamknijZapytanie, int idSpraw)
{
    if (!MemSprawozdPodpisy->Active())
        return false;
    try {
        const bool jestBiezacy = MemSprawozd->Active() && !MemSprawozd->IsEmpty();
        const int biezacy = KluczBiezacejWersji(*MemSprawozd);
        // The same meaning of -2 as in QVSprawozdPodpisyWczytaj.
        if (idSpraw == -2)
            idSpraw = biezacy;
        // The query is opened even when nothing can be saved, so a caller that asked to keep it
        // open finds it on this version.
        if (OtworzPodpisyWersji(*this, idSpraw) && !TrybBufora && jestBiezacy) {
            db::Connection* baza = BazaSprawozdan();
            db::SqlQuery q(baza);
            // The approval date is read from the database and not from MemSprawozd, which may be
            // older than an approval made since it was loaded.
            Otworz(q, QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
            // A version without a header counts as not open, so no signatories are written for a
            // deleted one.
            const bool otwarta = !q.IsEmpty() && !sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value());
            q.Close();
            if (otwarta && MozeZmieniacPodpisy(MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(),
                                               MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger())) {
                // The edit in progress is posted before its values are read into the map.
                PostX(MemSprawozdPodpisy);
                const QVariantMap wartosci{
                    {"IDSPRAW", biezacy},
                    {"PRZEWZARZ", MemSprawozdPodpisy->FieldByName(QStringLiteral("PRZEWZARZ")).Value()},
                    {"SKARBNIK", MemSprawozdPodpisy->FieldByName(QStringLiteral("SKARBNIK")).Value()}};
                db::Transaction transakcja(baza, db::Transaction::JoinRunning);
                // One row per version: the current version's row is changed when it exists.
                Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = :IDSPRAW"),
                       {{"IDSPRAW", biezacy}});
                const bool jest = q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
                q.Close();
                // Both statements use the same three parameter names, so one map serves either. In
                // the update IDSPRAW finds the row; in the insert it is the new row's key.
                Wykonaj(q,
                        jest ? QStringLiteral("UPDATE QVSPRAWOZDPODPISY SET PRZEWZARZ = :PRZEWZARZ, SKARBNIK = :SKARBNIK "
                                              "WHERE IDSPRAW = :IDSPRAW")
                             : QStringLiteral("INSERT INTO QVSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) "
                                              "VALUES (:IDSPRAW, :PRZEWZARZ, :SKARBNIK)"),
                        wartosci);
                // Committed before the query is reopened. An exception before this line ends the
                // transaction without a commit and is reported below.
                transakcja.commit();
                // The live query shows what was written.
                OtworzPodpisyWersji(*this, biezacy);
            }
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.QVSprawozdPodpisyZapisz"), QString(), true, QString(), true);
    }
    // With false the query stays open for the caller, who then has to close it.
    if (zamknijZapytanie)
        QVSPRAWOZDpodpisy->Close();
    // The memory table is closed whatever happened above, so a second save returns false until the
    // signatories are loaded again.
    MemSprawozdPodpisy->Close();
    return true;
}
