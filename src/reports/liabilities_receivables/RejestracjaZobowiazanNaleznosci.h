#pragma once
// Registers the liabilities and receivables reports with the report store's opening, at program
// start and in the tests that open them.

void ZarejestrujZobowiazaniaNaleznosci();
