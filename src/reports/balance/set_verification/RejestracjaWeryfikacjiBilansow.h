#pragma once
// Registers the balance tab's verification of the set of financial statements with the main window.
void ZarejestrujWeryfikacjeBilansowZestaw();
