#pragma once
// The operators of the language over values: Pascal typing where both sides are known, Variant
// rules where a side is untyped (a text compared with a number is read as a number).

#include "Ast.h"
#include "Value.h"

namespace script {

// Arithmetic, bitwise (on integers) and comparison operators; And/Or here are the non-short-circuit
// forms, the interpreter short-circuits Booleans itself.
Value applyBinary(Op op, const Value& left, const Value& right);
Value applyUnary(Op op, const Value& operand);
// Equality and order; throws for values that cannot be compared.
int compareValues(const Value& left, const Value& right, bool& comparable);
bool valuesEqual(const Value& left, const Value& right);
// Whole numbers never wrap: a result past the 64-bit range raises EIntOverflow, not a wrong sum.
[[noreturn]] void raiseIntOverflow();
// `op` is Add, Sub or Mul.
qint64 checkedArith(Op op, qint64 a, qint64 b);

} // namespace script
