/*
 * Runs both upgrade passes under the database lock, reading the version only once the lock is
 * held, so a computer that waited sees the upgraded one.
 */
#include "BlokadaAktualizacji.h"

#include "WersjaBazy.h"

#include "core/data/BlokadaBazy.h"
#include "core/errors/BladKrytyczny.h"

QString UruchomAktualizacje(KontekstAktualizacji& k)
{
    BlokadaBazy blokada(k.DB_QV);
    QString wersja = OdczytajWersjeBazy(k.DB_QV);
    if (BazaNowszaNizProgram(wersja)) {
        UstawBazeNowsza(true);
        BladKrytyczny(kKomunikatBazaNowsza);
    }
    UpgradeDATAInterbase(k, wersja);
    UpgradeDATA(k, wersja);
    return wersja;
}
