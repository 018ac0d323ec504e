/*
 * Runs a parsed script by walking its statement and expression trees. Control enters through
 * call(), which runs the main block once, then the wanted function through callUser(); statements
 * go through exec() and hand back a Flow that tells the enclosing loops and routines whether to go
 * on, break or leave. Expressions go through eval(), and names are looked up once, then remembered
 * in the tree node itself. The current frame, the stack of with objects, the exceptions being
 * handled and the source position are shared state, so whatever changes them has to put them back
 * on every way out, exceptions included. Steps, call depth, memory and time are counted along the
 * way, and passing a limit ends the run in a way the script cannot catch.
 */
#include "Executor.h"

#include "Operators.h"
#include "ScriptError.h"
#include "platform/db/connection/DbError.h"

namespace script {

namespace {


// The object a script receives in "on E: Exception do".
class ExceptionObject : public HostObject {
public:
    ExceptionObject(QString message, QString className) : m_message(std::move(message)), m_class(std::move(className)) {}
    QString className() const override { return m_class; }
    // Names are compared exactly with lower-case literals, so the caller has to pass the member
    // name already lower-cased. An unknown name gives false and leaves out untouched; the
    // evaluator turns that into its "has no property" error.
    bool getProperty(const QString& name, Value& out) override
    {
        if (name == QLatin1String("message")) { out = Value(m_message); return true; }
        if (name == QLatin1String("classname")) { out = Value(m_class); return true; }
        return false;
    }
    // Only the message can be written. The change stays in this object: a bare raise takes its
    // text from m_handling, which keeps its own copy, so it still raises the original message.
    bool setProperty(const QString& name, const Value& value) override
    {
        if (name != QLatin1String("message")) return false;
        m_message = value.toString();
        return true;
    }
    QString m_message, m_class;
};

} // namespace

// "Exception.Create('…')" in a raise statement.
class ExceptionClass : public HostObject {
public:
    QString className() const override { return QStringLiteral("Exception"); }
    // Both constructors yield a new object of class "Exception", which execRaise() then reads
    // message and class name from. Returning false for other names lets the caller report a
    // missing method.
    bool callMethod(const QString& name, const Args& args, Value& out) override
    {
        if (name == QLatin1String("create")) {
            expectArgs(QStringLiteral("Create"), args, 1, 1);
            out = Value(std::make_shared<ExceptionObject>(args[0].toString(), QStringLiteral("Exception")));
            return true;
        }
        if (name == QLatin1String("createfmt")) {
            expectArgs(QStringLiteral("CreateFmt"), args, 2, 2);
            // The second argument is the array of values for the format text, so CreateFmt takes
            // exactly two arguments however many placeholders the text has.
            out = Value(std::make_shared<ExceptionObject>(formatText(args[0].toString(), args[1].items()),
                                                          QStringLiteral("Exception")));
            return true;
        }
        return false;
    }
};

// Each global first gets the zero value of its declared type, then those with an initialiser are
// overwritten with it, coerced to that same type. The budget is charged last, so that it counts
// the final values. variable() hands out pointers into m_globals, therefore the vector must not
// grow after this.
Executor::Executor(Program& program, const QHash<QString, HostObjectPtr>& objects, LibraryContext context)
    : m_program(program), m_objects(objects), m_context(context)
{
    m_globals.reserve(program.globals.size());
    for (const Variable& g : program.globals) m_globals.push_back(zeroValue(g.type));
    for (const auto& [slot, value] : program.globalInits) m_globals[size_t(slot)] = value.coerced(program.globals[size_t(slot)].type);
    for (const Value& g : m_globals) m_budget.hold(footprint(g));
}

// Writes a variable and keeps the memory account in step with it. The old size must be read before
// the move, since afterwards it is gone: a text going from 10 to 30 units of footprint charges 20,
// and the way back charges -20.
inline void Executor::store(Value& slot, Value value)
{
    const qint64 before = footprint(slot);
    slot = std::move(value);
    const qint64 after = footprint(slot);
    if (after != before) m_budget.hold(after - before);
}

// Operators over texts are where memory and time go: a text is refused before it is made when
// it would not fit, and long operands send a look at the clock.
void Executor::checkTextOperands(Op op, const Value& left, const Value& right)
{
    const qint64 l = left.isString() ? left.stringValue().size() : 0;
    const qint64 r = right.isString() ? right.stringValue().size() : 0;
    if (op == Op::Add && left.isString() && right.isString()) m_budget.checkText(l + r);
    else if (l >= RunBudget::largeText || r >= RunBudget::largeText) m_budget.checkTime();
}

inline Value Executor::binary(Op op, const Value& left, const Value& right)
{
    if (left.isString() || right.isString()) checkTextOperands(op, left, right);
    return applyBinary(op, left, right);
}

// Takes a frame's bytes off the budget. It measures the values as they are now, not as they were
// on entry, which balances because store() has charged every change in between.
void Executor::release(const std::vector<Value>& vars)
{
    qint64 bytes = 0;
    for (const Value& v : vars) bytes += footprint(v);
    m_budget.hold(-bytes);
}

// The counter goes up before the comparison, so with a limit of 1000 the thousandth step still
// runs and the next one throws. Loops call this once per round besides the steps of their bodies,
// which is why a loop with an empty body is stopped too.
void Executor::step()
{
    if (++m_steps > m_stepLimit)
        throw LimitReached{QStringLiteral("Script stopped: more than %1 steps (endless loop?)").arg(m_stepLimit)};
    m_budget.tick();
}

void Executor::error(const QString& message) const
{
    throw ScriptException(message);
}

// The first record wins. While an exception unwinds, the innermost function's catch block comes
// here first, with m_line and m_column still at the failing statement; the callers further out
// then find the flag set and leave the place alone.
void Executor::recordFault(const FunctionDef& fn)
{
    if (m_faultSet) return;
    m_faultSet = true;
    m_faultFunction = fn.original;
    m_faultLine = m_line;
    m_faultColumn = m_column;
}

void Executor::runMain()
{
    // Set before the block runs, not after: a nested call() made from the main block must not
    // start it again, and a main block that failed is not repeated by the next call.
    m_mainDone = true;
    if (!m_program.main) return;
    FunctionDef mainFn;
    mainFn.name = QStringLiteral("(main)");
    mainFn.original = QStringLiteral("main block");
    // The frame has no variables of its own, and mainFn lists no local names, so names in the main
    // block resolve to globals and beyond. It points at a local of this method, hence the reset of
    // m_frame on both ways out.
    m_frame = Frame{&mainFn, nullptr, m_with.size()};
    try {
        execList(m_program.main->body);
    } catch (...) {
        recordFault(mainFn);
        m_frame = Frame{};
        throw;
    }
    m_frame = Frame{};
}

// Sets aside everything a nested call() would overwrite. A moved-from vector has no promised
// content, so both are cleared explicitly to let the nested call start with no with objects and no
// exception in handling. m_depth is left out on purpose of the state: the nested call goes on
// counting from it.
Executor::CallState Executor::takeCallState()
{
    CallState state{m_steps, m_stepLimit, m_depthLimit, std::move(m_with), std::move(m_handling), m_frame,
                    m_line, m_column, m_faultSet, m_faultFunction, m_faultLine, m_faultColumn};
    m_with.clear();
    m_handling.clear();
    return state;
}

void Executor::restoreCallState(CallState& state)
{
    m_steps = state.steps;
    m_stepLimit = state.stepLimit;
    m_depthLimit = state.depthLimit;
    m_with = std::move(state.with);
    m_handling = std::move(state.handling);
    m_frame = state.frame;
    m_line = state.line;
    m_column = state.column;
    m_faultSet = state.faultSet;
    m_faultFunction = state.faultFunction;
    m_faultLine = state.faultLine;
    m_faultColumn = state.faultColumn;
}

void Executor::stackExhausted() const
{
    throw LimitReached{QStringLiteral("Script stopped: statements and calls nested too deeply for the stack (endless recursion?)")};
}

// Entry point for running a function, also while another call is still running. The limits and the
// step count are fresh for each call. Errors leave as RuntimeError or LimitError carrying the
// function, file and position of the failure.
Value Executor::call(const FunctionDef& fn, const Args& args, qint64 stepLimit, int depthLimit)
{
    // Restores the outer call's state in its destructor, so that it happens on return and on every
    // exception alike. The members are initialised in order, and m_calls is read before it is
    // raised below: 0 means this is the outermost call and there is nothing to set aside.
    struct Running {
        Executor& executor;
        bool inner;
        CallState outer;
        ~Running()
        {
            --executor.m_calls;
            if (inner) executor.restoreCallState(outer);
        }
    } running{*this, m_calls > 0, m_calls > 0 ? takeCallState() : CallState{}};
    ++m_calls;
    // Only the outermost call starts the depth at zero and measures the stack floor. A nested call
    // sits on the same native stack as its caller, so it has to continue with the depth already
    // used.
    if (!running.inner) {
        m_depth = 0;
        m_stackFloor = stackFloor();
        m_with.clear();
        m_handling.clear();
    }
    const int depth = m_depth;
    m_steps = 0;
    m_stepLimit = stepLimit;
    m_depthLimit = depthLimit;
    m_faultSet = false;
    // Always throws. It picks the recorded place of the fault or, when none was recorded because
    // the call failed before any statement ran, the declaration of the called function. The frame,
    // with objects and depth are reset first, since unwinding may have skipped their normal
    // restoration.
    auto wrap = [&](const QString& message, bool limit) {
        const QString where = m_faultSet ? m_faultFunction : fn.original;
        const int line = m_faultSet ? m_faultLine : fn.line;
        const int column = m_faultSet ? m_faultColumn : fn.column;
        m_frame = Frame{};
        m_with.clear();
        m_depth = depth;
        if (limit) throw LimitError(message, where, m_program.fileName, line, column);
        throw RuntimeError(message, where, m_program.fileName, line, column);
    };
    try {
        if (!m_mainDone) runMain();
        // Handlers in the main block may have left a record of a fault behind; the function starts
        // without one, or a later error would be reported at the wrong place.
        m_faultSet = false;
        return callUser(fn, nullptr, &args);
    } catch (const LimitReached& l) {
        wrap(l.message, true);
    } catch (const LimitError&) {
        // A call made inside this one was stopped: so is this one, where the inner stopped.
        m_frame = Frame{};
        m_with.clear();
        m_depth = depth;
        throw;
    } catch (const Error& e) {
        wrap(e.message(), false);
    } catch (const std::exception& e) {
        wrap(QString::fromUtf8(e.what()), false);
    }
    // Not reached in practice, because every catch block ends in a throw; it is there because the
    // compiler cannot see that through the lambda.
    return {};
}

// The refusals of a call are made apart, out of the frame every nested call adds to the stack.
void Executor::refuseCall(const FunctionDef& fn, size_t given) const
{
    if (given < fn.params.size()) error(QStringLiteral("Not enough actual parameters for '%1'").arg(fn.original));
    if (given > fn.params.size()) error(QStringLiteral("Too many actual parameters for '%1'").arg(fn.original));
    error(QStringLiteral("'%1' is declared but not defined").arg(fn.original));
}

void Executor::refuseArgument(const Parameter& param) const
{
    error(QStringLiteral("Variable required for '%1'").arg(param.name));
}

void Executor::depthExceeded() const
{
    throw LimitReached{QStringLiteral("Script stopped: calls nested deeper than %1 (endless recursion?)").arg(m_depthLimit)};
}

// Arguments come either as expressions, evaluated here, or as ready values; exactly one of the two
// pointers is set. They are evaluated while m_frame is still the caller's, so names in them mean
// the caller's variables. The new frame is installed only once all slots are filled.
Value Executor::callUser(const FunctionDef& fn, const std::vector<ExprPtr>* argExprs, const Args* values)
{
    const size_t given = argExprs ? argExprs->size() : values->size();
    if (given != fn.params.size() || !fn.body) refuseCall(fn, given);

    // Sized once and not resized afterwards: the frame keeps vars.data(), and by-reference
    // arguments of deeper calls point into these elements.
    std::vector<Value> vars(fn.vars.size());
    const int first = fn.firstParamSlot();
    for (size_t i = 0; i < fn.vars.size(); ++i) {
        // Translates a slot into a parameter number. With a first parameter slot of 1 and two
        // parameters, slot 0 gives -1 and is zeroed, slots 1 and 2 give parameters 0 and 1, and
        // slot 3 gives 2, which is past the parameters and again a zeroed local.
        const int p = int(i) - first;
        if (p >= 0 && size_t(p) < fn.params.size()) {
            const Parameter& param = fn.params[size_t(p)];
            // A by-reference parameter needs an expression that is a plain name, so that there is
            // a variable to point at. When ready values are passed instead, it falls to the other
            // branch and gets a coerced copy, so changes do not reach the caller.
            if (param.byRef && argExprs) {
                const Expr& a = *(*argExprs)[size_t(p)];
                if (a.kind != ExprKind::Name) refuseArgument(param);
                VarType type;
                Value* target = variable(static_cast<const NameExpr&>(a), type);
                vars[i] = Value::ref(target, type);
            } else {
                const Value v = argExprs ? eval(*(*argExprs)[size_t(p)]) : (*values)[size_t(p)];
                vars[i] = deref(v).coerced(param.type);
            }
        } else {
            vars[i] = zeroValue(fn.vars[i].type);
        }
    }
    qint64 frameBytes = 0;
    for (const Value& v : vars) frameBytes += footprint(v);
    m_budget.checkMemory(frameBytes);
    if (++m_depth > m_depthLimit) depthExceeded();
    // From here on the bytes are held, and only the two exits below give them back. Code that may
    // throw must therefore not be put between this line and the try.
    m_budget.hold(frameBytes);
    const Frame saved = m_frame;
    const int savedLine = m_line, savedColumn = m_column;
    m_frame = Frame{&fn, vars.data(), m_with.size()};
    try {
        execList(fn.body->body);
    } catch (...) {
        // The fault is recorded while the position is still that of the failing statement. Next
        // the with stack is cut using this frame's own base, which is why m_frame is replaced only
        // after that.
        recordFault(fn);
        m_with.resize(m_frame.withBase);
        m_frame = saved;
        --m_depth;
        release(vars);
        throw;
    }
    m_frame = saved;
    m_line = savedLine;
    m_column = savedColumn;
    --m_depth;
    // The frame is released before the result is moved out of slot 0; the other way round, the
    // bytes of the result would be missing from the sum and stay charged for good.
    release(vars);
    return fn.isFunction ? std::move(vars[0]) : Value();
}

// Arguments come from values when given, otherwise from the expressions. Values alone cannot serve
// a routine that takes variables, so such a call must pass expressions.
Value Executor::callBuiltin(const Builtin& b, const std::vector<ExprPtr>& argExprs, const Args* values)
{
    const int n = int(values ? values->size() : argExprs.size());
    if (n < b.minArgs) error(QStringLiteral("Not enough actual parameters for '%1'").arg(QLatin1String(b.name)));
    if (n > b.maxArgs) error(QStringLiteral("Too many actual parameters for '%1'").arg(QLatin1String(b.name)));
    Args args;
    args.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Bit i of the mask marks argument i as a variable the routine may write to. A mask of 2,
        // binary 10, makes the second argument a reference and leaves the first a plain value.
        if (b.varMask & (1u << i)) {
            const Expr& a = *argExprs[size_t(i)];
            if (values || a.kind != ExprKind::Name) error(QStringLiteral("Variable required for '%1'").arg(QLatin1String(b.name)));
            VarType type;
            Value* target = variable(static_cast<const NameExpr&>(a), type);
            args.push_back(Value::ref(target, type));
        } else {
            args.push_back(values ? (*values)[size_t(i)] : deref(eval(*argExprs[size_t(i)])));
        }
    }
    Value result = b.fn(m_context, args);
    // A routine over a long text may take long: the clock is read after it, not 1024 steps later.
    for (const Value& a : args)
        if (a.isString() && a.stringValue().size() >= RunBudget::largeText) {
            m_budget.checkTime();
            break;
        }
    return result;
}

