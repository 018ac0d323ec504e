// Versions of a report: the placeholder and the next version, loading the versions into MemSprawozd,
// writing the edited headers back, and a placeholder turned into version 0.

#include "dmSprawQV.h"

#include "dmSprawQVPomocnicze.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"
#include "schema/everystart/CzyNieSkladowa.h"

#include "platform/db/Connection.h"

using sprawqv::Otworz;
using sprawqv::Wykonaj;

namespace {

// The eight columns that identify one report. In QVSPRAWAKT they lead to the row of the current
// version; in QVSPRAWOZD they match all its versions, so WERSJA has to be added there to reach a
// single header.
const QString kKluczAktualnej = QStringLiteral(
    "ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR "
    "AND PODTYP = :PODTYP AND CZAST = :CZAST");

// The keys must stay equal to the placeholders in kKluczAktualnej, because the two are used
// together. Callers copy the map and add further columns to the copy.
QVariantMap KluczSprawozdania(const IdentyfikacjaSprawozdania& s)
{
    return {{"ID_QV", s.IdQv},   {"ID_VEK", s.IdVek},   {"ROK", s.Rok},       {"OKRES", s.Okres},
            {"OKRES2", s.Okres2}, {"TYPSPR", s.Typ}, {"PODTYP", s.Podtyp}, {"CZAST", s.Czast}};
}

QDate DataSkwOkresu(const QString& rok, const QString& okres)
{
    return DomyslnaDataSkwOkresu(rok, okres).date();
}

} // namespace

// Gives 0 for a type without subtypes and otherwise reads the subtype from the current row of
// rxqrQVSprawPlan, so the answer depends on where that cursor stands. A result of -1 means the
// subtype could not be determined.
int TdtmSprawQV::PodajPodtyp(const QString& typ)
{
    if (!CzyTypZPodtypami(typ))
        return 0;
    // The row must belong to the requested type; with the cursor on another type its PODTYP would
    // be a valid number for the wrong report.
    if (!rxqrQVSprawPlan->Active() || rxqrQVSprawPlan->IsEmpty() ||
        rxqrQVSprawPlan->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed() != typ)
        return -1;
    return rxqrQVSprawPlan->FieldByName(QStringLiteral("PODTYP")).AsInteger();
}

// Finds the kind of the unit in the period, then counts the QVS_TYPOKR rows that list this type
// for that kind.
bool TdtmSprawQV::CzyTypWymagany(int idVek, int idQv, int okres2, const QString& okres, const QString& rok, const QString& typ)
{
    bool jestWiersz = false;
    const QString rodzaj = sprawqv::RodzajJednostki(BazaSprawozdan(), idVek, idQv, rok, okres, okres2, &jestWiersz);
    // An empty kind must stop here: the pattern below would become "%%", which matches any GMPW
    // that is not null, and the type would count as required.
    if (!jestWiersz || rodzaj.isEmpty())
        return false;
    db::SqlQuery q(BazaSprawozdan());
    // Just the first letter of the kind is compared. A kind "GM" gives the pattern "%G%", which
    // finds a GMPW containing G at any position.
    Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM QVS_TYPOKR WHERE TYPSPR = :TYPSPR AND OKRES = :OKRES "
                             "AND OKRES2 = :OKRES2 AND GMPW LIKE :RODZAJ"),
           {{"TYPSPR", typ}, {"OKRES", okres}, {"OKRES2", okres2}, {"RODZAJ", QString(u'%' + rodzaj.left(1) + u'%')}});
    return q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
}

// Returns the IDSPRAW of the new header, or 0 when none was made: unknown subtype, type not
// required, an existing report with tylkoNowe set, or an error. Passing podtyp as -1 asks for a
// lookup in the plan.
int TdtmSprawQV::UtworzWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                              int podtyp, bool tylkoNowe, int czast)
{
    try {
        if (podtyp == -1)
            podtyp = PodajPodtyp(typ);
        if (podtyp == -1 || !CzyTypWymagany(idVek, idQv, okres2, okres, rok, typ))
            return 0;
        return UtworzWersjeWTransakcji({typ, idVek, idQv, rok, okres, okres2, podtyp, czast}, tylkoNowe);
    } catch (...) {
        // The exception ends here as a reported error and a 0, so callers need no handler of their
        // own but cannot tell a failure from a refusal by the result.
        ZglosBlad(QStringLiteral("TdtmSprawQV.UtworzWersje"), QStringLiteral("Nie utworzono wersji sprawozdania."), true,
                  QString(), true);
        return 0;
    }
}

