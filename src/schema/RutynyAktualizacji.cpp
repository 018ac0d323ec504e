#include "RutynyAktualizacji.h"

#include "DodajLoginUzytkownika.h"

void ZarejestrujWbudowaneRutyny(QHash<QString, RutynaKroku>& r)
{
    r.insert(QStringLiteral("DodajLoginUzytkownika"), [](KontekstAktualizacji& k) {
        DodajLoginUzytkownika(k.DB_QV);
        return true;
    });
}
