#pragma once

// The families of Rb-N in its 2008 layout and of Rb-ZN, and their entry-window openers
// "OtworzInpN21" and "OtworzInpZN2" (called by ZarejestrujZobowiazaniaNaleznosci).
void ZarejestrujRbN();
