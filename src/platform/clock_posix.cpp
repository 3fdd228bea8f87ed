/*
 * Breaks the system clock's current second into local time with POSIX localtime_r.
 */
#include "platform/clock.h"

namespace vorn::platform {

std::tm local_time_now() {
    const std::time_t now = std::time(nullptr);
    std::tm result{};
    localtime_r(&now, &result);
    return result;
}

}  // namespace vorn::platform