// Statements.

Executor::Flow Executor::execList(const StmtList& list)
{
    for (const StmtPtr& s : list) {
        const Flow f = exec(*s);
        if (f != Flow::Normal) return f;
    }
    return Flow::Normal;
}

// Every statement is checked against the stack and the step limit and leaves its position in
// m_line and m_column, where recordFault() finds it if something below throws.
Executor::Flow Executor::exec(const Stmt& s)
{
    guardStack();
    step();
    m_line = s.line;
    m_column = s.column;
    switch (s.kind) {
    case StmtKind::Empty: return Flow::Normal;
    case StmtKind::Compound: return execList(static_cast<const CompoundStmt&>(s).body);
    case StmtKind::Assign: {
        const auto& a = static_cast<const AssignStmt&>(s);
        // appends is 0 once the statement is known not to have the form s := s + ..., which spares
        // it the attempt. If the attempt returns false nothing has been evaluated yet, so the
        // ordinary path can start from the beginning.
        if (a.appends != 0 && appendInPlace(a)) return Flow::Normal;
        const Value v = eval(*a.value);
        m_line = s.line;
        m_column = s.column;
        assign(*a.target, deref(v));
        return Flow::Normal;
    }
    // The result is dropped. A routine named without parentheses also works as a statement,
    // because evalName() calls functions and builtins.
    case StmtKind::Call: eval(*static_cast<const CallStmt&>(s).call); return Flow::Normal;
    case StmtKind::If: {
        const auto& i = static_cast<const IfStmt&>(s);
        if (eval(*i.condition).toBool()) return i.thenBranch ? exec(*i.thenBranch) : Flow::Normal;
        return i.elseBranch ? exec(*i.elseBranch) : Flow::Normal;
    }
    case StmtKind::Case: return execCase(static_cast<const CaseStmt&>(s));
    case StmtKind::For: return execFor(static_cast<const ForStmt&>(s));
    case StmtKind::While: {
        const auto& w = static_cast<const WhileStmt&>(s);
        while (eval(*w.condition).toBool()) {
            step();
            // Continue needs no branch of its own: it has already ended the body's list, and the
            // loop simply goes on to the condition. Exit has to be handed up, since it leaves the
            // whole routine and not just the loop.
            const Flow f = w.body ? exec(*w.body) : Flow::Normal;
            if (f == Flow::Break) break;
            if (f == Flow::Exit) return f;
        }
        return Flow::Normal;
    }
    case StmtKind::Repeat: {
        const auto& r = static_cast<const RepeatStmt&>(s);
        for (;;) {
            step();
            const Flow f = execList(r.body);
            if (f == Flow::Break) break;
            if (f == Flow::Exit) return f;
            // The condition is tested after the body and ends the loop when true, the opposite of
            // while. A Continue in the body arrives here as well, so it cannot skip the test.
            if (eval(*r.condition).toBool()) break;
        }
        return Flow::Normal;
    }
    case StmtKind::TryExcept: return execTryExcept(static_cast<const TryExceptStmt&>(s));
    case StmtKind::TryFinally: return execTryFinally(static_cast<const TryFinallyStmt&>(s));
    // execRaise() throws on every path, so control does not run on into the With case.
    case StmtKind::Raise: execRaise(static_cast<const RaiseStmt&>(s));
    case StmtKind::With: return execWith(static_cast<const WithStmt&>(s));
    case StmtKind::Exit: return Flow::Exit;
    case StmtKind::Break: return Flow::Break;
    case StmtKind::Continue: return Flow::Continue;
    }
    return Flow::Normal;
}

