// printf-style formatting into a string, for the fixed formats of the listing and the log.
#pragma once

#include <string>

namespace vorn {

[[gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace vorn

#include <charconv>
#include <cstdint>

namespace vorn {

// Writes the characters of "%0*X" with the given width (at most 8) at `out`:
// upper-case hexadecimal, zero-padded. Returns the end of what it wrote.
inline char* put_hex(char* out, uint32_t value, int width) {
    int count = width;
    while (count < 8 && (value >> (4 * count)) != 0) ++count;
    for (int digit = count; digit-- > 0;) *out++ = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
    return out;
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
