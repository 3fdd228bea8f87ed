// The MessageTable: the numbered texts of every diagnostic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

enum class Message : int16_t {
#define MESSAGE(number, identifier, text) identifier = number,
#include "output/messages.def"
#undef MESSAGE
};

// The first message that is the text of a warning; every one before it is an error's.
inline constexpr int first_warning_message = 86;

// The text of a message.
std::string_view message_text(Message message);

// Its name in the compiler ("INVALID_M").
std::string_view message_identifier(Message message);

// How many numbered messages there are (numbers 0 to message_count() - 1).
int message_count();

bool message_is_warning(Message message);

// The message's stable code, from its number: "VORN036". Machine-read
// diagnostics name their rule by it.
std::string message_code(Message message);

}  // namespace vorn
