// The statement loop both compiler passes run over the prepared program.
#pragma once

#include "compile/context.h"

namespace vorn {

// Reads the first character and compiles statements until the end marker.
// Pass 1 only counts instructions; pass 2 also applies the PLC rule and emits.
void run_statement_loop(Context& context);

}  // namespace vorn