// Inserts the version's header into QVSPRAWOZD, reads back its key and then points the report's
// QVSPRAWAKT row at it. The order matters, since the pointer row stores the IDSPRAW that exists
// only after the header is inserted.
int TdtmSprawQV::UtworzWersjeWTransakcji(const IdentyfikacjaSprawozdania& s, bool tylkoNowe)
{
    db::Connection* baza = BazaSprawozdan();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    const QVariantMap klucz = KluczSprawozdania(s);
    db::SqlQuery q(baza);
    Otworz(q, QStringLiteral("SELECT WERSJA, DAT_SKW FROM QVSPRAWAKT WHERE ") + kKluczAktualnej, klucz);
    const bool jest = !q.IsEmpty();
    // Without a pointer row the version stays -1, the placeholder. Otherwise it is the current one
    // plus 1: -1 gives 0, and 3 gives 4.
    int wersja = -1;
    QDate dataSkw;
    QVariantMap nowyWskaznik;
    if (jest) {
        // With tylkoNowe an existing report is left alone, and the return comes before the first
        // write.
        if (tylkoNowe)
            return 0;
        wersja = q.FieldByName(QStringLiteral("WERSJA")).AsInteger() + 1;
        // A further version inherits the date of the pointer row; the default date of the period
        // is used just for a report's first header.
        dataSkw = q.FieldByName(QStringLiteral("DAT_SKW")).AsDate();
    } else {
        Otworz(q, QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM QVS_TYPOKR WHERE OKRES = :OKRES AND OKRES2 = :OKRES2 "
                                 "AND TYPSPR = :TYPSPR"),
               {{"OKRES", s.Okres}, {"OKRES2", s.Okres2}, {"TYPSPR", s.Typ}});
        // When the type has no settings for the period, the three flags are still added as nulls,
        // so that the later INSERT finds a value for each of its parameters.
        for (const char* pole : {"PRZEKAZ", "OBOW", "PRZEKPUSTE"})
            nowyWskaznik.insert(QString::fromLatin1(pole), q.IsEmpty() ? QVariant() : q.FieldByName(QString::fromLatin1(pole)).Value());
        // This has to follow the loop, because it replaces the PRZEKAZ value read from the
        // settings with "0".
        if (!CzyNieSkladowa(baza, s.Typ, s.Podtyp))
            nowyWskaznik.insert(QStringLiteral("PRZEKAZ"), QStringLiteral("0"));
        dataSkw = DataSkwOkresu(s.Rok, s.Okres);
    }

    db::SqlQuery polecenie(baza);
    QVariantMap naglowek = klucz;
    naglowek.insert({{"WERSJA", wersja},
                     {"DATAROZP", QDate::currentDate()},
                     {"DAT_SKW", dataSkw},
                     {"AUTOSUM", QStringLiteral("T")},
                     {"NODATA", QStringLiteral("T")},
                     {"STAMP", QStringLiteral("wersja robocza")},
                     {"ZRODLODAN", QStringLiteral("M")},
                     {"WERPROG", QStringLiteral("3.10.4")}});
    Wykonaj(polecenie,
            QStringLiteral("INSERT INTO QVSPRAWOZD (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, WERSJA, DATAROZP, DAT_SKW, "
                           "PODTYP, AutoSum, NoData, Stamp, ZRODLODAN, WERPROG, CZAST) VALUES (:ID_QV, :ID_VEK, :ROK, :OKRES, "
                           ":OKRES2, :TYPSPR, :WERSJA, :DATAROZP, :DAT_SKW, :PODTYP, :AUTOSUM, :NODATA, :STAMP, :ZRODLODAN, "
                           ":WERPROG, :CZAST)"),
            naglowek);
    // The INSERT does not supply IDSPRAW, so the new header is looked up by the report's key
    // together with the version just written.
    QVariantMap wersjaKlucz = klucz;
    wersjaKlucz.insert(QStringLiteral("WERSJA"), wersja);
    Otworz(q, QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE ") + kKluczAktualnej + QStringLiteral(" AND WERSJA = :WERSJA"),
           wersjaKlucz);
    const int idSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    // Throwing leaves before the commit and before the pointer row is touched; UtworzWersje turns
    // the exception into 0.
    if (idSpraw <= 0)
        throw db::Error(QStringLiteral("Nie odczytano klucza nowego nagłówka sprawozdania."));

    Otworz(q, QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND ID_QV = :ID_QV"),
           {{"ROK", s.Rok}, {"OKRES", s.Okres}, {"OKRES2", s.Okres2}, {"ID_QV", s.IdQv}});
    // A unit with no QVOBS row for the period is treated like one that is not a group and gets
    // "J".
    const bool grupa = !q.IsEmpty() && q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed() == QLatin1String("G");
    QVariantMap wskaznik = klucz;
    wskaznik.insert({{"WERSJA", wersja}, {"IDSPRAW", idSpraw}, {"RODZSPR", grupa ? QStringLiteral("G") : QStringLiteral("J")}});
    if (jest) {
        // An existing pointer row only moves to the new version. Its DAT_SKW and the flags
        // PRZEKAZ, OBOW and PRZEKPUSTE keep their values.
        Wykonaj(polecenie, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = :WERSJA, IDSPRAW = :IDSPRAW, RODZSPR = :RODZSPR WHERE ") +
                               kKluczAktualnej,
                wskaznik);
    } else {
        // The first pointer row needs the flags and the date as well, which the branch without a
        // current version prepared above.
        wskaznik.insert(nowyWskaznik);
        wskaznik.insert(QStringLiteral("DAT_SKW"), dataSkw);
        Wykonaj(polecenie,
                QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW, "
                               "DAT_SKW, PRZEKAZ, OBOW, PRZEKPUSTE, RODZSPR) VALUES (:ID_QV, :ID_VEK, :ROK, :OKRES, :OKRES2, "
                               ":TYPSPR, :PODTYP, :CZAST, :WERSJA, :IDSPRAW, :DAT_SKW, :PRZEKAZ, :OBOW, :PRZEKPUSTE, :RODZSPR)"),
                wskaznik);
    }
    // The commit covers both tables, so a header does not get stored without the pointer row that
    // refers to it.
    transakcja.commit();
    return idSpraw;
}

