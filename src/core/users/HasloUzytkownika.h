#pragma once
// User passwords are kept only as salted slow hashes: "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in base64). Comparison takes the same time whatever the input.

#include <QString>

QString SkrotHasla(const QString& haslo);
bool HasloZgodne(const QString& haslo, const QString& zapisany);
// Whether a stored value is a hash of this kind (an older database may hold other values).
bool JestSkrotemHasla(const QString& zapisany);
// A password kept as typed (a database made by the sibling program): whether the typed text equals
// it, in the same time whatever the texts.
bool HasloJawneZgodne(const QString& haslo, const QString& zapisany);
