#include "platform/memory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace vorn::platform {

void keep_freed_memory_for_reuse() {
#if defined(M_MMAP_MAX) && defined(M_TRIM_THRESHOLD)
    mallopt(M_MMAP_MAX, 0);              // large blocks come from the heap too
    mallopt(M_TRIM_THRESHOLD, 1 << 30);  // and stay there when freed
#endif
}

}  // namespace vorn::platform
