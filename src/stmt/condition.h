// The condition of "if", "while" and "wait_until": a parenthesised chain of
// comparisons joined by "and" and "or", compiled into the words the controller
// evaluates.
#pragma once

#include <cstdint>
#include <optional>

#include "compile/context.h"

namespace vorn {

struct ConditionSize {
    int32_t words = 0;        // n: condition words appended
    int32_t comparisons = 0;  // m
};

// Reads "(" ... ")" and appends the condition words to the current instruction;
// every register test sets context.register_class_or_channel. Nothing on failure: a message
// was reported and the token kind is ERROR. A condition that would take the
// instruction past its 99 words is refused with message 28 "Too Many Arguments".
std::optional<ConditionSize> compile_condition(Context& context);

// The instruction of "if", "while" and "wait_until": words 0, the register class
// in TURBO mode (else 0), a jump word, the number of comparisons m, then the
// condition words. Leaves hllcode 0 and the jump word (word 2) 0 for the caller.
std::optional<ConditionSize> compile_conditional_instruction(Context& context);

}  // namespace vorn
