// The command codes: which controller command a command instruction selects,
// by name, and the keyword dumps show it with.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

namespace command_code {
#define COMMAND_CODE(code, keyword) inline constexpr int32_t keyword = code;
#include "output/command_codes.def"
#undef COMMAND_CODE
}  // namespace command_code

// The keyword of the statement that sends a command code; empty for a code no statement sends.
std::string_view command_keyword(int command_code);

}  // namespace vorn
