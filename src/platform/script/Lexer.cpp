/*
 * Turns script text into a flat list of tokens in a single pass. The loop skips blanks and
 * comments, notes the position, then picks a name, number, string literal or operator by the first
 * character. The steps share the read offset, the line number and the offset where the line
 * starts, from which columns are computed. Malformed text ends the pass with a CompileError that
 * carries the file, line and column.
 */
#include "Lexer.h"

#include "ScriptError.h"

namespace script {

namespace {

class Scanner {
public:
    Scanner(const QString& src, const QString& file) : s(src), fileName(file) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanks();
            Token t;
            t.line = line;
            t.column = col();
            // The token still has its default kind, End, so even an empty source yields one token
            // and the list always finishes with an end marker that has a position.
            if (pos >= s.size()) {
                out.push_back(t);
                return out;
            }
            scan(t);
            out.push_back(std::move(t));
        }
    }

private:
    // Past the end this gives a null character, which matches none of the characters tested for,
    // so looking one or two places ahead needs no bounds check.
    QChar at(qsizetype i) const { return i < s.size() ? s[i] : QChar(); }
    // Columns count from 1 in UTF-16 units: with lineStart 10 and pos 12 the column is 3. A tab
    // counts as one.
    int col() const { return int(pos - lineStart) + 1; }
    // Keeps line and lineStart right across a line break. Code that moves pos directly must
    // therefore never step over a newline; names, numbers, operators and string literals cannot
    // contain one.
    void advance()
    {
        if (s[pos] == QLatin1Char('\n')) {
            ++line;
            lineStart = pos + 1;
        }
        ++pos;
    }
    [[noreturn]] void fail(const QString& msg, int l, int c) const { throw CompileError(msg, fileName, l, c); }

