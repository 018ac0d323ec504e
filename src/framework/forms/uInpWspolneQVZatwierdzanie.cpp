// Approval, correction, the report-date checks, the edit and correction gates and the reloads of
// the open report.

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "framework/forms/FrmZatwWizQV.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVBiezacy.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/PokazKomunikat.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDateEdit>
#include <QLabel>

namespace {

// Whether a report of the type may be approved without amounts: PRZEKPUSTE "1" of the type in the
// current period, or a supervising unit of kind "Z".
bool MoznaZatwierdzicPuste(const QString& typ)
{
    // Without a current period there is nothing to look the permission up by, so an empty report
    // is refused.
    db::MemTable* stan = BiezacyMemMain();
    if (!stan || !stan->Active() || stan->IsEmpty())
        return false;
    // This kind of supervising unit settles the matter before the database is asked.
    if (stan->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed() == QLatin1String("Z"))
        return true;
    db::SqlQuery q(dtmMainQV->DBi_QV());
    q.SetSQL(QStringLiteral("SELECT PRZEKPUSTE FROM QVS_TYPOKR WHERE OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR"));
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(stan->FieldByName(QStringLiteral("OKRES")).AsString());
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(stan->FieldByName(QStringLiteral("Okres2")).AsInteger());
    q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    q.Open();
    // A type with no row for the period counts as not permitted.
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("PRZEKPUSTE")).AsString().trimmed() == QLatin1String("1");
}

// Whether a version other than idSpraw carries a report date after the day given.
bool InnaWersjaPozniejsza(int idSpraw, const QDate& data)
{
    // The version itself is skipped by its key, so its own stored date can never block it.
    db::MemTable& n = inpqv::Naglowek();
    const int klucz = n.fieldIndex(QStringLiteral("IDSPRAW"));
    const int dataSkw = n.fieldIndex(QStringLiteral("DAT_SKW"));
    // Read in place: the version shown and the displays over it stay as they are.
    for (int wiersz = 0; wiersz < n.RecordCount(); ++wiersz) {
        if (n.valueAt(wiersz, klucz).toInt() == idSpraw)
            continue;
        // Only the day counts, the time is dropped, and equal days pass: against 2024-03-31
        // another version of 2024-03-31 is not later, one of 2024-04-01 is. A missing date on
        // either side never counts as later.
        const QDate inna = n.valueAt(wiersz, dataSkw).toDateTime().date();
        if (inna.isValid() && data.isValid() && inna > data)
            return true;
    }
    return false;
}

QString NazwaOkresuNaglowka()
{
    return PodajNazweOkresu(inpqv::PoleNaglowka("OKRES").AsString().trimmed(), inpqv::PoleNaglowka("ROK").AsString().trimmed());
}

// A field holding only blanks counts as not filled.
bool Wypelnione(const db::DataSet& plan, const char* pole)
{
    return !plan.FieldByName(QString::fromLatin1(pole)).AsString().trimmed().isEmpty();
}

// Steps 3 to 5 of a correction in one transaction; the new version's key, or 0.
int UtworzKorekteZPodpisami(const QString& typ, int idStarej, const QVariant& autoSum, int czast)
{
    // Each early return, like an exception, leaves before commit(), so a correction is not
    // committed half made. The caller sees 0 and reloads the versions.
    TdtmSprawQV& modul = inpqv::Modul();
    db::Transaction transakcja(dtmMainQV->DBi_QV(), db::Transaction::JoinRunning);
    // The header goes to the database first, because WczytajWersje below reloads the versions.
    ZapiszNaglowekSprawozdania();
    const int nowa = modul.UtworzKorekteBiezacego(typ);
    if (nowa <= 0 || modul.WczytajWersje(typ, czast) < 0)
        return 0;
    db::MemTable& n = inpqv::Naglowek();
    // The reload need not end on the new version; without this search the edit below could change
    // a different one.
    if (!n.Locate(QStringLiteral("IDSPRAW"), nowa))
        return 0;
    n.Edit();
    // The value belongs to the corrected version and was read by GenerujKorekte before the reload.
    n.FieldByName(QStringLiteral("AutoSum")).SetValue(autoSum);
    n.Post();
    ZapiszNaglowekSprawozdania();
    // The signatures are loaded by the old version's key while the header already stands on the
    // new version, and only then saved.
    if (!modul.QVSprawozdPodpisyWczytaj(idStarej))
        return 0;
    modul.QVSprawozdPodpisyZapisz(true, -2);
    transakcja.commit();
    return nowa;
}

} // namespace

