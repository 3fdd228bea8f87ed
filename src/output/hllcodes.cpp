#include "output/hllcodes.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vorn {
namespace {

struct HllcodeRow {
    int code;
    std::string_view name;
};

constexpr HllcodeRow hllcode_rows[] = {
#define HLLCODE(code, identifier, display_name) {code, display_name},
#include "output/hllcodes.def"
#undef HLLCODE
};

// The lookup is a binary search: each code once, rising.
static_assert(std::ranges::adjacent_find(hllcode_rows, std::ranges::greater_equal{}, &HllcodeRow::code) ==
                  std::end(hllcode_rows),
              "hllcodes.def rows go by rising code");

}  // namespace

std::string_view hllcode_name(int code) {
    const auto* row = std::ranges::lower_bound(hllcode_rows, code, {}, &HllcodeRow::code);
    return row != std::end(hllcode_rows) && row->code == code ? row->name : std::string_view{};
}

}  // namespace vorn
