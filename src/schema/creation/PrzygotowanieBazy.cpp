#include "PrzygotowanieBazy.h"

#include "BlokadaAktualizacji.h"
#include "PierwszyAdministrator.h"
#include "TworzenieBazy.h"

#include "core/data/BlokadaBazy.h"
#include "core/errors/BladKrytyczny.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"

void ZapewnijAdministratora(db::Connection* baza, const PytanieOAdministratora& zapytaj)
{
    while (BazaBezUzytkownikow(baza)) {
        QString login, haslo;
        if (!zapytaj || !zapytaj(&login, &haslo))
            BladKrytyczny(QStringLiteral("Rezygnacja z użytkowania programu."));
        try {
            // Another computer may have made its administrator while this one was asked: the check
            // is made again, and the user written, under the lock of the database's first set-up
            // (never held while a clerk types).
            BlokadaBazy blokada(baza);
            if (!BazaBezUzytkownikow(baza)) {
                PokazKomunikat(kAdministratorInnegoKomputera, 0x4);
                return;
            }
            UtworzAdministratora(baza, login, haslo);
        } catch (const Exception& e) {
            PokazKomunikat(e.Message(), 0x2 | 0x10);
        }
    }
}

QString PrzygotujBaze(KontekstAktualizacji& k, const QString& katalogSeed, const PytanieOAdministratora& zapytaj)
{
    PrzygotujPolaczonaBaze(k.DB_QV, katalogSeed);
    const QString wersja = UruchomAktualizacje(k);
    ZapewnijAdministratora(k.DB_QV, zapytaj);
    return wersja;
}
