#pragma once
// What the start does with the database before the sign-in: a fresh one is created, an older one
// upgraded (under the upgrade lock), and a database without users gets its first administrator.

#include "schema/ladder/UpgradeDATA.h"

#include <functional>

// Asks for the first administrator's login and password; false when the user cancelled.
using PytanieOAdministratora = std::function<bool(QString* login, QString* haslo)>;

inline const QString kAdministratorInnegoKomputera = QStringLiteral(
    "Administrator programu został w tym czasie utworzony na innym komputerze. Podanych danych nie zapisano: zaloguj się "
    "identyfikatorem i hasłem tamtego administratora.");

// A database without users gets its first administrator (asked until one is made); a refusal ends
// the start through BladKrytyczny. One made meanwhile by another computer is kept, and the clerk
// is told so.
void ZapewnijAdministratora(db::Connection* baza, const PytanieOAdministratora& zapytaj);

// Returns the database version after the upgrade. A cancelled administrator, a newer database or a
// failed upgrade end the start through BladKrytyczny.
QString PrzygotujBaze(KontekstAktualizacji& kontekst, const QString& katalogSeed, const PytanieOAdministratora& zapytaj);
