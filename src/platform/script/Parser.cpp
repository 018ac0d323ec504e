/*
 * Turns script source into a Program tree by recursive descent over a token list made in one go at
 * the start. The top-level loop reads declaration sections into the program's constants, globals
 * and functions, folding constants to values as they are met. Statements call expressions, and
 * expressions climb through one method per precedence level, all moving one shared token position.
 * Variables get slot numbers in order of declaration, while most names stay unresolved in the
 * tree. A syntax error throws a CompileError at a token's line and column, which ends the whole
 * reading.
 */
#include "Parser.h"

#include "Lexer.h"
#include "Operators.h"
#include "ScriptError.h"
#include "StackGuard.h"

#include <QSet>

namespace script {

namespace {

// Statements and expressions nest in one another no deeper than this: far more than a rule
// needs, and little enough that reading, running and freeing the tree fit a 1 MB stack. A chain
// of operators (a + b + c ...) is no nesting: it is read and run in a loop.
constexpr int maxNesting = 512;

// Words that identifier() refuses as names. The parser also gives meaning to words outside this
// set, such as "on", "forward", "out", "exit" and "library"; isKw() finds those by their text, so
// they remain usable as names elsewhere. Entries must be lower case, since they are compared with
// Token::text and not with the original spelling.
const QSet<QString>& keywords()
{
    static const QSet<QString> k = {
        QStringLiteral("and"), QStringLiteral("array"), QStringLiteral("begin"), QStringLiteral("case"),
        QStringLiteral("const"), QStringLiteral("div"), QStringLiteral("do"), QStringLiteral("downto"),
        QStringLiteral("else"), QStringLiteral("end"), QStringLiteral("except"), QStringLiteral("finally"),
        QStringLiteral("for"), QStringLiteral("function"), QStringLiteral("if"), QStringLiteral("in"),
        QStringLiteral("interface"), QStringLiteral("implementation"), QStringLiteral("mod"),
        QStringLiteral("nil"), QStringLiteral("not"), QStringLiteral("of"), QStringLiteral("or"),
        QStringLiteral("procedure"), QStringLiteral("program"), QStringLiteral("raise"),
        QStringLiteral("repeat"), QStringLiteral("shl"), QStringLiteral("shr"), QStringLiteral("then"),
        QStringLiteral("to"), QStringLiteral("try"), QStringLiteral("type"), QStringLiteral("unit"),
        QStringLiteral("until"), QStringLiteral("uses"), QStringLiteral("var"), QStringLiteral("while"),
        QStringLiteral("with"), QStringLiteral("xor"), QStringLiteral("initialization"),
        QStringLiteral("finalization"), QStringLiteral("record"), QStringLiteral("class")};
    return k;
}

// All whole-number names share one type, as do the real and the text names, so a `byte` variable
// is declared exactly like an `int64` one. A name missing from the table, such as a class name, is
// not an error: it gives Variant. The lookup takes the full dotted name, so "system.integer" is
// Variant too.
VarType typeFromName(const QString& n)
{
    static const QHash<QString, VarType> types = {
        {QStringLiteral("integer"), VarType::Integer}, {QStringLiteral("longint"), VarType::Integer},
        {QStringLiteral("int64"), VarType::Integer}, {QStringLiteral("cardinal"), VarType::Integer},
        {QStringLiteral("word"), VarType::Integer}, {QStringLiteral("byte"), VarType::Integer},
        {QStringLiteral("smallint"), VarType::Integer}, {QStringLiteral("shortint"), VarType::Integer},
        {QStringLiteral("longword"), VarType::Integer},
        {QStringLiteral("double"), VarType::Float}, {QStringLiteral("extended"), VarType::Float},
        {QStringLiteral("real"), VarType::Float}, {QStringLiteral("single"), VarType::Float},
        {QStringLiteral("currency"), VarType::Float}, {QStringLiteral("tdatetime"), VarType::Float},
        {QStringLiteral("tdate"), VarType::Float}, {QStringLiteral("ttime"), VarType::Float},
        {QStringLiteral("string"), VarType::String}, {QStringLiteral("ansistring"), VarType::String},
        {QStringLiteral("widestring"), VarType::String}, {QStringLiteral("shortstring"), VarType::String},
        {QStringLiteral("char"), VarType::String}, {QStringLiteral("ansichar"), VarType::String},
        {QStringLiteral("widechar"), VarType::String}, {QStringLiteral("boolean"), VarType::Boolean}};
    return types.value(n, VarType::Variant);
}

// The value a variable of each type starts from; a Variant starts as an empty Value.
Value defaultValue(VarType t)
{
    switch (t) {
    case VarType::Integer: return Value(qint64(0));
    case VarType::Float: return Value(0.0);
    case VarType::String: return Value(QString());
    case VarType::Boolean: return Value(false);
    case VarType::Variant: return Value();
    }
    // The switch has no default case, so a compiler can warn when a VarType is added without a
    // starting value. This line answers for a value outside the listed cases.
    return {};
}

// Words for the "but ... found" half of error messages. Names appear in the spelling of the
// source, and a string constant is named without its contents.
QString describe(const Token& t)
{
    switch (t.kind) {
    case Tok::End: return QStringLiteral("end of file");
    case Tok::Ident: return QLatin1Char('\'') + t.original + QLatin1Char('\'');
    case Tok::Integer: return QString::number(t.integer);
    case Tok::Float: return QString::number(t.real);
    case Tok::String: return QStringLiteral("string constant");
    default: return QStringLiteral("symbol");
    }
}

// Holds the tokens, the position in them and the tree under construction for a single reading. The
// token list does not change after construction, so references to tokens taken before a next() or
// a nested reading stay valid, and many methods rely on that to place their nodes.
class Parser {
public:
    // The list must hold at least one token and finish with End: peek() clamps to the last token,
    // and the reading loops stop on End.
    Parser(const QString& src, const QString& file) : m_file(file), m_toks(tokenize(src, file)) {}

