#pragma once
// The workstation's identity and its slice of the import buffer. The identity is a GUID kept in the
// current user's registry, so every Windows user of a computer has his own; BUF_MAN in the main
// database maps it to the slice key BUF_ID.

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The registry value that holds the identity, under the key "Bufor".
inline const QString kWartoscGuidBufora = QStringLiteral("Wendral Teravo");

// A new GUID in its braced text form (38 characters).
QString NowyGuid();
// The identity stored under the value name; empty when there is none.
QString CzytajGuidBufora(const QString& nazwaWartosci);
// Stores a new identity under the value name (the key is made when missing) and returns it.
QString UtworzGuidBufora(const QString& nazwaWartosci);

// This workstation's BUF_ID on the main database (by default DB_QV of the global data module):
// the identity is made when missing and registered with the computer's name when BUF_MAN does not
// know it. Look-up and insert run in one transaction (joining one already running); where several
// rows carry the identity, the lowest BUF_ID is the slice. Failures pass to the caller.
int PobierzBufId(db::Connection* baza = nullptr);

// The database of this workstation's buffer tables for a module: in server mode the server's
// DBi_QV, shared by every workstation; in the embedded mode the buffer file of the buffer folder,
// (re)connected on the module's own connection `wlasna`, so the shared main file is never written.
db::Connection* PolaczBazeBufora(std::unique_ptr<db::Connection>& wlasna);
