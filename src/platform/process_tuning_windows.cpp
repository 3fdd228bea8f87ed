#include "platform/memory.h"
#include "platform/process_tuning.h"

namespace vorn::platform {

// There is no file-size signal here, and the heap is the system's.
void tune_compiler_process(Environment&) { keep_freed_memory_for_reuse(); }

}  // namespace vorn::platform
