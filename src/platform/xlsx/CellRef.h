#pragma once
// Cell addresses: the "B3" references of a package and of formulas, the row-column references of
// the commands ("R3C2", "W3K2"), and the move of a formula's relative references when it is pasted
// elsewhere or rows are inserted above it.

#include <QString>

namespace xlsx {

struct CellPos {
    int row = 0; // 1-based
    int col = 0; // 1-based
    bool isValid() const { return row >= 1 && col >= 1; }
    bool operator==(const CellPos&) const = default;
};

// Excel's limits: rows and columns beyond them are no cells.
constexpr int MaxRow = 1048576;
constexpr int MaxCol = 16384;

// "A", "Z", "AA", ... for 1, 26, 27, ...
QString columnName(int col);
// 0 when the text is not a column name within the limits.
int columnNumber(const QString& letters);
QString a1(int row, int col);
// "B3" → {3, 2}; an invalid position for anything else.
CellPos parseA1(const QString& ref);

// "R3C2" with the session's letters (case ignored); invalid for anything else.
CellPos parseRowCol(const QString& ref, QChar rowLetter, QChar colLetter);
QString rowCol(int row, int col, QChar rowLetter, QChar colLetter);

// A formula (without its "=") with every relative reference moved by the offset; absolute parts
// ("$") stay. A reference moved off the sheet becomes "#REF!". Texts in quotes are left alone.
QString moveFormula(const QString& formula, int rowOffset, int colOffset);
// A formula after count rows were inserted before row `before` (negative count: removed): every
// row reference at or below it moves, absolute or not; a range ending just above `before` whose
// start lies above it grows with the insertion (so a total over repeated rows covers them all).
QString insertRowsInFormula(const QString& formula, int before, int count);

} // namespace xlsx
