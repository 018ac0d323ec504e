#pragma once
// The expressions of a template: [DataSet."FIELD"], variables, functions, SUM over a band,
// arithmetic, comparisons and conditions. Parsed once, evaluated per printed band.

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace report {

struct ExprNode;

// What an expression asks of the report being prepared.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    // A field node: its data set is `name`, its field `member`.
    virtual QVariant field(const ExprNode& node) = 0;
    virtual QVariant variable(const QString& name) = 0;
    virtual QVariant call(const QString& name, const QVariantList& args) = 0;
    virtual QVariant aggregate(const ExprNode& node) = 0;
};

struct ExprNode {
    enum Kind { Constant, Field, Variable, Call, Sum, Unary, Binary };
    Kind kind = Constant;
    QVariant value;              // Constant
    QString name;                // Field: data set; Variable, Call: name; Unary, Binary: operator
    QString member;              // Field: field name; Sum: band name (may be empty)
    std::vector<std::unique_ptr<ExprNode>> args;
    int slot = -1;               // Sum: accumulator of the preparation
    int height = 1;              // levels of the tree from this node down: bounds every walk over it
};

// Bounds of an expression, far past what a template needs: the parser recurses once per nested bracket,
// function call, `not` or minus sign, and every walk over the tree (evaluation, the engine's searches,
// its destruction) once per level of it, so that both stay well within a 1 MB stack.
constexpr int kMaxExpressionNesting = 64;    // brackets, calls, `not` and minus signs one within another
constexpr int kMaxExpressionDepth = 256;     // levels of the tree: a chain of operators adds one per operator

class Expression {
public:
    Expression() = default;
    // Throws ExpressionError with the offset of the fault within the text.
    static Expression parse(const QString& text);
    QVariant evaluate(ExpressionContext& context) const;
    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }
    ExprNode* root() const { return m_root.get(); }

private:
    QString m_text;
    std::shared_ptr<ExprNode> m_root;
};

struct ExpressionError {
    QString message;
    int offset = 0;
};

QVariant evaluateNode(const ExprNode& node, ExpressionContext& context);

// A text with [expressions] between literal parts.
struct TextSegment {
    QString literal;
    Expression expression;       // empty for a literal segment
};
// Splits a text; throws ExpressionError (offset within the whole text).
std::vector<TextSegment> parseText(const QString& text);

// Truth of a value in conditions: true, non-zero numbers, "T"/"TRUE" texts.
bool isTrue(const QVariant& value);
double toNumber(const QVariant& value);

} // namespace report
