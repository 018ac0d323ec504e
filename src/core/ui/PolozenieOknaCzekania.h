#pragma once
// Where a wait window stands when it is shown: centred over the window the clerk works in (the one
// given, else the active window, else the program's main window), kept within that window's screen;
// with no such window (during the start) centred on the screen. Every wait window places itself
// through it, so no caller has to.

class QWidget;

void WysrodkujOknoCzekania(QWidget* okno, QWidget* nadOknem = nullptr);
