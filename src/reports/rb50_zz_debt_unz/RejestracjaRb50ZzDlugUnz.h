#pragma once

// Registers the Rb-UN and Rb-UZ family with the report store's opening and the main window's
// openers "OtworzUN" and "OtworzUZ" (called by the program's start and the tests that open them).
void ZarejestrujRb50ZzDlugUnz();
