// A table of names by code, such as the hllcodes and the command codes: rows in
// rising code order, each code once, so that a name is found by binary search.
#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

namespace vorn {

struct CodeName {
    int code;
    std::string_view name;
};

// Whether the rows go by rising code, each code once: for a static_assert beside the table.
constexpr bool rises_by_code(std::span<const CodeName> rows) {
    const auto out_of_order = [](const CodeName& row, const CodeName& next) { return row.code >= next.code; };
    return std::adjacent_find(rows.begin(), rows.end(), out_of_order) == rows.end();
}

// The name of `code`; empty when no row has it.
constexpr std::string_view name_of_code(std::span<const CodeName> rows, int code) {
    const auto row = std::lower_bound(rows.begin(), rows.end(), code,
                                      [](const CodeName& row, int code) { return row.code < code; });
    return row != rows.end() && row->code == code ? row->name : std::string_view{};
}

}  // namespace vorn
