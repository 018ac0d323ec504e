/*
 * Adds the Polish collation to SQL text at the places where text order matters, without a full
 * parser. withPolishCollation first makes a cheap search for telling words, then splits the
 * statement into tokens and gives up unless it starts like a query or a data change. Rewrite then
 * walks the tokens and collects offsets into the original text, and the result is put together
 * from slices of that text with the collation between them. The token depth, counted in
 * parentheses, keeps a clause or an argument list apart from those nested in it.
 */
#include "platform/db/sqlite/SqlitePolishOrder.h"

#include <QList>

#include <algorithm>

namespace db {

namespace {

enum class Kind { Word, QuotedName, Literal, Number, Parameter, Operator, Open, Close, Comma, Dot, Semicolon };

struct Token {
    Kind kind;
    int start;
    int end; // one past the last character
    QString upper; // words and operators: the text upper-cased; quoted names: the name inside
    int depth = 0; // parentheses open before the token
};

bool wordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f;
}

// Closes a quoted run starting at i (the opening character); doubled closing characters stay inside.
int quotedEnd(const QString& s, int i, QChar close)
{
    int k = i + 1;
    while (k < s.size()) {
        if (s[k] == close) {
            // In 'it''s' the doubled quote is stepped over and the run ends after the last one; a
            // bracketed name ends at its first ]. A run left open reaches the end of the text.
            if (close != u']' && k + 1 < s.size() && s[k + 1] == close) {
                k += 2;
                continue;
            }
            return k + 1;
        }
        ++k;
    }
    return int(s.size());
}

QList<Token> tokens(const QString& s)
{
    QList<Token> out;
    int depth = 0;
    int i = 0;
    const int n = int(s.size());
    auto add = [&](Kind kind, int start, int end, QString upper = {}) {
        // The depth is taken before the token's own parenthesis counts: in MAX(a) the opening one
        // has 0, while a and the closing one have 1. orderBy and minMax find the end of their part
        // by this.
        Token t{kind, start, end, std::move(upper), depth};
        if (kind == Kind::Open)
            ++depth;
        else if (kind == Kind::Close && depth > 0)
            --depth;
        out << t;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int close = int(s.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
        } else if (c == u'\'') {
            const int e = quotedEnd(s, i, u'\'');
            add(Kind::Literal, i, e);
            i = e;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const int e = quotedEnd(s, i, c == u'[' ? QChar(u']') : c);
            add(Kind::QuotedName, i, e, s.mid(i + 1, std::max(0, e - i - 2)).toUpper());
            i = e;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int e = i + 1;
            // A sign belongs to the number only right after e or E, so 1e-5 is one token and 1-5
            // is three.
            while (e < n && (s[e].isLetterOrNumber() || s[e] == u'.' ||
                             ((s[e] == u'+' || s[e] == u'-') && (s[e - 1] == u'e' || s[e - 1] == u'E'))))
                ++e;
            add(Kind::Number, i, e);
            i = e;
        } else if (wordCharacter(c)) {
            int e = i + 1;
            while (e < n && wordCharacter(s[e]))
                ++e;
            add(Kind::Word, i, e, s.mid(i, e - i).toUpper());
            i = e;
        } else if (c == u'?' || c == u':' || c == u'@' || (c == u'$' && i + 1 < n)) {
            int e = i + 1;
            while (e < n && wordCharacter(s[e]))
                ++e;
            add(Kind::Parameter, i, e);
            i = e;
        } else if (const int p = int(QStringView(u"(),.;").indexOf(c)); p >= 0) {
            static const Kind kinds[] = {Kind::Open, Kind::Close, Kind::Comma, Kind::Dot, Kind::Semicolon};
            add(kinds[p], i, i + 1);
            ++i;
        } else {
            // Kept whole so that the < in <> or << is not met as a comparison of its own.
            static const char* const pairs[] = {"<=", ">=", "<>", "!=", "==", "<<", ">>", "||", "->"};
            int e = i + 1;
            for (const char* p : pairs)
                if (s.mid(i, 2) == QLatin1String(p))
                    e = i + 2;
            add(Kind::Operator, i, e, s.mid(i, e - i));
            i = e;
        }
    }
    return out;
}

bool isWord(const QList<Token>& t, int i, const char* word)
{
    return i >= 0 && i < t.size() && t[i].kind == Kind::Word && t[i].upper == QLatin1String(word);
}

bool isName(const QList<Token>& t, int i)
{
    if (i < 0 || i >= t.size())
        return false;
    if (t[i].kind == Kind::QuotedName)
        return true;
    if (t[i].kind != Kind::Word)
        return false;
    // Without these, the END of CASE ... END < NAZWA would pass for a column on the left, and
    // comparison would not go on to the right side.
    static const QSet<QString> notNames{
        QStringLiteral("NULL"), QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("END"),
        QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIME"), QStringLiteral("CURRENT_TIMESTAMP"),
        QStringLiteral("SELECT"), QStringLiteral("DISTINCT"), QStringLiteral("ALL"), QStringLiteral("NOT"),
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("WHERE"), QStringLiteral("ON"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("CASE")};
    return !notNames.contains(t[i].upper);
}

// The column name when tokens first..last are a bare column ("NAZWA", "o.NAZWA"); empty otherwise.
QString bareColumn(const QList<Token>& t, int first, int last)
{
    if (first == last && isName(t, first))
        return t[first].upper;
    if (last == first + 2 && isName(t, first) && t[first + 1].kind == Kind::Dot && isName(t, last))
        return t[last].upper;
    return {};
}

bool rewritten(const QList<Token>& t)
{
    if (t.isEmpty())
        return false;
    if (t[0].kind == Kind::Open)
        return true;
    for (const char* w : {"SELECT", "WITH", "INSERT", "REPLACE", "UPDATE", "DELETE", "VALUES"})
        if (isWord(t, 0, w))
            return true;
    return false;
}

class Rewrite {
public:
    Rewrite(const QList<Token>& t, const SqliteColumnNames& c) : m_t(t), m_columns(c) {}

    QList<int> positions()
    {
        for (int i = 0; i < m_t.size(); ++i) {
            if (isWord(m_t, i, "ORDER") && isWord(m_t, i + 1, "BY"))
                orderBy(i + 2);
            else if ((isWord(m_t, i, "MIN") || isWord(m_t, i, "MAX")) && i + 1 < m_t.size() && m_t[i + 1].kind == Kind::Open &&
                     !(i > 0 && m_t[i - 1].kind == Kind::Dot))
                minMax(i + 1);
            else if (m_t[i].kind == Kind::Operator && (m_t[i].upper == QLatin1String("<") || m_t[i].upper == QLatin1String("<=") ||
                                                       m_t[i].upper == QLatin1String(">") || m_t[i].upper == QLatin1String(">=")))
                comparison(i, true);
            else if (isWord(m_t, i, "BETWEEN"))
                comparison(isWord(m_t, i - 1, "NOT") ? i - 1 : i, false);
        }
        // Offsets can come out of order or twice. ORDER BY MAX(a), b yields the ends of both terms
        // before that of a inside MAX; in ORDER BY 1 < NAZWA, with NAZWA a text column, orderBy
        // and comparison both give the end of NAZWA. withPolishCollation needs them rising and
        // single.
        std::sort(m_positions.begin(), m_positions.end());
        m_positions.erase(std::unique(m_positions.begin(), m_positions.end()), m_positions.end());
        return m_positions;
    }

private:
    const QList<Token>& m_t;
    const SqliteColumnNames& m_columns;
    QList<int> m_positions;

    // An ordered or compared expression takes the Polish collation unless it is a column whose
    // values are never text.
    void collateExpression(int first, int last)
    {
        if (last < first)
            return;
        const QString column = bareColumn(m_t, first, last);
        // A name in neither set, such as an alias given in the select list, is collated too.
        if (!column.isEmpty() && m_columns.otherOnly.contains(column))
            return;
        // Right after the last token, not at the start of the next: in ORDER BY a -- note, a
        // collation placed behind the comment would become part of it.
        m_positions << m_t[last].end;
    }

    void orderBy(int first)
    {
        const int depth = first - 2 >= 0 ? m_t[first - 2].depth : 0;
        int termStart = first;
        int modifier = -1;
        bool collated = false;
        // Runs one step past the last token so that a term ending with the text is closed like the
        // others. For ORDER BY a DESC, b the comma closes a, whose insertion point lies before
        // DESC, and the extra step closes b.
        for (int k = first; k <= m_t.size(); ++k) {
            const bool atLevel = k < m_t.size() && m_t[k].depth == depth;
            // A closing parenthesis at the depth of ORDER ends the clause of a window or subquery;
            // ROWS, RANGE and GROUPS begin a window's frame.
            const bool endOfClause =
                k == m_t.size() || (atLevel && (m_t[k].kind == Kind::Close || m_t[k].kind == Kind::Semicolon ||
                                                isWord(m_t, k, "LIMIT") || isWord(m_t, k, "OFFSET") || isWord(m_t, k, "ROWS") ||
                                                isWord(m_t, k, "RANGE") || isWord(m_t, k, "GROUPS")));
            if (endOfClause || (atLevel && m_t[k].kind == Kind::Comma)) {
                if (!collated)
                    collateExpression(termStart, (modifier >= 0 ? modifier : k) - 1);
                if (endOfClause)
                    return;
                termStart = k + 1;
                modifier = -1;
                collated = false;
                continue;
            }
            if (atLevel && modifier < 0 &&
                (isWord(m_t, k, "ASC") || isWord(m_t, k, "DESC") || isWord(m_t, k, "NULLS") || isWord(m_t, k, "COLLATE")))
                modifier = k;
            if (atLevel && isWord(m_t, k, "COLLATE"))
                collated = true;
        }
    }

    void minMax(int open)
    {
        const int inner = m_t[open].depth + 1;
        int close = open + 1;
        while (close < m_t.size() && !(m_t[close].kind == Kind::Close && m_t[close].depth == inner))
            ++close;
        if (close >= m_t.size())
            return;
        int first = open + 1;
        // DISTINCT is left out of the expression, or a number column behind it would no longer be
        // seen as a bare one and would be collated.
        if (isWord(m_t, first, "DISTINCT"))
            ++first;
        // A comma inside a nested call lies deeper and does not count: MAX(COALESCE(a, b)) still
        // has one argument.
        for (int k = first; k < close; ++k)
            if (m_t[k].depth == inner && (m_t[k].kind == Kind::Comma || isWord(m_t, k, "COLLATE")))
                return;
        collateExpression(first, close - 1);
    }

    // A bare text column right before the operator, or (for <, <=, >, >=) right after it.
    void comparison(int op, bool rightSideToo)
    {
        // For o.NAZWA <= ? the operator is token 3, and first steps from 2 back to 0 so that the
        // qualifier is taken with the column.
        int first = op - 1;
        if (first >= 2 && m_t[first - 1].kind == Kind::Dot)
            first -= 2;
        const QString left = bareColumn(m_t, first, op - 1);
        if (!left.isEmpty() && !isWord(m_t, first - 1, "COLLATE") && !(first > 0 && m_t[first - 1].kind == Kind::Dot)) {
            if (m_columns.text.contains(left))
                m_positions << m_t[op - 1].end;
            // A bare column on the left settles the matter, text or not; one collation serves the
            // whole comparison, and for BETWEEN both bounds.
            return;
        }
        if (!rightSideToo)
            return;
        int last = op + 1;
        if (last + 2 < m_t.size() && m_t[last + 1].kind == Kind::Dot)
            last += 2;
        const QString right = bareColumn(m_t, op + 1, last);
        const bool followedByCallOrName = last + 1 < m_t.size() && (m_t[last + 1].kind == Kind::Open || m_t[last + 1].kind == Kind::Dot);
        if (!right.isEmpty() && !followedByCallOrName && m_columns.text.contains(right))
            m_positions << m_t[last].end;
    }
};

} // namespace

bool mayNeedPolishCollation(const QString& sql)
{
    if (sql.contains(u'<') || sql.contains(u'>'))
        return true;
    // Found inside other words too, as MIN in ADMIN; that costs only the token pass.
    for (const char* w : {"ORDER", "MIN", "MAX", "BETWEEN"})
        if (sql.contains(QLatin1String(w), Qt::CaseInsensitive))
            return true;
    return false;
}

QString withPolishCollation(const QString& sql, const SqliteColumnNames& columns)
{
    if (!mayNeedPolishCollation(sql))
        return sql;
    const QList<Token> t = tokens(sql);
    if (!rewritten(t))
        return sql;
    const QList<int> positions = Rewrite(t, columns).positions();
    if (positions.isEmpty())
        return sql;
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1String(kPolishCollation);
    QString out;
    out.reserve(sql.size() + positions.size() * collate.size());
    int from = 0;
    // Offsets refer to the unchanged sql, so the pieces are copied to a new text; inserting in
    // place would shift the later ones.
    for (int p : positions) {
        out += QStringView(sql).mid(from, p - from);
        out += collate;
        from = p;
    }
    out += QStringView(sql).mid(from);
    return out;
}

} // namespace db
