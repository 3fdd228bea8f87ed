/*
 * Keeps a started thread off its creator's current processor by narrowing its affinity mask.
 */
#include <pthread.h>
#include <sched.h>

#include "platform/threads.h"

namespace vorn::platform {

void run_apart_from_this_thread(std::thread& started) {
#if defined(__linux__) && defined(CPU_SET)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int here = sched_getcpu();
    // With a single allowed processor, clearing it would leave an empty mask.
    if (here < 0 || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(here, &allowed);
    (void)pthread_setaffinity_np(started.native_handle(), sizeof allowed, &allowed);
#else
    (void)started;
#endif
}

}  // namespace vorn::platform
