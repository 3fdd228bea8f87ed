// printf-style formatting into a string, for the fixed formats of the listing and the log.
#pragma once

#include <string>

namespace vorn {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace vorn
