// A text written a number of times over, for programs that fill a table or
// reach a limit.
#pragma once

#include <string>
#include <string_view>

namespace vorn::testing {

inline std::string repeated(std::string_view text, int count) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

}  // namespace vorn::testing
