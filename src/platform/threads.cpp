/*
 * Settles at compile time whether the build has threads to offer.
 */
#include "platform/threads.h"

namespace vorn::platform {

bool threads_available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

}  // namespace vorn::platform
