#pragma once
// An XLSX workbook in memory: its sheets with their cells (numbers, texts, formulas, booleans and
// errors, each with its style index), row attributes and column widths. What the model does not
// read (styles, themes, drawings, a sheet's views, merges and page setup ...) is kept as written
// and saved again unchanged.

#include "platform/xlsx/CellRef.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

namespace xlsx {

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;         // a text cell's text; an error's code ("#DIV/0!")
    QString formula;      // without "="; empty: no formula
    QString formulaAttributes; // attributes of the formula element as written (shared formulas)
    int style = -1;       // index into the styles part; -1: none written
    bool inlineText = false; // written as an inline string rather than a shared one

    bool hasValue() const { return kind != Kind::Empty || !formula.isEmpty(); }
    // What the cell shows as a text: numbers without a fixed format ("12", "0.5").
    QString displayText() const;
};

struct Column {
    double width = 0;       // 0: the sheet's default width
    QString attributes;     // other attributes of its col element (style, hidden ...)
};

class Sheet {
public:
    explicit Sheet(QString name = QString()) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // A missing cell reads as an empty one.
    Cell cell(int row, int col) const;
    void setCell(int row, int col, const Cell& cell);
    void setNumber(int row, int col, double value);
    void setText(int row, int col, const QString& text);
    void setFormula(int row, int col, const QString& formula);
    // Removes the value and formula; the style stays.
    void clearValue(int row, int col);
    const std::map<std::pair<int, int>, Cell>& cells() const { return m_cells; }
    // The last row and column holding a cell (0 when none).
    CellPos extent() const;

    double columnWidth(int col) const;
    void setColumnWidth(int col, double width);
    void setColumn(int col, const Column& column);
    const QMap<int, Column>& columns() const { return m_columns; }

    // Attributes of a row element as written (height, style ...) without its number.
    QString rowAttributes(int row) const { return m_rowAttributes.value(row); }
    void setRowAttributes(int row, const QString& attributes);
    QList<int> rowsWithAttributes() const { return m_rowAttributes.keys(); }

    // count rows inserted before row `before` (negative: rows removed from there): cells, row
    // attributes and formulas follow.
    void insertRows(int before, int count);

    // Set by reading: the worksheet part as written, for the elements the model keeps unread.
    void setSource(const QString& xml) { m_source = xml; }
    const QString& source() const { return m_source; }

private:
    QString m_name;
    std::map<std::pair<int, int>, Cell> m_cells;
    QMap<int, Column> m_columns;
    QMap<int, QString> m_rowAttributes;
    QString m_source;
};

class Workbook {
public:
    Workbook() = default;

    // Reads a package; false with a Polish message in *error (the workbook is left empty).
    bool load(const QString& path, QString* error = nullptr);
    // Writes the package; an existing file is replaced only by a complete one.
    bool save(const QString& path, QString* error = nullptr) const;

    int sheetCount() const { return int(m_sheets.size()); }
    Sheet& sheet(int index) { return m_sheets[index].sheet; }
    const Sheet& sheet(int index) const { return m_sheets[index].sheet; }
    // The sheet's index by name, case ignored; -1 when none.
    int indexOf(const QString& name) const;
    QStringList sheetNames() const;
    // A new empty sheet at the end (or before `position`); its index.
    int addSheet(const QString& name, int position = -1);
    void removeSheet(int index);
    // A copy of the sheet's cells, widths and kept elements under a new name, placed after it;
    // -1 for a sheet the model keeps unread (a chart sheet).
    int copySheet(int index, const QString& name);

    // The cell styles (indexes of the styles part's cellXfs) whose number format is text ("@"): what
    // is typed into such a cell stays a text, as a spreadsheet program keeps it.
    QSet<int> textStyles() const;

private:
    struct SheetEntry {
        Sheet sheet;
        QString part;        // "xl/worksheets/sheet1.xml"; empty for a sheet not yet written
        QString relationId;  // in the workbook's relationships
        int sheetId = 0;
        QString attributes;  // other attributes of its sheet element (state ...)
        bool keptAsWritten = false; // a chart sheet or another kind the model does not read
    };
    void clear();

    QList<SheetEntry> m_sheets;
    QMap<QString, QByteArray> m_parts; // every part as read, by its name in the package
    QStringList m_partOrder;            // package order of the parts as read
    QString m_workbookPart;             // "xl/workbook.xml" unless the package names another
    QString m_sharedStringsPart;        // as named by the workbook's relationships, if any
    QString m_stylesPart;               // the same for the styles part
    QStringList m_originalOrder;        // relationship ids of the sheets in their order as read
};

} // namespace xlsx
