/*
 * Fills the registry that maps routine names to code; inserting a name again replaces the earlier
 * routine.
 */
#include "RutynyAktualizacji.h"

#include "DodajLoginUzytkownika.h"
#include "RutynyDrabiny.h"
#include "RutynyKazdegoStartu.h"
#include "RutynyPozycji.h"
#include "RutynyRegul.h"

void ZarejestrujWbudowaneRutyny(QHash<QString, RutynaKroku>& r)
{
    // Always reports success; a failure can leave only as an exception.
    r.insert(QStringLiteral("DodajLoginUzytkownika"), [](KontekstAktualizacji& k) {
        DodajLoginUzytkownika(k.DB_QV);
        return true;
    });
    ZarejestrujRutynyDrabiny(r);
    ZarejestrujRutynyKazdegoStartu(r);
    ZarejestrujRutynyRegul(r);
    ZarejestrujRutynyPozycji(r);
}
