#pragma once
// Columns of a list as wide as their titles need: every shown column is widened (never narrowed)
// to what its title takes in the header's own font. The measure is taken again whenever the list
// is rebuilt, a title changes or the header's font or style changes: a desktop theme gives the
// header its font only when the window is first shown, after the list was filled.

class QTableView;

// Widens the shown columns of the list to their titles, once.
void PoszerzKolumnyDoTytulow(QTableView* siatka);

// The same now and after every later change of the list, its titles or the header's font.
void PilnujSzerokosciTytulow(QTableView* siatka);
