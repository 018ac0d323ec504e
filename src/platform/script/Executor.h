#pragma once
// Runs the syntax tree of one compiled program: frames of the called routines, the with stack,
// the step and depth counters, the budget of time and memory, and the positions of faults for the
// run-time errors.

#include "Ast.h"
#include "HostObject.h"
#include "RunBudget.h"
#include "RuntimeLibrary.h"
#include "StackGuard.h"

#include <QHash>

#include <algorithm>

namespace script {

class Executor {
public:
    Executor(Program& program, const QHash<QString, HostObjectPtr>& objects, LibraryContext context);

    // Runs the main block once, then the function; wraps every failure in RuntimeError. A call
    // made while another runs (the program answering ShowMessage by calling the script again)
    // has its own steps, with objects and exceptions, and gives the running call back its own;
    // its depth goes on from the running call's, on the same stack.
    Value call(const FunctionDef& fn, const Args& args, qint64 stepLimit, int depthLimit);
    // Time and memory of the calls; the interpreter sets its limits around each call.
    RunBudget& budget() { return m_budget; }
    // The program registered or removed an object: names of objects are looked up again.
    void forgetHostObjects() { std::fill(m_hostObjects.begin(), m_hostObjects.end(), nullptr); }

private:
    enum class Flow { Normal, Break, Continue, Exit };
    struct Frame {
        const FunctionDef* fn = nullptr;
        Value* vars = nullptr;
        size_t withBase = 0;
    };
    // What a running call keeps of its own while a call made inside it runs.
    struct CallState {
        qint64 steps = 0, stepLimit = 0;
        int depthLimit = 0;
        std::vector<HostObjectPtr> with;
        std::vector<std::pair<QString, QString>> handling;
        Frame frame;
        int line = 0, column = 0;
        bool faultSet = false;
        QString faultFunction;
        int faultLine = 0, faultColumn = 0;
    };
    CallState takeCallState();
    void restoreCallState(CallState& state);

    Value callUser(const FunctionDef& fn, const std::vector<ExprPtr>* argExprs, const Args* values);
    [[noreturn, gnu::noinline]] void refuseCall(const FunctionDef& fn, size_t given) const;
    [[noreturn, gnu::noinline]] void refuseArgument(const Parameter& param) const;
    [[noreturn, gnu::noinline]] void depthExceeded() const;
    Value callBuiltin(const Builtin& b, const std::vector<ExprPtr>& argExprs, const Args* values);
    void runMain();

    Flow exec(const Stmt& s);
    Flow execList(const StmtList& list);
    Flow execTryExcept(const TryExceptStmt& s);
    Flow execTryFinally(const TryFinallyStmt& s);
    Flow execCase(const CaseStmt& s);
    Flow execFor(const ForStmt& s);
    [[noreturn, gnu::noinline]] void execRaise(const RaiseStmt& s);
    [[gnu::noinline]] Flow execWith(const WithStmt& s);
    Flow handle(const TryExceptStmt& s, const QString& message, const QString& className);

    Value eval(const Expr& e);
    Value evalBinary(const BinaryExpr& b, const Value& left);
    Value evalChain(const BinaryExpr& top);
    Value evalName(const NameExpr& n);
    Value evalCall(const CallExpr& c);
    [[noreturn, gnu::noinline]] void noMethod(const HostObject& object, const MemberExpr& m) const;
    [[noreturn, gnu::noinline]] void notRoutine(const NameExpr& n) const;
    Value evalIndex(const IndexExpr& e);
    Value evalSet(const SetExpr& e);
    bool evalIn(const Value& v, const Expr& set);
    HostObjectPtr evalObject(const Expr& e);
    // The evaluated arguments of a host call, in a list kept for the next call at the same depth: a
    // rule calls the program's objects for every field of every row. Lists are taken and given back
    // in the order the calls nest; a list is emptied when given back.
    class ArgList {
    public:
        ArgList(Executor& executor, const std::vector<ExprPtr>& exprs);
        ~ArgList();
        ArgList(const ArgList&) = delete;
        ArgList& operator=(const ArgList&) = delete;
        const Args& operator*() const { return *m_args; }
        const Args* operator->() const { return m_args; }

    private:
        void giveBack();
        Executor& m_executor;
        Args* m_args;
    };

    void assign(const Expr& target, const Value& value);
    // Every store into a variable goes here, so the budget knows what the variables hold.
    void store(Value& slot, Value value);
    void release(const std::vector<Value>& vars);
    bool appendInPlace(const AssignStmt& a);
    void appendPieces(const AssignStmt& a, Value& var, const Expr* const* pieces, int count);
    Value binary(Op op, const Value& left, const Value& right);
    void checkTextOperands(Op op, const Value& left, const Value& right);
    void resolve(const NameExpr& n) const;
    Value* variable(const NameExpr& n, VarType& type);
    bool withGet(const NameExpr& n, Value& out);
    // A name inside a with that is a local of the running routine: the with objects do not hide it.
    bool isFrameLocal(const NameExpr& n) const
    {
        if (n.frameLocal < 0) n.frameLocal = m_frame.fn && m_frame.fn->slotByName.contains(n.name) ? 1 : 0;
        return n.frameLocal != 0;
    }

    void step();
    // Stops the call before the thread's stack runs out.
    void guardStack() const
    {
        if (stackPosition() < m_stackFloor) stackExhausted();
    }
    [[noreturn]] void stackExhausted() const;
    // The innermost routine a failure passes through is where it happened.
    void recordFault(const FunctionDef& fn);
    [[noreturn]] void error(const QString& message) const;

    Program& m_program;
    const QHash<QString, HostObjectPtr>& m_objects;
    LibraryContext m_context;
    std::vector<Value> m_globals;
    bool m_mainDone = false;
    std::vector<HostObjectPtr> m_with;
    Frame m_frame;
    RunBudget m_budget;
    qint64 m_steps = 0;
    qint64 m_stepLimit = 0;
    int m_depth = 0;
    int m_depthLimit = 0;
    int m_calls = 0; // calls running, the outermost and those made inside it
    std::uintptr_t m_stackFloor = 0;
    int m_line = 0;
    int m_column = 0;
    // Where the failure being unwound happened (innermost routine first).
    bool m_faultSet = false;
    QString m_faultFunction;
    int m_faultLine = 0;
    int m_faultColumn = 0;
    // Exceptions being handled, for a bare "raise".
    std::vector<std::pair<QString, QString>> m_handling;
    // The argument lists of ArgList, the first m_argListsInUse of them taken.
    std::vector<std::unique_ptr<Args>> m_argLists;
    size_t m_argListsInUse = 0;
    // The object each name of an object (NameKind::Host, by its slot) stands for, looked up at its
    // first use after the program last registered or removed an object: a rule names its module
    // on every row.
    mutable std::vector<HostObjectPtr> m_hostObjects;
};

} // namespace script
