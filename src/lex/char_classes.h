// Character classes of the scanner and the number scanner, one per byte value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

enum CharClass : uint8_t { LETTER = 0, DIGIT = 1, COMMENT = 2, OTHER = 3, HEXDIGIT = 4, END = 5 };

inline constexpr unsigned char end_marker = 127;

namespace detail {
constexpr std::array<CharClass, 256> make_char_classes() {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CharClass kind = OTHER;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#') kind = LETTER;
        else if (c >= '0' && c <= '9') kind = DIGIT;
        else if (c == ';') kind = COMMENT;
        else if (c == end_marker) kind = END;
        table[static_cast<size_t>(c)] = kind;
    }
    return table;
}
constexpr std::array<CharClass, 256> make_hex_classes() {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CharClass kind = OTHER;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) kind = HEXDIGIT;
        else if (c == end_marker) kind = END;
        table[static_cast<size_t>(c)] = kind;
    }
    return table;
}
}  // namespace detail

// LETTER: letters, "_" and "#"; DIGIT: 0-9; COMMENT: ";"; END: 127; OTHER: everything else.
inline constexpr std::array<CharClass, 256> CharClassTable = detail::make_char_classes();
// HEXDIGIT: 0-9, A-F, a-f; END: 127; OTHER: everything else.
inline constexpr std::array<CharClass, 256> HexClassTable = detail::make_hex_classes();

inline CharClass char_class(unsigned char c) { return CharClassTable[c]; }
inline CharClass hex_class(unsigned char c) { return HexClassTable[c]; }

}  // namespace vorn
