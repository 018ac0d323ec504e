/*
 * Turns the text of a filter into a tree of conditions and tests a data set's current record
 * against it. The Lexer cuts the text into tokens, the Parser reads them one ahead and builds the
 * nodes, and evaluate walks the tree. Parsing knows nothing of the data set: field names are kept
 * as text and looked up at each match, so one parsed filter can be asked again for record after
 * record. Text that cannot be read throws db::Error while parsing.
 */
#include "platform/db/datasets/FilterExpression.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/values/Values.h"

namespace db {

// The kind decides which members count: And and Or use a and b, Not uses a alone, Compare uses
// left, op and right, and the two null tests use left alone. Each node owns its children.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull, IsNotNull } kind = Compare;
    QString op;
    // isField tells whether the name or the literal counts; a literal NULL is an invalid QVariant.
    struct Operand {
        bool isField = false;
        QString field;
        QVariant literal;
    } left, right;
    std::unique_ptr<Node> a, b;
};

namespace {

// The text is already decoded: quotes and brackets around strings and field names are gone, and
// doubled quotes are single.
struct Token {
    enum Type { End, Ident, String, Number, Op, LParen, RParen } type = End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        if (m_i >= m_s.size())
            return {Token::End, {}};
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('(')) { ++m_i; return {Token::LParen, QStringLiteral("(")}; }
        if (c == QLatin1Char(')')) { ++m_i; return {Token::RParen, QStringLiteral(")")}; }
        if (c == QLatin1Char('\'')) {
            QString out;
            ++m_i;
            while (true) {
                if (m_i >= m_s.size())
                    throw Error(QStringLiteral("Unterminated string in filter: %1").arg(m_s));
                if (m_s[m_i] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the string, so 'it''s' gives
                    // it's; a single one ends it.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                out += m_s[m_i++];
            }
            return {Token::String, out};
        }
        // Brackets or double quotes allow names a bare word cannot have, such as [Order No]. The
        // first closing character ends the name, as there is no escape for it.
        if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const int end = m_s.indexOf(close, m_i + 1);
            if (end < 0)
                throw Error(QStringLiteral("Unterminated field name in filter: %1").arg(m_s));
            Token t{Token::Ident, m_s.mid(m_i + 1, end - m_i - 1)};
            m_i = end + 1;
            return t;
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            QString op(c);
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('=') || (c == QLatin1Char('<') && m_s[m_i] == QLatin1Char('>'))))
                op += m_s[m_i++];
            // Both spellings of "not equal" leave as "<>", the only one evaluate knows.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            if (op == QLatin1String("!"))
                throw Error(QStringLiteral("Bad operator in filter: %1").arg(m_s));
            return {Token::Op, op};
        }
        // A minus belongs to the number only when a digit follows directly. The decimal separator
        // is "." here, whatever the field's own texts use.
        if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            return {Token::Number, m_s.mid(start, m_i - start)};
        }
        // AND, OR, NOT, IS and NULL come out as identifiers too; the Parser tells them apart by
        // isWord, in either case of letters.
        if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_') || m_s[m_i] == QLatin1Char('$')))
                ++m_i;
            return {Token::Ident, m_s.mid(start, m_i - start)};
        }
        throw Error(QStringLiteral("Unexpected character '%1' in filter: %2").arg(c).arg(m_s));
    }

private:
    // A reference, not a copy: the text must outlive the Lexer, and likewise the Parser.
    const QString& m_s;
    int m_i = 0;
};

using Node = FilterExpression::Node;

