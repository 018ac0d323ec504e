#pragma once
// User passwords are kept only as salted slow hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in base64). Comparison takes the same time whatever the input.

#include <QString>

// The cost of a new hash. A hash stored with fewer iterations is made again at the next sign-in;
// one asking more than the limit is never computed (a row could otherwise hold the sign-in for
// hours) and fits no password.
inline constexpr int kIteracjeSkrotuHasla = 600000;
inline constexpr int kIteracjeSkrotuHaslaMaks = 2000000;

// The iterations of new hashes: kIteracjeSkrotuHasla unless a test lowered them (tests that only
// need a hash to sign in with); never above the limit, never below 1.
int IteracjeSkrotuHasla();
void UstawIteracjeSkrotuHasla(int iteracje);

QString SkrotHasla(const QString& haslo);
bool HasloZgodne(const QString& haslo, const QString& zapisany);
// Whether a stored value is a hash of this kind (an older database may hold other values).
bool JestSkrotemHasla(const QString& zapisany);
// A hash of this kind made with fewer iterations than new hashes get now.
bool SkrotDoOdnowienia(const QString& zapisany);
// A password kept as typed (a database made by the sibling program): whether the typed text equals
// it, in the same time whatever the texts.
bool HasloJawneZgodne(const QString& haslo, const QString& zapisany);