// The cases of statements that make big frames run apart, so that the frame every nested
// statement adds to the stack stays small.
void Executor::execRaise(const RaiseStmt& r)
{
    if (!r.exception) {
        if (m_handling.empty()) error(QStringLiteral("Re-raising an exception only allowed in exception handler"));
        throw ScriptException(m_handling.back().first, m_handling.back().second);
    }
    const Value v = deref(eval(*r.exception));
    if (v.isObject() && v.object()) {
        Value msg;
        if (!v.object()->getProperty(QStringLiteral("message"), msg)) msg = Value(v.object()->className());
        throw ScriptException(msg.toString(), v.object()->className());
    }
    throw ScriptException(v.toString());
}

Executor::Flow Executor::execWith(const WithStmt& w)
{
    const size_t base = m_with.size();
    // Each object is pushed before the next expression is evaluated, so in "with A, B do" the name
    // B can already be a member of A. The later object ends up on top and is asked first.
    for (const ExprPtr& o : w.objects) m_with.push_back(evalObject(*o));
    Flow f = Flow::Normal;
    try {
        if (w.body) f = exec(*w.body);
    } catch (...) {
        m_with.resize(base);
        throw;
    }
    m_with.resize(base);
    return f;
}

// Labels are evaluated in source order and only until one matches, so the first matching branch
// wins and no other runs. The selector is evaluated once.
Executor::Flow Executor::execCase(const CaseStmt& s)
{
    const Value sel = deref(eval(*s.selector));
    for (const CaseBranch& b : s.branches) {
        for (const auto& [lo, hi] : b.labels) {
            bool match;
            if (hi) {
                bool c1, c2;
                // Both ends of a range count: 5 matches 1..5 and 5..9. The flags c1 and c2 are
                // looked at last, after both comparisons have been made, and a range matches only
                // if both are true.
                match = compareValues(sel, eval(*lo), c1) >= 0 && compareValues(sel, eval(*hi), c2) <= 0 && c1 && c2;
            } else {
                match = valuesEqual(sel, eval(*lo));
            }
            if (match) return b.body ? exec(*b.body) : Flow::Normal;
        }
    }
    return s.hasElse ? execList(s.elseBody) : Flow::Normal;
}

