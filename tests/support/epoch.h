// The start time of a run at SOURCE_DATE_EPOCH 0, as the listing's page header
// shows it: Thursday 1 January 1970, 00:00:00 UTC.
#pragma once

#include <ctime>

namespace vorn::testing {

inline std::tm epoch_start_time() {
    std::tm time{};
    time.tm_mday = 1;
    time.tm_year = 70;
    time.tm_wday = 4;
    return time;
}

}  // namespace vorn::testing