// One method for each level of binding, OR loosest, then AND, then NOT: "A = 1 OR B = 2 AND C = 3"
// becomes Or(A, And(B, C)). Each method starts with its first token in m_tok and leaves there the
// first token it did not use.
class Parser {
public:
    explicit Parser(const QString& s) : m_text(s), m_lexer(s) { m_tok = m_lexer.next(); }

    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        // Anything left over is an error, so "A = 1 B = 2" is refused instead of being cut short
        // after the first condition.
        if (m_tok.type != Token::End)
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() { throw Error(QStringLiteral("Cannot read the filter: %1").arg(m_text)); }
    bool isWord(const char* w) const { return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    void advance() { m_tok = m_lexer.next(); }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    std::unique_ptr<Node> parseOr()
    {
        auto n = parseAnd();
        // Looping rather than recursing groups from the left: A OR B OR C becomes Or(Or(A, B), C).
        while (isWord("OR")) {
            advance();
            n = binary(Node::Or, std::move(n), parseAnd());
        }
        return n;
    }
    std::unique_ptr<Node> parseAnd()
    {
        auto n = parseNot();
        while (isWord("AND")) {
            advance();
            n = binary(Node::And, std::move(n), parseNot());
        }
        return n;
    }
    std::unique_ptr<Node> parseNot()
    {
        // Takes only the next comparison or group: "NOT A = 1 AND B = 2" means (NOT A = 1) AND B =
        // 2. The call to itself allows NOT to be repeated.
        if (isWord("NOT")) {
            advance();
            return binary(Node::Not, parseNot(), nullptr);
        }
        // Parentheses hold a whole condition, starting again from OR; they cannot enclose a single
        // operand.
        if (m_tok.type == Token::LParen) {
            advance();
            auto n = parseOr();
            if (m_tok.type != Token::RParen)
                fail();
            advance();
            return n;
        }
        return parseComparison();
    }
    Node::Operand operand()
    {
        Node::Operand o;
        // A bare word is a field name, so text to compare with has to stand in single quotes.
        if (m_tok.type == Token::Ident && !isWord("NULL")) {
            o.isField = true;
            o.field = m_tok.text;
        } else if (isWord("NULL")) {
            o.literal = QVariant();
        } else if (m_tok.type == Token::String) {
            o.literal = m_tok.text;
        } else if (m_tok.type == Token::Number) {
            // Numbers without a point stay 64-bit integers, which keeps long keys exact.
            o.literal = m_tok.text.contains(QLatin1Char('.')) ? QVariant(m_tok.text.toDouble())
                                                              : QVariant(m_tok.text.toLongLong());
        } else {
            fail();
        }
        advance();
        return o;
    }
    std::unique_ptr<Node> parseComparison()
    {
        auto n = std::make_unique<Node>();
        n->left = operand();
        if (isWord("IS")) {
            advance();
            n->kind = Node::IsNull;
            if (isWord("NOT")) {
                advance();
                n->kind = Node::IsNotNull;
            }
            if (!isWord("NULL"))
                fail();
            advance();
            return n;
        }
        // A field alone is no condition, not even a boolean one: an operator must follow.
        if (m_tok.type != Token::Op)
            fail();
        n->op = m_tok.text;
        advance();
        n->right = operand();
        return n;
    }

    const QString& m_text;
    Lexer m_lexer;
    Token m_tok;
};

// Sets *field only when the operand is a field; callers start it at null and so can tell a field
// from a literal afterwards.
QVariant valueOf(const Node::Operand& o, const DataSet& ds, const Field** field)
{
    if (!o.isField)
        return o.literal;
    const Field& f = ds.FieldByName(o.field);
    *field = &f;
    return f.Value();
}

// And and Or stop as soon as the left side settles the result, so fields on the right may not be
// looked up at all.
bool evaluate(const Node& n, const DataSet& ds)
{
    switch (n.kind) {
    case Node::And: return evaluate(*n.a, ds) && evaluate(*n.b, ds);
    case Node::Or: return evaluate(*n.a, ds) || evaluate(*n.b, ds);
    case Node::Not: return !evaluate(*n.a, ds);
    case Node::IsNull:
    case Node::IsNotNull: {
        const Field* f = nullptr;
        const bool isNull = values::isNull(valueOf(n.left, ds, &f));
        return n.kind == Node::IsNull ? isNull : !isNull;
    }
    case Node::Compare: break;
    }
    // When both sides are fields, or both literals, neither is converted and the values are
    // compared as they come.
    const Field* lf = nullptr;
    const Field* rf = nullptr;
    QVariant l = valueOf(n.left, ds, &lf);
    QVariant r = valueOf(n.right, ds, &rf);
    // A literal takes the type of the field it is compared with.
    if (lf && !rf)
        r = lf->convert(r);
    if (rf && !lf)
        l = rf->convert(l);
    const bool lNull = values::isNull(l), rNull = values::isNull(r);
    // Nulls do not follow SQL here: "A = NULL" is true for a null A, and "<>" is true when just
    // one side is null. Ordering against null is false, so NOT (A < 5) is true for a null A.
    if (lNull || rNull) {
        if (n.op == QLatin1String("="))
            return lNull && rNull;
        if (n.op == QLatin1String("<>"))
            return lNull != rNull;
        return false;
    }
    const bool textual = l.metaType().id() == QMetaType::QString && r.metaType().id() == QMetaType::QString;
    if (textual && n.op == QLatin1String("=")) {
        const QString pattern = n.right.isField ? r.toString() : r.toString();
        // A star ending a literal asks for a prefix: 'AB*' matches "AB" and "ABC" but not "abc". A
        // star in a field's own value is an ordinary character.
        if (!n.right.isField && pattern.endsWith(QLatin1Char('*')))
            return l.toString().startsWith(pattern.chopped(1));
        return l.toString() == pattern;
    }
    // No prefixes here: with "<>" a closing star is compared literally.
    if (textual && n.op == QLatin1String("<>"))
        return l.toString() != r.toString();
    const int c = values::compare(l, r);
    if (n.op == QLatin1String("=")) return c == 0;
    if (n.op == QLatin1String("<>")) return c != 0;
    if (n.op == QLatin1String("<")) return c < 0;
    if (n.op == QLatin1String(">")) return c > 0;
    if (n.op == QLatin1String("<=")) return c <= 0;
    if (n.op == QLatin1String(">=")) return c >= 0;
    return false;
}

} // namespace

FilterExpression::FilterExpression(std::unique_ptr<Node> root) : m_root(std::move(root)) {}
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;
// The destructor and the moves are defined here because deleting a Node through unique_ptr needs
// its complete type.
FilterExpression::~FilterExpression() = default;

// Empty text throws as well, since an operand is expected first; a caller with no filter must not
// come here. The tree keeps its own strings, so the text may go afterwards.
FilterExpression FilterExpression::parse(const QString& text)
{
    Parser parser(text);
    return FilterExpression(parser.parseAll());
}

bool FilterExpression::matches(const DataSet& dataSet) const
{
    // Without a tree, as in an object that has been moved from, every record matches.
    return m_root ? evaluate(*m_root, dataSet) : true;
}

} // namespace db
