#pragma once
// The server password of this user, kept out of the shared program INI: a file readable by its
// owner only (0600) beside the user's configuration. Its value is never logged or shown.

#include <QString>

// The credentials file: "poswiadczenia" in the folder of WIN.INI.
QString PlikPoswiadczen();

// The password kept for the server database of the given program INI file; empty when none.
QString CzytajHasloSerwera(const QString& plikIni);
// Stores the password (an empty one removes it); false when the file could not be written or the
// password holds a line break.
bool ZapiszHasloSerwera(const QString& plikIni, const QString& haslo);

// The password of the start-up: an old value still standing as `PasswordInterbase` in the common
// section of the program INI is moved into the credentials file and removed from the INI; then the
// credentials file answers.
QString PrzeniesIOdczytajHasloSerwera(const QString& plikIni, const QString& sekcjaWspolna);
