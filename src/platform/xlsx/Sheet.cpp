/*
 * Holds a sheet's cells in a sparse map keyed by row and column, with column settings and row
 * attributes kept apart. The typed setters read the present cell, replace its value and write it
 * back through setCell(), so its style survives. insertRows() rebuilds the cells and row
 * attributes under shifted row numbers.
 */
#include "platform/xlsx/Workbook.h"

#include <QLocale>

namespace xlsx {

QString Cell::displayText() const
{
    switch (kind) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    case Kind::Number: return QString::number(number, 'g', 15);
    case Kind::Boolean: return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Text:
    case Kind::Error: return text;
    case Kind::Empty: break;
    }
    return QString();
}

Cell Sheet::cell(int row, int col) const
{
    // find() instead of the index operator, which would add an entry for each position merely
    // looked at.
    const auto it = m_cells.find({row, col});
    return it == m_cells.end() ? Cell() : it->second;
}

void Sheet::setCell(int row, int col, const Cell& cell)
{
    // A cell with neither value nor style is erased rather than stored blank, so it does not
    // stretch extent().
    if (!cell.hasValue() && cell.style < 0)
        m_cells.erase({row, col});
    else
        m_cells[{row, col}] = cell;
}

void Sheet::setNumber(int row, int col, double value)
{
    Cell c = cell(row, col);
    c.kind = Cell::Kind::Number;
    c.number = value;
    c.text.clear();
    c.formula.clear();
    c.formulaAttributes.clear();
    setCell(row, col, c);
}

void Sheet::setText(int row, int col, const QString& text)
{
    Cell c = cell(row, col);
    c.kind = Cell::Kind::Text;
    c.text = text;
    c.number = 0;
    c.formula.clear();
    c.formulaAttributes.clear();
    setCell(row, col, c);
}

void Sheet::setFormula(int row, int col, const QString& formula)
{
    Cell c = cell(row, col);
    // No cached result: the spreadsheet program works it out when it opens the file.
    c.kind = Cell::Kind::Empty;
    c.text.clear();
    c.number = 0;
    c.formula = formula;
    c.formulaAttributes.clear();
    setCell(row, col, c);
}

void Sheet::clearValue(int row, int col)
{
    Cell c = cell(row, col);
    const int style = c.style;
    c = Cell();
    c.style = style;
    setCell(row, col, c);
}

CellPos Sheet::extent() const
{
    CellPos last;
    // The two maxima are independent: cells at (9, 1) and (2, 5) give (9, 5), where no cell need
    // exist. Cells that carry only a style count too.
    for (const auto& [pos, c] : m_cells) {
        last.row = std::max(last.row, pos.first);
        last.col = std::max(last.col, pos.second);
    }
    return last;
}

double Sheet::columnWidth(int col) const
{
    return m_columns.value(col).width;
}

void Sheet::setColumnWidth(int col, double width)
{
    if (col < 1 || col > MaxCol)
        return;
    // Changes the width alone; setColumn() replaces all the settings of the column.
    m_columns[col].width = width;
}

void Sheet::setColumn(int col, const Column& column)
{
    if (col >= 1 && col <= MaxCol)
        m_columns[col] = column;
}

void Sheet::setRowAttributes(int row, const QString& attributes)
{
    if (attributes.trimmed().isEmpty())
        m_rowAttributes.remove(row);
    else
        m_rowAttributes[row] = attributes;
}

void Sheet::insertRows(int before, int count)
{
    if (count == 0)
        return;
    // A negative count removes rows: before = 5 and count = -2 drop rows 5 and 6, and row 7
    // becomes 5. A new map is filled because keys cannot be changed in place. Formulas above the
    // insertion point are adjusted too, as they may refer to rows that move.
    std::map<std::pair<int, int>, Cell> moved;
    for (auto& [pos, c] : m_cells) {
        int row = pos.first;
        if (count < 0 && row >= before && row < before - count)
            continue; // a removed row
        if (row >= before)
            row += count;
        Cell copy = c;
        if (!copy.formula.isEmpty())
            copy.formula = insertRowsInFormula(copy.formula, before, count);
        moved[{row, pos.second}] = copy;
    }
    m_cells = std::move(moved);
    QMap<int, QString> attributes;
    for (auto it = m_rowAttributes.cbegin(); it != m_rowAttributes.cend(); ++it) {
        if (count < 0 && it.key() >= before && it.key() < before - count)
            continue;
        attributes[it.key() >= before ? it.key() + count : it.key()] = it.value();
    }
    m_rowAttributes = attributes;
}

} // namespace xlsx