// Takes the unit and period from the current main record. The -1 makes UtworzWersje look the
// subtype up in the plan, and false allows a next version of an existing report.
int TdtmSprawQV::UtworzWersjeBiezacej(const QString& typ, int czast)
{
    return UtworzWersje(typ, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                        sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                        sprawqv::PoleMemMain("Okres2").toInt(), -1, false, czast);
}

// Expects MemSprawozd to be in an appended or edited record, which the caller then posts. Columns
// that MemSprawozd does not have are skipped.
void TdtmSprawQV::KopiujNaglowek(const db::DataSet& naglowek)
{
    // The fields the two share are copied by name.
    for (int i = 0; i < naglowek.FieldCount(); ++i)
        if (db::Field* f = MemSprawozd->FindField(naglowek.Fields(i).FieldName()))
            f->SetValue(naglowek.Fields(i).Value());
    // JESTU is derived here from the remarks: "U" when they hold more than blanks, null otherwise.
    // Like ZDOPIS below, it is set after the copying so that the derived value is the one that
    // stays.
    const bool uwaga = !naglowek.FieldByName(QStringLiteral("Uwagi")).AsString().trimmed().isEmpty();
    MemSprawozd->FieldByName(QStringLiteral("JESTU")).SetValue(uwaga ? QVariant(QStringLiteral("U")) : QVariant());
    MemSprawozd->FieldByName(QStringLiteral("ZDOPIS"))
        .SetAsString(NazwaZrodlaDanych(naglowek.FieldByName(QStringLiteral("ZRODLODAN")).AsString().trimmed()));
}

// Adds to whatever MemSprawozd already holds, so the caller empties it first.
void TdtmSprawQV::WypelnijMemSprawozd(db::DataSet& naglowki)
{
    for (naglowki.First(); !naglowki.Eof(); naglowki.Next()) {
        MemSprawozd->Append();
        KopiujNaglowek(naglowki);
        MemSprawozd->Post();
    }
}

