#include "output/messages.h"

#include <array>

namespace vorn {
namespace {

constexpr std::array<std::string_view, message_count> message_table = {
#define MESSAGE(number, text) text,
#include "output/messages.def"
#undef MESSAGE
};

}  // namespace

std::string_view message_text(int number) {
    if (number < 0 || number >= message_count) return {};
    return message_table[static_cast<size_t>(number)];
}

}  // namespace vorn