    // Accepts the sections in any order and number until the tokens run out or a closing `end.` is
    // met. Meant to be called once, because the position stays at the end and the tree is moved
    // out to the caller.
    std::unique_ptr<Program> run()
    {
        m_prog = std::make_unique<Program>();
        m_prog->fileName = m_file;
        // While true, a routine is a heading without a body. It is looked at again after the loop,
        // when headings left without a body are checked.
        bool inInterface = false;
        for (;;) {
            const Token& t = peek();
            if (t.kind == Tok::End) break;
            // The name is checked for form and dropped; the program is known by m_file alone.
            if (isKw("unit") || isKw("program") || isKw("library")) {
                next();
                qualifiedName();
                expect(Tok::Semicolon, "';'");
            } else if (isKw("uses")) {
                // Used units are read for their syntax only, including the `in 'file'` form.
                // Nothing about them is kept in the tree.
                next();
                do {
                    qualifiedName();
                    if (isKw("in")) { next(); expect(Tok::String, "string constant"); }
                } while (accept(Tok::Comma));
                expect(Tok::Semicolon, "';'");
            } else if (isKw("interface")) {
                next();
                inInterface = true;
            } else if (isKw("implementation")) {
                next();
                inInterface = false;
            } else if (isKw("const")) {
                next();
                // A null routine means the constants are global, so fold() looks names up among
                // the program's constants only.
                constSection(m_prog->constants, nullptr);
            } else if (isKw("var")) {
                next();
                varSection(m_prog->globals, m_prog->globalByName, nullptr);
            } else if (isKw("function") || isKw("procedure")) {
                routine(inInterface);
            } else if (isKw("begin") || isKw("initialization")) {
                // The word must be remembered before next() moves past it, because it decides
                // whether `finalization` may also close the list.
                const bool init = isKw("initialization");
                next();
                auto main = std::make_unique<CompoundStmt>();
                main->body = statementList(init ? QStringList{QStringLiteral("end"), QStringLiteral("finalization")}
                                                : QStringList{QStringLiteral("end")});
                if (isKw("finalization")) {
                    next();
                    // These statements must be well formed, but the list is not stored: main keeps
                    // only what stood before `finalization`.
                    statementList({QStringLiteral("end")});
                }
                expectKw("end");
                m_prog->main = std::move(main);
                expect(Tok::Dot, "'.'");
                break;
            } else if (isKw("end")) {
                // A unit without start-up statements closes this way, and main is left unset.
                next();
                expect(Tok::Dot, "'.'");
                break;
            } else if (isKw("type")) {
                fail(t, QStringLiteral("Type declarations are not supported"));
            } else {
                fail(t, QStringLiteral("Declaration expected but %1 found").arg(describe(t)));
            }
        }
        // After a closing `end.` only End may follow. When the loop stopped on End itself, this
        // check passes trivially.
        if (peek().kind != Tok::End)
            fail(peek(), QStringLiteral("Text after the final 'end.'"));
        // A routine declared by `forward` or in the interface must have received a body by now.
        // The check is skipped when the source ended while still in its interface part, since no
        // place for bodies was reached.
        for (auto it = m_prog->functions.cbegin(); it != m_prog->functions.cend(); ++it)
            if (!it.value()->body && !inInterface)
                throw CompileError(QStringLiteral("Unsatisfied forward or external declaration: '%1'").arg(it.value()->original),
                                   m_file, it.value()->line, it.value()->column);
        return std::move(m_prog);
    }

private:
    // Tokens.
    const Token& peek(int ahead = 0) const { return m_toks[std::min(m_pos + ahead, m_toks.size() - 1)]; }
    // Stops at the last token, so reading past the end keeps returning End instead of leaving the
    // list. The result is the token that was current before the move.
    const Token& next() { const Token& t = peek(); if (m_pos < m_toks.size() - 1) ++m_pos; return t; }
    // The kind is compared as well as the text, so a string constant 'end' is not taken for the
    // word end.
    bool isKw(const char* kw, int ahead = 0) const { return peek(ahead).kind == Tok::Ident && peek(ahead).text == QLatin1String(kw); }
    bool accept(Tok k) { if (peek().kind == k) { next(); return true; } return false; }
    bool acceptKw(const char* kw) { if (isKw(kw)) { next(); return true; } return false; }
    [[noreturn]] void fail(const Token& t, const QString& msg) const { throw CompileError(msg, m_file, t.line, t.column); }
    // Returns the token it consumed; on a mismatch the error is placed at the token found, and
    // nothing is consumed.
    const Token& expect(Tok k, const char* what)
    {
        if (peek().kind != k) fail(peek(), QStringLiteral("%1 expected but %2 found").arg(QLatin1String(what), describe(peek())));
        return next();
    }
    void expectKw(const char* kw)
    {
        if (!isKw(kw)) fail(peek(), QStringLiteral("'%1' expected but %2 found").arg(QString::fromLatin1(kw).toUpper(), describe(peek())));
        next();
    }
    // Takes a name that is not reserved. Callers use the returned token's text for lookups, and
    // its original for messages.
    const Token& identifier()
    {
        const Token& t = peek();
        if (t.kind != Tok::Ident || keywords().contains(t.text))
            fail(t, QStringLiteral("Identifier expected but %1 found").arg(describe(t)));
        return next();
    }
    // Only the first part must be an unreserved name; parts after a dot may be any word. A dot
    // that no word follows is left unread for the caller.
    QString qualifiedName()
    {
        QString n = identifier().text;
        while (peek().kind == Tok::Dot && peek(1).kind == Tok::Ident) { next(); n += QLatin1Char('.') + next().text; }
        return n;
    }
    template <typename T> void place(T& node, const Token& t) { node.line = t.line; node.column = t.column; }

