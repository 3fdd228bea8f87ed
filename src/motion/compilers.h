// The statement compilers of the motion and controller commands, as the
// dispatch table calls them. Each fills one command instruction (hllcode 5,
// the command code in word 0), or reports a message and leaves the token kind ERROR.
#pragma once

#include "compile/context.h"
#include "output/command_codes.h"  // the arguments of the rows of motion/statements.def
#include "output/hllcodes.h"

namespace vorn {

// The axis value lists (rows of motion/value_lists.def), by command code.
void compile_value_list(Context& context, int command_code);

// The commands with a fixed list of arguments (rows of motion/fixed_arguments.def), by command code.
void compile_fixed_arguments(Context& context, int command_code);

// "outp_on", "outp_off" (their own hllcodes) and "inp_state" (a command
// instruction): 2 masks, or 4 per I/O expansion unit.
void compile_output_masks(Context& context, int hllcode);

}  // namespace vorn
