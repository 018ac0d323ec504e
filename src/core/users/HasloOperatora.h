#pragma once
// Password prompts. Stored passwords are salted hashes (HasloUzytkownika.h): a typed password is
// checked against the hash, never kept in the clear. Only the sign-in compares a password the
// sibling program kept as typed, once, and replaces it with its hash.

#include <QString>

enum class WynikHasla { Zgodne, Niezgodne, Anulowane };

// Whether a typed password fits the stored value (a hash; anything else fits nothing).
bool HasloPasuje(const QString& wpisane, const QString& zapisane);

// "Hasło" / "Podaj hasło", typed as "+": true when confirmed and fitting the stored password.
bool SprawdzHaslo(const QString& zapisane);
WynikHasla PytajOHaslo(const QString& zapisane);
// Asks with "+" masking; true when confirmed and equal to the expected text.
bool SprawdzWartosc(const QString& tytul, const QString& pytanie, const QString& oczekiwane);

// The password change. In: the stored password (hash) or empty for an account without one. Out,
// when true: the new password's hash, or empty when the new password is empty (no password).
// Shows "Hasło zostało zmienione" or "Hasło nie zostało zmienione".
bool ZmienHaslo(QString& haslo);

// The signed-in user's password, asked when his account has one; "Błędne hasło" on a wrong one.
// False for a wrong or cancelled password and for a missing user row.
bool AskUserPassword();
// True when the signed-in user's account has no password or the password fits; false without row.
bool CheckUserPassword(const QString& haslo);

// The sign-in look-up shared by the main window's sign-in and change of user: the USER row whose
// LOGIN equals the text as typed, else the text in upper case. Not found: the signed-in user is
// cleared and "Wprowadź identyfikator użytkownika" (empty text) or "Nie ma użytkownika o takim
// identyfikatorze." is shown. Found: he becomes the signed-in user; an account with a password asks
// it, and a wrong or cancelled one shows "Błędne hasło", clears the signed-in user and gives
// BledneHaslo. A password still kept as typed (a database of the sibling program) is compared as
// typed and, when it fits, replaced by its hash; so is a hash made with fewer iterations than new
// hashes get.
enum class WynikLogowania { Zalogowany, BrakLoginu, BledneHaslo };
WynikLogowania SprawdzLoginUzytkownika(const QString& login);