// Fills MemSprawozd with all versions of one report, creating the first when there is none, and
// leaves the cursor on the highest. Returns the number of versions, or -1 on an error; 0 means
// that no version exists and none could be created.
int TdtmSprawQV::WczytajWersjeJednostki(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                                        int okres2, int czast)
{
    db::Field& klucz = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW"));
    MemSprawozd->DisableControls();
    // IDSPRAW is read-only outside this load. The lock is lifted because the copied headers bring
    // their key with them, and it is set again at the end on success and failure alike.
    klucz.SetReadOnly(false);
    int wynik = -1;
    try {
        const int podtyp = PodajPodtyp(typ);
        if (!MemSprawozd->Active())
            MemSprawozd->Open();
        MemSprawozd->EmptyTable();
        // The identity is remembered before the query, and the query's parameters are built from
        // it. A podtyp of -1 goes in as it is; UtworzWersje then repeats the lookup and, if it
        // fails again, creates nothing.
        m_ostatnieWersje = {typ, idVek, idQv, rok, okres, okres2, podtyp, czast};
        // The table and the extra condition depend on buffer mode. The order by WERSJA is relied
        // on later: the first row is the lowest version, with a placeholder's -1 ahead of the
        // rest, and the last row is the newest.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND CZAST = :CZAST "
                                           "AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR "
                                           "AND PODTYP = :PODTYP")
                                .arg(TabelaOdczytu(QStringLiteral("QVSPRAWOZD"))) +
                            WarunekBufora() + QStringLiteral(" ORDER BY WERSJA");
        QVariantMap parametry = KluczSprawozdania(m_ostatnieWersje);
        if (TrybBufora)
            parametry.insert(QStringLiteral("BUF_ID"), IdBufora);
        auto czytaj = [&] { Otworz(*rxqrSpraw, sql, parametry); };
        czytaj();
        // The result of UtworzWersje is not needed, since the second read shows whether a header
        // appeared.
        if (rxqrSpraw->IsEmpty()) {
            UtworzWersje(typ, idVek, idQv, rok, okres, okres2, -1, false, czast);
            czytaj();
        }
        WypelnijMemSprawozd(*rxqrSpraw);
        MemSprawozd->Last();
        wynik = MemSprawozd->RecordCount();
    } catch (...) {
        // A partial list would pass for an existing report.
        if (MemSprawozd->State() != db::DataSetState::Browse && MemSprawozd->Active())
            MemSprawozd->Cancel();
        // Opening the table may be the very step that failed, hence the test before emptying it.
        if (MemSprawozd->Active())
            MemSprawozd->EmptyTable();
        ZglosBlad(QStringLiteral("TdtmSprawQV.WczytajWersjeJednostki"), QStringLiteral("Nie wczytano wersji sprawozdania."), true,
                  QString(), true);
        wynik = -1;
    }
    // The handler above does not rethrow, so these lines run on both paths and balance the
    // DisableControls at the start.
    klucz.SetReadOnly(true);
    MemSprawozd->EnableControls();
    return wynik;
}

int TdtmSprawQV::WczytajWersje(const QString& typ, int czast)
{
    return WczytajWersjeJednostki(typ, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                                  sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                                  sprawqv::PoleMemMain("Okres2").toInt(), czast);
}

// Returns true when there is nothing to write, so callers can treat an empty list as saved. A
// false means that an error was reported.
bool TdtmSprawQV::ZapiszNaglowki()
{
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return true;
    // The loop below moves the cursor through all rows, so the user's current version is
    // remembered and restored afterwards, also after an error.
    const db::Bookmark biezacy = MemSprawozd->GetBookmark();
    MemSprawozd->DisableControls();
    bool wynik = true;
    try {
        // An edit still open is dealt with before the cursor moves, and inside the try, so that a
        // refused record is reported like any other failure.
        MemSprawozd->CheckBrowseMode();
        MemSprawozd->First();
        // Rows are sorted by version, so the first one tells whether the report is still a
        // placeholder. With -1 there nothing is written and the result is still true.
        if (MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger() >= 0) {
            db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
            db::SqlQuery q(BazaSprawozdan());
            // For a lone version 0 the pointer row is set to 0 too, in the same transaction, so
            // that QVSPRAWAKT agrees with the header.
            if (MemSprawozd->FieldByName(QStringLiteral("WERSJA")).AsInteger() == 0 && MemSprawozd->RecordCount() == 1)
                Wykonaj(q, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE IDSPRAW = :IDSPRAW"),
                        {{"IDSPRAW", MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger()}});
            q.SetSQL(QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = :WERSJA, DAT_SKW = :DAT_SKW, NoData = :NoData, "
                                    "AutoSum = :AutoSum, CountB = :CountB, CountO = :CountO, CountI = :CountI, Uwagi = :Uwagi, "
                                    "DOPOPR = :DOPOPR, KTOPOPR = :KTOPOPR, DOKIEDY = :DOKIEDY, Aktualne = :Aktualne "
                                    "WHERE IDSPRAW = :IDSPRAW"));
            // Each name serves both as a parameter of the statement and as a field of MemSprawozd.
            // A column added to the UPDATE must be added here as well, or its parameter is never
            // set.
            const QStringList pola{"WERSJA", "DAT_SKW", "NoData", "AutoSum", "CountB", "CountO", "CountI",
                                   "Uwagi", "DOPOPR", "KTOPOPR", "DOKIEDY", "Aktualne", "IDSPRAW"};
            for (; !MemSprawozd->Eof(); MemSprawozd->Next()) {
                for (const QString& p : pola)
                    q.ParamByName(p).SetValue(MemSprawozd->FieldByName(p).Value());
                q.ExecSQL();
            }
            // One commit for all the rows: if one fails, the exception skips it.
            transakcja.commit();
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszNaglowki"), QStringLiteral("Nie zapisano nagłówków sprawozdania."), true,
                  QString(), true);
        wynik = false;
    }
    if (MemSprawozd->BookmarkValid(biezacy))
        MemSprawozd->GotoBookmark(biezacy);
    MemSprawozd->EnableControls();
    return wynik;
}

