#include "output/command_codes.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vorn {
namespace {

struct CommandCodeRow {
    int code;
    std::string_view keyword;
};

constexpr CommandCodeRow command_code_rows[] = {
#define COMMAND_CODE(code, keyword) {code, #keyword},
#include "output/command_codes.def"
#undef COMMAND_CODE
};

// The lookup is a binary search: each code once, rising.
static_assert(std::ranges::adjacent_find(command_code_rows, std::ranges::greater_equal{}, &CommandCodeRow::code) ==
                  std::end(command_code_rows),
              "command_codes.def rows go by rising code");

}  // namespace

std::string_view command_keyword(int command_code) {
    const auto* row = std::ranges::lower_bound(command_code_rows, command_code, {}, &CommandCodeRow::code);
    return row != std::end(command_code_rows) && row->code == command_code ? row->keyword : std::string_view{};
}

}  // namespace vorn