bool ZatwierdzSprawozdanie()
{
    // The result is not needed here: False means an empty report, which the NoData test below
    // judges with its exceptions.
    ZapiszIWeryfikuj(false);
    TdtmSprawQV& modul = inpqv::Modul();
    db::MemTable& n = inpqv::Naglowek();
    const QString typ = inpqv::TypNaglowka();
    const QString okres = NazwaOkresuNaglowka();
    // The permission is looked up only for a report flagged empty, and type "P" is let through
    // without it.
    if (n.FieldByName(QStringLiteral("NoData")).AsString().trimmed() == QLatin1String("T") && typ != QLatin1String("P") &&
        !MoznaZatwierdzicPuste(typ)) {
        PokazKomunikat(QStringLiteral("Nie można zakończyć sprawozdania, w którym nie wprowadzono danych."), 0x2);
        return false;
    }
    // The counters of the header would be those of an older run.
    if (OstatniaWeryfikacjaNieWykonana()) {
        PokazKomunikat(QStringLiteral("Nie udało się zweryfikować sprawozdania. Sprawozdania nie można zatwierdzić."), 0x2);
        return false;
    }
    UtworzOknoZatwierdzania();
    if (!frmZatwWizQV)
        return false;
    frmZatwWizQV->lblStartInfo->setText(
        QStringLiteral("Zakończenie wprowadzania danych do sprawozdania\rza ") + okres +
        QStringLiteral(".\rPo wykonaniu tej operacji nie będzie można poprawiać danych.\r\r") +
        QStringLiteral("Jeśli chcesz kontynuować kliknij przycisk \"Dalej\". Anulowanie operacji przez kliknięcie przycisku \"Anuluj\"."));
    // The wizard starts from the stored report date.
    frmZatwWizQV->DatSpraw->setDate(n.FieldByName(QStringLiteral("DAT_SKW")).AsDate());
    // Cancelling gives up only the approval; the save and verification made at the start are not
    // undone.
    if (!PokazOknoZatwierdzania())
        return false;
    inpqv::ZatwierdzEdycje(n);
    // Kept now, since the reload at the end needs it and replaces the header's records.
    const int czast = n.FieldByName(QStringLiteral("CZAST")).AsInteger();
    // The report date the wizard ended with and the approval are stored together or not at all.
    bool zatwierdzone = false;
    {
        // The inner block ends the transaction before PrzeladujWersje reads the versions back.
        // When the header cannot be saved, the approval is not attempted and nothing is committed.
        db::Transaction transakcja(dtmMainQV->DBi_QV(), db::Transaction::JoinRunning);
        zatwierdzone = modul.ZapiszNaglowki() && modul.ZatwierdzBiezace(typ);
        if (zatwierdzone)
            transakcja.commit();
    }
    // Shows the stored state: the approval, or the header as it was when it failed.
    PrzeladujWersje(typ, czast);
    return zatwierdzone;
}

// An already approved version is refused without a message; a date conflict is explained to the
// user. With SprawdzDaty off, only the open state matters.
bool SprawdzDateSprawozdania(bool SprawdzDaty)
{
    if (!inpqv::WersjaOtwarta())
        return false;
    if (!SprawdzDaty)
        return true;
    db::MemTable& n = inpqv::Naglowek();
    // With the original dated 10 April, a correction dated 9 April is refused and one dated 10
    // April passes.
    if (InnaWersjaPozniejsza(n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), n.FieldByName(QStringLiteral("DAT_SKW")).AsDate())) {
        PokazKomunikat(QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data oryginalnego sprawozdania.\r"
                                      "Popraw datę sprawozdania."),
                       0x2);
        return false;
    }
    return true;
}

// Passes also when data is invalid, because a missing date is never compared.
bool CzyDataNiePrzedInnymi(int idSpraw, const QDate& data)
{
    return !InnaWersjaPozniejsza(idSpraw, data);
}

bool CzyDrukowac()
{
    return PokazKomunikat(QStringLiteral("Czy chcesz wydrukować sprawozdanie ?"), 0x8 | 0x20) == mrTak;
}

void GenerujKorekte()
{
    db::MemTable& n = inpqv::Naglowek();
    const QString typ = inpqv::TypNaglowka();
    // These values are taken before anything is reloaded: n is the live header table, and after
    // the correction its current row is another version.
    const QVariant autoSum = n.FieldByName(QStringLiteral("AutoSum")).Value();
    const int idStarej = n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    const int czast = n.FieldByName(QStringLiteral("CZAST")).AsInteger();
    if (PokazKomunikat(QStringLiteral("Generowanie sprawozdania korygującego\rdo aktualnie wybranego sprawozdania za ") +
                           NazwaOkresuNaglowka() + QLatin1Char('.'),
                       0x1 | 0x20) != mrTak)
        return;
    int nowa = 0;
    try {
        // If this throws, nowa keeps its 0, so once ZglosBlad returns the failure branch below
        // still runs. On success the header is left on the new version.
        nowa = UtworzKorekteZPodpisami(typ, idStarej, autoSum, czast);
    } catch (...) {
        ZglosBlad(QStringLiteral("GenerujKorekte"), QString(), true, QString(), true);
    }
    if (nowa <= 0) {
        // Nothing of the correction stayed: the versions are shown as they are stored.
        PrzeladujWersje(typ, czast);
        PokazKomunikat(QStringLiteral("Korekta nie została wygenerowana."), 0x2);
    }
}