// Returns true only when a placeholder was turned and committed. A false covers both a report that
// is no placeholder and a reported error.
bool TdtmSprawQV::InicjujWersje(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                                int podtyp, int czast)
{
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        if (!InicjujWersjeWTabelach({typ, idVek, idQv, rok, okres, okres2, podtyp, czast}))
            return false;
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.InicjujWersje"), QStringLiteral("Nie zainicjowano wersji sprawozdania."), true,
                  QString(), true);
        return false;
    }
}

// Opens no transaction of its own and changes two tables, so it must be called inside one, as
// InicjujWersje does.
bool TdtmSprawQV::InicjujWersjeWTabelach(const IdentyfikacjaSprawozdania& s)
{
    db::SqlQuery q(BazaSprawozdan());
    Otworz(q, QStringLiteral("SELECT IDSPRAW, WERSJA FROM QVSPRAWAKT WHERE OKRES = :OKRES AND ROK = :ROK AND CZAST = :CZAST "
                             "AND TYPSPR = :TYPSPR AND PODTYP = :PODTYP AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV"),
           {{"OKRES", s.Okres}, {"ROK", s.Rok}, {"CZAST", s.Czast}, {"TYPSPR", s.Typ}, {"PODTYP", s.Podtyp},
            {"ID_VEK", s.IdVek}, {"ID_QV", s.IdQv}});
    // Only a pointer row at -1 is accepted. A repeated call finds 0 and stops here, so it cannot
    // reset the date and flags of a report already begun.
    if (q.IsEmpty() || q.FieldByName(QStringLiteral("WERSJA")).AsInteger() != -1)
        return false;
    const int idSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    db::SqlQuery polecenie(BazaSprawozdan());
    Wykonaj(polecenie, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
    // The header is found by the same IDSPRAW as the pointer row. Its date goes back to the
    // period's default and both flags to 'T'.
    Wykonaj(polecenie,
            QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = 0, DAT_SKW = :DAT_SKW, NoData = 'T', AutoSum = 'T' "
                           "WHERE IDSPRAW = :IDSPRAW"),
            {{"DAT_SKW", DataSkwOkresu(s.Rok, s.Okres)}, {"IDSPRAW", idSpraw}});
    return true;
}

// Reads the positions of the version under the MemSprawozd cursor, so the versions must be loaded
// and the wanted one current.
bool TdtmSprawQV::WczytajSprawozdanie(const QString& typ)
{
    return WczytajPozycje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
}

// Saves the positions of the current version. A false may mean an empty list, an approved report,
// a refusal by ZapiszPozycje or a reported error; only the last is announced here.
bool TdtmSprawQV::ZapiszSprawozdanie(const QString& typ, bool sumaKontrolna)
{
    try {
        if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
            return false;
        const int idSpraw = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // The DATAZAK held in memory is tested first, which spares the second check when the date
        // is already there. CzyZatwierdzona then asks by key, since the loaded list may be older
        // than the stored state.
        if (sprawqv::DataZatwierdzenia(MemSprawozd->FieldByName(QStringLiteral("DATAZAK")).Value()) || CzyZatwierdzona(idSpraw))
            return false;
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        if (!ZapiszPozycje(typ, idSpraw, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                           sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                           sprawqv::PoleMemMain("Okres2").toInt(), sumaKontrolna))
            return false;
        // Reached only when ZapiszPozycje accepted everything; a refusal returns above without a
        // commit.
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszSprawozdanie"), QStringLiteral("Nie zapisano sprawozdania."), true, QString(),
                  true);
        return false;
    }
}
