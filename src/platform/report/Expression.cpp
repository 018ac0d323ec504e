/*
 * Turns expression text into a tree of ExprNode and computes the tree's value against an
 * ExpressionContext. Parser looks one token ahead and descends one method per precedence level,
 * from `or` at the loosest to literals, names and brackets at the tightest; a fault leaves it as a
 * thrown ExpressionError. evaluateNode walks the finished tree and asks the context for fields,
 * variables, sums and function results. parseText cuts a mixed text into literal and bracketed
 * parts and gives each bracketed part to Expression::parse. Evaluation leaves the tree unchanged,
 * so one parse serves many evaluations.
 */
#include "Expression.h"

#include "Format.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// One lexeme with its place in the text. Quoted (double quotes) is kept apart from String (single
// quotes) because parsePrimary reads the first as a name and the second as a constant. End is the
// default, so a freshly reset token already means the end of the text.
struct Token {
    enum Kind { End, Number, String, Quoted, Ident, Op };
    Kind kind = End;
    QString text;
    double number = 0;
    int offset = 0;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

// Between calls m_tok holds the first token not yet consumed: each parse method starts on its own
// first token and returns with m_tok just past its last one.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) { advance(); }

    // The expression must use up the whole text: `a b` parses `a` and then fails on `b` instead of
    // dropping it.
    std::unique_ptr<ExprNode> parseAll()
    {
        auto node = parseOr();
        if (m_tok.kind != Token::End)
            fail(QStringLiteral("Nieoczekiwany znak „%1”").arg(m_tok.text));
        return node;
    }

private:
    [[noreturn]] void fail(const QString& message) const { throw ExpressionError{message, m_tok.offset}; }

    // Every bracket, function call, `not` and minus sign recurses: the nesting is refused before the
    // stack runs out.
    class Nested {
    public:
        explicit Nested(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > kMaxExpressionNesting) {
                // A constructor that throws does not get its destructor run, so the count is taken
                // back here before fail.
                --m_parser.m_nesting;
                m_parser.fail(QStringLiteral("Wyrażenie jest zagnieżdżone zbyt głęboko (nawiasy, funkcje, not i minusy jedno "
                                             "w drugim: najwyżej %1)").arg(kMaxExpressionNesting));
            }
        }
        ~Nested() { --m_parser.m_nesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& m_parser;
    };

    // A chain of operators nests no brackets but grows the tree a level per operator.
    void attach(ExprNode& parent, std::unique_ptr<ExprNode> child) const
    {
        // The height is updated as children arrive, so the limit is tested without walking the
        // tree. In 1 + 2 + 3 the first + has height 2 and the second 3, so 255 operators in a row
        // reach 256 and one more is refused.
        parent.height = std::max(parent.height, child->height + 1);
        parent.args.push_back(std::move(child));
        if (parent.height > kMaxExpressionDepth)
            fail(QStringLiteral("Wyrażenie jest zbyt długie lub zagnieżdżone zbyt głęboko (poziomy działań: najwyżej %1)")
                     .arg(kMaxExpressionDepth));
    }

    // Skips spaces and replaces m_tok with the next token. Whatever a caller still needs from the
    // old token, its text or kind, has to be copied before the call.
    void advance()
    {
        const int n = int(m_text.size());
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        m_tok = Token();
        m_tok.offset = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit()) {
            int start = m_pos;
            while (m_pos < n && (m_text[m_pos].isDigit() || m_text[m_pos] == QLatin1Char('.')))
                ++m_pos;
            bool ok = false;
            m_tok.kind = Token::Number;
            m_tok.text = m_text.mid(start, m_pos - start);
            m_tok.number = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("Błędna liczba %1").arg(m_tok.text));
            return;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const QChar quote = c;
            QString value;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    fail(QStringLiteral("Niezamknięty cudzysłów"));
                if (m_text[m_pos] == quote) {
                    // A doubled quote stands for one quote inside the text: 'a''b' gives a'b. The
                    // other kind of quote needs no doubling.
                    if (m_pos + 1 < n && m_text[m_pos + 1] == quote) {
                        value += quote;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value += m_text[m_pos++];
            }
            m_tok.kind = quote == QLatin1Char('"') ? Token::Quoted : Token::String;
            m_tok.text = value;
            return;
        }
        if (isIdentStart(c)) {
            int start = m_pos;
            while (m_pos < n && isIdentPart(m_text[m_pos]))
                ++m_pos;
            m_tok.kind = Token::Ident;
            m_tok.text = m_text.mid(start, m_pos - start);
            return;
        }
        // Pairs are tried before single characters; otherwise <= would come out as < followed by
        // =.
        static const QStringList twoChar{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
        const QString two = m_text.mid(m_pos, 2);
        m_tok.kind = Token::Op;
        if (twoChar.contains(two)) {
            m_tok.text = two;
            m_pos += 2;
            return;
        }
        if (QStringLiteral("+-*/()[],=<>.").contains(c)) {
            m_tok.text = c;
            ++m_pos;
            return;
        }
        fail(QStringLiteral("Nieoczekiwany znak „%1”").arg(c));
    }

