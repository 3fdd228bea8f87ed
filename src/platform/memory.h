// How the heap serves the large texts a run hands from step to step.
#pragma once

namespace vorn::platform {

// Every text pass writes the whole program into a new buffer and frees the one
// before. Left to its defaults the C library maps each large buffer freshly and
// returns it to the system when freed, so every pass pays again for touching new
// pages; this keeps freed memory in the heap, where the next buffer reuses it.
void keep_freed_memory_for_reuse();

}  // namespace vorn::platform