    // One level deeper, at token `at`: refused past the bound, or when the thread's stack would
    // not hold the reading (a thread with a small stack).
    void enter(const Token& at)
    {
        // The count goes up before the test, so level 512 is accepted and the 513th refused. The
        // stack test takes lower addresses as deeper: the position must not have fallen below the
        // floor.
        if (++m_nesting <= maxNesting && stackPosition() >= m_stackFloor) return;
        // The refused level is given back here because a Nested whose constructor throws never
        // runs its destructor. It also lets the next line tell the causes apart: past the bound
        // the count is back at 512, so the message names the limit; anything lower means the stack
        // ran short.
        --m_nesting;
        fail(at, m_nesting < maxNesting ? QStringLiteral("Statements and expressions nested too deeply for the stack")
                                        : QStringLiteral("Statements and expressions nested deeper than %1 levels").arg(maxNesting));
    }
    // The level of a statement or an expression being read; given back however its reading ends.
    class Nested {
    public:
        Nested(Parser& parser, const Token& at) : m_parser(parser) { parser.enter(at); }
        ~Nested() { --m_parser.m_nesting; }
        // A copy would give the same level back twice.
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& m_parser;
    };

    // Reads a type and reduces it to a VarType. The structured words are tested first because they
    // are reserved, and qualifiedName() would refuse them with a less helpful message.
    VarType typeRef()
    {
        if (isKw("array") || isKw("record") || isKw("class"))
            fail(peek(), QStringLiteral("Structured types are not supported"));
        const QString n = qualifiedName();
        if (accept(Tok::LBracket)) { // string[20]
            // The length is read and dropped, so `string[20]` declares the same type as `string`.
            expression();
            expect(Tok::RBracket, "']'");
        }
        return typeFromName(n);
    }

    // Declarations.
    void constSection(QHash<QString, Value>& into, FunctionDef* fn)
    {
        // The section has no closing word of its own: it runs until a reserved word such as `var`
        // or `begin`, or a token that is no word.
        while (peek().kind == Tok::Ident && !keywords().contains(peek().text)) {
            const Token& name = identifier();
            // The declared type is checked for form but does not convert the value; the constant
            // keeps the type its expression folds to.
            if (accept(Tok::Colon)) typeRef();
            expect(Tok::Eq, "'='");
            ExprPtr e = expression();
            // Folded at once, so an expression sees only constants declared before it: after `A =
            // 2`, `B = A * 3` stores 6. The name is inserted after folding, so a local `A = A + 1`
            // beside a global A of 2 reads the global and stores 3.
            into.insert(name.text, fold(*e, fn));
            expect(Tok::Semicolon, "';'");
        }
    }

    // Computes a constant expression from its tree using the operators in Operators.h. Literals,
    // known constants, and unary and binary operators over them are accepted; calls, members,
    // indexes, sets and variables end at the throw below.
    Value fold(const Expr& e, FunctionDef* fn)
    {
        switch (e.kind) {
        case ExprKind::Literal: return static_cast<const LiteralExpr&>(e).value;
        case ExprKind::Name: {
            const auto& n = static_cast<const NameExpr&>(e);
            // The routine's own constants come first, so they hide global ones of the same name.
            if (fn && fn->constants.contains(n.name)) return fn->constants.value(n.name);
            if (m_prog->constants.contains(n.name)) return m_prog->constants.value(n.name);
            break;
        }
        case ExprKind::Unary: {
            const auto& u = static_cast<const UnaryExpr&>(e);
            return applyUnary(u.op, fold(*u.operand, fn));
        }
        case ExprKind::Binary: {
            // Down the left spine of a chain first, then its operators from the innermost out.
            std::vector<const BinaryExpr*> chain{static_cast<const BinaryExpr*>(&e)};
            // The parser builds `1 - 2 - 3` as (1 - 2) - 3, so a long chain leans left and would
            // recurse once per operator. Here the nodes are collected from outermost to innermost,
            // v starts at 1, and the reverse walk gives -1 and then -4. Only right operands and
            // the innermost left one recurse, and their depth is bounded by the nesting limit.
            while (chain.back()->left->kind == ExprKind::Binary)
                chain.push_back(static_cast<const BinaryExpr*>(chain.back()->left.get()));
            Value v = fold(*chain.back()->left, fn);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const BinaryExpr& b = **it;
                try {
                    v = applyBinary(b.op, v, fold(*b.right, fn));
                } catch (const CompileError&) {
                    // An error from folding the right operand already carries its own place and
                    // must not be moved to this operator.
                    throw;
                } catch (const Error& err) {
                    // An error of the operator itself knows no source position, so it becomes a
                    // compile error at the operator's line and column.
                    throw CompileError(err.message(), m_file, b.line, b.column);
                }
            }
            return v;
        }
        default: break;
        }
        throw CompileError(QStringLiteral("Constant expression expected"), m_file, e.line, e.column);
    }

