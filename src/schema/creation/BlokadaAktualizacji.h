#pragma once
// The upgrade at start runs under the database lock (core/data/BlokadaBazy): only one computer
// upgrades at a time, the others wait for it in the wait window and then find the database current.

#include "schema/ladder/UpgradeDATA.h"

// Reads the version under the lock (WerPl made from WerP when missing), refuses a newer database,
// runs both passes and releases the lock; returns the version the database has afterwards.
QString UruchomAktualizacje(KontekstAktualizacji& kontekst);
