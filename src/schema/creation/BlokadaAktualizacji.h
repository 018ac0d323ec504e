#pragma once
// Only one computer runs the upgrade at a time: the others wait for it and then find the database
// current. SQLite: a lock file beside the database; server: a locked CONF row held in a transaction
// of a connection of its own.

#include "schema/ladder/UpgradeDATA.h"

#include <memory>

class BlokadaAktualizacji {
public:
    // Waits for the lock (at most the given time); throws Exception when it cannot be had.
    explicit BlokadaAktualizacji(const KontekstAktualizacji& kontekst, int czekajMs = 600000);
    ~BlokadaAktualizacji();
    BlokadaAktualizacji(const BlokadaAktualizacji&) = delete;
    BlokadaAktualizacji& operator=(const BlokadaAktualizacji&) = delete;

private:
    struct Stan;
    std::unique_ptr<Stan> m_stan;
};

// Reads the version under the lock, refuses a newer database, runs both passes and releases the
// lock; returns the version the database has afterwards.
QString UruchomAktualizacje(KontekstAktualizacji& kontekst);