    // Serves both globals and a routine's locals. A variable's slot is its index in `into`, and
    // byName maps its name to that slot, so the two must grow together. For locals the list
    // already holds the result and the parameters.
    void varSection(std::vector<Variable>& into, QHash<QString, int>& byName, FunctionDef* fn)
    {
        while (peek().kind == Tok::Ident && !keywords().contains(peek().text)) {
            // The names are gathered first because their type comes after the colon.
            std::vector<Token> names{identifier()};
            while (accept(Tok::Comma)) names.push_back(identifier());
            expect(Tok::Colon, "':'");
            const VarType type = typeRef();
            for (const Token& n : names) {
                // For locals byName already contains the parameters and `result`, so a local
                // variable cannot take one of those names.
                if (byName.contains(n.text)) fail(n, QStringLiteral("Identifier redeclared: '%1'").arg(n.original));
                // The size before the push is the index the variable is about to get: `a, b:
                // Integer; c: Double` in an empty list gives slots 0, 1 and 2.
                byName.insert(n.text, int(into.size()));
                into.push_back({n.text, type});
            }
            if (accept(Tok::Eq)) {
                if (fn) fail(peek(), QStringLiteral("Local variables cannot be initialized"));
                // Recorded against the slot added last: a third global `x: Integer = 5` stores
                // slot 2 with the value 5. The value must be constant, and is folded against
                // global constants only.
                m_prog->globalInits.push_back({int(into.size()) - 1, fold(*expression(), nullptr)});
            }
            expect(Tok::Semicolon, "';'");
        }
    }

    // Reads a heading, lays out its slots, registers it by name and, unless it is only a
    // declaration, reads its locals and body. Only var and const sections may stand before
    // `begin`, so routines do not nest.
    void routine(bool declarationOnly)
    {
        const bool isFunction = isKw("function");
        const Token& start = next();
        const Token& nameTok = identifier();
        auto fn = std::make_shared<FunctionDef>();
        fn->name = nameTok.text;
        fn->original = nameTok.original;
        fn->isFunction = isFunction;
        fn->line = start.line;
        fn->column = start.column;
        if (accept(Tok::LParen)) {
            if (!accept(Tok::RParen)) {
                do {
                    bool byRef = false;
                    // Both `var` and `out` pass by reference. `const` is consumed but not
                    // recorded, so such a parameter is like a plain one.
                    if (acceptKw("var") || acceptKw("out")) byRef = true;
                    else acceptKw("const");
                    std::vector<Token> names{identifier()};
                    while (accept(Tok::Comma)) names.push_back(identifier());
                    // A parameter without a type is a Variant.
                    VarType type = VarType::Variant;
                    if (accept(Tok::Colon)) type = typeRef();
                    if (accept(Tok::Eq)) fail(peek(), QStringLiteral("Default parameter values are not supported"));
                    for (const Token& n : names) fn->params.push_back({n.text, type, byRef});
                } while (accept(Tok::Semicolon));
                expect(Tok::RParen, "')'");
            }
        }
        if (isFunction) {
            expect(Tok::Colon, "':'");
            fn->resultType = typeRef();
        }
        expect(Tok::Semicolon, "';'");
        bool forward = declarationOnly;
        while (isKw("forward") || isKw("overload") || isKw("stdcall") || isKw("register")) {
            // Only `forward` changes anything; the other directives are accepted and dropped. The
            // flag must keep its earlier value, because an interface heading is a declaration even
            // without the word.
            forward = forward || isKw("forward");
            next();
            expect(Tok::Semicolon, "';'");
        }
        // Slot order is result, parameters, locals. `function F(a, b: Integer): Double` gets
        // result 0, a 1 and b 2, while in a procedure the first parameter has slot 0.
        if (isFunction) fn->vars.push_back({QStringLiteral("result"), fn->resultType});
        for (const Parameter& p : fn->params) {
            if (fn->slotByName.contains(p.name)) fail(nameTok, QStringLiteral("Identifier redeclared: '%1'").arg(p.name));
            fn->slotByName.insert(p.name, int(fn->vars.size()));
            fn->vars.push_back({p.name, p.type});
        }
        if (isFunction) fn->slotByName.insert(QStringLiteral("result"), 0);

        auto existing = m_prog->functions.value(fn->name);
        // A name may appear again only to give a body to an earlier heading. A second body is
        // refused, and so is a heading that repeats one or follows a body.
        if (existing && (existing->body || forward))
            fail(nameTok, QStringLiteral("Identifier redeclared: '%1'").arg(nameTok.original));
        if (forward) {
            m_prog->functions.insert(fn->name, fn);
            return;
        }
        // Replaces the earlier heading, if any, with this definition and its own parameters, slots
        // and position.
        m_prog->functions.insert(fn->name, fn);
        // Sections of both kinds may repeat and mix, and a constant can use those of earlier
        // sections.
        for (;;) {
            if (acceptKw("var")) varSection(fn->vars, fn->slotByName, fn.get());
            else if (acceptKw("const")) constSection(fn->constants, fn.get());
            else break;
        }
        // Lets exceptPart() add slots for exception variables to this routine while the body is
        // read. Those slots follow all declared locals, so numbers already given out do not shift.
        m_fn = fn.get();
        const Token& b = peek();
        expectKw("begin");
        fn->body = std::make_unique<CompoundStmt>();
        place(*fn->body, b);
        fn->body->body = statementList({QStringLiteral("end")});
        expectKw("end");
        expect(Tok::Semicolon, "';'");
        // The program's main block has no routine, and exceptPart() relies on null to know that.
        m_fn = nullptr;
    }

