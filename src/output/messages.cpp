#include "output/messages.h"

#include <array>

namespace vorn {
namespace {

struct MessageRow {
    int number;
    std::string_view text;
};

constexpr MessageRow message_table[] = {
#define MESSAGE(number, identifier, text) {number, text},
#include "output/messages.def"
#undef MESSAGE
};

// The lookup indexes the rows by number: each number once, from 0 without gaps.
constexpr bool numbered_in_order() {
    for (size_t i = 0; i < std::size(message_table); ++i)
        if (message_table[i].number != static_cast<int>(i)) return false;
    return true;
}
static_assert(numbered_in_order(), "messages.def rows go by number, from 0 without gaps");

}  // namespace

std::string_view message_text(Message message) {
    const auto number = static_cast<size_t>(message);
    return number < std::size(message_table) ? message_table[number].text : std::string_view{};
}

}  // namespace vorn
