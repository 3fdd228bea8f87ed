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
    char* first = digits + sizeof digits;
    do {
        *--first = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0);
    const auto count = static_cast<int>(digits + sizeof digits - first);
    if (count < width) out.append(static_cast<size_t>(width - count), '0');
    out.append(first, digits + sizeof digits);
}

// The characters of "%*d" with the given width: right-aligned, blank-padded.
inline void append_decimal(std::string& out, int32_t value, int width) {
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    const auto count = static_cast<int>(result.ptr - digits);
    if (count < width) out.append(static_cast<size_t>(width - count), ' ');
    out.append(digits, result.ptr);
}

}  // namespace vorn
