// Text as a program's standard output or error shows it: its lines ended by the
// platform's console line end.
#pragma once

#include <string>
#include <string_view>

#include "platform/child_process.h"

namespace vorn::testing {

inline std::string console_text(std::string_view lines) {
    std::string text;
    for (const char c : lines) {
        if (c == '\n') text += platform::console_line_end();
        else text += c;
    }
    return text;
}

}  // namespace vorn::testing