// Both bounds are evaluated once, before the first round. The count runs in i, apart from the
// script's variable, so a body that assigns the variable does not change the number of rounds.
// "for i := 1 to 3" stores 1, 2, 3 and leaves the variable at 3; "for i := 3 to 1" returns without
// touching it.
Executor::Flow Executor::execFor(const ForStmt& s)
{
    VarType type;
    Value* var = variable(*s.variable, type);
    const qint64 from = deref(eval(*s.from)).toInt();
    const qint64 to = deref(eval(*s.to)).toInt();
    if (s.downto ? from < to : from > to) return Flow::Normal;
    // Stops on reaching the end value rather than stepping past it: a loop ending at the
    // highest (or lowest) integer must end too.
    for (qint64 i = from;; s.downto ? --i : ++i) {
        // The value is written anew at the start of each round and coerced to the variable's own
        // type, through store() so that the budget stays right.
        store(*var, Value(i).coerced(type));
        step();
        const Flow f = s.body ? exec(*s.body) : Flow::Normal;
        if (f == Flow::Break) break;
        if (f == Flow::Exit) return f;
        if (i == to) break;
    }
    return Flow::Normal;
}

namespace {

// The parent of each exception class of the library; a class not named here descends from
// Exception directly.
QString parentClass(const QString& lowerName)
{
    static const QHash<QString, QString> parents{
        {QStringLiteral("ezerodivide"), QStringLiteral("ematherror")},
        {QStringLiteral("einvalidop"), QStringLiteral("ematherror")},
        {QStringLiteral("eoverflow"), QStringLiteral("ematherror")},
        {QStringLiteral("eunderflow"), QStringLiteral("ematherror")},
        {QStringLiteral("edivbyzero"), QStringLiteral("einterror")},
        {QStringLiteral("eintoverflow"), QStringLiteral("einterror")},
        {QStringLiteral("erangeerror"), QStringLiteral("einterror")},
        {QStringLiteral("evarianttypecasterror"), QStringLiteral("evarianterror")},
    };
    return parents.value(lowerName, QStringLiteral("exception"));
}

// "on E: X do" takes an exception of class X and of every class descended from X.
bool exceptionIs(const QString& className, const QString& handlerClass)
{
    for (QString c = className.toLower();; c = parentClass(c)) {
        if (c == handlerClass) return true;
        if (c == QLatin1String("exception")) return false;
    }
}

} // namespace

// Runs the matching handler after the exception was caught. The fault record is cleared first, so
// that an error raised in the handler is reported at its own place.
Executor::Flow Executor::handle(const TryExceptStmt& s, const QString& message, const QString& className)
{
    m_faultSet = false;
    m_handling.emplace_back(message, className);
    // Takes the entry off m_handling however the handler ends, by return or by another exception.
    // Without it, a bare raise outside any handler would find a stale entry.
    struct Pop {
        std::vector<std::pair<QString, QString>>& v;
        ~Pop() { v.pop_back(); }
    } pop{m_handling};
    for (const ExceptHandler& h : s.handlers) {
        if (!exceptionIs(className, h.className)) continue;
        // The slot is negative for a handler that names no variable. Otherwise the object goes
        // into the current frame, which execTryExcept() must have restored before.
        if (h.slot >= 0) store(m_frame.vars[h.slot], Value(std::make_shared<ExceptionObject>(message, className)));
        return h.body ? exec(*h.body) : Flow::Normal;
    }
    // With handlers but neither a match nor an else part, the exception goes on outwards. With no
    // handlers at all, elseBody holds the plain statements after except; an empty one swallows the
    // exception.
    if (!s.handlers.empty() && s.elseBody.empty()) throw ScriptException(message, className);
    return execList(s.elseBody);
}

// Only notes the message and class inside the catch blocks and calls handle() after them, so the
// handler runs when the C++ exception is already finished. The frame, with stack and depth are put
// back to their values at the try, because the throw may have come from any depth.
Executor::Flow Executor::execTryExcept(const TryExceptStmt& s)
{
    const size_t withDepth = m_with.size();
    const Frame frame = m_frame;
    const int depth = m_depth;
    QString message, className;
    // Limits pass straight through, or a script could catch its own stop and run on. LimitReached
    // is the form raised within this run; LimitError is what call() makes of it, and arrives when
    // something the script used made a nested call.
    try {
        return execList(s.body);
    } catch (const LimitReached&) {
        throw;
    } catch (const LimitError&) {
        throw;
    } catch (const ScriptException& e) {
        message = e.message();
        className = e.className();
    } catch (const db::Error& e) {
        message = e.message();
        className = e.className();
    } catch (const Error& e) {
        message = e.message();
        className = QStringLiteral("Exception");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
        className = QStringLiteral("Exception");
    }
    m_with.resize(withDepth);
    m_frame = frame;
    m_depth = depth;
    return handle(s, message, className);
}

