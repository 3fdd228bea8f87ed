// Whether this build can run work on threads beside the one that asks: the
// programs for Linux and Windows can, the WebAssembly page (built without
// threads) cannot, and does everything one step after another.
#pragma once

namespace vorn::platform {

bool threads_available();

}  // namespace vorn::platform
