/*
 * Fills one hash of routine names and functions: the login step is inserted here, the others by
 * four group functions; inserting a name again replaces its routine.
 */
#include "RutynyAktualizacji.h"

#include "DodajLoginUzytkownika.h"
#include "RutynyDrabiny.h"
#include "schema/everystart/RutynyKazdegoStartu.h"
#include "schema/positions/RutynyPozycji.h"
#include "schema/rules/RutynyRegul.h"

void ZarejestrujWbudowaneRutyny(QHash<QString, RutynaKroku>& r)
{
    r.insert(QStringLiteral("DodajLoginUzytkownika"), [](KontekstAktualizacji& k) {
        DodajLoginUzytkownika(k.DB_QV);
        return true;
    });
    ZarejestrujRutynyDrabiny(r);
    ZarejestrujRutynyKazdegoStartu(r);
    ZarejestrujRutynyRegul(r);
    ZarejestrujRutynyPozycji(r);
}
