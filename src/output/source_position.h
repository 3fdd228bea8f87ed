// Where a report points.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

// The column of the scanner's look-ahead character (or the token's first
// character), the source line as read, its newline included, and that line's
// number in the prepared program (from 1).
struct SourcePosition {
    int32_t column = 0;
    std::string_view line;
    int32_t line_number = 0;
};

}  // namespace vorn