// The finally part runs after a normal end, after Exit, Break or Continue, and after an ordinary
// exception. It does not run when a limit was reached, since that would let the script continue
// past the limit.
Executor::Flow Executor::execTryFinally(const TryFinallyStmt& s)
{
    Flow f;
    try {
        f = execList(s.body);
    } catch (const LimitReached&) {
        throw;
    } catch (const LimitError&) {
        throw;
    } catch (...) {
        // The finally part may contain its own try/except, whose handling clears the fault record.
        // Saving and restoring it keeps the place of the original error. The flow of the finally
        // part is ignored here, so an Exit in it does not stop the exception.
        const bool faultSet = m_faultSet;
        const QString fn = m_faultFunction;
        const int line = m_faultLine, column = m_faultColumn;
        execList(s.finallyBody);
        m_faultSet = faultSet;
        m_faultFunction = fn;
        m_faultLine = line;
        m_faultColumn = column;
        throw;
    }
    const Flow g = execList(s.finallyBody);
    // A jump made by the finally part replaces the one from the body. After Exit in the body and a
    // normal finally the result is Exit; with Break in the finally it is Break.
    return g != Flow::Normal ? g : f;
}

// Names.

void Executor::resolve(const NameExpr& n) const
{
    auto& m = const_cast<NameExpr&>(n);
    if (const FunctionDef* fn = m_frame.fn) {
        const auto slot = fn->slotByName.constFind(n.name);
        if (slot != fn->slotByName.cend()) {
            m.resolved = NameKind::Local;
            m.slot = *slot;
            return;
        }
        const auto c = fn->constants.constFind(n.name);
        if (c != fn->constants.cend()) {
            m.resolved = NameKind::Constant;
            m.constant = *c;
            return;
        }
    }
    const auto g = m_program.globalByName.constFind(n.name);
    if (g != m_program.globalByName.cend()) {
        m.resolved = NameKind::Global;
        m.slot = *g;
        return;
    }
    const auto c = m_program.constants.constFind(n.name);
    if (c != m_program.constants.cend()) {
        m.resolved = NameKind::Constant;
        m.constant = *c;
        return;
    }
    const auto f = m_program.functions.constFind(n.name);
    if (f != m_program.functions.cend()) {
        m.resolved = NameKind::Function;
        m.function = f->get();
        return;
    }
    if (const Builtin* b = findBuiltin(n.name)) {
        m.resolved = NameKind::Builtin;
        m.builtin = b;
        return;
    }
    if (m_objects.contains(n.name)) {
        m.resolved = NameKind::Host;
        // Reserves an empty place for this node's object; evalName() fills it on first use. The
        // place belongs to the node and not to the name, so two mentions of one object have two
        // places.
        m.slot = int(m_hostObjects.size());
        m_hostObjects.emplace_back();
        return;
    }
    throw ScriptException(QStringLiteral("Undeclared identifier: '%1'").arg(n.original));
}

// Gives the storage behind a name together with its declared type. A by-reference parameter is
// followed to its target here, so a reference made from the result points at the real variable and
// takes the type of that variable. Names that are not variables are refused.
Value* Executor::variable(const NameExpr& n, VarType& type)
{
    if (n.resolved == NameKind::Unresolved) resolve(n);
    if (n.resolved == NameKind::Local) {
        Value& v = m_frame.vars[n.slot];
        if (v.type() == Value::Type::Ref) {
            type = v.refType();
            return v.target();
        }
        type = m_frame.fn->vars[size_t(n.slot)].type;
        return &v;
    }
    if (n.resolved == NameKind::Global) {
        type = m_program.globals[size_t(n.slot)].type;
        return &m_globals[size_t(n.slot)];
    }
    error(QStringLiteral("Variable required: '%1'").arg(n.original));
}

// Asks the with objects from the innermost outwards, down to the base of the current frame. The
// base keeps a function from seeing the with objects of its caller. Locals come before members, so
// for them the answer is false at once.
bool Executor::withGet(const NameExpr& n, Value& out)
{
    if (n.resolved == NameKind::Unresolved && isFrameLocal(n)) return false;
    if (n.resolved == NameKind::Local) return false;
    for (size_t i = m_with.size(); i > m_frame.withBase; --i)
        if (m_with[i - 1]->getProperty(n.name, out)) return true;
    return false;
}

Value Executor::evalName(const NameExpr& n)
{
    // The with objects are asked before resolve(), because a member of such an object need not be
    // declared anywhere in the script, and resolve() would throw on it.
    if (n.inWith) {
        Value out;
        if (withGet(n, out)) return out;
    }
    if (n.resolved == NameKind::Unresolved) resolve(n);
    switch (n.resolved) {
    case NameKind::Local: return deref(m_frame.vars[n.slot]);
    case NameKind::Global: return m_globals[size_t(n.slot)];
    case NameKind::Constant: return n.constant;
    case NameKind::Function: {
        static const Args none;
        return callUser(*n.function, nullptr, &none);
    }
    case NameKind::Builtin: {
        static const std::vector<ExprPtr> none;
        return callBuiltin(*n.builtin, none, nullptr);
    }
    case NameKind::Host: {
        HostObjectPtr& object = m_hostObjects[size_t(n.slot)];
        if (!object) {
            const auto it = m_objects.constFind(n.name);
            if (it == m_objects.cend()) error(QStringLiteral("Object '%1' is not available").arg(n.original));
            object = *it;
        }
        return Value(object);
    }
    case NameKind::Unresolved: break;
    }
    return {};
}

// Expressions.

