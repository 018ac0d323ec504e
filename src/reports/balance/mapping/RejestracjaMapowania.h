#pragma once

// Registers the main window's opener of the balance positions' mapping ("OtworzBilMap").
void ZarejestrujMapowanieBilansu();
