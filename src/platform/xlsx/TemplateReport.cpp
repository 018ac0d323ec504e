/*
 * Fills a workbook template: cells holding tags such as [12:NAME] are replaced by what the answer
 * callback returns, and the result is saved under another path. run() gathers the tags first,
 * answers those outside the data rows once, then walks the records with first and next and repeats
 * the data rows for each. All changes happen in memory, so a failure before the save writes no
 * output.
 */
#include "platform/xlsx/TemplateReport.h"

#include "platform/xlsx/Workbook.h"

#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

namespace xlsx {

namespace {

struct Tag {
    int row = 0;
    int col = 0;
    int section = 0;
    QString text;
};

// An answer that reads as a number ("    1234.50", "-3", "1,5") becomes one, unless its cell has a
// text format (a code such as "0970" keeps its leading zero).
void writeAnswer(Sheet& sheet, int row, int col, const QString& answer, const QSet<int>& textStyles)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    // A blank answer still removes the tag but keeps the cell's style. Trimming serves the number
    // test only; an answer kept as text is stored with its spaces.
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty()) {
        sheet.clearValue(row, col);
        return;
    }
    if (!textStyles.contains(sheet.cell(row, col).style) && number.match(trimmed).hasMatch()) {
        bool ok = false;
        const double value = QString(trimmed).replace(u',', u'.').toDouble(&ok);
        if (ok) {
            sheet.setNumber(row, col, value);
            return;
        }
    }
    sheet.setText(row, col, answer);
}

} // namespace

bool TemplateReport::parseTag(const QString& text, int& section, QString& tag)
{
    // The tag must fill the whole cell apart from outer spaces. "[12:NAME]" gives section 12 and
    // NAME, and the part after the colon may be empty. The outputs are set only on a match.
    static const QRegularExpression pattern(QStringLiteral("^\\[(\\d{1,3}):([^\\]]*)\\]$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    section = m.captured(1).toInt();
    tag = m.captured(2);
    return true;
}

bool TemplateReport::run(const QString& outputPath, QString* error)
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    Workbook book;
    QString loadError;
    if (!book.load(templatePath, &loadError))
        return fail(loadError);
    const int input = book.indexOf(inputSheet);
    if (input < 0)
        return fail(QStringLiteral("Brak arkusza \"%1\" w szablonie \"%2\".").arg(inputSheet, QFileInfo(templatePath).fileName()));
    Sheet& sheet = book.sheet(input);
    const QSet<int> textStyles = book.textStyles();

    // Tags are collected before any is answered, since writing an answer can erase a cell from the
    // map being looped over.
    QList<Tag> tags;
    int blockFirst = 0;
    int blockLast = 0;
    for (const auto& [pos, cell] : sheet.cells()) {
        Tag t;
        if (cell.kind != Cell::Kind::Text || !cell.formula.isEmpty() || !parseTag(cell.text, t.section, t.text))
            continue;
        t.row = pos.first;
        t.col = pos.second;
        tags.append(t);
        if (dataSection > 0 && t.section == dataSection) {
            // The block reaches from the first to the last row with a data tag: tags in rows 8 and
            // 10 also take in row 9. Zero means that no such row was found.
            blockFirst = blockFirst == 0 ? t.row : std::min(blockFirst, t.row);
            blockLast = std::max(blockLast, t.row);
        }
    }
    auto inBlock = [&](int row) { return blockFirst > 0 && row >= blockFirst && row <= blockLast; };
    auto ask = [&](const Tag& t) { return answer ? answer(t.section, t.text) : QString(); };

    // Tags outside the data rows: answered once, before the walk.
    for (const Tag& t : tags)
        if (!inBlock(t.row))
            writeAnswer(sheet, t.row, t.col, ask(t), textStyles);

    if (blockFirst > 0) {
        // Tags of other sections lying in these rows belong here too and are answered anew for
        // each record.
        QList<Tag> blockTags;
        for (const Tag& t : tags)
            if (inBlock(t.row))
                blockTags.append(t);
        // The answers are taken while the walk stands on each record.
        QList<QStringList> records;
        // Both callbacks return true at the end of the data. Without first there are no records;
        // without next there is exactly one.
        bool ended = first ? first() : true;
        while (!ended) {
            QStringList values;
            for (const Tag& t : blockTags)
                values.append(ask(t));
            records.append(values);
            ended = next ? next() : true;
        }
        const int height = blockLast - blockFirst + 1;
        // The template's data rows as they are, to be laid down once per record.
        std::map<std::pair<int, int>, Cell> model;
        for (const auto& [pos, cell] : sheet.cells())
            if (inBlock(pos.first))
                model[pos] = cell;
        QStringList rowAttributes;
        for (int r = blockFirst; r <= blockLast; ++r)
            rowAttributes.append(sheet.rowAttributes(r));

        if (records.isEmpty()) {
            // No records: the template rows are taken out, so that no tags remain and the rows
            // below move up.
            sheet.insertRows(blockFirst, -height);
        } else {
            // The first record uses the template's own rows. With rows 8 and 9 and three records,
            // (3 - 1) * 2 = 4 rows go in before row 10, and the third record lands at 8 + 2 * 2 =
            // 12.
            if (records.size() > 1)
                sheet.insertRows(blockLast + 1, int(records.size() - 1) * height);
            for (int k = 1; k < records.size(); ++k) {
                const int shift = k * height;
                for (const auto& [pos, cell] : model) {
                    Cell copy = cell;
                    if (!copy.formula.isEmpty()) {
                        // Each copy's formula moves down with its record, and the template's
                        // stored result is dropped because it belongs to the original row.
                        copy.formula = moveFormula(copy.formula, shift, 0);
                        copy.formulaAttributes.clear();
                        copy.kind = Cell::Kind::Empty;
                    }
                    sheet.setCell(pos.first + shift, pos.second, copy);
                }
                for (int r = 0; r < height; ++r)
                    sheet.setRowAttributes(blockFirst + shift + r, rowAttributes.at(r));
            }
            // Answers go in last, over the tags the copies brought along. Values in a record stand
            // in the order of blockTags, so one index serves both.
            for (int k = 0; k < records.size(); ++k)
                for (int i = 0; i < blockTags.size(); ++i)
                    writeAnswer(sheet, blockTags.at(i).row + k * height, blockTags.at(i).col, records.at(k).at(i), textStyles);
        }
    }

    if (!outputSheet.isEmpty() && outputSheet != sheet.name()) {
        // Looked up before the renaming, after which two sheets could carry this name and the
        // search might find the filled one.
        const int other = book.indexOf(outputSheet);
        book.sheet(input).setName(outputSheet);
        if (other >= 0 && other != input)
            book.removeSheet(other); // the template's own sheet of that name gives way
    }
    QString saveError;
    if (!book.save(outputPath, &saveError))
        return fail(saveError);
    return true;
}

} // namespace xlsx
