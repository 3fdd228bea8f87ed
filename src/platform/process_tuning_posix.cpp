/*
 * Sets process-wide signal and heap behaviour, then leaves prepare_heap_for_source in the
 * environment for later calls.
 */
#include <csignal>

#include "platform/memory.h"
#include "platform/process_tuning.h"

namespace vorn::platform {

void tune_compiler_process(Environment& environment) {
    // With the signal ignored, a write past the limit fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    keep_freed_memory_for_reuse();
    start_heap_on_large_pages();
    environment.prepare_for_source = prepare_heap_for_source;
}

}  // namespace vorn::platform