    bool isOp(const char* op) const { return m_tok.kind == Token::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char* word) const
    {
        return m_tok.kind == Token::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(const char* op)
    {
        if (!isOp(op))
            fail(QStringLiteral("Oczekiwano „%1”").arg(QLatin1String(op)));
        advance();
    }

    std::unique_ptr<ExprNode> binary(const QString& op, std::unique_ptr<ExprNode> a, std::unique_ptr<ExprNode> b) const
    {
        auto node = std::make_unique<ExprNode>();
        node->kind = ExprNode::Binary;
        node->name = op;
        attach(*node, std::move(a));
        attach(*node, std::move(b));
        return node;
    }

    // Loops instead of recursing on the right, so equal operators group from the left. Operands
    // come from the next tighter level: a or b and c becomes or(a, and(b, c)).
    std::unique_ptr<ExprNode> parseOr()
    {
        auto left = parseAnd();
        while (isWord("or")) {
            advance();
            left = binary(QStringLiteral("or"), std::move(left), parseAnd());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAnd()
    {
        auto left = parseNot();
        while (isWord("and")) {
            advance();
            left = binary(QStringLiteral("and"), std::move(left), parseNot());
        }
        return left;
    }
    // Binds looser than a comparison, so not a = b means not (a = b). It calls itself, which lets
    // not not a through.
    std::unique_ptr<ExprNode> parseNot()
    {
        if (isWord("not")) {
            const Nested nested(*this);
            advance();
            auto node = std::make_unique<ExprNode>();
            node->kind = ExprNode::Unary;
            node->name = QStringLiteral("not");
            attach(*node, parseNot());
            return node;
        }
        return parseComparison();
    }
    std::unique_ptr<ExprNode> parseComparison()
    {
        auto left = parseAdditive();
        static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                     QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
        // One comparison at most, with no loop: in a < b < c the second < is left over and the
        // caller rejects it, while (a < b) < c is accepted.
        if (m_tok.kind == Token::Op && ops.contains(m_tok.text)) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseAdditive());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseAdditive()
    {
        // Grouping from the left matters here: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 9.
        auto left = parseMultiplicative();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            advance();
            left = binary(op, std::move(left), parseMultiplicative());
        }
        return left;
    }
    std::unique_ptr<ExprNode> parseMultiplicative()
    {
        auto left = parseUnary();
        while (isOp("*") || isOp("/") || isWord("div") || isWord("mod")) {
            // Lower case, because evaluateNode compares with div and mod exactly, while isWord
            // also accepts DIV.
            const QString op = m_tok.text.toLower();
            advance();
            left = binary(op, std::move(left), parseUnary());
        }
        return left;
    }
    // The minus binds tighter than * and /, so -a * b is (-a) * b, and it may follow another
    // operator, as in 2 * -3.
    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isOp("-")) {
            const Nested nested(*this);
            advance();
            auto node = std::make_unique<ExprNode>();
            node->kind = ExprNode::Unary;
            node->name = QStringLiteral("-");
            attach(*node, parseUnary());
            return node;
        }
        return parsePrimary();
    }
    std::unique_ptr<ExprNode> parsePrimary()
    {
        auto node = std::make_unique<ExprNode>();
        switch (m_tok.kind) {
        case Token::Number:
            node->value = m_tok.number;
            advance();
            return node;
        case Token::String:
            node->value = m_tok.text;
            advance();
            return node;
        case Token::Quoted:
        case Token::Ident: {
            const QString name = m_tok.text;
            const bool quoted = m_tok.kind == Token::Quoted;
            advance();
            // A dot after a name makes a field, as in Orders."TOTAL": name gets the data set and
            // member the field. Either half may be quoted or plain.
            if (isOp(".")) {
                advance();
                if (m_tok.kind != Token::Quoted && m_tok.kind != Token::Ident)
                    fail(QStringLiteral("Oczekiwano nazwy pola po „%1.”").arg(name));
                node->kind = ExprNode::Field;
                node->name = name;
                node->member = m_tok.text;
                advance();
                return node;
            }
            if (!quoted && isOp("(")) {
                const Nested nested(*this);
                advance();
                node->kind = name.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0 ? ExprNode::Sum : ExprNode::Call;
                // Upper case makes function names case-insensitive: evaluateNode tests for IIF and
                // the context receives this form.
                node->name = name.toUpper();
                if (!isOp(")")) {
                    for (;;) {
                        // Once SUM has its expression, what follows a comma is a band name kept as
                        // text, not parsed as an expression: SUM(x, Band1) gives one argument, x,
                        // and the member Band1. SUM(x) leaves member empty.
                        if (node->kind == ExprNode::Sum && node->args.size() == 1) {
                            if (m_tok.kind != Token::Ident && m_tok.kind != Token::String && m_tok.kind != Token::Quoted)
                                fail(QStringLiteral("Oczekiwano nazwy pasma w SUM"));
                            node->member = m_tok.text;
                            advance();
                        } else {
                            attach(*node, parseOr());
                        }
                        if (!isOp(","))
                            break;
                        advance();
                    }
                }
                expect(")");
                if (node->kind == ExprNode::Sum && node->args.size() != 1)
                    fail(QStringLiteral("SUM wymaga wyrażenia i nazwy pasma"));
                return node;
            }
            node->kind = ExprNode::Variable;
            node->name = name;
            return node;
        }
        case Token::Op:
            // Round and square brackets both group. The inner tree is returned as it is, so
            // brackets add to the nesting count but not to the height.
            if (isOp("(") || isOp("[")) {
                const Nested nested(*this);
                const bool bracket = isOp("[");
                advance();
                auto inner = parseOr();
                expect(bracket ? "]" : ")");
                return inner;
            }
            break;
        case Token::End:
            fail(QStringLiteral("Niepełne wyrażenie"));
        }
        fail(QStringLiteral("Nieoczekiwany znak „%1”").arg(m_tok.text));
    }