Executor::ArgList::ArgList(Executor& executor, const std::vector<ExprPtr>& exprs) : m_executor(executor)
{
    std::vector<std::unique_ptr<Args>>& lists = executor.m_argLists;
    if (executor.m_argListsInUse == lists.size()) lists.push_back(std::make_unique<Args>());
    m_args = lists[executor.m_argListsInUse++].get();
    try {
        m_args->reserve(exprs.size());
        for (const ExprPtr& e : exprs) {
            Value& v = m_args->emplace_back(executor.eval(*e));
            // References are replaced by what they point to, so host objects receive values and
            // cannot write to the script's variables through them.
            if (v.type() == Value::Type::Ref) v = Value(*v.target());
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the list has to be
        // returned by hand. Otherwise the count in use would stay one too high for good.
        giveBack();
        throw;
    }
}

Executor::ArgList::~ArgList() { giveBack(); }

void Executor::ArgList::giveBack()
{
    // The values go away now, not at the next use, so that texts and objects are not kept alive by
    // an idle list. The vector keeps its capacity for the next borrower.
    m_args->clear();
    --m_executor.m_argListsInUse;
}

// Both a value that is no object and a nil object are errors here, so callers may use the result
// without a test. They hold it in a local, which keeps the object alive while arguments are
// evaluated and the member is called.
HostObjectPtr Executor::evalObject(const Expr& e)
{
    Value v = eval(e);
    if (v.type() == Value::Type::Ref) v = Value(*v.target());
    if (!v.isObject()) error(QStringLiteral("Object expected but %1 found").arg(v.typeName()));
    if (!v.object()) error(QStringLiteral("Access to a nil object"));
    return v.takeObject();
}

Value Executor::evalCall(const CallExpr& c)
{
    if (c.callee->kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(*c.callee);
        const HostObjectPtr obj = evalObject(*m.base);
        const ArgList args(*this, c.args);
        Value out;
        if (!obj->callMethod(m.name, *args, out)) noMethod(*obj, m);
        return out;
    }
    const auto& n = static_cast<const NameExpr&>(*c.callee);
    // Inside a with, the objects of this frame get the first chance at a call by bare name,
    // innermost first. Only when all of them decline is the name looked up as a script function or
    // builtin.
    if (n.inWith && !isFrameLocal(n) && m_with.size() > m_frame.withBase) {
        const ArgList args(*this, c.args);
        for (size_t i = m_with.size(); i > m_frame.withBase; --i) {
            Value out;
            if (m_with[i - 1]->callMethod(n.name, *args, out)) return out;
        }
        if (n.resolved == NameKind::Unresolved) resolve(n);
        if (n.resolved == NameKind::Function) {
            // A by-reference parameter needs the variable itself, which the evaluated list no
            // longer knows, so such a call goes back to the expressions. The same holds for
            // builtins with a nonzero varMask, which leave this block for the general path below.
            for (const Parameter& p : n.function->params)
                if (p.byRef) return callUser(*n.function, &c.args, nullptr);
            return callUser(*n.function, nullptr, &*args);
        }
        if (n.resolved == NameKind::Builtin && n.builtin->varMask == 0) return callBuiltin(*n.builtin, c.args, &*args);
    }
    if (n.resolved == NameKind::Unresolved) resolve(n);
    switch (n.resolved) {
    case NameKind::Function: return callUser(*n.function, &c.args, nullptr);
    case NameKind::Builtin: return callBuiltin(*n.builtin, c.args, nullptr);
    default: break;
    }
    notRoutine(n);
}

void Executor::noMethod(const HostObject& object, const MemberExpr& m) const
{
    error(QStringLiteral("%1 has no method '%2'").arg(object.className(), m.original));
}

void Executor::notRoutine(const NameExpr& n) const
{
    error(QStringLiteral("'%1' is not a routine").arg(n.original));
}

Value Executor::evalIndex(const IndexExpr& e)
{
    if (e.base->kind == ExprKind::Member) {
        const auto& m = static_cast<const MemberExpr&>(*e.base);
        const HostObjectPtr obj = evalObject(*m.base);
        const ArgList argList(*this, e.args);
        const Args& args = *argList;
        Value out;
        // The object may support indexing by the member's name directly. If it does not, the
        // property is read as an ordinary value, and that value is asked for its default index,
        // marked by an empty name.
        if (obj->getIndexed(m.name, args, out)) return out;
        Value prop;
        if (!obj->getProperty(m.name, prop))
            error(QStringLiteral("%1 has no property '%2'").arg(obj->className(), m.original));
        if (prop.isObject() && prop.object() && prop.object()->getIndexed(QString(), args, out)) return out;
        error(QStringLiteral("'%1' cannot be indexed").arg(m.original));
    }
    if (e.base->kind == ExprKind::Name && static_cast<const NameExpr&>(*e.base).inWith) {
        // Fields[i] inside "with DataSet do"
        const auto& n = static_cast<const NameExpr&>(*e.base);
        if (!isFrameLocal(n) && m_with.size() > m_frame.withBase) {
            const ArgList argList(*this, e.args);
            const Args& args = *argList;
            for (size_t i = m_with.size(); i > m_frame.withBase; --i) {
                Value out;
                if (m_with[i - 1]->getIndexed(n.name, args, out)) return out;
            }
        }
    }
    const Value base = deref(eval(*e.base));
    const ArgList argList(*this, e.args);
    const Args& args = *argList;
    if (base.isString()) {
        if (args.size() != 1) error(QStringLiteral("One index expected"));
        const qint64 i = args[0].toInt();
        // Texts count from 1 and arrays from 0: in 'abc' index 1 gives 'a' and index 3 gives 'c',
        // while 0 and 4 are refused. An empty text refuses every index.
        if (i < 1 || i > base.stringValue().size())
            error(QStringLiteral("Index %1 out of bounds of a string of length %2").arg(i).arg(base.stringValue().size()));
        return Value(QString(base.stringValue()[qsizetype(i - 1)]));
    }
    if (base.type() == Value::Type::Array) {
        // A missing index becomes -1, which the range check on the next line refuses.
        const qint64 i = args.empty() ? -1 : args[0].toInt();
        if (i < 0 || size_t(i) >= base.items().size()) error(QStringLiteral("Index %1 out of bounds").arg(i));
        return base.items()[size_t(i)];
    }
    if (base.isObject() && base.object()) {
        Value out;
        if (base.object()->getIndexed(QString(), args, out)) return out;
        error(QStringLiteral("%1 has no default indexed property").arg(base.object()->className()));
    }
    error(QStringLiteral("Cannot index a value of type %1").arg(base.typeName()));
}

// Builds the set as an array, with ranges written out item by item. If both ends are texts, their
// first characters give the range: 'a'..'e' runs from 97 to 101 and adds five one-letter texts. A
// range whose end lies below its start adds nothing.
Value Executor::evalSet(const SetExpr& e)
{
    std::vector<Value> items;
    for (const auto& [lo, hi] : e.items) {
        if (!hi) {
            items.push_back(deref(eval(*lo)));
            continue;
        }
        const Value a = deref(eval(*lo)), b = deref(eval(*hi));
        const bool chars = a.isString() && b.isString();
        const qint64 from = chars ? (a.stringValue().isEmpty() ? 0 : a.stringValue()[0].unicode()) : a.toInt();
        const qint64 to = chars ? (b.stringValue().isEmpty() ? 0 : b.stringValue()[0].unicode()) : b.toInt();
        if (to - from > 65536) error(QStringLiteral("Set range too large"));
        // The size is checked before the items are made, counting those already present and the
        // new range. For a reversed range the count would be negative, hence the lower bound of 0.
        m_budget.checkMemory(qint64(items.size() + size_t(std::max<qint64>(to - from + 1, 0))) * qint64(sizeof(Value)));
        for (qint64 i = from; i <= to; ++i) items.push_back(chars ? Value(QString(QChar(char16_t(i)))) : Value(i));
    }
    return Value::array(std::move(items));
}

// A set written out in the source is tested item by item without building it. For 7 in [1, 5..9],
// the 1 is compared and fails, then 7 lies between 5 and 9. Items after the first match are not
// evaluated.
bool Executor::evalIn(const Value& v, const Expr& set)
{
    if (set.kind != ExprKind::Set) return applyBinary(Op::In, v, eval(set)).boolValue();
    for (const auto& [lo, hi] : static_cast<const SetExpr&>(set).items) {
        if (!hi) {
            if (valuesEqual(v, eval(*lo))) return true;
            continue;
        }
        bool c1, c2;
        if (compareValues(v, eval(*lo), c1) >= 0 && compareValues(v, eval(*hi), c2) <= 0 && c1 && c2) return true;
    }
    return false;
}

Value Executor::eval(const Expr& e)
{
    guardStack();
    switch (e.kind) {
    case ExprKind::Literal: return static_cast<const LiteralExpr&>(e).value;
    case ExprKind::Name: return evalName(static_cast<const NameExpr&>(e));
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(e);
        const HostObjectPtr obj = evalObject(*m.base);
        Value out;
        if (!obj->getProperty(m.name, out))
            error(QStringLiteral("%1 has no property '%2'").arg(obj->className(), m.original));
        return out;
    }
    case ExprKind::Call: return evalCall(static_cast<const CallExpr&>(e));
    case ExprKind::Index: return evalIndex(static_cast<const IndexExpr&>(e));
    case ExprKind::Unary: {
        const auto& u = static_cast<const UnaryExpr&>(e);
        return applyUnary(u.op, eval(*u.operand));
    }
    case ExprKind::Binary: {
        const auto& b = static_cast<const BinaryExpr&>(e);
        // A left operand that is itself a binary operator starts a chain, which is handled in a
        // loop, so that a long sum does not use native stack for every operator.
        if (b.left->kind == ExprKind::Binary) return evalChain(b);
        return evalBinary(b, eval(*b.left));
    }
    case ExprKind::Set: return evalSet(static_cast<const SetExpr&>(e));
    }
    return {};
}

