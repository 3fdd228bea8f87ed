// The MessageTable: the numbered texts of every diagnostic.
#pragma once

#include <string_view>

namespace vorn {

inline constexpr int message_count = 97;
inline constexpr int first_warning_message = 86;  // warning w shows message 86 + w

// The text of message n; empty for a number outside the table.
std::string_view message_text(int number);

}  // namespace vorn
