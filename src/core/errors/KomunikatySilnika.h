#pragma once
// The sentences the clerk reads for the failures of the database engine he can act on: what is
// wrong and what to do, with the file or the server named. The engine's own text and the statement
// go to except.log only.

#include <QString>

namespace db {
class Error;
}

// The sentence for the error's fault; empty when the fault is none of those told apart.
QString KomunikatBleduSilnika(const db::Error& blad);
