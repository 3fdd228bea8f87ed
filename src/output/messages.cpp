/*
 * Answers what a numbered message says, is called and counts as, from a table filled at compile
 * time out of messages.def, in which a message's number is also its row.
 */
#include "output/messages.h"

#include <array>
#include <string>

namespace vorn {
namespace {

struct MessageRow {
    int number;
    std::string_view identifier;
    std::string_view text;
};

constexpr MessageRow message_table[] = {
#define MESSAGE(number, identifier, text) {number, #identifier, text},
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
    // A negative value becomes a huge size_t, so the single bound check turns away numbers on both
    // sides of the table.
    const auto number = static_cast<size_t>(message);
    return number < std::size(message_table) ? message_table[number].text : std::string_view{};
}

std::string_view message_identifier(Message message) {
    const auto number = static_cast<size_t>(message);
    return number < std::size(message_table) ? message_table[number].identifier : std::string_view{};
}

int message_count() { return static_cast<int>(std::size(message_table)); }

bool message_is_warning(Message message) { return static_cast<int>(message) >= first_warning_message; }

std::string message_code(Message message) {
    const std::string digits = std::to_string(static_cast<int>(message));
    // Pads to three digits: 7 gets two zeros and becomes "VORN007". The size test keeps 3 -
    // digits.size() from wrapping once a number has four digits.
    return "VORN" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

}  // namespace vorn
