// Saving a version of the Rb-3x, Rb-50 and Rb-27ZZ reports, in one transaction: the delete and the
// inserts of the type's table; Rb-27ZZ with its supplementary data, Rb-34 with its parameters. A
// failure at any step leaves every stored row as it was.

#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/store/TabelePamieci.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

namespace {

// A writer that failed has reported its failure; the save only unwinds.
struct ZapisPrzerwany {};

} // namespace

bool TdtmSprawQV_RB::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    ZerujSumeKontrolna();
    db::MemTable* pamiec = TabelaTypu(typ);
    if (!pamiec || WczytanieNieudane(idSpraw))
        return false;
    auto zapisz = [&](db::MemTable* t, const QString& tabela) {
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, t, InstrukcjaUsunieciaWierszy(tabela),
                          InstrukcjaWstawieniaWiersza(tabela), sumaKontrolna))
            throw ZapisPrzerwany{};
    };
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        zapisz(pamiec, TabelaRaportuRb(typ));
        if (typ == QLatin1String("RBZZ"))
            zapisz(MemRBZZdu, QStringLiteral("QVRBZZDU"));
        else if (typ == QLatin1String("RB34") && !ZapiszParametry(idSpraw))
            throw ZapisPrzerwany{};
        transakcja.commit();
        return true;
    } catch (const ZapisPrzerwany&) {
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_RB.ZapiszPozycje"), QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true,
                  QString(), true);
    }
    ZerujSumeKontrolna();
    return false;
}
