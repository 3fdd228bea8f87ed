// The hllcodes: the opcode of each instruction the compiler emits, by name, and
// the short names a dump shows them with.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

namespace hllcode {
#define HLLCODE(code, identifier, display_name) inline constexpr int32_t identifier = code;
#include "output/hllcodes.def"
#undef HLLCODE
}  // namespace hllcode

// The display name of an hllcode ("if", "assign var+const", "command", ...);
// empty for a code the compiler never emits.
std::string_view hllcode_name(int code);

}  // namespace vorn
