// How the heap serves the large texts a run hands from step to step: the
// tuning of a program's process, linked into the programs only (see
// process_tuning.h), never into the library.
#pragma once

#include <cstddef>

namespace vorn::platform {

// Every text pass writes the whole program into a new buffer and frees the one
// before. Left to its defaults the C library maps each large buffer freshly and
// returns it to the system when freed, so every pass pays again for touching new
// pages; this keeps freed memory in the heap, where the next buffer reuses it.
// The pages of a freed block of several megabytes still go back to the system
// (memory.cpp replaces the global operator delete for that): a pass reserves
// room for the longest text it may write, so the next buffer rarely fits where
// the last one was, and pages kept there would only add to the run's peak.
void keep_freed_memory_for_reuse();

// A server checks the same program again after every change, and each check
// touches the same hundreds of megabytes again: pages given back when a check
// ends fault in again on the next one (a fifth of a check's time at 10^5
// lines). This keeps the pages of freed large blocks as well, so the process
// stays at the size of its largest check. Call after keep_freed_memory_for_reuse.
void keep_pages_of_freed_blocks();

// Every page a process touches for the first time costs a fault, which on a
// virtual machine can take over ten microseconds: the faults of a run of a few
// thousand lines then cost more than its compilation. This asks for large pages
// (one fault each) for the first megabytes of the heap and starts the heap's
// free top on one, so that the run's buffers are carved from them. For a
// process that compiles once; call after keep_freed_memory_for_reuse.
void start_heap_on_large_pages();

// A large program makes the run touch hundreds of megabytes, page by page.
// Given the size of the source, this grows the heap once to what such a run
// needs and asks the system for large pages there, which are touched in far
// fewer steps. Programs whose run fits the heap start_heap_on_large_pages
// prepared leave the heap as it is.
void prepare_heap_for_source(std::size_t source_size);

}  // namespace vorn::platform
