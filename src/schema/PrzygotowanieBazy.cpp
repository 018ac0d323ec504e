/*
 * Creates the database if it is empty, upgrades it, then asks for an administrator until a user
 * exists, and returns the version the upgrade reported.
 */
#include "PrzygotowanieBazy.h"

#include "BlokadaAktualizacji.h"
#include "PierwszyAdministrator.h"
#include "TworzenieBazy.h"

#include "core/BladKrytyczny.h"
#include "core/PokazKomunikat.h"
#include "core/Wyjatki.h"

QString PrzygotujBaze(KontekstAktualizacji& k, const QString& katalogSeed, const PytanieOAdministratora& zapytaj)
{
    UtworzBazeJesliPusta(k.DB_QV, katalogSeed);
    const QString wersja = UruchomAktualizacje(k);
    // The database is asked again on each pass, so a failed creation shows its message and repeats
    // the question.
    while (BazaBezUzytkownikow(k.DB_QV)) {
        QString login, haslo;
        if (!zapytaj || !zapytaj(&login, &haslo))
            BladKrytyczny(QStringLiteral("Rezygnacja z użytkowania programu."));
        try {
            UtworzAdministratora(k.DB_QV, login, haslo);
        } catch (const Exception& e) {
            PokazKomunikat(e.Message(), 0x2 | 0x10);
        }
    }
    return wersja;
}
