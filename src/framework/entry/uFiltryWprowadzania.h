#pragma once
// How amounts are typed and shown in every entry form: the keystroke filter of the report grids,
// the keystroke filter of a form's single-value editors ("Ed_..."), and the display and edit
// formats, ranges and amount check of a data set's fields.
//
// Decimal mode is the caller's flag or a current period ending on or after 2006-06-01: amounts are
// whole numbers before mid-2006 and have two decimals afterwards. The decimal separator is ",";
// "." typed in an amount becomes ",". A rejected character becomes QChar() (nothing is typed).

#include <QChar>

#include <functional>

class QObject;
class QWidget;

namespace db {
class DataSet;
} // namespace db

// The key-press filter of a report grid (sender: the ui::DataGrid whose OnKeyPress runs it; any
// other sender is left alone). In an approved report every key passes. In a PAR4 column a
// character missing from an open fourth-digit dictionary is rejected; letters (and in whole-number
// mode "," and ".") are rejected except in date columns and the columns of codes that take them;
// Enter moves to the next column, or from the last column to the first of the next row.
void FiltrujKlawiszGrida(QObject* sender, QChar& Key, bool Dziesietne);

// The form's filter over its editors: acts only while the form's active control is named "Ed_...";
// letters are rejected, and "." and "," become "," in decimal mode, are rejected otherwise.
void FiltrujKlawiszEdycji(QWidget* form, QObject* sender, QChar& Key, bool Dziesietne);

// Lets the form see every keystroke of its controls first and run FiltrujKlawiszEdycji on it, with
// Dziesietne asked at each keystroke. The filter lives as long as the form.
void ZainstalujFiltrKlawiszyEdycji(QWidget* form, std::function<bool()> Dziesietne);

// Sets, for every field of ds: floats get their range (Zakres 1: just under +-10^18; -1: none; 0:
// unchanged) and, in decimal mode, the formats of two-decimal amounts with the amount check of the
// entry-support module when DolaczKontrole, otherwise the whole-number formats; dates show as
// "yyyy-mm-dd" with no edit mask. A missing data set does nothing.
void UstawFormatyPol(db::DataSet* ds, bool Dziesietne, int Zakres, bool DolaczKontrole);