    void skipBlanks()
    {
        while (pos < s.size()) {
            const QChar c = s[pos];
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('/') && at(pos + 1) == QLatin1Char('/')) {
                while (pos < s.size() && s[pos] != QLatin1Char('\n')) advance();
            } else if (c == QLatin1Char('{')) {
                // The opening position is saved because an unterminated comment is noticed only at
                // the end of the text, where the current position would not help. Comments of one
                // style do not nest: the first closing mark ends them.
                const int l = line, cc = col();
                while (pos < s.size() && s[pos] != QLatin1Char('}')) advance();
                if (pos >= s.size()) fail(QStringLiteral("Unterminated comment"), l, cc);
                advance();
            } else if (c == QLatin1Char('(') && at(pos + 1) == QLatin1Char('*')) {
                const int l = line, cc = col();
                // Both opening characters go before the search starts; otherwise the star in "(*)"
                // would serve as opening and closing mark at once.
                advance();
                advance();
                while (pos < s.size() && !(s[pos] == QLatin1Char('*') && at(pos + 1) == QLatin1Char(')'))) advance();
                if (pos >= s.size()) fail(QStringLiteral("Unterminated comment"), l, cc);
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void scan(Token& t)
    {
        const QChar c = s[pos];
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype b = pos;
            while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_'))) ++pos;
            // Keywords get this kind too; they have no token kinds of their own.
            t.kind = Tok::Ident;
            t.original = s.mid(b, pos - b);
            t.text = t.original.toLower();
            return;
        }
        if (c.isDigit() || (c == QLatin1Char('$') && isHex(at(pos + 1)))) {
            number(t);
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            stringLiteral(t);
            return;
        }
        auto two = [&](QChar next) { return at(pos + 1) == next; };
        Tok k;
        int len = 1;
        switch (c.unicode()) {
        case '(': k = Tok::LParen; break;
        case ')': k = Tok::RParen; break;
        case '[': k = Tok::LBracket; break;
        case ']': k = Tok::RBracket; break;
        case ',': k = Tok::Comma; break;
        case ';': k = Tok::Semicolon; break;
        case ':': if (two(QLatin1Char('='))) { k = Tok::Assign; len = 2; } else k = Tok::Colon; break;
        case '.': if (two(QLatin1Char('.'))) { k = Tok::DotDot; len = 2; } else k = Tok::Dot; break;
        case '+': k = Tok::Plus; break;
        case '-': k = Tok::Minus; break;
        case '*': k = Tok::Star; break;
        case '/': k = Tok::Slash; break;
        case '=': k = Tok::Eq; break;
        case '^': k = Tok::Caret; break;
        case '@': k = Tok::At; break;
        case '<':
            if (two(QLatin1Char('>'))) { k = Tok::Ne; len = 2; }
            else if (two(QLatin1Char('='))) { k = Tok::Le; len = 2; }
            else k = Tok::Lt;
            break;
        case '>': if (two(QLatin1Char('='))) { k = Tok::Ge; len = 2; } else k = Tok::Gt; break;
        // fail() does not return, so k is set whenever control leaves the switch.
        default: fail(QStringLiteral("Illegal character '%1'").arg(c), line, col());
        }
        t.kind = k;
        pos += len;
    }

    static bool isHex(QChar c) { return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')); }

    void number(Token& t)
    {
        const qsizetype b = pos;
        if (s[pos] == QLatin1Char('$')) {
            ++pos;
            while (pos < s.size() && isHex(s[pos])) ++pos;
            t.kind = Tok::Integer;
            // All 64 bits may be given ($FFFFFFFFFFFFFFFF is -1); a wider literal is refused.
            bool ok = false;
            t.integer = qint64(s.mid(b + 1, pos - b - 1).toULongLong(&ok, 16));
            if (!ok) fail(QStringLiteral("Integer constant too large"), t.line, t.column);
            return;
        }
        while (pos < s.size() && s[pos].isDigit()) ++pos;
        bool real = false;
        // The dot belongs to the number only if a digit follows, so "1..5" gives 1, DotDot and 5,
        // and a dot before a name stays a separate token.
        if (at(pos) == QLatin1Char('.') && at(pos + 1).isDigit()) {
            real = true;
            ++pos;
            while (pos < s.size() && s[pos].isDigit()) ++pos;
        }
        // An exponent needs a digit after the letter or its sign; "2e" is the integer 2 followed
        // by the name e.
        if (at(pos).toLower() == QLatin1Char('e')
            && (at(pos + 1).isDigit() || ((at(pos + 1) == QLatin1Char('+') || at(pos + 1) == QLatin1Char('-')) && at(pos + 2).isDigit()))) {
            real = true;
            // Takes the letter plus the sign or first digit; the loop collects the remaining
            // digits.
            pos += 2;
            while (pos < s.size() && s[pos].isDigit()) ++pos;
        }
        const QString text = s.mid(b, pos - b);
        bool ok = true;
        if (real) {
            t.kind = Tok::Float;
            t.real = text.toDouble(&ok);
        } else {
            t.kind = Tok::Integer;
            t.integer = text.toLongLong(&ok);
            // A decimal literal beyond 64 bits turns into a Float instead of failing:
            // 9223372036854775808 is one past the largest integer and is kept as a real.
            // Hexadecimal literals have no such fallback.
            if (!ok) {
                t.kind = Tok::Float;
                t.real = text.toDouble(&ok);
            }
        }
        if (!ok) fail(QStringLiteral("Invalid number '%1'").arg(text), t.line, t.column);
    }

    // Joins quoted parts and character codes that touch each other into one token, so 'a'#13'b' is
    // a text of three characters. A blank between parts ends the literal.
    void stringLiteral(Token& t)
    {
        t.kind = Tok::String;
        for (;;) {
            if (at(pos) == QLatin1Char('\'')) {
                const int l = line, c = col();
                ++pos;
                for (;;) {
                    if (pos >= s.size() || s[pos] == QLatin1Char('\n'))
                        fail(QStringLiteral("Unterminated string"), l, c);
                    if (s[pos] == QLatin1Char('\'')) {
                        // A doubled quote stands for one quote and does not close the part:
                        // 'It''s' gives It's.
                        if (at(pos + 1) == QLatin1Char('\'')) {
                            t.text += QLatin1Char('\'');
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    t.text += s[pos++];
                }
            } else if (at(pos) == QLatin1Char('#')) {
                const int c = col();
                ++pos;
                const qsizetype b = pos;
                bool hex = false;
                if (at(pos) == QLatin1Char('$')) { hex = true; ++pos; }
                // Marks the first digit after the optional dollar sign, so a bare "#" or "#$" is
                // recognised as having no code. Both #65 and #$41 give the letter A.
                const qsizetype db = pos;
                while (pos < s.size() && (hex ? isHex(s[pos]) : s[pos].isDigit())) ++pos;
                if (pos == db) fail(QStringLiteral("Character code expected"), line, c);
                Q_UNUSED(b);
                const uint code = s.mid(db, pos - db).toUInt(nullptr, hex ? 16 : 10);
                t.text += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    // Only references are held, so the source and file name must outlive the scanner; tokenize()
    // uses it within a single expression.
    const QString& s;
    const QString& fileName;
    qsizetype pos = 0;
    qsizetype lineStart = 0;
    int line = 1;
};

} // namespace

std::vector<Token> tokenize(const QString& source, const QString& fileName)
{
    return Scanner(source, fileName).run();
}

} // namespace script
