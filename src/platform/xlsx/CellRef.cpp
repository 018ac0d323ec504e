/*
 * Converts between cell addresses and their texts, and rewrites the references inside formulas.
 * Column letters count in base 26 without a zero, and the A1 functions and both formula edits rest
 * on the two column conversions. moveFormula() and insertRowsInFormula() share editReferences(),
 * which finds the references and hands each one within the sheet's limits to a callback for its
 * new text. Input that is no address comes back from the parsers as 0 or an invalid position.
 */
#include "platform/xlsx/CellRef.h"

#include <QRegularExpression>

namespace xlsx {

QString columnName(int col)
{
    QString name;
    while (col > 0) {
        // Digits run from 1 to 26, hence the col - 1: 28 gives rest 1, "B", then col 1 gives "A",
        // so "AB". A col below 1 gives an empty name.
        const int rest = (col - 1) % 26;
        name.prepend(QChar(u'A' + rest));
        col = (col - 1) / 26;
    }
    return name;
}

int columnNumber(const QString& letters)
{
    // Three letters reach past the last column, and a longer text is refused before the sum could
    // overflow.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int col = 0;
    for (const QChar c : letters) {
        const QChar u = c.toUpper();
        if (u < u'A' || u > u'Z')
            return 0;
        // "XFD" gives 24 * 676 + 6 * 26 + 4 = 16384, exactly MaxCol; "XFE" is one more and becomes
        // 0.
        col = col * 26 + (u.unicode() - u'A' + 1);
    }
    return col <= MaxCol ? col : 0;
}

QString a1(int row, int col)
{
    return columnName(col) + QString::number(row);
}

CellPos parseA1(const QString& ref)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = pattern.match(ref.trimmed());
    if (!m.hasMatch())
        return {};
    const int col = columnNumber(m.captured(1));
    const int row = m.captured(2).toInt();
    if (col == 0 || row < 1 || row > MaxRow)
        return {};
    return {row, col};
}

CellPos parseRowCol(const QString& ref, QChar rowLetter, QChar colLetter)
{
    // Parsed by hand: the commands of a long export carry thousands of these.
    const QString text = ref.trimmed();
    qsizetype at = 0;
    // Reads digits from `at` and moves it past them; 0 stands for no number or one out of range.
    // It stops after 8 digits, so the value cannot overflow, and a ninth digit left unread makes
    // the caller's next check fail.
    auto number = [&](int limit) {
        const qsizetype start = at;
        qint64 value = 0;
        while (at < text.size() && text.at(at).isDigit() && at - start < 8)
            value = value * 10 + text.at(at++).digitValue();
        return at == start || value < 1 || value > limit ? 0 : int(value);
    };
    if (text.isEmpty() || text.at(0).toUpper() != rowLetter.toUpper())
        return {};
    ++at;
    const int row = number(MaxRow);
    if (row == 0 || at >= text.size() || text.at(at).toUpper() != colLetter.toUpper())
        return {};
    ++at;
    const int col = number(MaxCol);
    // Text left over after the column, as in "R3C2x", makes the whole reference invalid.
    if (col == 0 || at != text.size())
        return {};
    return {row, col};
}

QString rowCol(int row, int col, QChar rowLetter, QChar colLetter)
{
    return QString(rowLetter) + QString::number(row) + QString(colLetter) + QString::number(col);
}

namespace {

// One A1 reference inside a formula: not part of a longer name, not a function's name, not a
// number's exponent.
const QRegularExpression& referencePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9_.])(\\$?)([A-Za-z]{1,3})(\\$?)([0-9]{1,7})(?![A-Za-z0-9_(.!])"));
    return pattern;
}

// Applies edit to every reference outside double-quoted texts and quoted sheet names.
template <class Edit>
QString editReferences(const QString& formula, Edit edit)
{
    QString out;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar quote = formula.at(i);
        if (quote == u'"' || quote == u'\'') {
            // A quoted part ends at its quote that is not doubled.
            qsizetype j = i + 1;
            while (j < formula.size()) {
                if (formula.at(j) == quote) {
                    if (j + 1 < formula.size() && formula.at(j + 1) == quote) {
                        // A doubled quote is part of the text: in "a""b" the scan steps over the
                        // middle pair and ends at the last quote.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j stands at the end, so the rest is copied as it is and the
            // loop ends.
            out += formula.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        qsizetype j = i;
        while (j < formula.size() && formula.at(j) != u'"' && formula.at(j) != u'\'')
            ++j;
        const QString plain = formula.mid(i, j - i);
        qsizetype last = 0;
        auto it = referencePattern().globalMatch(plain);
        while (it.hasNext()) {
            const auto m = it.next();
            const int col = columnNumber(m.captured(2));
            const int row = m.captured(4).toInt();
            out += plain.mid(last, m.capturedStart() - last);
            // A match beyond the limits, such as "XFE1", is a name and not a cell, so it stays
            // untouched.
            if (col == 0 || row < 1 || row > MaxRow)
                out += m.captured(0);
            else
                out += edit(m, plain, row, col);
            last = m.capturedEnd();
        }
        out += plain.mid(last);
        i = j;
    }
    return out;
}

} // namespace

// Moved by one row and one column, "$A1+B$2" becomes "$A2+C$2".
QString moveFormula(const QString& formula, int rowOffset, int colOffset)
{
    return editReferences(formula, [&](const QRegularExpressionMatch& m, const QString&, int row, int col) {
        const bool colAbsolute = !m.captured(1).isEmpty();
        const bool rowAbsolute = !m.captured(3).isEmpty();
        const int newCol = colAbsolute ? col : col + colOffset;
        const int newRow = rowAbsolute ? row : row + rowOffset;
        if (newCol < 1 || newCol > MaxCol || newRow < 1 || newRow > MaxRow)
            return QStringLiteral("#REF!");
        return m.captured(1) + columnName(newCol) + m.captured(3) + QString::number(newRow);
    });
}

QString insertRowsInFormula(const QString& formula, int before, int count)
{
    return editReferences(formula, [&](const QRegularExpressionMatch& m, const QString& plain, int row, int) {
        int newRow = row;
        // For 'My Sheet'!B5 the unquoted part starts with "!B5", so the "!" is still there to be
        // seen.
        if (m.capturedStart() > 0 && plain.at(m.capturedStart() - 1) == u'!')
            return m.captured(0); // a cell of another sheet: its rows did not move
        // With before 5 and count 2, "SUM(B2:B4)" becomes "SUM(B2:B6)": B2 stays, while B4 ends a
        // range in row before - 1 and grows. A lone B4 would stay, and B5 becomes B7.
        if (row >= before) {
            newRow = row + count;
        } else if (count > 0 && row == before - 1 && m.capturedStart() > 0
                   && plain.at(m.capturedStart() - 1) == u':') {
            // The end of a range over the rows just above: it takes in the inserted rows.
            static const QRegularExpression startOfRange(QStringLiteral("\\$?[A-Za-z]{1,3}\\$?([0-9]{1,7}):$"));
            const auto s = startOfRange.match(plain.left(m.capturedStart()));
            if (s.hasMatch() && s.captured(1).toInt() < before)
                newRow = row + count;
        }
        if (newRow < 1 || newRow > MaxRow)
            return QStringLiteral("#REF!");
        return m.captured(1) + m.captured(2).toUpper() + m.captured(3) + QString::number(newRow);
    });
}

} // namespace xlsx
