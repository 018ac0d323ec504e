// The Rb-ST data module: its memory tables, the acquisition pair, loading and saving the version's
// row. The group report is in dmSprawQV_RbSTGrupa.cpp.

#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Holds the one row of an Rb-ST version in MemST and moves it to and from QVRBST through the load
// and save frames of the base class. MemSTR is built on the same table, so it has the same fields,
// but only its formats are set here and neither loading nor saving touches it. A save first stamps
// the row with the header's date, so MemSprawozd should already hold the version's header. The
// module pointer is refreshed at each acquisition and release.
TdtmSprawQV_RbST* dtmSprawQV_RbST = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_RbST>& ModulRbST()
{
    static TModulRodziny<TdtmSprawQV_RbST> modul;
    return modul;
}

} // namespace

TdtmSprawQV_RbST::TdtmSprawQV_RbST(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_RbST"));
    MemST = UtworzTabeleSprawozdania(this, QStringLiteral("MemST"), QStringLiteral("QVRBST"), 20, &SrcST, QStringLiteral("SrcST"));
    // Built from QVRBST like MemST, so a field name valid in one table is valid in the other.
    MemSTR = UtworzTabeleSprawozdania(this, QStringLiteral("MemSTR"), QStringLiteral("QVRBST"), 20, &SrcSTR, QStringLiteral("SrcSTR"));
    // The rounded copy holds whole złoty or whole thousands: shown without decimals.
    for (const QString& k : PolaKwot()) {
        MemSTR->FieldByName(k).SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
        MemSTR->FieldByName(k).SetEditFormat(QStringLiteral("#0"));
    }
    rxqrPartSum = sprawqv::ZapytanieModulu(this, "rxqrPartSum");
    rxqrSprawCount = sprawqv::ZapytanieModulu(this, "rxqrSprawCount");
}

const QStringList& TdtmSprawQV_RbST::PolaKwot()
{
    // These names must be columns of QVRBST: the constructor looks each one up in MemSTR, and the
    // group report uses them in its query and matches sums to fields by position in this list.
    static const QStringList pola{"RVEK", "RN", "RD", "RR", "RQV", "ROG", "RFP", "RDW"};
    return pola;
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_RbST::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_RbST::DisableTabele()
{
    MemST->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_RbST::EnableTabele()
{
    MemST->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_RbST::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != QLatin1String("ST"))
        return false;
    PodwojnaKlasyfikacja = false;
    TrybPowtorzen = 2;
    // Both settings above must be in place before the frame runs, since the row is read inside it.
    const bool wynik = WczytajWRamie(idSpraw, QStringLiteral("TdtmSprawQV_RbST.WczytajPozycje"),
                                     [&] { return WczytajWiersz(idSpraw, MemST, QStringLiteral("ST")); });
    // Put back to 1 after a failed load as well, since the result is only returned afterwards.
    TrybPowtorzen = 1;
    return wynik;
}

bool TdtmSprawQV_RbST::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                     const QString& okres, int okres2, bool sumaKontrolna)
{
    ZerujSumeKontrolna();
    if (typ != QLatin1String("ST"))
        return false;
    return ZapiszWRamie(idSpraw, QStringLiteral("TdtmSprawQV_RbST.ZapiszPozycje"), [&] {
        if (!MemST->Active())
            MemST->Open();
        MemST->CheckBrowseMode();
        // A version without a row gets one here, so there is always a record to take the date.
        if (MemST->IsEmpty())
            MemST->Append();
        else
            MemST->Edit();
        const bool jestNaglowek = MemSprawozd->Active() && !MemSprawozd->IsEmpty();
        // The date comes from the header, replacing whatever the row held. With no header loaded
        // the field is cleared by an empty value.
        MemST->FieldByName(QStringLiteral("DAT_SKW"))
            .SetValue(jestNaglowek ? MemSprawozd->FieldByName(QStringLiteral("DAT_SKW")).Value() : QVariant());
        // The row must be posted before ZapiszWiersz takes the table, or the new date would still
        // be in an open edit.
        MemST->Post();
        // The delete and insert statements are both for QVRBST, so the stored row is replaced, not
        // updated in place.
        return ZapiszWiersz(idSpraw, idVek, idQv, rok, okres, okres2, MemST, InstrukcjaUsunieciaWierszy(QStringLiteral("QVRBST")),
                            InstrukcjaWstawieniaWiersza(QStringLiteral("QVRBST")), sumaKontrolna);
    });
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulRbST()
{
    const bool wynik = ModulRbST().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Taken from the holder whether or not the call succeeded.
    dtmSprawQV_RbST = ModulRbST().Instancja();
    return wynik;
}

bool ZwolnijModulRbST()
{
    const bool wynik = ModulRbST().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Without this the pointer could still name a module freed with its last user.
    dtmSprawQV_RbST = ModulRbST().Instancja();
    return wynik;
}
