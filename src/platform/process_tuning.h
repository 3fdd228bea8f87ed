// The tuning of a compiler program's process. Only a program's main calls it:
// the library, which the language server and the tests use in-process, changes
// no process-wide state, and these files (with the heap tuning of memory.h) are
// linked into the programs alone (vorn_process_tuning in CMakeLists.txt).
#pragma once

#include "platform/environment.h"

namespace vorn::platform {

// Prepares a compiler process: a file that reaches the size limit fails its
// write (an orderly abort) instead of a signal killing the run mid-write; freed
// memory is kept for the next pass, and the heap starts on large pages. The
// runs and checks of `environment` then grow the heap once for the size of
// their source.
void tune_compiler_process(Environment& environment);

}  // namespace vorn::platform
