// The MessageTable: the numbered texts of every diagnostic.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorn {

enum class Message : int16_t {
#define MESSAGE(number, identifier, text) identifier = number,
#include "output/messages.def"
#undef MESSAGE
};

// The text of a message.
std::string_view message_text(Message message);

}  // namespace vorn
