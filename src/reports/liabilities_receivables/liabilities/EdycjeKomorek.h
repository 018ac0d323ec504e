#pragma once
// What the amount cells of the liabilities and receivables forms share, whatever their layout: a
// block's cells in tab order (down each column, then to the top of the next), the "Ed_" + field
// edit of a cell, the "X" shown where a period's form has no cell, and the list a navigation table
// (`NawigujPola`) keeps for a block. Each form keeps its own rows, columns and formulas.

#include <QList>
#include <QString>
#include <QVector>

#include <functional>

class QLabel;
class QWidget;

namespace ui {
class FieldLineEdit;
}

namespace komorki {

// One cell: its field, its place on the block's grid of edits (row and column from 0) and its tab
// order, by which the arrows move.
struct Komorka {
    QString pole;
    int wiersz = 0;
    int kolumna = 0;
    int kolejnosc = 0;
};

// The cells of a block of `wierszy` rows and `kolumn` columns, in tab order down each column;
// `pole` names the field of a row and a column (from 0).
using PoleKomorki = std::function<QString(int wiersz, int kolumna)>;
QList<Komorka> KomorkiWKolumnach(int wierszy, int kolumn, const PoleKomorki& pole);

// The edit of a cell: named "Ed_" + field, the field in its property "pole", the tab order in
// "tabOrder", right-aligned, `szerokosc` wide.
ui::FieldLineEdit* UtworzEdycje(QWidget* rodzic, const Komorka& komorka, int szerokosc);
// The "X" standing in a cell's place, named "X_" + field, hidden until the period's form hides the cell.
QLabel* UtworzKrzyzyk(QWidget* rodzic, const QString& pole, int szerokosc);

// A block's list of a navigation table: the highest tab order the movement reaches, then per tab
// order the place of its edit among the widget children of the edit's parent (-1 without an edit).
QVector<int> ListaNawigacji(int ostatniaKolejnosc, const QList<QWidget*>& edycjeWKolejnosci);

} // namespace komorki
