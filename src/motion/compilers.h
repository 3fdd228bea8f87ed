// The statement compilers of the motion and controller commands, as the
// dispatch table calls them. Each fills one command instruction (hllcode 5,
// the command code in word 0), or reports a message and leaves the token kind ERROR.
#pragma once

#include <string_view>

#include "compile/context.h"
#include "output/hllcodes.h"  // the arguments of the rows of motion/statements.def

namespace vorn {

// The axis value lists (rows of motion/value_lists.def), by command code.
void compile_value_list(Context& context, int command_code);

// The commands with a fixed list of arguments (rows of motion/fixed_arguments.def), by command code.
void compile_fixed_arguments(Context& context, int command_code);

// "outp_on" (hllcode 49), "outp_off" (50) and "inp_state" (5, command code 180):
// 2 masks, or 4 per I/O expansion unit.
void compile_output_masks(Context& context, int hllcode);
inline constexpr int32_t input_state_command = 180;  // "inp_state"

// The keyword of the statement that emits a command code, for dumps: the first
// in the order of motion/statements.def when two share the code; empty for a
// code no statement emits.
std::string_view command_keyword(int command_code);

}  // namespace vorn
