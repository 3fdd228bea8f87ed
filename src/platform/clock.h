// The moment a run starts, as the listing's page header shows it.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "platform/settings.h"

namespace vorn::platform {

// The latest SOURCE_DATE_EPOCH taken: 9999-12-31 23:59:59 UTC, the last second
// whose year keeps the date text's width.
inline constexpr long long latest_source_date_epoch = 253402300799;

// What is wrong with SOURCE_DATE_EPOCH, as a message for standard error, when it
// is set to anything but a decimal integer from 0 to latest_source_date_epoch;
// nothing when it is unset, empty or such a number.
std::optional<std::string> source_date_epoch_problem(const VariableLookup& variable);

// Local time now, or the UTC time of SOURCE_DATE_EPOCH when that is set to a
// valid number of seconds, so that two runs on the same input write the same files.
std::tm start_time(const VariableLookup& variable);

// The UTC date and time `seconds` after 1970-01-01 00:00:00, in the proleptic
// Gregorian calendar, by the program's own arithmetic: the same for every year
// on every platform. Fills the fields date_text shows (tm_yday and tm_isdst stay 0).
std::tm utc_time(long long seconds);

// The local time now, as the system keeps it.
std::tm local_time_now();

// The fixed 24-character form "Wed Jan  2 03:04:05 2026" followed by a newline.
std::string date_text(const std::tm& time);

}  // namespace vorn::platform
