#pragma once
// The syntax tree of a compiled script. Names are resolved on first use and the result is kept
// in the node (a node belongs to one routine, so its resolution never changes).

#include "Value.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace script {

struct FunctionDef;
struct Builtin;

enum class Op : quint8 {
    Add, Sub, Mul, Div, IntDiv, Mod, Shl, Shr, And, Or, Xor,
    Eq, Ne, Lt, Gt, Le, Ge, In, Neg, Plus, Not
};

enum class ExprKind : quint8 { Literal, Name, Member, Call, Index, Unary, Binary, Set };

struct Expr {
    explicit Expr(ExprKind k) : kind(k) {}
    virtual ~Expr() = default;
    ExprKind kind;
    int line = 0;
    int column = 0;
};
using ExprPtr = std::unique_ptr<Expr>;

struct LiteralExpr : Expr {
    LiteralExpr() : Expr(ExprKind::Literal) {}
    Value value;
};

enum class NameKind : quint8 { Unresolved, Local, Global, Constant, Function, Builtin, Host };

struct NameExpr : Expr {
    NameExpr() : Expr(ExprKind::Name) {}
    QString name;       // lower case
    QString original;
    bool inWith = false; // inside a with statement: members of its objects come first
    // Whether the name is a local or parameter of the routine it is written in, learnt at the first
    // run inside a with (-1 before): a name is always run in the frame of its own routine.
    mutable qint8 frameLocal = -1;
    NameKind resolved = NameKind::Unresolved;
    int slot = 0;
    Value constant;
    const FunctionDef* function = nullptr;
    const Builtin* builtin = nullptr;
};

struct MemberExpr : Expr {
    MemberExpr() : Expr(ExprKind::Member) {}
    ExprPtr base;
    QString name;       // lower case
    QString original;
};

struct CallExpr : Expr {
    CallExpr() : Expr(ExprKind::Call) {}
    ExprPtr callee;     // a NameExpr or a MemberExpr
    std::vector<ExprPtr> args;
};

struct IndexExpr : Expr {
    IndexExpr() : Expr(ExprKind::Index) {}
    ExprPtr base;
    std::vector<ExprPtr> args;
};

struct UnaryExpr : Expr {
    UnaryExpr() : Expr(ExprKind::Unary) {}
    Op op = Op::Neg;
    ExprPtr operand;
};

// A chain a + b + c ... leans left as deep as it is long: it is run and freed in a loop, never
// by recursion down its left side.
struct BinaryExpr : Expr {
    BinaryExpr() : Expr(ExprKind::Binary) {}
    ~BinaryExpr() override
    {
        ExprPtr rest = std::move(left);
        while (rest && rest->kind == ExprKind::Binary) rest = std::move(static_cast<BinaryExpr&>(*rest).left);
    }
    Op op = Op::Add;
    ExprPtr left, right;
};

// [a, b, c..d]: an open array or a set.
struct SetExpr : Expr {
    SetExpr() : Expr(ExprKind::Set) {}
    std::vector<std::pair<ExprPtr, ExprPtr>> items; // second is set for a range
};

enum class StmtKind : quint8 {
    Empty, Compound, Assign, Call, If, Case, For, While, Repeat, TryExcept, TryFinally, Raise, With,
    Exit, Break, Continue
};

struct Stmt {
    explicit Stmt(StmtKind k) : kind(k) {}
    virtual ~Stmt() = default;
    StmtKind kind;
    int line = 0;
    int column = 0;
};
using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

struct CompoundStmt : Stmt {
    CompoundStmt() : Stmt(StmtKind::Compound) {}
    StmtList body;
};

struct AssignStmt : Stmt {
    AssignStmt() : Stmt(StmtKind::Assign) {}
    ExprPtr target, value;
    // Whether the value reads "target + …", learnt at the first run (-1 before): such a text is
    // appended to in place.
    mutable qint8 appends = -1;
};

struct CallStmt : Stmt {
    CallStmt() : Stmt(StmtKind::Call) {}
    ExprPtr call;
};

struct IfStmt : Stmt {
    IfStmt() : Stmt(StmtKind::If) {}
    ExprPtr condition;
    StmtPtr thenBranch, elseBranch;
};

struct CaseBranch {
    std::vector<std::pair<ExprPtr, ExprPtr>> labels; // second is set for a range
    StmtPtr body;
};

struct CaseStmt : Stmt {
    CaseStmt() : Stmt(StmtKind::Case) {}
    ExprPtr selector;
    std::vector<CaseBranch> branches;
    StmtList elseBody;
    bool hasElse = false;
};

struct ForStmt : Stmt {
    ForStmt() : Stmt(StmtKind::For) {}
    std::unique_ptr<NameExpr> variable;
    ExprPtr from, to;
    bool downto = false;
    StmtPtr body;
};

struct WhileStmt : Stmt {
    WhileStmt() : Stmt(StmtKind::While) {}
    ExprPtr condition;
    StmtPtr body;
};

struct RepeatStmt : Stmt {
    RepeatStmt() : Stmt(StmtKind::Repeat) {}
    StmtList body;
    ExprPtr condition;
};

struct ExceptHandler {
    int slot = -1;      // the local holding the exception object of "on E: Exception do"
    QString className;  // lower case
    StmtPtr body;
};

struct TryExceptStmt : Stmt {
    TryExceptStmt() : Stmt(StmtKind::TryExcept) {}
    StmtList body;
    std::vector<ExceptHandler> handlers; // "on ... do" handlers
    StmtList elseBody;                  // the plain except part, or the else of the handlers
};

struct TryFinallyStmt : Stmt {
    TryFinallyStmt() : Stmt(StmtKind::TryFinally) {}
    StmtList body, finallyBody;
};

struct RaiseStmt : Stmt {
    RaiseStmt() : Stmt(StmtKind::Raise) {}
    ExprPtr exception; // null: re-raise the one being handled
};

struct WithStmt : Stmt {
    WithStmt() : Stmt(StmtKind::With) {}
    std::vector<ExprPtr> objects;
    StmtPtr body;
};

struct Variable {
    QString name;
    VarType type = VarType::Variant;
};

struct Parameter {
    QString name;
    VarType type = VarType::Variant;
    bool byRef = false;
};

struct FunctionDef {
    QString name;       // lower case
    QString original;
    bool isFunction = false;
    VarType resultType = VarType::Variant;
    std::vector<Parameter> params;
    // Slots: Result (functions only), the parameters, then the locals.
    std::vector<Variable> vars;
    QHash<QString, int> slotByName;
    QHash<QString, Value> constants;
    std::unique_ptr<CompoundStmt> body; // null for a forward declaration not yet defined
    int line = 0;
    int column = 0;
    int firstParamSlot() const { return isFunction ? 1 : 0; }
};

struct Program {
    QString fileName;
    std::vector<Variable> globals;
    QHash<QString, int> globalByName;
    QHash<QString, Value> constants;
    QHash<QString, std::shared_ptr<FunctionDef>> functions;
    std::vector<std::pair<int, Value>> globalInits; // globals declared with a value
    std::unique_ptr<CompoundStmt> main;
};

// The value a variable of the type starts with.
Value zeroValue(VarType type);

} // namespace script
