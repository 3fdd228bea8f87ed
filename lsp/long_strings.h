// A full-sync change carries the whole document as one JSON string; a general
// JSON parser reads it byte by byte at a cost beyond that of checking the
// program. This takes such long strings out of a message before it is parsed,
// decoded by a quicker reader, and leaves a short placeholder in their place.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::lsp {

// Shorter strings are left to the parser.
inline constexpr std::size_t long_string_length = 4096;

struct TakenStrings {
    std::string body;                 // the message with placeholder(i) standing for texts[i]
    std::vector<std::string> texts;   // decoded, in the order they stood
};

// The message with its long strings taken out, or nothing when none is taken:
// the message holds no long string, or one that the quick reader leaves to the
// parser (any byte beyond ASCII, an escape of a character beyond it, a control
// character, a string without its end). Replacing one string literal by another
// leaves the message exactly as valid as it was.
std::optional<TakenStrings> take_long_strings(std::string_view body);

// Which text a string value of the parsed message stands for, if it is a
// placeholder. A message may hold such a value itself: whoever puts the texts
// back checks that each placeholder stands exactly once.
std::optional<std::size_t> placeholder_index(std::string_view value, std::size_t text_count);

}  // namespace vorn::lsp