bool CzyMoznaKorygowac()
{
    // Only an approved version can be corrected; an open one is simply edited further, and an
    // empty header has nothing to correct.
    if (!inpqv::WersjaOtwarta() && !inpqv::Naglowek().IsEmpty()) {
        TdtmSprawQV& modul = inpqv::Modul();
        db::MemTable& n = inpqv::Naglowek();
        // The versions are read from the database and not from the loaded header. The buffer
        // condition added to the text has its parameter set by UstawParametrBufora, so the two
        // calls belong together and both precede Open.
        db::SqlQuery q(modul.BazaSprawozdan());
        q.SetSQL(QStringLiteral("SELECT DATAZAK FROM %1 WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES "
                                "AND OKRES2 = :OKRES2 AND CZAST = :CZAST AND TYPSPR = :TYPSPR AND PODTYP = :PODTYP")
                     .arg(modul.TabelaOdczytu(QStringLiteral("QVSPRAWOZD"))) +
                 modul.WarunekBufora());
        // These eight fields identify the report without IDSPRAW, so all its versions are
        // returned, the current one included.
        for (const char* pole : {"ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "CZAST", "TYPSPR", "PODTYP"})
            q.ParamByName(QString::fromLatin1(pole)).SetValue(n.FieldByName(QString::fromLatin1(pole)).Value());
        modul.UstawParametrBufora(&q);
        q.Open();
        // One open version is enough to refuse: with one DATAZAK of 2024-04-10 and another empty,
        // the answer is False. This keeps a second open correction from being started.
        for (q.First(); !q.Eof(); q.Next())
            if (!sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
                return false;
        return true;
    }
    return false;
}

bool CzyMoznaEdytowac()
{
    db::MemTable& n = inpqv::Naglowek();
    // A pending header edit is stored first, so the gate judges the posted values.
    ZapiszRekord(&n, false, true);
    if (!inpqv::WersjaOtwarta())
        return false;
    const QString typ = inpqv::TypNaglowka();
    // The prefix takes in RB34 as well as RB30 to RB33. Types outside this group and outside
    // CzyCzescBudzetu need no further data.
    const bool rb3 = typ.startsWith(QLatin1String("RB3"));
    if (!rb3 && !CzyCzescBudzetu(typ))
        return true;
    // The report instance must be fully named in the list of reports.
    db::SqlQuery* plan = inpqv::Modul().rxqrQVSprawPlan;
    if (!plan || !plan->Active() || plan->IsEmpty())
        return false;
    // Must stand before the rb3 test: "RB34" has that prefix too and would otherwise be asked for
    // VAL1.
    if (typ == QLatin1String("RB34"))
        return Wypelnione(*plan, "DZIAL") && Wypelnione(*plan, "ROZDZIAL");
    if (rb3)
        return Wypelnione(*plan, "VAL1") && Wypelnione(*plan, "DZIAL") && Wypelnione(*plan, "ROZDZIAL");
    return Wypelnione(*plan, "VAL1");
}

int PrzeladujWersje(const QString& typ, int czast)
{
    db::MemTable& n = inpqv::Naglowek();
    // 0 means there was no version to return to, and the search after the reload is then skipped.
    int idSpraw = 0;
    if (n.Active() && !n.IsEmpty() && !n.FieldByName(QStringLiteral("IDSPRAW")).IsNull())
        idSpraw = n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    const int ile = inpqv::Modul().WczytajWersje(typ, czast);
    // A version that has disappeared is reported, but the count of the reload is still returned.
    if (idSpraw != 0 && !n.Locate(QStringLiteral("IDSPRAW"), idSpraw))
        PokazKomunikat(QStringLiteral("Nie znaleziono nagłówka sprawozdania (IDSPRAW=") + QString::number(idSpraw) + QStringLiteral(")."),
                       0x2);
    return ile;
}

void PrzeladujDaneSprawozdania()
{
    const QString typ = inpqv::TypNaglowka();
    db::MemTable* pamiec = ZnajdzTabelePamieci(typ);
    if (!pamiec)
        return;
    // The read-only state and the amount-check switch are remembered here and put back on both the
    // normal and the failing path; a new exit from this function must restore them too.
    const bool tylkoDoOdczytu = !pamiec->CanModify();
    const bool sprawdzaj = dtmInpQV && dtmInpQV->SprawdzajKwoty;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = false;
    try {
        inpqv::Modul().WczytajSprawozdanie(typ);
    } catch (...) {
        if (dtmInpQV)
            dtmInpQV->SprawdzajKwoty = sprawdzaj;
        pamiec->SetReadOnly(tylkoDoOdczytu);
        // Passed on only after both settings are back, so the caller learns of the failed load
        // with the form's state intact.
        throw;
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = sprawdzaj;
    pamiec->SetReadOnly(tylkoDoOdczytu);
}
