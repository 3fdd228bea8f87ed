// The arithmetic instructions: from two operands and an operator to the one
// instruction the controller computes them with, constants folded at compile time.
#pragma once

#include <cstdint>

#include "compile/context.h"
#include "stmt/arithmetic_rows.h"
#include "stmt/operand.h"

namespace vorn {

// Fills the current instruction for `destination = left op right`, or reports
// why no instruction computes it (messages at the operand or operator concerned).
void compile_operation(Context& context, Operand left, Operator op, SourcePlace operator_place, Operand right,
                       int32_t destination);

// Fills the current instruction for `destination = value`: hllcode 22 with the
// controller float of the value.
void assign_constant(Context& context, double value, int32_t destination);

}  // namespace vorn
