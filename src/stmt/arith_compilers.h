// The statement compilers of assignments and console statements, as the
// dispatch table calls them.
#pragma once

#include "compile/context.h"
#include "output/hllcodes.h"  // the arguments of the rows of stmt/arith_statements.def

namespace vorn {

// varN = ...: the argument is the destination index N-1.
void compile_assignment(Context& context, int destination);
// table_p(i) = ... (table 0) and table_v(i) = ... (table 1).
void compile_table_assignment(Context& context, int table);

// Console statements; the argument is the hllcode.
void compile_console_value_pair(Context& context, int hllcode);  // "cprint", "cinput": value, format
void compile_console_value(Context& context, int hllcode);       // "print", "input": value
void compile_console_text(Context& context, int hllcode);        // "cprintstr", "prints"
void compile_console_text_xy(Context& context, int hllcode);     // "cprintstrxy"
void compile_console_variable_xy(Context& context, int hllcode); // "cprintvarxy"
void compile_console_cursor(Context& context, int hllcode);      // "cprintcursor"
void compile_console_char(Context& context, int hllcode);        // "cprintchar"
void compile_console_command(Context& context, int hllcode);     // "cprintcommand"
void compile_console_key(Context& context, int hllcode);         // "cinputkey"

}  // namespace vorn
