#pragma once
// Registers the establishment and fund reports at the program's start: the report module of every
// type beginning with "RB" with the report store's opening, and the openers of their windows.

void ZarejestrujRb3x();