    // A reference, not a copy: the text must outlive the parser.
    const QString& m_text;
    int m_pos = 0;
    Token m_tok;
    int m_nesting = 0;
};

// Judged by the stored type, not the content: the text '12' is not numeric, and Bool is left to
// the callers.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

bool isDate(const QVariant& v) { return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime; }

// Returns a negative, zero or positive result. Numbers, Bools and nulls compare as numbers, so
// null equals 0 and true equals 1; two nulls are left to the later tests. Whatever is neither that
// nor a pair of dates compares as case-sensitive text, so the text '9' is greater than the number
// 10.
int compareValues(const QVariant& a, const QVariant& b)
{
    if ((isNumeric(a) || a.typeId() == QMetaType::Bool || a.isNull()) &&
        (isNumeric(b) || b.typeId() == QMetaType::Bool || b.isNull()) && !(a.isNull() && b.isNull())) {
        const double x = toNumber(a), y = toNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDate(a) && isDate(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
}

} // namespace

// Errors thrown by this function itself carry offset 0, since a node does not record its place in
// the text.
QVariant evaluateNode(const ExprNode& node, ExpressionContext& ctx)
{
    switch (node.kind) {
    case ExprNode::Constant:
        return node.value;
    case ExprNode::Field:
        return ctx.field(node);
    case ExprNode::Variable:
        return ctx.variable(node.name);
    case ExprNode::Sum:
        return ctx.aggregate(node);
    case ExprNode::Call: {
        if (node.name == QLatin1String("IIF")) {
            if (node.args.size() != 3)
                throw ExpressionError{QStringLiteral("IIF wymaga trzech argumentów"), 0};
            // Only the chosen branch is evaluated, so IIF(x = 0, 0, 1 / x) does not reach the
            // division when x is the number 0. Evaluating the arguments first, as for the other
            // functions, would break that.
            return evaluateNode(*node.args[isTrue(evaluateNode(*node.args[0], ctx)) ? 1 : 2], ctx);
        }
        QVariantList args;
        for (const auto& a : node.args)
            args.append(evaluateNode(*a, ctx));
        return ctx.call(node.name, args);
    }
    case ExprNode::Unary: {
        const QVariant v = evaluateNode(*node.args[0], ctx);
        return node.name == QLatin1String("not") ? QVariant(!isTrue(v)) : QVariant(-toNumber(v));
    }
    case ExprNode::Binary:
        break;
    }
    const QString& op = node.name;
    // The right side runs only when the left does not settle the result, so x <> 0 and 10 / x > 1
    // is simply false for the number 0.
    if (op == QLatin1String("and"))
        return isTrue(evaluateNode(*node.args[0], ctx)) && isTrue(evaluateNode(*node.args[1], ctx));
    if (op == QLatin1String("or"))
        return isTrue(evaluateNode(*node.args[0], ctx)) || isTrue(evaluateNode(*node.args[1], ctx));
    const QVariant a = evaluateNode(*node.args[0], ctx);
    const QVariant b = evaluateNode(*node.args[1], ctx);
    // One text operand turns + into joining. With grouping from the left, 1 + 2 + 'a' adds first
    // and then joins, while 'a' + 1 + 2 joins twice.
    if (op == QLatin1String("+")) {
        if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
            return displayText(a) + displayText(b);
        return toNumber(a) + toNumber(b);
    }
    if (op == QLatin1String("-"))
        return toNumber(a) - toNumber(b);
    if (op == QLatin1String("*"))
        return toNumber(a) * toNumber(b);
    if (op == QLatin1String("/") || op == QLatin1String("div") || op == QLatin1String("mod")) {
        const double y = toNumber(b);
        if (op == QLatin1String("/")) {
            // A null divisor, or a text that does not read as a number, arrives here as 0 and
            // throws too.
            if (y == 0)
                throw ExpressionError{QStringLiteral("Dzielenie przez zero"), 0};
            return toNumber(a) / y;
        }
        // div and mod work on whole numbers: the divisor is checked after it is cut to one (0.5 is 0), and
        // the quotient stays a double, so no amount is too large for them.
        const double i = std::trunc(toNumber(a)), j = std::trunc(y);
        if (j == 0)
            throw ExpressionError{QStringLiteral("Dzielenie przez zero"), 0};
        // Both cut toward zero: 7.9 div 2.5 works on 7 and 2 and gives 3, and 7.9 mod 2.5 gives 1.
        // The remainder takes the sign of the left side: -7 mod 2 is -1.
        return op == QLatin1String("div") ? std::trunc(i / j) : std::fmod(i, j);
    }
    const int c = compareValues(a, b);
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>")) return c != 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String("<=")) return c <= 0;
    return c >= 0;
}

// The parser refers to e.m_text, so the text is stored before the parser is built. Copies of the
// result share one tree through m_root: a change made through root() shows in each of them.
Expression Expression::parse(const QString& text)
{
    Expression e;
    e.m_text = text;
    Parser parser(e.m_text);
    e.m_root = parser.parseAll();
    return e;
}

QVariant Expression::evaluate(ExpressionContext& context) const
{
    return m_root ? evaluateNode(*m_root, context) : QVariant();
}

// In Sum [x] PLN the scan finds i = 4 and j = 6, parses x and goes on at 7, giving a literal, an
// expression and a literal. An empty text gives no segments, a ] outside brackets is literal, and
// an empty [] throws because the parser finds no value.
std::vector<TextSegment> parseText(const QString& text)
{
    std::vector<TextSegment> out;
    QString literal;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // The expression runs to the matching bracket; quoted parts may hold brackets.
        int depth = 0, j = i;
        // A null QChar means outside quotes. A doubled quote closes and reopens at once, so the
        // scan agrees with the parser on where the quoted part ends.
        QChar quote;
        for (; j < n; ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']') && --depth == 0) {
                break;
            }
        }
        if (j >= n)
            throw ExpressionError{QStringLiteral("Brak zamykającego nawiasu „]”"), i};
        if (!literal.isEmpty())
            out.push_back({literal, {}});
        literal.clear();
        try {
            out.push_back({QString(), Expression::parse(text.mid(i + 1, j - i - 1))});
        } catch (ExpressionError& e) {
            // Shifts the offset from the part to the whole text: for Sum [+] the parser reports 0
            // and the caller gets 5. Catching by reference lets throw pass on the changed object.
            e.offset += i + 1;
            throw;
        }
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back({literal, {}});
    return out;
}

// The text test ignores case and outer spaces; null, dates and other texts are false.
bool isTrue(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumeric(value))
        return value.toDouble() != 0;
    const QString s = value.toString().trimmed().toUpper();
    return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("1");
}

// Does not report failure: null and text that cannot be read as a number count as 0.
double toNumber(const QVariant& value)
{
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (isNumeric(value))
        return value.toDouble();
    QString s = value.toString().trimmed();
    s.remove(QLatin1Char(' '));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.toDouble();
}

} // namespace report
