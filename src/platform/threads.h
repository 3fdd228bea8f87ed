// Whether this build can run work on threads beside the one that asks: the
// programs for Linux and Windows can, the WebAssembly page (built without
// threads) cannot, and does everything one step after another.
#pragma once

#include <thread>

namespace vorn::platform {

bool threads_available();

// Asks the system to run a thread just started beside this one on another
// processor from its start: some systems otherwise queue it behind its
// creator, on the same processor, for milliseconds. Nothing where the system
// spreads threads by itself or offers no such request.
void run_apart_from_this_thread(std::thread& started);

}  // namespace vorn::platform
