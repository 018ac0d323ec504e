// The Rb-WS data module: its memory tables and their handlers, the counted pair, loading and saving
// a version, filling a new one from the position dictionary, and the group sums.

#include "reports/liabilities_receivables/structural/dmSprawQV_WS.h"

#include "framework/forms/WidokiPozycji.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/PozycjeNowegoSprawozdania.h"
#include "framework/store/SumaGroszySql.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/Zaokraglenia.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Mirrors the instance held by ModulWS(). UtworzModulWS and ZwolnijModulWS refresh it after every
// call, so it is null until a creation succeeds and code using it has to allow for that.
TdtmSprawQV_WS* dtmSprawQV_WS = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_WS>& ModulWS()
{
    // A function-local static is built on the first call, so the holder does not depend on the
    // order in which globals of other source files are initialised.
    static TModulRodziny<TdtmSprawQV_WS> modul;
    return modul;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------

TdtmSprawQV_WS::TdtmSprawQV_WS(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_WS"));
    MemWS = UtworzTabelePozycji(this, QStringLiteral("MemWS"), QStringLiteral("QVWS"), &SrcWS, QStringLiteral("SrcWS"));
    MemWSR = UtworzTabelePozycji(this, QStringLiteral("MemWSR"), QStringLiteral("QVWS"), &SrcWSR, QStringLiteral("SrcWSR"));
    // The two amount columns look alike in both tables but are validated differently: MemWS goes
    // through the empty-to-zero rule and the shared amount check, MemWSR through the rounding
    // handler. The formats follow suit, with decimals for the typed rows and whole numbers for the
    // copy.
    for (const char* k : {"PREV", "CURR"}) {
        db::Field& f = MemWS->FieldByName(QLatin1String(k));
        f.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
        f.SetEditFormat(QStringLiteral("#0.00###"));
        f.OnValidate = [this](db::Field& pole) { MemWSvalidate(pole); };
        db::Field& r = MemWSR->FieldByName(QLatin1String(k));
        r.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
        r.SetEditFormat(QStringLiteral("#0"));
        r.OnValidate = [this](db::Field& pole) { MemNotNullRFieldChange(pole); };
    }
    MemWS->AfterPost = [this](db::DataSet& ds) { MemWSAfterPost(ds); };
    MemWSR->AfterPost = [this](db::DataSet& ds) { MemWSAfterPost(ds); };
    MemWSR->BeforeEdit = [this](db::DataSet& ds) { MemWSRBeforeEdit(ds); };

    SrcSprawozdparams = new db::DataSource(MemSprawozdparams, this);
    SrcSprawozdparams->setObjectName(QStringLiteral("SrcSprawozdparams"));

    MemS_SprPoz = UtworzTabelePozycjiSlownika(this);
    SrcS_SprPoz = new db::DataSource(MemS_SprPoz, this);
    SrcS_SprPoz->setObjectName(QStringLiteral("SrcS_SprPoz"));
    rxqrS_SprPoz = sprawqv::ZapytanieModulu(this, "rxqrS_SprPoz");
    qryLiczZbior = sprawqv::ZapytanieModulu(this, "qryLiczZbior");
    SumyWstrzymane = true;
}

const QString& TdtmSprawQV_WS::KomunikatTylkoPodglad()
{
    return KomunikatWidokuTylkoDoPodgladu();
}

// ---- handlers ----------------------------------------------------------------------------------

void TdtmSprawQV_WS::MemNotNullFieldChange(db::Field& pole)
{
    // An emptied amount is written back as 0 through the owning table and the method leaves at
    // once, so the amount check is not run for the empty value. The check itself needs dtmInpQV,
    // hence the null test below.
    if (pole.IsNull()) {
        pole.Owner()->setFieldValue(pole.Index(), 0.0);
        return;
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzKwote(pole);
}

void TdtmSprawQV_WS::MemNotNullRFieldChange(db::Field& pole)
{
    // This test stands before the suspension test on purpose of order: an emptied amount becomes 0
    // even while the sums are suspended, whereas scaling and rounding wait until they are
    // released.
    if (pole.IsNull()) {
        pole.Owner()->setFieldValue(pole.Index(), 0.0);
        return;
    }
    if (SumyWstrzymane)
        return;
    // The flag also guards against re-entry. If writing the result validates the field again, that
    // inner call stops at the test above; without it a value in thousands would be divided twice.
    // For example 1234567.50 becomes 1234.5675 and is stored as 1235, and a second pass would turn
    // 1235 into 1.
    SumyWstrzymane = true;
    double v = pole.AsFloat();
    if (WidokTysiecy)
        v /= 1000.0;
    pole.Owner()->setFieldValue(pole.Index(), RoundPL(v));
    SumyWstrzymane = false;
}

void TdtmSprawQV_WS::MemWSAfterPost(db::DataSet&)
{
    // PrzeliczPoZapisie is an empty std::function unless a form has set it, and calling an empty
    // one throws, so it is tested first. Both tables share this handler.
    if (PrzeliczPoZapisie && !SumyWstrzymane)
        PrzeliczPoZapisie();
}

void TdtmSprawQV_WS::MemWSRBeforeEdit(db::DataSet&)
{
    PokazKomunikat(KomunikatTylkoPodglad(), 0x40);
    // The exception is what stops the edit; the message alone would let it go on. Its text is
    // empty because the user has just been told the reason.
    throw EAbort(QString());
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_WS::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_WS::DisableTabele()
{
    // EnableTabele releases the same two tables and then the base, so the two calls belong in
    // pairs. MemWSR is left out of both.
    MemWS->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_WS::EnableTabele()
{
    MemWS->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

db::DataSource* TdtmSprawQV_WS::PodajZrodlo(const QString&)
{
    return SrcWS;
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_WS::WczytajPozycje(const QString&, int idSpraw)
{
    TBezKontroliKwot bezKontroli;
    // The earlier state is kept and put back rather than simply cleared, because the caller may
    // have suspended the sums itself and would otherwise find them running after the load.
    const bool wstrzymane = SumyWstrzymane;
    SumyWstrzymane = true;
    // A read-only view (an approved version shown) is still loaded with another version.
    const bool tylkoOdczyt = !MemWS->CanModify();
    MemWS->SetReadOnly(false);
    // The steps are chained with &&, so the first one to fail keeps the later ones from running.
    // The frame also receives the address of m_nieudaneWczytanie, which ZapiszPozycje compares
    // with the version it is asked to save.
    const bool wynik = WczytajWRamie(
        idSpraw, QStringLiteral("TdtmSprawQV_WS.WczytajPozycje"),
        [&] {
            return WczytajTabele(idSpraw, MemWS, QStringLiteral("WS")) && WczytajUwagi(idSpraw) &&
                   WczytajParametry(idSpraw, QStringLiteral("WS"));
        },
        &m_nieudaneWczytanie);
    // Both settings are restored whether the frame answers true or false, so a failed load does
    // not leave a read-only view open to typing.
    SumyWstrzymane = wstrzymane;
    MemWS->SetReadOnly(tylkoOdczyt);
    return wynik;
}

bool TdtmSprawQV_WS::ZapiszPozycje(const QString&, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                   int okres2, bool)
{
    // The rows never add to the control sum.
    ZerujSumeKontrolna();
    // After a failed load MemWS may hold only part of the version. Since a save deletes the stored
    // rows and inserts those in memory, going on would replace good data with an incomplete set.
    if (m_nieudaneWczytanie == idSpraw)
        return false;
    return ZapiszWRamie(idSpraw, QStringLiteral("TdtmSprawQV_WS.ZapiszPozycje"), [&] {
        // A row still being edited has to be settled before the rows are read for writing, or its
        // last typed amount could be missing from the save. A closed table has no such row.
        if (MemWS->Active())
            MemWS->CheckBrowseMode();
        return ZapiszTabele(QStringLiteral("WS"), idSpraw, idVek, idQv, rok, okres, okres2, MemWS,
                            InstrukcjaUsunieciaWierszy(QStringLiteral("QVWS")), InstrukcjaWstawieniaWiersza(QStringLiteral("QVWS")),
                            false) &&
               ZapiszUwagi(QStringLiteral("WS"), idSpraw, idVek, idQv, rok, okres, okres2) && ZapiszParametry(idSpraw);
    });
}

// ---- a new version -----------------------------------------------------------------------------

void TdtmSprawQV_WS::GenerujNoweSprawozdanie(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    db::Connection* baza = BazaSprawozdan();
    // The positions valid over the whole year the annual report covers (the period code "4" names
    // the fourth quarter's dates): one that begins or ends inside the year is left out.
    const QDate koniec = KoniecOkresu(rok, okres);
    // For the year 2023 and period "4" koniec is 2023-12-31, so the range asked for runs from
    // 2023-01-01 to that day. Only the year of koniec shapes the start.
    WczytajPozycjeOkresu(*rxqrS_SprPoz, BazaSlownikow(), QStringLiteral("WS"), QDate(koniec.year(), 1, 1), koniec, *MemS_SprPoz);
    // An empty dictionary brings a message but no exception; the insert below is still called,
    // with an empty position table.
    if (MemS_SprPoz->IsEmpty())
        PokazKomunikat(QStringLiteral("Słownik nie zawiera pozycji Rb-WS obowiązujących w całym okresie sprawozdawczym."), 0x4);

    // One map of common column values serves all the new rows, while the position table supplies
    // what differs between them. The zero amounts are inserted last, so they replace any PREV or
    // CURR already in the map.
    QVariantMap wartosci = WartosciWierszyNowejWersji(baza, idSpraw, idVek, idQv, rok, okres, okres2);
    wartosci.insert(QStringLiteral("PREV"), 0.0);
    wartosci.insert(QStringLiteral("CURR"), 0.0);

    WstawWierszePozycji(baza, QStringLiteral("QVWS"), wartosci, *MemS_SprPoz);
}

// ---- group sums --------------------------------------------------------------------------------

QHash<int, TdtmSprawQV_WS::SumaPozycji> TdtmSprawQV_WS::SumyCzlonkow()
{
    // The year, period, unit and group are taken from the current row of MemWS, so the table must
    // be open and not empty; GrupSumuj makes sure of that before calling.
    const db::Connection& baza = *BazaSprawozdan();
    // The members' current versions of the year and period; the group's own report never counts,
    // also when the group is listed among its own members.
    const QString sql =
        QStringLiteral("SELECT T.ID_S_SPRPO, %1 AS SPREV, %2 AS SCURR FROM QVWS T INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW"
                       " WHERE T.ROK = :ROK AND T.KWARTAL = :KWARTAL AND T.ID_VEK = :ID_VEK AND T.ID_QV <> :ID_GRUPY"
                       " AND T.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ROK = :ROK AND G.OKRES = :KWARTAL"
                       " AND G.ID_VEK = :ID_VEK AND G.ID_GRUPY = :ID_GRUPY)"
                       " GROUP BY T.ID_S_SPRPO ORDER BY T.ID_S_SPRPO")
            .arg(SumaGroszySql(baza, QStringLiteral("T.PREV")), SumaGroszySql(baza, QStringLiteral("T.CURR")));
    qryLiczZbior->SetConnection(BazaSprawozdan());
    // The destructor closes the query on every way out, including an exception. It is declared
    // before the query is opened so that a failure in opening or reading is covered too.
    struct Zamknij {
        db::SqlQuery* q;
        ~Zamknij() { q->Close(); }
    } zamknij{qryLiczZbior};
    sprawqv::Otworz(*qryLiczZbior, sql,
                    {{"ROK", MemWS->FieldByName(QStringLiteral("ROK")).AsString()},
                     {"KWARTAL", MemWS->FieldByName(QStringLiteral("KWARTAL")).AsString()},
                     {"ID_VEK", MemWS->FieldByName(QStringLiteral("ID_VEK")).AsInteger()},
                     {"ID_GRUPY", MemWS->FieldByName(QStringLiteral("ID_QV")).AsInteger()}});
    QHash<int, SumaPozycji> sumy;
    // GROUP BY yields one record per position, so no insert overwrites an earlier one. The sums
    // are read as 64-bit integers to keep whole grosze exact. A position without member rows is
    // absent from the result rather than present with 0.
    for (qryLiczZbior->First(); !qryLiczZbior->Eof(); qryLiczZbior->Next())
        sumy.insert(qryLiczZbior->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger(),
                    {qryLiczZbior->FieldByName(QStringLiteral("SPREV")).Value().toLongLong(),
                     qryLiczZbior->FieldByName(QStringLiteral("SCURR")).Value().toLongLong()});
    return sumy;
}

bool TdtmSprawQV_WS::GrupSumuj()
{
    // Having no rows to fill counts as success, so the caller gets no error for a closed or empty
    // table.
    if (!MemWS->Active() || MemWS->IsEmpty())
        return true;
    // The handlers are copied before the try block so that both the normal end and the catch can
    // put them back.
    auto poZapisie = MemWS->AfterPost;
    auto przedZapisem = MemWS->BeforePost;
    try {
        // Any pending edit is settled while the usual handlers are still attached, and before
        // SumyCzlonkow reads its parameters from the current row.
        MemWS->CheckBrowseMode();
        const QHash<int, SumaPozycji> sumy = SumyCzlonkow();
        // The members' rows come in as data: no handler runs for each of them.
        MemWS->AfterPost = nullptr;
        MemWS->BeforePost = nullptr;
        TBezKontroliKwot bezKontroli;
        for (MemWS->First(); !MemWS->Eof(); MemWS->Next()) {
            const auto it = sumy.constFind(MemWS->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger());
            // Skipping the row keeps its present amounts; writing 0 here would erase them for
            // positions no member reports.
            if (it == sumy.cend())
                continue;
            MemWS->Edit();
            // The whole grosze become złoty only at this last step: 12345 is stored as 123.45.
            MemWS->FieldByName(QStringLiteral("PREV")).SetAsFloat(double(it->Prev) / 100.0);
            MemWS->FieldByName(QStringLiteral("CURR")).SetAsFloat(double(it->Curr) / 100.0);
            MemWS->Post();
        }
        MemWS->AfterPost = poZapisie;
        MemWS->BeforePost = przedZapisem;
        return true;
    } catch (...) {
        // The handlers go back before the error is reported and the rows are reloaded, so nothing
        // later works with a table that has lost them.
        MemWS->AfterPost = poZapisie;
        MemWS->BeforePost = przedZapisem;
        ZglosBlad(QStringLiteral("TdtmSprawQV_WS.GrupSumuj"),
                  QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\rpochodzącymi z jednostek budżetowych "
                                 "wchodzących w skład grupy"),
                  true, QString(), true);
    }
    // Nothing is left half-replaced: the stored rows come back.
    try {
        // A failure between Edit and Post leaves the row open, so the half-written change is
        // dropped before the reload.
        if (MemWS->State() != db::DataSetState::Browse)
            MemWS->Cancel();
        if (MemSprawozd->Active() && !MemSprawozd->IsEmpty())
            WczytajPozycje(QStringLiteral("WS"), MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    } catch (...) {
        // An error in the reload is reported as well but does not escape; the answer is false
        // either way.
        ZglosWyjatek(QStringLiteral("TdtmSprawQV_WS.GrupSumuj"));
    }
    return false;
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulWS()
{
    const bool wynik = ModulWS().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // The pointer is refreshed even when creation fails, so it matches the holder whatever the
    // result.
    dtmSprawQV_WS = ModulWS().Instancja();
    return wynik;
}

bool ZwolnijModulWS()
{
    const bool wynik = ModulWS().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // The holder counts its users, so the instance may outlive this call; asking it again avoids
    // clearing a pointer that is still in use.
    dtmSprawQV_WS = ModulWS().Instancja();
    return wynik;
}

void GenerujNoweSprawozdanieWS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    // No module is created here on demand: UtworzModulWS has to succeed first, otherwise the call
    // ends with this exception.
    if (!dtmSprawQV_WS)
        throw Exception(QStringLiteral("Moduł sprawozdania Rb-WS nie jest otwarty."));
    dtmSprawQV_WS->GenerujNoweSprawozdanie(idSpraw, idVek, idQv, rok, okres, okres2);
}