    // Statements. The messages of failures are made apart, out of the frames of nested reading.
    [[noreturn, gnu::noinline]] void failAtEnd(const QString& ender) const
    {
        fail(peek(), QStringLiteral("'%1' expected but end of file found").arg(ender.toUpper()));
    }
    [[noreturn, gnu::noinline]] void failNoSemicolon() const
    {
        fail(peek(), QStringLiteral("';' expected but %1 found").arg(describe(peek())));
    }

    // Reads statements up to one of the closing words and leaves that word for the caller, who may
    // need to see which one it was. Empty statements are not stored, so `a;; b` yields two
    // entries.
    StmtList statementList(const QStringList& enders)
    {
        StmtList list;
        for (;;) {
            if (peek().kind == Tok::Ident && enders.contains(peek().text)) break;
            if (peek().kind == Tok::End) failAtEnd(enders.first());
            if (StmtPtr s = statement()) list.push_back(std::move(s));
            if (!accept(Tok::Semicolon)) {
                // The last statement needs no semicolon before the closing word. Any other token
                // must fail here: a stray `else`, for example, reads as an empty statement and
                // would otherwise keep the loop on the same token forever.
                if (peek().kind == Tok::Ident && enders.contains(peek().text)) break;
                failNoSemicolon();
            }
        }
        return list;
    }

    // True where a statement would have to start but none does, which makes it an empty one, as in
    // `while x do ;` or `if a then else b`. It also tells a bare `raise` from one with an
    // expression.
    bool atStatementEnd() const
    {
        const Token& t = peek();
        return t.kind == Tok::Semicolon || t.kind == Tok::End
               || (t.kind == Tok::Ident && (t.text == QLatin1String("end") || t.text == QLatin1String("else")
                                            || t.text == QLatin1String("until") || t.text == QLatin1String("except")
                                            || t.text == QLatin1String("finally")));
    }

    // Each kind of statement is read by a routine of its own, so that the frame a nested
    // statement adds to the stack is only that of its own kind.
    StmtPtr statement()
    {
        const Token& t = peek();
        // Null stands for an empty statement. Lists skip it, but branches and loop bodies store
        // it, so code that walks the tree must expect a null there. No nesting level is taken for
        // it.
        if (atStatementEnd()) return nullptr;
        const Nested nested(*this, t);
        if (t.kind == Tok::Ident) {
            if (t.text == QLatin1String("begin")) return compoundStatement();
            if (t.text == QLatin1String("if")) return ifStatement();
            if (t.text == QLatin1String("case")) return caseStatement();
            if (t.text == QLatin1String("for")) return forStatement();
            if (t.text == QLatin1String("while")) return whileStatement();
            if (t.text == QLatin1String("repeat")) return repeatStatement();
            if (t.text == QLatin1String("try")) return tryStatement();
            if (t.text == QLatin1String("raise")) return raiseStatement();
            if (t.text == QLatin1String("with")) return withStatement();
            // These words are not reserved, so they must be caught before simpleStatement() reads
            // them as ordinary names.
            if (t.text == QLatin1String("exit") || t.text == QLatin1String("break") || t.text == QLatin1String("continue"))
                return jumpStatement();
        }
        return simpleStatement();
    }

    [[gnu::noinline]] StmtPtr compoundStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<CompoundStmt>();
        place(*s, t);
        s->body = statementList({QStringLiteral("end")});
        expectKw("end");
        return s;
    }