// One operator, its left operand already evaluated. A variable's value is taken before the right
// operand runs (it may change the variable); any other left operand is the caller's own.
Value Executor::evalBinary(const BinaryExpr& b, const Value& left)
{
    Value taken;
    const Value& l = left.type() == Value::Type::Ref ? (taken = *left.target()) : left;
    if (b.op == Op::In) return Value(evalIn(l, *b.right));
    // The right side is skipped only when the left side is a Boolean that settles the result. With
    // any other type on the left, and and or evaluate both sides and go through the general
    // operator code.
    if ((b.op == Op::And || b.op == Op::Or) && l.type() == Value::Type::Boolean) {
        // Booleans short-circuit.
        if (b.op == Op::And && !l.boolValue()) return Value(false);
        if (b.op == Op::Or && l.boolValue()) return Value(true);
        const Value r = deref(eval(*b.right));
        return r.type() == Value::Type::Boolean ? r : Value(r.toBool());
    }
    return binary(b.op, l, deref(eval(*b.right)));
}

// a + b + c ...: down the left side to the first operand, then the operators in their order, in
// a loop however long the chain is.
Value Executor::evalChain(const BinaryExpr& top)
{
    constexpr size_t inPlace = 16;
    const BinaryExpr* few[inPlace];
    std::vector<const BinaryExpr*> many;
    size_t count = 0;
    for (const BinaryExpr* b = &top;; b = static_cast<const BinaryExpr*>(b->left.get())) {
        if (count < inPlace) few[count] = b;
        else {
            // The first 16 operators stay in the fixed array, so usual expressions allocate
            // nothing. The seventeenth copies those 16 into the vector, and from then on only the
            // vector is complete.
            if (many.empty()) many.assign(few, few + inPlace);
            many.push_back(b);
        }
        ++count;
        if (b->left->kind != ExprKind::Binary) break;
    }
    const BinaryExpr* const* chain = many.empty() ? few : many.data();
    // The chain was collected from the top down, so the last entry is the innermost operator. For
    // a + b + c, entry 1 is a + b and entry 0 adds c; running the index backwards gives the source
    // order from left to right.
    Value v = eval(*chain[count - 1]->left);
    for (size_t i = count; i > 0; --i) {
        const BinaryExpr& b = *chain[i - 1];
        // A text the chain made itself ('a' + b + '#' + c) grows in place: no new text per piece.
        // The same check of the budget, the same text; one shared with a variable is copied first.
        if (b.op == Op::Add && v.isString()) {
            Value taken = eval(*b.right);
            const Value& r = deref(taken);
            if (r.isString()) {
                checkTextOperands(Op::Add, v, r);
                v.mutableString().append(r.stringValue());
            } else {
                v = binary(Op::Add, v, r);
            }
            continue;
        }
        v = evalBinary(b, v);
    }
    return v;
}

// Targets are a name, a member or an indexed place. For a name the order is the function's result,
// locals, with members, then whatever resolve() finds, which matches the order used for reading,
// so that a name means the same on both sides of an assignment.
void Executor::assign(const Expr& target, const Value& value)
{
    switch (target.kind) {
    case ExprKind::Name: {
        const auto& n = static_cast<const NameExpr&>(target);
        // This has to come before resolve(), which could find the function itself under that name
        // and make the assignment an error. Slot 0 is the one callUser() returns.
        if (n.resolved == NameKind::Unresolved && m_frame.fn && m_frame.fn->isFunction && n.name == m_frame.fn->name) {
            auto& m = const_cast<NameExpr&>(n);
            m.resolved = NameKind::Local; // the function's name stands for its result
            m.slot = 0;
        }
        if (n.inWith && n.resolved != NameKind::Local
            && !isFrameLocal(n)) {
            for (size_t i = m_with.size(); i > m_frame.withBase; --i)
                if (m_with[i - 1]->setProperty(n.name, value)) return;
        }
        if (n.resolved == NameKind::Unresolved) resolve(n);
        // Without this check variable() would refuse these kinds as well, only with a less fitting
        // message.
        if (n.resolved == NameKind::Host || n.resolved == NameKind::Function || n.resolved == NameKind::Builtin
            || n.resolved == NameKind::Constant)
            error(QStringLiteral("Left side cannot be assigned to: '%1'").arg(n.original));
        VarType type;
        Value* v = variable(n, type);
        store(*v, value.coerced(type));
        return;
    }
    case ExprKind::Member: {
        const auto& m = static_cast<const MemberExpr&>(target);
        const HostObjectPtr obj = evalObject(*m.base);
        if (!obj->setProperty(m.name, value))
            error(QStringLiteral("Property '%1' of %2 cannot be assigned").arg(m.original, obj->className()));
        return;
    }
    case ExprKind::Index: {
        const auto& ix = static_cast<const IndexExpr&>(target);
        if (ix.base->kind == ExprKind::Member) {
            const auto& m = static_cast<const MemberExpr&>(*ix.base);
            const HostObjectPtr obj = evalObject(*m.base);
            const ArgList argList(*this, ix.args);
            const Args& args = *argList;
            // Mirrors the reading side: first the object under the member's name, then the default
            // index of the property's value.
            if (obj->setIndexed(m.name, args, value)) return;
            Value prop;
            if (obj->getProperty(m.name, prop) && prop.isObject() && prop.object()
                && prop.object()->setIndexed(QString(), args, value))
                return;
            error(QStringLiteral("'%1' cannot be assigned by index").arg(m.original));
        }
        if (ix.base->kind == ExprKind::Name) {
            const auto& n = static_cast<const NameExpr&>(*ix.base);
            if (n.inWith && !isFrameLocal(n)) {
                const ArgList argList(*this, ix.args);
                const Args& args = *argList;
                for (size_t i = m_with.size(); i > m_frame.withBase; --i)
                    if (m_with[i - 1]->setIndexed(n.name, args, value)) return;
            }
            VarType type;
            Value* v = variable(static_cast<const NameExpr&>(*ix.base), type);
            const ArgList argList(*this, ix.args);
            const Args& args = *argList;
            if (v->isString() && args.size() == 1) {
                const qint64 i = args[0].toInt();
                const qsizetype size = v->stringValue().size();
                if (i < 1 || i > size) error(QStringLiteral("Index %1 out of bounds of a string of length %2").arg(i).arg(size));
                const QString c = value.toString();
                // Exactly one character replaces one, so the length stays the same and nothing has
                // to be charged to the budget.
                if (c.size() != 1) error(QStringLiteral("Character expected"));
                // In place: a loop over the characters of a long text must not copy it each time.
                v->mutableString()[qsizetype(i - 1)] = c[0];
                return;
            }
            if (v->isObject() && v->object() && v->object()->setIndexed(QString(), args, value)) return;
        }
        error(QStringLiteral("Left side cannot be assigned to"));
    }
    default: break;
    }
    error(QStringLiteral("Left side cannot be assigned to"));
}

