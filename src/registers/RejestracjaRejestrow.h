#pragma once
// Hands the registers to the program at start: the openers of the main window's features
// ("OtworzNowyOkres", "OtworzZarzadz", "OtworzZarzGrp") and the start's hook that opens the first
// period of a database without one.

void ZarejestrujRejestry();
