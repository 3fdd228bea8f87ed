// The value of one hexadecimal digit, as URIs' percent escapes and JSON's \u
// escapes write it.
#pragma once

namespace vorn::lsp {

// 0 to 15, or -1 when the character is not a hexadecimal digit (either case).
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace vorn::lsp
