#pragma once
// Registers the income and expenditure family when it is built into the program: its report
// module in the opening's family table and the main window's openers of its forms.

void ZarejestrujDochodyWydatki();