    [[gnu::noinline]] StmtPtr ifStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<IfStmt>();
        place(*s, t);
        s->condition = expression();
        expectKw("then");
        // An `else` goes to the nearest `if`, because the inner statement reads first: in `if a
        // then if b then x else y` it belongs to b. A semicolon ends the whole `if`, so an `else`
        // after it is not taken here.
        s->thenBranch = statement();
        if (acceptKw("else")) s->elseBranch = statement();
        return s;
    }

    [[gnu::noinline]] StmtPtr forStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<ForStmt>();
        place(*s, t);
        const Token& v = identifier();
        // The loop variable is a plain name, never a member or an element, but makeName() still
        // binds it to a handler's variable if one matches.
        s->variable = makeName(v);
        expect(Tok::Assign, "':='");
        s->from = expression();
        if (acceptKw("downto")) s->downto = true;
        else expectKw("to");
        s->to = expression();
        expectKw("do");
        s->body = statement();
        return s;
    }

    [[gnu::noinline]] StmtPtr whileStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<WhileStmt>();
        place(*s, t);
        s->condition = expression();
        expectKw("do");
        s->body = statement();
        return s;
    }

    [[gnu::noinline]] StmtPtr repeatStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<RepeatStmt>();
        place(*s, t);
        // `until` closes the list itself, so several statements need no begin and end.
        s->body = statementList({QStringLiteral("until")});
        expectKw("until");
        s->condition = expression();
        return s;
    }

    [[gnu::noinline]] StmtPtr raiseStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<RaiseStmt>();
        place(*s, t);
        // Without an expression the node's exception stays empty, which marks the bare form.
        if (!atStatementEnd()) s->exception = expression();
        return s;
    }

    [[gnu::noinline]] StmtPtr withStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<WithStmt>();
        place(*s, t);
        // The objects are read before the depth goes up, so names in them are not marked as inside
        // this `with`, though an enclosing one still marks them.
        do s->objects.push_back(expression()); while (accept(Tok::Comma));
        expectKw("do");
        // makeName() reads this count to mark names whose meaning may come from an object. It
        // needs no guard against exceptions, since a failure abandons the whole parser.
        ++m_withDepth;
        s->body = statement();
        --m_withDepth;
        return s;
    }

    [[gnu::noinline]] StmtPtr jumpStatement()
    {
        const Token& t = peek();
        // Copies the word, since it is still needed to choose the kind after the position has
        // moved on.
        const QString kw = next().text;
        auto s = std::make_unique<Stmt>(kw == QLatin1String("exit") ? StmtKind::Exit
                                                                     : (kw == QLatin1String("break") ? StmtKind::Break : StmtKind::Continue));
        place(*s, t);
        // Only exit takes a value. `exit(5)` becomes a block of `Result := 5` followed by a plain
        // exit, so no separate node is needed. Empty parentheses are refused, because expression()
        // requires a value.
        if (s->kind == StmtKind::Exit && accept(Tok::LParen)) {
            // exit(value): the result, then leave
            auto block = std::make_unique<CompoundStmt>();
            place(*block, t);
            auto assign = std::make_unique<AssignStmt>();
            place(*assign, t);
            // Copying the token keeps the place of the exit word, so an error in the assignment
            // points there.
            Token r = t;
            r.text = QStringLiteral("result");
            r.original = QStringLiteral("Result");
            assign->target = makeName(r);
            assign->value = expression();
            expect(Tok::RParen, "')'");
            block->body.push_back(std::move(assign));
            block->body.push_back(std::move(s));
            return block;
        }
        return s;
    }

    [[gnu::noinline]] StmtPtr simpleStatement()
    {
        const Token& t = peek();
        // Tested ahead of designator(), whose own message would ask for an identifier instead of a
        // statement.
        if (t.kind != Tok::Ident || keywords().contains(t.text))
            fail(t, QStringLiteral("Statement expected but %1 found").arg(describe(t)));
        // An assignment and a call begin alike, so the left part is read first and the next token
        // decides. A bare `Foo` becomes a call statement holding just a name, without a CallExpr.
        ExprPtr target = designator();
        if (accept(Tok::Assign)) {
            auto s = std::make_unique<AssignStmt>();
            place(*s, t);
            // `F(x) := 1` is refused, while names, members and indexed elements may be targets.
            if (target->kind == ExprKind::Call) fail(t, QStringLiteral("Left side cannot be assigned to"));
            s->target = std::move(target);
            s->value = expression();
            return s;
        }
        auto s = std::make_unique<CallStmt>();
        place(*s, t);
        s->call = std::move(target);
        return s;
    }

    [[gnu::noinline]] StmtPtr caseStatement()
    {
        const Token& t = next();
        auto s = std::make_unique<CaseStmt>();
        place(*s, t);
        s->selector = expression();
        expectKw("of");
        // Each label is a pair whose second part is null for a single value: `1, 3..5:` stores (1,
        // null) and (3, 5). Labels stay expressions here and are not folded.
        while (!isKw("else") && !isKw("end")) {
            CaseBranch b;
            do {
                ExprPtr lo = expression();
                ExprPtr hi;
                if (accept(Tok::DotDot)) hi = expression();
                b.labels.emplace_back(std::move(lo), std::move(hi));
            } while (accept(Tok::Comma));
            expect(Tok::Colon, "':'");
            b.body = statement();
            s->branches.push_back(std::move(b));
            // A branch without a semicolon must be the last one. After a semicolon an `else`
            // belongs to the case, not to an `if` inside the branch.
            if (!accept(Tok::Semicolon)) break;
        }
        if (acceptKw("else")) {
            // Keeps an `else` with no statements distinct from a missing one, as both leave
            // elseBody empty.
            s->hasElse = true;
            s->elseBody = statementList({QStringLiteral("end")});
        }
        expectKw("end");
        return s;
    }

    [[gnu::noinline]] StmtPtr tryStatement()
    {
        const Token& t = next();
        // Which node to build is known only after the body, so the list is held here and moved
        // into the right one. The two forms do not combine in one try.
        StmtList body = statementList({QStringLiteral("except"), QStringLiteral("finally")});
        if (acceptKw("finally")) {
            auto s = std::make_unique<TryFinallyStmt>();
            place(*s, t);
            s->body = std::move(body);
            s->finallyBody = statementList({QStringLiteral("end")});
            expectKw("end");
            return s;
        }
        expectKw("except");
        auto s = std::make_unique<TryExceptStmt>();
        place(*s, t);
        s->body = std::move(body);
        exceptPart(*s);
        expectKw("end");
        return s;
    }

    // Fills in the part between `except` and `end`. With `on` clauses each becomes a handler, and
    // elseBody holds the optional `else`; without them there are no handlers and elseBody is the
    // whole part.
    [[gnu::noinline]] void exceptPart(TryExceptStmt& s)
    {
        if (isKw("on")) {
            while (acceptKw("on")) {
                ExceptHandler h;
                const Token& first = identifier();
                // The first word is the variable in `on E: X do` but the class in `on X do`; the
                // colon decides.
                const QString boundName = first.text;
                if (accept(Tok::Colon)) {
                    if (!m_fn) fail(first, QStringLiteral("Exception variables need a routine"));
                    // Each handler gets a fresh slot at the end of the routine's variables, so two
                    // handlers that both use E do not share one. The name stays out of slotByName,
                    // which keeps it unknown outside the handler.
                    h.slot = int(m_fn->vars.size());
                    m_fn->vars.push_back({boundName, VarType::Variant});
                    h.className = qualifiedName();
                } else {
                    h.className = boundName;
                }
                expectKw("do");
                if (h.slot >= 0) {
                    // The name belongs to this handler's body alone: names in it are bound now, so
                    // a later handler of the same name cannot take it over.
                    m_handlerNames.push_back({boundName, h.slot});
                    h.body = statement();
                    m_handlerNames.pop_back();
                } else {
                    h.body = statement();
                }
                s.handlers.push_back(std::move(h));
                if (!accept(Tok::Semicolon)) break;
            }
            if (acceptKw("else")) s.elseBody = statementList({QStringLiteral("end")});
        } else {
            s.elseBody = statementList({QStringLiteral("end")});
        }
    }

    // Expressions.
    std::unique_ptr<NameExpr> makeName(const Token& t)
    {
        // Makes every name node, recording where it stands. Only exception variables are bound
        // here; other names leave with the resolution a new NameExpr starts with.
        auto n = std::make_unique<NameExpr>();
        place(*n, t);
        n->name = t.text;
        n->original = t.original;
        n->inWith = m_withDepth > 0;
        // Searched from the innermost handler out. With an outer E in slot 3 and a nested E in
        // slot 5, the name takes 5 inside the nested handler and 3 again after it.
        for (auto it = m_handlerNames.rbegin(); it != m_handlerNames.rend(); ++it) {
            if (it->first == n->name) {
                n->resolved = NameKind::Local;
                n->slot = it->second;
                break;
            }
        }
        return n;
    }

    // Starts after the opening bracket and consumes the closing one. An empty list is allowed, so
    // `F()` is a call without arguments.
    std::vector<ExprPtr> argumentList(Tok close, const char* closeText)
    {
        std::vector<ExprPtr> args;
        if (accept(close)) return args;
        do args.push_back(expression()); while (accept(Tok::Comma));
        expect(close, closeText);
        return args;
    }

    ExprPtr designator()
    {
        ExprPtr e = makeName(identifier());
        return postfix(std::move(e));
    }

    // Each member, call or index nests the expression one level deeper (a.b.c is c of b of a).
    ExprPtr postfix(ExprPtr e)
    {
        // Counts the levels taken by this chain and returns them together on leaving, also by an
        // exception. They are held until the chain ends, so arguments inside `a.b(c)` are read
        // with its two levels already counted.
        struct Levels {
            int& nesting;
            int taken = 0;
            ~Levels() { nesting -= taken; }
        } levels{m_nesting};
        for (;;) {
            const Token& t = peek();
            // `^` is left out because it adds no node. The look past the dot keeps a final `.`
            // from being read as member access.
            const bool more = (t.kind == Tok::Dot && peek(1).kind == Tok::Ident) || t.kind == Tok::LParen || t.kind == Tok::LBracket;
            if (more) {
                enter(t);
                ++levels.taken;
            }
            if (t.kind == Tok::Dot && peek(1).kind == Tok::Ident) {
                next();
                // Any word is accepted after the dot, reserved ones included.
                const Token& n = next();
                auto m = std::make_unique<MemberExpr>();
                place(*m, n);
                m->base = std::move(e);
                m->name = n.text;
                m->original = n.original;
                e = std::move(m);
            } else if (t.kind == Tok::LParen) {
                // Only a name or a member can be called, so `F(1)(2)` is refused, while `F(1)[2]`
                // is read as an index into the result.
                if (e->kind != ExprKind::Name && e->kind != ExprKind::Member) fail(t, QStringLiteral("Routine expected"));
                next();
                auto c = std::make_unique<CallExpr>();
                // The call takes the place of the name it calls, not of the bracket. This has to
                // be copied before the callee is moved into the node.
                c->line = e->line;
                c->column = e->column;
                c->callee = std::move(e);
                c->args = argumentList(Tok::RParen, "')'");
                e = std::move(c);
            } else if (t.kind == Tok::LBracket) {
                next();
                auto i = std::make_unique<IndexExpr>();
                place(*i, t);
                i->base = std::move(e);
                // `a[1, 2]` is one index node with two arguments, unlike `a[1][2]`, which nests
                // two nodes.
                i->args = argumentList(Tok::RBracket, "']'");
                e = std::move(i);
            } else if (t.kind == Tok::Caret) {
                // Dereferencing is read and dropped: `p^.x` gives the same tree as `p.x`.
                next();
            } else {
                return e;
            }
        }
    }

    // Sets `op` only when it returns true; callers must not read it otherwise.
    static bool relational(const Token& t, Op& op)
    {
        switch (t.kind) {
        case Tok::Eq: op = Op::Eq; return true;
        case Tok::Ne: op = Op::Ne; return true;
        case Tok::Lt: op = Op::Lt; return true;
        case Tok::Gt: op = Op::Gt; return true;
        case Tok::Le: op = Op::Le; return true;
        case Tok::Ge: op = Op::Ge; return true;
        case Tok::Ident: if (t.text == QLatin1String("in")) { op = Op::In; return true; } return false;
        default: return false;
        }
    }

    ExprPtr binary(Op op, ExprPtr l, ExprPtr r, const Token& at)
    {
        auto b = std::make_unique<BinaryExpr>();
        place(*b, at);
        b->op = op;
        b->left = std::move(l);
        b->right = std::move(r);
        return b;
    }

    // The loosest level. As in Pascal, `and` and `or` bind tighter than comparisons, so `a > 0 and
    // b > 0` reads as (a > (0 and b)) > 0, and comparisons joined by `and` need parentheses.
    ExprPtr expression()
    {
        ExprPtr l = simpleExpression();
        Op op;
        while (relational(peek(), op)) {
            const Token& t = next();
            l = binary(op, std::move(l), simpleExpression(), t);
        }
        return l;
    }

    // Sums, `or` and `xor`, grouped from the left: `10 - 4 - 3` is (10 - 4) - 3, giving 3. The
    // loop puts the tree so far on the left of each new operator, so a long chain takes no nesting
    // levels.
    ExprPtr simpleExpression()
    {
        ExprPtr l = term();
        for (;;) {
            const Token& t = peek();
            Op op;
            if (t.kind == Tok::Plus) op = Op::Add;
            else if (t.kind == Tok::Minus) op = Op::Sub;
            else if (isKw("or")) op = Op::Or;
            else if (isKw("xor")) op = Op::Xor;
            else return l;
            next();
            l = binary(op, std::move(l), term(), t);
        }
    }

    // Products, `and` and shifts share this level, so `1 shl 2 + 1` is (1 shl 2) + 1, giving 5.
    ExprPtr term()
    {
        ExprPtr l = factor();
        for (;;) {
            const Token& t = peek();
            Op op;
            if (t.kind == Tok::Star) op = Op::Mul;
            else if (t.kind == Tok::Slash) op = Op::Div;
            else if (isKw("div")) op = Op::IntDiv;
            else if (isKw("mod")) op = Op::Mod;
            else if (isKw("and")) op = Op::And;
            else if (isKw("shl")) op = Op::Shl;
            else if (isKw("shr")) op = Op::Shr;
            else return l;
            next();
            l = binary(op, std::move(l), factor(), t);
        }
    }

    ExprPtr literal(const Token& t, Value v)
    {
        auto e = std::make_unique<LiteralExpr>();
        place(*e, t);
        e->value = std::move(v);
        return e;
    }

    // Reads one operand with its signs and suffixes. Each case that calls back into expression()
    // or factor() holds a Nested level first; otherwise a long run of brackets or signs would
    // recurse without bound.
    ExprPtr factor()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::Integer: next(); return literal(t, Value(t.integer));
        case Tok::Float: next(); return literal(t, Value(t.real));
        // A string constant may be followed by an index, as in `'abc'[1]`; numbers take no suffix.
        case Tok::String: next(); return postfix(literal(t, Value(t.text)));
        case Tok::LParen: {
            const Nested nested(*this, t);
            next();
            ExprPtr e = expression();
            expect(Tok::RParen, "')'");
            return postfix(std::move(e));
        }
        case Tok::LBracket: {
            const Nested nested(*this, t);
            next();
            auto s = std::make_unique<SetExpr>();
            place(*s, t);
            // `[]` is an empty set. Items are pairs as in case labels: `[1, 3..5]` stores (1,
            // null) and (3, 5).
            if (!accept(Tok::RBracket)) {
                do {
                    ExprPtr lo = expression();
                    ExprPtr hi;
                    if (accept(Tok::DotDot)) hi = expression();
                    s->items.emplace_back(std::move(lo), std::move(hi));
                } while (accept(Tok::Comma));
                expect(Tok::RBracket, "']'");
            }
            return s;
        }
        case Tok::Minus:
        case Tok::Plus: {
            const Nested nested(*this, t);
            next();
            auto u = std::make_unique<UnaryExpr>();
            place(*u, t);
            u->op = t.kind == Tok::Minus ? Op::Neg : Op::Plus;
            // The sign applies to one factor with its suffixes: `-a.b` negates the member, and `-a
            // * b` is (-a) * b.
            u->operand = factor();
            return u;
        }
        case Tok::At: {
            const Nested nested(*this, t);
            next();
            // The address sign leaves no node, so `@x` is the same tree as `x`.
            return factor();
        }
        case Tok::Ident: {
            if (t.text == QLatin1String("not")) {
                const Nested nested(*this, t);
                next();
                auto u = std::make_unique<UnaryExpr>();
                place(*u, t);
                u->op = Op::Not;
                // `not` binds tighter than any binary operator: `not a = b` is (not a) = b.
                u->operand = factor();
                return u;
            }
            if (t.text == QLatin1String("nil")) { next(); return literal(t, Value::nil()); }
            // `true` and `false` are not reserved words, so without these tests designator() would
            // read them as names.
            if (t.text == QLatin1String("true")) { next(); return literal(t, Value(true)); }
            if (t.text == QLatin1String("false")) { next(); return literal(t, Value(false)); }
            return designator();
        }
        default: break;
        }
        fail(t, QStringLiteral("Expression expected but %1 found").arg(describe(t)));
    }

    QString m_file;
    std::vector<Token> m_toks;
    // Index of the next unread token; next() keeps it inside the list.
    size_t m_pos = 0;
    std::unique_ptr<Program> m_prog;
    // The routine whose body is being read, otherwise null. Not owned: the program's function
    // table holds it.
    FunctionDef* m_fn = nullptr;
    int m_withDepth = 0;
    // Levels now open, from Nested objects and suffix chains together; enter() compares it with
    // maxNesting.
    int m_nesting = 0;
    // Taken once when the parser is built, so construction and run() must happen on the same
    // thread.
    const std::uintptr_t m_stackFloor = stackFloor();
    // Used as a stack: the innermost handler is at the back.
    std::vector<std::pair<QString, int>> m_handlerNames; // "on E: X do" names of the handlers being read
};

} // namespace

// Builds a parser for this one source and returns the finished tree, which the caller owns. On an
// error the exception leaves from here and the partly built tree is freed.
std::unique_ptr<Program> parseProgram(const QString& source, const QString& fileName)
{
    return Parser(source, fileName).run();
}

// Makes defaultValue() reachable from other sources, which the unnamed namespace would not allow.
Value zeroValue(VarType type) { return defaultValue(type); }

} // namespace script
