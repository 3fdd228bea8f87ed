/*
 * Turns the epoch setting or the system clock into a broken-down time, and that into text. One
 * parser judges the setting for both the complaint and the start time, so a value complained about
 * is also one that start_time passes over in favour of local time. The variables come through the
 * lookup handed in.
 */
#include "platform/clock.h"

#include <charconv>
#include <cstdio>

namespace vorn::platform {
namespace {

constexpr const char* epoch_variable = "SOURCE_DATE_EPOCH";

// The seconds of a valid SOURCE_DATE_EPOCH: decimal digits only, within range.
std::optional<long long> epoch_seconds(const std::string& text) {
    long long seconds = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    // from_chars accepts a leading minus, so the first character must be a digit; stop != end
    // refuses trailing text, as in "12x".
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc{} || stop != end ||
        seconds > latest_source_date_epoch)
        return std::nullopt;
    return seconds;
}

}  // namespace

std::optional<std::string> source_date_epoch_problem(const VariableLookup& variable) {
    auto epoch = variable(epoch_variable);
    if (!epoch || epoch->empty() || epoch_seconds(*epoch)) return std::nullopt;
    return "vornc: SOURCE_DATE_EPOCH must be a decimal number of seconds from 0 to " +
           std::to_string(latest_source_date_epoch) + ", not \"" + *epoch + "\"\n";
}

std::tm start_time(const VariableLookup& variable) {
    std::tm result{};
    if (auto epoch = variable(epoch_variable); epoch && !epoch->empty()) {
        if (auto seconds = epoch_seconds(*epoch)) {
            const std::time_t t = static_cast<std::time_t>(*seconds);
            if (gmtime_r(&t, &result)) return result;
        }
    }
    // Also reached when the setting is invalid or gmtime_r cannot convert it.
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &result);
    return result;
}

std::string date_text(const std::tm& time) {
    static constexpr const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The double modulo keeps an index inside its table even when negative: weekday -1 gives 6,
    // "Sat".
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  weekdays[(time.tm_wday % 7 + 7) % 7], months[(time.tm_mon % 12 + 12) % 12],
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
    return text;
}

}  // namespace vorn::platform
