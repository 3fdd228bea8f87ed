/*
 * Supplies the start time of a run and its text form. start_time takes SOURCE_DATE_EPOCH, read
 * through the lookup it is given, and converts it as UTC with utc_time; when the variable is
 * unset, empty or invalid it takes the local time. source_date_epoch_problem applies the same
 * check and returns a message for an invalid value, which start_time passes over silently.
 * utc_time uses integer arithmetic alone, so its result depends on no time zone.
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
    // from_chars accepts a minus sign, so the first character is checked as well. "-5" fails
    // there, "12x" because parsing stops before the end, and a number too large for long long
    // through `error`.
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc{} || stop != end ||
        seconds > latest_source_date_epoch)
        return std::nullopt;
    return seconds;
}

// Whole divisions rounded toward minus infinity, for dates before 1970.
constexpr long long floor_divide(long long a, long long b) { return (a >= 0 ? a : a - b + 1) / b; }

}  // namespace

std::optional<std::string> source_date_epoch_problem(const VariableLookup& variable) {
    auto epoch = variable(epoch_variable);
    if (!epoch || epoch->empty() || epoch_seconds(*epoch)) return std::nullopt;
    return "vornc: SOURCE_DATE_EPOCH must be a decimal number of seconds from 0 to " +
           std::to_string(latest_source_date_epoch) + ", not \"" + *epoch + "\"\n";
}

std::tm start_time(const VariableLookup& variable) {
    if (auto epoch = variable(epoch_variable); epoch && !epoch->empty()) {
        if (auto seconds = epoch_seconds(*epoch)) return utc_time(*seconds);
    }
    return local_time_now();
}

// The calendar repeats every 400 years (an era of 146097 days). Counting the
// years of an era from March 1 puts the leap day last, so a day's place in its
// year gives its month without a table.
std::tm utc_time(long long seconds) {
    constexpr long long seconds_per_day = 86400, days_per_era = 146097;
    // Rounding down keeps the second of the day in 0..86399: for -1 second, days is -1 and
    // second_of_day 86399, which is 23:59:59 on 1969-12-31.
    const long long days = floor_divide(seconds, seconds_per_day);
    const long long second_of_day = seconds - days * seconds_per_day;
    const long long days_since_era_0 = days + 719468;  // 0000-03-01 to 1970-01-01
    const long long era = floor_divide(days_since_era_0, days_per_era);
    const long long day_of_era = days_since_era_0 - era * days_per_era;  // 0..146096
    // The corrections take out the leap days before dividing by 365. Day 1460, the last of the
    // first four years, gives 1459 / 365 = 3, where the plain division would give 4.
    const long long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;  // 0..399
    const long long day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);  // 0..365, from March 1
    // Five months from March on have 153 days together. Day 30 gives 152 / 153 = 0, still March,
    // and day 31 gives 157 / 153 = 1, April.
    const long long month_from_march = (5 * day_of_year + 2) / 153;              // 0..11
    const long long month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;  // 1..12
    // January and February close a year counted from March, so they belong to the next calendar
    // year. For 0 seconds: era 4, year_of_era 369 and day_of_year 306 give month 1 and 1600 + 369
    // + 1 = 1970.
    const long long year = era * 400 + year_of_era + (month <= 2);
    std::tm result{};
    result.tm_year = static_cast<int>(year - 1900);
    result.tm_mon = static_cast<int>(month - 1);
    result.tm_mday = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    result.tm_wday = static_cast<int>(days + 4 - 7 * floor_divide(days + 4, 7));  // 1970-01-01 was a Thursday (4)
    result.tm_hour = static_cast<int>(second_of_day / 3600);
    result.tm_min = static_cast<int>(second_of_day / 60 % 60);
    result.tm_sec = static_cast<int>(second_of_day % 60);
    return result;
}

std::string date_text(const std::tm& time) {
    static constexpr const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The double remainder keeps the table indexes in range even for negative fields: a tm_wday of
    // -1 gives 6. The day is padded to three places, as in "Thu Jan  1 00:00:00 1970".
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                  weekdays[(time.tm_wday % 7 + 7) % 7], months[(time.tm_mon % 12 + 12) % 12],
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec, 1900 + time.tm_year);
    return text;
}

}  // namespace vorn::platform
