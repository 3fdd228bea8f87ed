// printf-style formatting into a string, for the fixed formats of the listing and the log.
#pragma once

#include <string>

namespace vorn {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace vorn

#include <charconv>
#include <cstdint>

namespace vorn {

// The characters of "%0*X" with the given width: upper-case hexadecimal, zero-padded.
inline void append_hex(std::string& out, uint32_t value, int width) {
    char digits[8];
    int count = 0;
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = count; i < width; ++i) out.push_back('0');
    while (count > 0) out.push_back(digits[--count]);
}

// The characters of "%*d" with the given width: right-aligned, blank-padded.
inline void append_decimal(std::string& out, int32_t value, int width) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    for (int i = static_cast<int>(result.ptr - digits); i < width; ++i) out.push_back(' ');
    out.append(digits, result.ptr);
}

}  // namespace vorn