// "s := s + a + b" appends to the text of s itself instead of copying it for every piece, so a
// text built in a loop costs its length, not its length squared. Only for a plain variable that
// holds a text and pieces that are texts; anything else takes the ordinary way, with the same
// order of evaluation and the same result.
bool Executor::appendInPlace(const AssignStmt& a)
{
    if (a.appends == 0) return false;
    constexpr int maxPieces = 8; // longer sums take the ordinary way
    const Expr* pieces[maxPieces]; // last piece first
    int count = 0;
    const Expr* e = a.value.get();
    // Walks down the left side of the sum. For s := s + a + b it collects b, then a, and stops
    // with e at s and count at 2. With more than eight pieces e is still a sum when the loop
    // stops, so the name test below fails.
    while (e->kind == ExprKind::Binary && static_cast<const BinaryExpr*>(e)->op == Op::Add && count < maxPieces) {
        pieces[count++] = static_cast<const BinaryExpr*>(e)->right.get();
        e = static_cast<const BinaryExpr*>(e)->left.get();
    }
    // A negative value means not yet examined. The form of the statement cannot change, so the
    // verdict is kept in the node; a nonzero one also proves that both the target and e are names,
    // which the casts further down rely on.
    if (a.appends < 0) {
        a.appends = a.target->kind == ExprKind::Name && e->kind == ExprKind::Name && count > 0
                    && static_cast<const NameExpr&>(*a.target).name == static_cast<const NameExpr&>(*e).name;
        if (!a.appends) return false;
    }
    const auto& target = static_cast<const NameExpr&>(*a.target);
    const auto& source = static_cast<const NameExpr&>(*e);
    // Both names already resolved by an earlier run to the same variable, not shadowed by the
    // members of a with object.
    auto plain = [](const NameExpr& n) {
        return n.resolved == NameKind::Local || (n.resolved == NameKind::Global && !n.inWith);
    };
    // On the first run the names may still be unresolved; the ordinary path then resolves them,
    // and a later run can append. Comparing kind and slot makes sure that both names mean the same
    // variable.
    if (!plain(target) || target.resolved != source.resolved || target.slot != source.slot || !plain(source)) return false;
    VarType type;
    Value* var = variable(target, type);
    if (!var->isString()) return false;
    appendPieces(a, *var, pieces, count);
    return true;
}

// `pieces` last first, at most 8 of them.
void Executor::appendPieces(const AssignStmt& a, Value& var, const Expr* const* pieces, int count)
{
    const auto& target = static_cast<const NameExpr&>(*a.target);
    Value head = var; // shares the text; tells below whether a piece changed the variable
    Value parts[8];
    qint64 added = 0;
    for (int k = 0; k < count; ++k) {
        // The pieces are stored last first, so the index is turned round to evaluate them as
        // written: with two pieces, k = 0 takes pieces[1].
        parts[k] = deref(eval(*pieces[count - 1 - k]));
        if (parts[k].isString()) {
            added += parts[k].stringValue().size();
            continue;
        }
        // Not a text: the ordinary sum from here on.
        Value sum = head;
        // Pieces already evaluated are used from parts and the remaining ones are evaluated now,
        // so each runs exactly once even when the append is given up halfway. The sum starts from
        // head, the text as it was before any piece ran.
        for (int j = 0; j <= k; ++j) sum = binary(Op::Add, sum, parts[j]);
        for (int j = k + 1; j < count; ++j) sum = binary(Op::Add, sum, deref(eval(*pieces[count - 1 - j])));
        m_line = a.line;
        m_column = a.column;
        assign(target, sum);
        return;
    }
    m_line = a.line;
    m_column = a.column;
    // While head shares the buffer, a write to the variable makes it move to another one, so the
    // same address and length show that no piece has changed it.
    const bool unchanged = var.isString() && var.stringValue().constData() == head.stringValue().constData()
                           && var.stringValue().size() == head.stringValue().size();
    if (!unchanged) { // a piece assigned the variable: the sum of what was read
        Value sum = head;
        for (int k = 0; k < count; ++k) sum = binary(Op::Add, sum, parts[k]);
        assign(target, sum);
        return;
    }
    // The check comes before the first append, so a refused text leaves the variable as it was.
    m_budget.checkText(added);
    head = Value(); // the variable is again the text's only holder
    // QString grows its buffer geometrically when appended to: the appends are amortised.
    QString& text = var.mutableString();
    for (int k = 0; k < count; ++k) text.append(parts[k].stringValue());
    // A QString character takes two bytes, so three appended characters add six. The text was
    // changed without store(), which is why the growth is charged here.
    m_budget.hold(2 * added);
}

} // namespace script

namespace script {
// Lets code outside use the class through the HostObject interface alone. Each call makes a new
// object, which has no state of its own.
HostObjectPtr makeExceptionClass() { return std::make_shared<ExceptionClass>(); }
} // namespace script
