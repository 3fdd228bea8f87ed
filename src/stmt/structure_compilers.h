// The statement compilers of program structure (IF/WHILE, program labels, PLC
// program and subroutines) and of the timing and interrupt statements, as the
// dispatch table calls them. Pass 1 records the targets that pass 2 reads; the
// _pass_1 forms count one instruction (hllcode 11) where pass 2 emits one.
#pragma once

#include "compile/context.h"
#include "output/hllcodes.h"  // the arguments of the rows of stmt/structure_statements.def

namespace vorn {

// IF/ELSE/ENDIF and WHILE/WEND, in both passes.
void compile_if(Context& context, int);
void compile_else(Context& context, int);
void compile_endif(Context& context, int);
void compile_while(Context& context, int);
void compile_wend(Context& context, int);

// Program labels, the PLC program, program ends and subroutines.
void define_label(Context& context, int);
void define_plc_program(Context& context, int);
void compile_end(Context& context, int);
void compile_ret_pass_1(Context& context, int hllcode);
void compile_call(Context& context, int hllcode);
void compile_call_pass_1(Context& context, int);
void compile_run_stop(Context& context, int hllcode);
void compile_run_stop_pass_1(Context& context, int);
// "name" "(" ")": "ret", "stop_all_m_program", "wait_until_rtc", "int_reg_all_clr".
void compile_no_argument(Context& context, int hllcode);

// Timing and interrupt statements.
void compile_delay(Context& context, int);
void compile_wait_until(Context& context, int);
// "int_host", "timer_reset", "sine_on", "sine_off", "table_on", "table_off" (n):
// the low 8 bits of n.
void compile_byte_statement(Context& context, int hllcode);
void compile_int_reg_clr(Context& context, int);

}  // namespace vorn
