#include "platform/threads.h"

namespace vorn::platform {

// The Windows scheduler starts a new thread on an idle processor.
void run_apart_from_this_thread(std::thread&) {}

}  // namespace vorn::platform
