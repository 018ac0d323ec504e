// The Rb-UN and Rb-UZ data module: its memory tables and their handlers, the counted pair, loading
// and saving a version, and filling a new one from the position dictionary.

#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/forms/WidokiPozycji.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/PozycjeNowegoSprawozdania.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Holds one Rb-UN or Rb-UZ version in memory and moves it to and from the database. WczytajPozycje
// fills MemUNZ and the remarks; ZapiszPozycje writes both in one transaction and refuses a version
// whose load failed. GenerujNoweSprawozdanie writes zero rows straight to the database and leaves
// MemUNZ alone, so a new version still has to be loaded. One pair of tables serves both types,
// while the type picks the database table and the amount columns. The free functions at the end
// acquire and release the shared module and refresh the global pointer.
TdtmSprawQV_UNZ* dtmSprawQV_UNZ = nullptr;

namespace {

// A local static is built on first use, so the holder does not depend on the order in which other
// files' globals are initialised.
TModulRodziny<TdtmSprawQV_UNZ>& ModulUNZ()
{
    static TModulRodziny<TdtmSprawQV_UNZ> modul;
    return modul;
}

// A writer that failed has reported its failure; the save only unwinds.
struct ZapisUNZPrzerwany {};

// Used both to read the dictionary and to insert the new rows, so these names must stay in step
// with the fields the constructor gives MemS_UNZpoz.
const QStringList& PolaPozycji()
{
    static const QStringList pola{QStringLiteral("ID_S_POZ"), QStringLiteral("KOLEJ"), QStringLiteral("KOD"), QStringLiteral("PARENT"),
                                  QStringLiteral("NAZWA")};
    return pola;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------

TdtmSprawQV_UNZ::TdtmSprawQV_UNZ(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dmSprawQV_UNZ"));
    // Built with the fields of QVUZ for both types, because Rb-UZ has the larger set of amounts:
    // seven against six.
    MemUNZ = UtworzTabelePozycji(this, QStringLiteral("MemUNZ"), QStringLiteral("QVUZ"), &SrcUNZ, QStringLiteral("SrcUNZ"));
    MemUNZR = UtworzTabelePozycji(this, QStringLiteral("MemUNZR"), QStringLiteral("QVUZ"), &SrcUNZR, QStringLiteral("SrcUNZR"));
    for (const QString& k : KolumnyKwot(QStringLiteral("UZ"))) {
        db::Field& f = MemUNZ->FieldByName(k);
        f.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00"));
        f.SetEditFormat(QStringLiteral("#0.00"));
        f.OnValidate = [this](db::Field& pole) { MemNotNullFieldChange(pole); };
        db::Field& r = MemUNZR->FieldByName(k);
        r.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
        r.SetEditFormat(QStringLiteral("#0"));
    }
    MemUNZ->AfterPost = [this](db::DataSet&) {
        // The callback may be unset, and posts made during a load are skipped because
        // WczytajPozycje raises WstrzymajSumy.
        if (PrzeliczPoZapisie && !WstrzymajSumy)
            PrzeliczPoZapisie();
    };
    MemUNZR->BeforeEdit = [this](db::DataSet& ds) { MemUNZRBeforeEdit(ds); };

    MemS_UNZpoz = new db::MemTable(this);
    MemS_UNZpoz->SetName(QStringLiteral("MemS_UNZpoz"));
    MemS_UNZpoz->AddField(QStringLiteral("ID_S_POZ"), db::FieldType::Integer);
    MemS_UNZpoz->AddField(QStringLiteral("KOLEJ"), db::FieldType::Integer);
    MemS_UNZpoz->AddField(QStringLiteral("KOD"), db::FieldType::String, 5);
    MemS_UNZpoz->AddField(QStringLiteral("PARENT"), db::FieldType::String, 5);
    MemS_UNZpoz->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
    MemS_UNZpoz->CreateTable();
    // Created without a connection; GenerujNoweSprawozdanie supplies the dictionary database when
    // the query is used.
    rxqrS_UNZpoz = new db::SqlQuery(nullptr, this);
    rxqrS_UNZpoz->SetName(QStringLiteral("rxqrS_UNZpoz"));
}

const QString& TdtmSprawQV_UNZ::KomunikatTylkoPodglad()
{
    return KomunikatWidokuTylkoDoPodgladu();
}

// Doubles as the check of the type: anything but UN or UZ throws, so the SQL built from the result
// names one of two fixed tables.
QString TdtmSprawQV_UNZ::TabelaTypu(const QString& typ)
{
    if (typ == QLatin1String("UN"))
        return QStringLiteral("QVUN");
    if (typ == QLatin1String("UZ"))
        return QStringLiteral("QVUZ");
    throw Exception(QStringLiteral("Nieznany typ sprawozdania: %1.").arg(typ));
}

QStringList TdtmSprawQV_UNZ::KolumnyKwot(const QString& typ)
{
    QStringList kolumny;
    // Unlike TabelaTypu this rejects nothing: any type other than UZ gets six columns.
    const int ile = typ == QLatin1String("UZ") ? 7 : 6;
    for (int i = 1; i <= ile; ++i)
        kolumny << QStringLiteral("KWOTA%1").arg(i);
    return kolumny;
}

QString TdtmSprawQV_UNZ::SqlUsunPozycje(const QString& typ)
{
    return InstrukcjaUsunieciaWierszy(TabelaTypu(typ));
}

QString TdtmSprawQV_UNZ::SqlWstawPozycje(const QString& typ)
{
    // Every column by name: a copy by position would swap REGON and REGON_2, ID_QV and ID_VEK.
    return InstrukcjaWstawieniaWiersza(TabelaTypu(typ));
}

// ---- handlers ----------------------------------------------------------------------------------

void TdtmSprawQV_UNZ::MemNotNullFieldChange(db::Field& pole)
{
    if (pole.IsNull()) {
        // A cleared amount becomes 0.0 and this call ends without SprawdzKwote. Writing through
        // the field's own table matters because the Rb-UZ pages reuse this handler for their
        // fields.
        pole.Owner()->setFieldValue(pole.Index(), 0.0);
        return;
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzKwote(pole);
}

void TdtmSprawQV_UNZ::MemUNZRBeforeEdit(db::DataSet&)
{
    PokazKomunikat(KomunikatTylkoPodglad(), 0x40);
    // The exception is what stops the edit; it carries no text because the message has already
    // been shown.
    throw EAbort(QString());
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_UNZ::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_UNZ::DisableTabele()
{
    MemUNZ->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_UNZ::EnableTabele()
{
    MemUNZ->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

db::DataSource* TdtmSprawQV_UNZ::PodajZrodlo(const QString&)
{
    return SrcUNZ;
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_UNZ::WczytajPozycje(const QString& typ, int idSpraw)
{
    TBezKontroliKwot bezKontroli;
    // The earlier value is kept and restored, so a load started while a caller already holds the
    // sums back does not release them.
    const bool wstrzymane = WstrzymajSumy;
    WstrzymajSumy = true;
    const bool tylkoOdczyt = !MemUNZ->CanModify();
    MemUNZ->SetReadOnly(false);
    bool wynik = false;
    try {
        // Called just for its check: an unknown type throws before TypSprawozdania or the rows
        // change, and the handler below reports it.
        TabelaTypu(typ);
        TypSprawozdania = typ;
        // The remarks are read only after the rows have loaded, and a failure of either makes the
        // whole load fail.
        wynik = WczytajTabele(idSpraw, MemUNZ, typ) && WczytajUwagi(idSpraw);
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_UNZ.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        wynik = false;
    }
    WstrzymajSumy = wstrzymane;
    MemUNZ->SetReadOnly(tylkoOdczyt);
    // Runs after a failed load too, with the sums flag and the read-only state already restored.
    if (PoWczytaniu)
        PoWczytaniu();
    // Rows that are not the stored version's whole content never replace it.
    if (!wynik)
        m_nieudaneWczytanie = idSpraw;
    else if (m_nieudaneWczytanie == idSpraw)
        m_nieudaneWczytanie = 0;
    return wynik;
}

bool TdtmSprawQV_UNZ::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                    int okres2, bool)
{
    // Cleared on entry and again after a completed or failed write, so no control sum counted
    // before or during the save is left behind.
    ZerujSumeKontrolna();
    // Set by WczytajPozycje. If version 12 failed to load, saving 12 is refused until 12 loads
    // completely; a good load of 13 does not clear the mark.
    if (m_nieudaneWczytanie == idSpraw)
        return false;
    try {
        // The last chance to bring the body up to date, since the rows written below are taken
        // from MemUNZ. It runs before the transaction is opened, and an exception from it ends the
        // save through the general handler.
        if (PrzedZapisem)
            PrzedZapisem();
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        // Posts a row still in edit, so that its amounts are among those written.
        if (MemUNZ->Active())
            MemUNZ->CheckBrowseMode();
        // Stored rows are replaced, not updated one by one: the delete and insert statements both
        // name the table of this type.
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemUNZ, SqlUsunPozycje(typ), SqlWstawPozycje(typ), false))
            throw ZapisUNZPrzerwany{};
        // This hook runs inside the transaction, after the rows and before the remarks, so an
        // exception from it stops the commit as well.
        PoZapisieWierszy();
        if (!ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2))
            throw ZapisUNZPrzerwany{};
        // Reached only when both the rows and the remarks were written, so a version is not
        // committed with one of them missing.
        transakcja.commit();
        ZerujSumeKontrolna();
        return true;
    } catch (const ZapisUNZPrzerwany&) {
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_UNZ.ZapiszPozycje"), QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true,
                  QString(), true);
    }
    ZerujSumeKontrolna();
    return false;
}

// ---- a new version -----------------------------------------------------------------------------

void TdtmSprawQV_UNZ::GenerujNoweSprawozdanie(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                              const QString& okres, int okres2)
{
    // Taken first, so an unknown type throws before anything is read or inserted.
    const QString tabela = TabelaTypu(typ);
    db::Connection* baza = BazaSprawozdan();
    // The positions valid over the whole period (the period code's own dates: "4" the fourth
    // quarter): one that begins or ends inside it, or has no date, is left out.
    WczytajPozycjeOkresu(*rxqrS_UNZpoz, BazaSlownikow(), QStringLiteral("S_UNZPOZ"), PolaPozycji(), typ, PoczatekOkresu(rok, okres),
                         KoniecOkresu(rok, okres), *MemS_UNZpoz);

    QVariantMap wartosci = WartosciWierszyNowejWersji(baza, idSpraw, idVek, idQv, rok, okres, okres2);
    // The amounts start at 0.0 instead of null, six for Rb-UN and seven for Rb-UZ. The other
    // values in the map are shared by every row of the version.
    for (const QString& k : KolumnyKwot(typ))
        wartosci.insert(k, 0.0);
    // The position fields come from MemS_UNZpoz, one row for each position; if no position is
    // valid in the period, the version gets no rows.
    WstawWierszePozycji(baza, tabela, wartosci, *MemS_UNZpoz, PolaPozycji());
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulUNZ()
{
    const bool wynik = ModulUNZ().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Refreshed whatever the result, so the global pointer always shows what the holder has now.
    dtmSprawQV_UNZ = ModulUNZ().Instancja();
    return wynik;
}

bool ZwolnijModulUNZ()
{
    const bool wynik = ModulUNZ().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Read back from the holder instead of being set to null, so the pointer stays right if the
    // instance was not released.
    dtmSprawQV_UNZ = ModulUNZ().Instancja();
    return wynik;
}

void GenerujNoweSprawozdanieUNZ(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                int okres2)
{
    // UtworzModulUNZ must have succeeded first; without the module the call throws instead of
    // using a null pointer.
    if (!dtmSprawQV_UNZ)
        throw Exception(QStringLiteral("Moduł sprawozdań Rb-UN i Rb-UZ nie jest otwarty."));
    dtmSprawQV_UNZ->GenerujNoweSprawozdanie(typ, idSpraw, idVek, idQv, rok, okres, okres2);
}
