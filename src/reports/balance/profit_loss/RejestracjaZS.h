#pragma once

// Registers the profit and loss account: its family for the type "ZS" (the module pair and the
// filler of a new version) and the main window's opener "OtworzInpZS".
void ZarejestrujRachunekZyskowIStrat();
