// Character classes of the scanner and the number scanner, one per byte value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorn {

enum CharClass : uint8_t { LETTER, DIGIT, OTHER, HEXDIGIT, END };

inline constexpr unsigned char end_marker = 127;

namespace detail {
constexpr std::array<CharClass, 256> make_char_classes() {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CharClass kind = OTHER;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#') kind = LETTER;
        else if (c >= '0' && c <= '9') kind = DIGIT;
        else if (c == end_marker) kind = CharClass::END;
        table[static_cast<size_t>(c)] = kind;
    }
    return table;
}
constexpr std::array<CharClass, 256> make_hex_classes() {
    std::array<CharClass, 256> table{};
    for (int c = 0; c < 256; ++c) {
        CharClass kind = OTHER;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) kind = HEXDIGIT;
        else if (c == end_marker) kind = CharClass::END;
        table[static_cast<size_t>(c)] = kind;
    }
    return table;
}
}  // namespace detail

// LETTER: letters, "_" and "#"; DIGIT: 0-9; END: 127; OTHER: everything else.
inline constexpr std::array<CharClass, 256> char_class_table = detail::make_char_classes();
// HEXDIGIT: 0-9, A-F, a-f; END: 127; OTHER: everything else.
inline constexpr std::array<CharClass, 256> hex_class_table = detail::make_hex_classes();

// What a byte is to a word: 0 none of it, else a letter, digit, "_" or "#",
// upper_case_letter set for A-Z (what the scanner lowercases): kept_word_byte
// for the others.
inline constexpr uint8_t kept_word_byte = 1;
inline constexpr uint8_t upper_case_letter = 2;
inline constexpr std::array<uint8_t, 256> word_byte_table = [] {
    std::array<uint8_t, 256> table{};
    for (size_t c = 0; c < 256; ++c)
        if (char_class_table[c] == LETTER || char_class_table[c] == DIGIT)
            table[c] = c >= 'A' && c <= 'Z' ? upper_case_letter | kept_word_byte : kept_word_byte;
    return table;
}();

// Whether the scanner passes over a byte between two tokens: a blank, a TAB, a
// newline or the ";" that starts a comment.
inline constexpr std::array<bool, 256> between_tokens_table = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', ';'}) table[c] = true;
    return table;
}();

inline CharClass char_class(unsigned char c) { return char_class_table[c]; }
inline CharClass hex_class(unsigned char c) { return hex_class_table[c]; }
inline uint8_t word_byte(unsigned char c) { return word_byte_table[c]; }
inline bool between_tokens(unsigned char c) { return between_tokens_table[c]; }

}  // namespace vorn
