#pragma once

// Registers the balance positions' openers of the main window ("OtworzBilPoz").
void ZarejestrujPozycjeBilansu();
