#pragma once
// Runs the syntax tree of one compiled program: frames of the called routines, the with stack,
// the step and depth counters, and the positions of faults for the run-time errors.

#include "Ast.h"
#include "HostObject.h"
#include "RuntimeLibrary.h"

#include <QHash>

namespace script {

class Executor {
public:
    Executor(Program& program, const QHash<QString, HostObjectPtr>& objects, LibraryContext context);

    // Runs the main block once, then the function; wraps every failure in RuntimeError.
    Value call(const FunctionDef& fn, const Args& args, qint64 stepLimit, int depthLimit);

private:
    enum class Flow { Normal, Break, Continue, Exit };
    struct Frame {
        const FunctionDef* fn = nullptr;
        Value* vars = nullptr;
        size_t withBase = 0;
    };

    Value callUser(const FunctionDef& fn, const std::vector<ExprPtr>* argExprs, const Args* values);
    Value callBuiltin(const Builtin& b, const std::vector<ExprPtr>& argExprs, const Args* values);
    void runMain();

    Flow exec(const Stmt& s);
    Flow execList(const StmtList& list);
    Flow execTryExcept(const TryExceptStmt& s);
    Flow execTryFinally(const TryFinallyStmt& s);
    Flow execCase(const CaseStmt& s);
    Flow execFor(const ForStmt& s);
    Flow handle(const TryExceptStmt& s, const QString& message, const QString& className);

    Value eval(const Expr& e);
    Value evalName(const NameExpr& n);
    Value evalCall(const CallExpr& c);
    Value evalIndex(const IndexExpr& e);
    Value evalSet(const SetExpr& e);
    bool evalIn(const BinaryExpr& b);
    HostObjectPtr evalObject(const Expr& e);
    Args evalArgs(const std::vector<ExprPtr>& exprs);

    void assign(const Expr& target, const Value& value);
    void resolve(const NameExpr& n) const;
    Value* variable(const NameExpr& n, VarType& type);
    bool withGet(const NameExpr& n, Value& out);

    void step();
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
    qint64 m_steps = 0;
    qint64 m_stepLimit = 0;
    int m_depth = 0;
    int m_depthLimit = 0;
    int m_line = 0;
    int m_column = 0;
    // Where the failure being unwound happened (innermost routine first).
    bool m_faultSet = false;
    QString m_faultFunction;
    int m_faultLine = 0;
    int m_faultColumn = 0;
    // Exceptions being handled, for a bare "raise".
    std::vector<std::pair<QString, QString>> m_handling;
};

} // namespace script
