// The moment a run starts, as the listing's page header shows it.
#pragma once

#include <ctime>
#include <string>

#include "platform/settings.h"

namespace vorn::platform {

// Local time now, or the UTC time of SOURCE_DATE_EPOCH when that is set to a
// number of seconds, so that two runs on the same input write the same files.
std::tm start_time(const VariableLookup& variable);

// The fixed 24-character form "Wed Jan  2 03:04:05 2026" followed by a newline.
std::string date_text(const std::tm& time);

}  // namespace vorn::platform
