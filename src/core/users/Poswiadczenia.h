#pragma once
// The server and mail passwords of this user, kept out of the shared program INI and the database:
// in the desktop's credential store, or, where no store answers, in a file readable by its owner
// only (0600) beside the user's configuration. Every reader goes through these functions. A value
// is never logged or shown.

#include <QString>

// The credentials file: "poswiadczenia" in the folder of WIN.INI; it holds only the entries that
// no credential store took.
QString PlikPoswiadczen();

// The password kept for the server database of the given program INI file (the mail password
// under "<program INI>.poczta"); empty when none. An entry still in the credentials file is moved
// into the credential store when one answers.
QString CzytajHasloSerwera(const QString& plikIni);
// Stores the password (an empty one removes it) in the credential store, or in the credentials
// file when no store answers; false when neither took it or the password holds a line break.
bool ZapiszHasloSerwera(const QString& plikIni, const QString& haslo);

// The password of the start-up: an old value still standing as `PasswordInterbase` in the common
// section of the program INI is moved into the kept passwords and removed from the INI (a warning
// tells the user when the INI cannot be written and so still holds it); then the kept passwords
// answer.
QString PrzeniesIOdczytajHasloSerwera(const QString& plikIni, const QString& sekcjaWspolna);
