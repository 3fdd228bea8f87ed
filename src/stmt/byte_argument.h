// Statements of one byte argument, keyword "(" number ")": one word holding the
// low 8 bits of the truncated number, without a range check (300 is sent as 44).
#pragma once

#include "compile/context.h"

namespace vorn {

// Fills the instruction `hllcode` with the byte; when no number stands in the
// parentheses, reports `not_a_number_message` at the token there.
void compile_byte_argument(Context& context, int hllcode, Message not_a_number_message);

// The low 8 bits of a number truncated toward zero.
int32_t low_byte(double number);

}  // namespace vorn
