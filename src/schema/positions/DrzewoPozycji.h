#pragma once
// Walking up a position tree (dictionary or yearly rows, id -> parent). A chain of parents may close
// on itself (two balance positions of 2018 name each other), so every walk keeps the positions it has
// seen and stops when one comes back.

#include <QHash>
#include <QList>

// The ancestors of the position, nearest first, up to a root (parent 0 or unknown) or to the first
// position seen before.
QList<int> PrzodkowiePozycji(const QHash<int, int>& rodzice, int pozycja);
// The number of ancestors: 0 for a root; a position in a closed chain gets the length of the chain
// it walks before the repeat.
int PoziomPozycji(const QHash<int, int>& rodzice, int pozycja);
// True when walking up from the position comes back to a position already seen.
bool JestWCyklu(const QHash<int, int>& rodzice, int pozycja);
