// The Rb-PDP and lost-incomes data module: its memory tables, the acquisition pair, loading and
// saving. The sums (of a group, and from the unit's Rb-27S) are in dmSprawQV_PUSumy.cpp.

#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"


#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

// Moves a version's single row between the report database and an in-memory table, MemP2 for type
// "P" and MemU2 for type "U". Loading and saving hand their steps as a lambda to a frame of the
// base class, and a false from one step ends the chain. The two directions share
// m_nieudaneWczytanie: a version whose load failed cannot be saved until it has been loaded well.
// This pointer is refreshed from the module holder at every acquisition and release, so use it
// only between the two.
TdtmSprawQV_PU* dtmSprawQV_PU = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_PU>& ModulPU()
{
    // One holder, built at the first call, serves both acquisition functions, so they work on the
    // same instance.
    static TModulRodziny<TdtmSprawQV_PU> modul;
    return modul;
}

} // namespace

TdtmSprawQV_PU::TdtmSprawQV_PU(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_PU"));
    MemP2 = UtworzTabeleSprawozdania(this, QStringLiteral("MemP2"), QStringLiteral("QVP2"), 1, &SrcP2, QStringLiteral("SrcP2"));
    MemU2 = UtworzTabeleSprawozdania(this, QStringLiteral("MemU2"), QStringLiteral("QVU2"), 1, &SrcU2, QStringLiteral("SrcU2"));
    // Made without a connection; LiczZbiorczePU sets the connection and the text each time it
    // runs.
    qrySumuj = new db::SqlQuery(nullptr, this);
    qrySumuj->SetName(QStringLiteral("qrySumuj"));
}

bool TdtmSprawQV_PU::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_PU::DisableTabele()
{
    MemP2->DisableControls();
    MemU2->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_PU::EnableTabele()
{
    MemP2->EnableControls();
    MemU2->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_PU::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != QLatin1String("P") && typ != QLatin1String("U"))
        return false;
    TrybPowtorzen = 2;
    PodwojnaKlasyfikacja = false;
    // The remarks are read only after the row of "P" was read well; a failure of either makes the
    // whole load fail.
    const bool wynik = WczytajWRamie(
        idSpraw, QStringLiteral("TdtmSprawQV_PU.WczytajPozycje"),
        [&] {
            return typ == QLatin1String("P") ? WczytajWiersz(idSpraw, MemP2, typ) && WczytajUwagi(idSpraw)
                                             : WczytajWiersz(idSpraw, MemU2, typ);
        },
        &m_nieudaneWczytanie);
    // Put back to 1 whatever the outcome, not to the value held before the call.
    TrybPowtorzen = 1;
    return wynik;
}

// ---- saving ------------------------------------------------------------------------------------

bool TdtmSprawQV_PU::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    // Cleared ahead of the checks, so a refused save does not leave the sum of an earlier one.
    ZerujSumeKontrolna();
    const bool p = typ == QLatin1String("P");
    // After a failed load the memory row is not the stored one, and saving it would replace good
    // data. If the load of version 57 failed, 57 is refused here while other versions pass.
    if ((!p && typ != QLatin1String("U")) || m_nieudaneWczytanie == idSpraw)
        return false;
    return ZapiszWRamie(idSpraw, QStringLiteral("TdtmSprawQV_PU.ZapiszPozycje"), [&] {
        const QString tabela = p ? QStringLiteral("QVP2") : QStringLiteral("QVU2");
        // The row goes first, and the remarks follow only for "P" and only when the row was
        // written. Both run inside the frame, so they succeed or fail together.
        return ZapiszWiersz(idSpraw, idVek, idQv, rok, okres, okres2, p ? MemP2 : MemU2, InstrukcjaUsunieciaWierszy(tabela),
                            InstrukcjaWstawieniaWiersza(tabela), sumaKontrolna) &&
               (!p || ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2));
    });
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulPU()
{
    const bool wynik = ModulPU().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // Read again even when the call failed, so the pointer follows what the holder has.
    dtmSprawQV_PU = ModulPU().Instancja();
    return wynik;
}

bool ZwolnijModulPU()
{
    const bool wynik = ModulPU().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Refreshed after the release, because the instance may just have been freed.
    dtmSprawQV_PU = ModulPU().Instancja();
    return wynik;
}
