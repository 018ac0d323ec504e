#pragma once
// The checks of the budget classification typed into the grids of the Rb-3x entry windows (per row
// a code KOD such as "G" or "M", DZIAL, ROZDZIAL, PAR, PAR4 and amounts): on leaving a column,
// before a row is posted and before the report is saved or approved; and the look-up list bound to
// the column so that the user picks a valid code. They read the classification look-ups the report
// module in use opened for the period (rxqrS_Dzial, rxqrS_Rozdz, rxqrS_ParD/W, rxqrS_ParD4/W4).
//
// Side "D" means incomes (S_PARD, S_PARD4), "W" expenditures (S_PARW, S_PARW4); empty means "D".
// "M" always needs a fourth digit, "G" from the year 2004 on. A refused check shows its message as
// an error box; where it abandons the action, it raises the silent abort.

#include <QString>

class QLineEdit;
class QWidget;

namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class LookupList;
} // namespace ui

// Checks the code of the grid's current column (DZIAL, ROZDZIAL, PAR or PAR4); a code shorter than
// its width is padded with "0" while the row is edited. A valid code without Wymus: False. Otherwise
// (a missing or empty code, or Wymus) the combo is bound to the column's look-up, dropped down and
// focused, a missing code replaced first by the look-up's first one, and the result is True.
bool SprawdzKlasyfikacjeKolumny(ui::DataGrid* grid, ui::LookupList* combo, bool Wymus, const QString& Strona);

// The before-post check of a row: an incomplete row abandons the post silently (an insert without
// a paragraph is cancelled); an invalid classification typed beyond the first column is refused
// with "Niepełne dane ..." and abandoned; otherwise its empty amounts become 0 and the post goes on.
void SprawdzPozycjePrzedZapisem(db::DataSet* ds, bool Wydatki, ui::DataGrid* grid);

// The whole-report check before saving or approving: False with "Zakończ edycję sprawozdania."
// while the data table is edited; for the "RB" types also the completeness, the paragraphs and
// the doubled paragraphs. True for a report without a data table or without amounts.
bool SprawdzSprawozdanie(QWidget* okno);

// Each answers True when it found (and reported) an error.
bool SprawdzKompletnoscParagrafow(const QString& TYPSPR, db::DataSet* ds);
bool SprawdzParagrafy(const QString& TYPSPR, db::DataSet* ds);
bool SprawdzParagrafWiersza(const QString& TYPSPR, db::DataSet* ds);
bool SprawdzPowtorzoneParagrafy(const QString& TYPSPR, db::DataSet* ds);

// Whether another row has the same KOD, PAR and (where the field exists) PAR4: True leaves the
// data set on the second such row, False gives its position back. A pending edit is posted first.
bool CzyParagrafPowtorzony(db::DataSet* ds, const QString& KOD, const QString& PAR, const QString& PAR4);

// Stores the whole number typed in the editor as PAR of the table's row with that KOD (nothing
// when the table is read-only, the text is not a whole number or no row has the code).
void UstawParDlaKodu(db::MemTable* tabela, QLineEdit* edycja, const QString& KOD);

// The window's grid named like the data set with "Tbl" replaced by "Grid"; nullptr when none.
ui::DataGrid* ZnajdzGridTabeli(QWidget* okno, db::DataSet* ds);

// Focuses the grid and has it re-select its current row once the pending events have run.
void UaktywnijGrid(ui::DataGrid* grid);
