// The statement compilers of program structure (IF/WHILE, program labels, PLC
// program and subroutines) and of the timing and interrupt statements, as the
// dispatch table calls them.
#pragma once

#include "compile/context.h"

namespace vorn {}  // namespace vorn
