#include "reports/balance/positions_report/dmSprawQVPozycji.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/TabelePamieci.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"

namespace {

// A writer that failed has reported its failure; the save only unwinds.
struct ZapisPrzerwany {};

} // namespace

bool TdtmSprawQVPozycji::WczytajWierszeIUwagi(const QString& tabela, int idSpraw, db::MemTable* wiersze, const QString& funkcja)
{
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = false;
    bool wynik = false;
    try {
        wynik = WczytajWierszeTabeli(idSpraw, wiersze, tabela, QStringLiteral("KOLEJ")) && WczytajUwagi(idSpraw);
    } catch (...) {
        ZglosBlad(funkcja, QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        wynik = false;
    }
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = true;
    return wynik;
}

bool TdtmSprawQVPozycji::ZapiszWierszeIUwagi(const QString& typ, const QString& tabela, db::MemTable* wiersze, int idSpraw, int idVek,
                                             int idQv, const QString& rok, const QString& okres, int okres2, bool sumaKontrolna,
                                             const QString& funkcja)
{
    ZerujSumeKontrolna();
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        // Read inside the transaction: a version approved meanwhile elsewhere is never written over.
        if (CzyZatwierdzona(idSpraw))
            return false;
        if (!ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, wiersze, InstrukcjaUsunieciaWierszy(tabela),
                          InstrukcjaWstawieniaWiersza(tabela), sumaKontrolna))
            throw ZapisPrzerwany{};
        // A failing remarks delete fails the whole save, so the stored rows stay as they were.
        if (!ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2))
            throw ZapisPrzerwany{};
        transakcja.commit();
        return true;
    } catch (const ZapisPrzerwany&) {
    } catch (...) {
        ZglosBlad(funkcja, QStringLiteral("Nie zapisano sprawozdania do bazy danych."), true, QString(), true);
    }
    ZerujSumeKontrolna();
    return false;
}
