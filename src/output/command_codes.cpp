/*
 * Looks up a command code's keyword in a table generated from command_codes.def, whose rising
 * order, checked at compile time, the binary search needs.
 */
#include "output/command_codes.h"

#include "output/code_names.h"

namespace vorn {
namespace {

constexpr CodeName command_code_rows[] = {
#define COMMAND_CODE(code, keyword) {code, #keyword},
#include "output/command_codes.def"
#undef COMMAND_CODE
};
static_assert(rises_by_code(command_code_rows), "command_codes.def rows go by rising code");

}  // namespace

std::string_view command_keyword(int command_code) { return name_of_code(command_code_rows, command_code); }

}  // namespace vorn
