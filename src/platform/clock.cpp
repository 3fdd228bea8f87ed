#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>

namespace vorn::platform {

std::tm start_time(const VariableLookup& variable) {
    std::tm result{};
    if (auto epoch = variable("SOURCE_DATE_EPOCH"); epoch && !epoch->empty()) {
        char* end = nullptr;
        long long seconds = std::strtoll(epoch->c_str(), &end, 10);
        if (*end == '\0') {
            std::time_t t = static_cast<std::time_t>(seconds);
            if (gmtime_r(&t, &result)) return result;
        }
    }
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &result);
    return result;
}

std::string date_text(const std::tm& time) {
    static constexpr const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  weekdays[(time.tm_wday % 7 + 7) % 7], months[(time.tm_mon % 12 + 12) % 12],
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
    return text;
}

}  // namespace vorn::platform
