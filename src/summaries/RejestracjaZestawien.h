#pragma once
// Registers the openers of the summaries with the main window's registry.

void ZarejestrujZestawienia();
