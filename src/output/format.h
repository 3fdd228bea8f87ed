// printf-style formatting into a string, for the fixed formats of the listing and the log.
#pragma once

#include <string>

#include "platform/printf_format.h"

namespace vorn {

[[gnu::format(VORN_PRINTF_DIALECT, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace vorn

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vorn {

// The two upper-case hexadecimal digits of every byte value.
inline constexpr std::array<char, 512> hex_digit_pairs = [] {
    std::array<char, 512> pairs{};
    for (int byte = 0; byte < 256; ++byte) {
        pairs[static_cast<size_t>(2 * byte)] = "0123456789ABCDEF"[byte >> 4];
        pairs[static_cast<size_t>(2 * byte + 1)] = "0123456789ABCDEF"[byte & 0xF];
    }
    return pairs;
}();

// Writes the characters of "%0*X" with the given width (at most 8) at `out`:
// upper-case hexadecimal, zero-padded. Returns the end of what it wrote.
inline char* put_hex(char* out, uint32_t value, int width) {
    if (width == 4 && value <= 0xFFFF) {  // a 16-bit word, as most listing lines show
        std::memcpy(out, &hex_digit_pairs[2 * (value >> 8)], 2);
        std::memcpy(out + 2, &hex_digit_pairs[2 * (value & 0xFF)], 2);
        return out + 4;
    }
    int count = width;
    while (count < 8 && (value >> (4 * count)) != 0) ++count;
    for (int digit = count; digit-- > 0;) *out++ = "0123456789ABCDEF"[(value >> (4 * digit)) & 0xF];
    return out;
}

// The two decimal digits of every number from 0 to 99.
inline constexpr std::array<char, 200> decimal_digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (int number = 0; number < 100; ++number) {
        pairs[static_cast<size_t>(2 * number)] = static_cast<char>('0' + number / 10);
        pairs[static_cast<size_t>(2 * number + 1)] = static_cast<char>('0' + number % 10);
    }
    return pairs;
}();

// The decimal digits of a number from 0 on.
inline int decimal_digit_count(uint32_t number) {
    int count = 1;
    for (uint32_t bound = 10; count < 10 && number >= bound; bound *= 10) ++count;
    return count;
}

// Writes the characters of "%*d" with the given width at `out` (room for 11
// characters or the width): right-aligned, blank-padded. Returns the end.
inline char* put_decimal(char* out, int32_t value, int width) {
    if (value < 0) {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        const auto count = static_cast<int>(result.ptr - digits);
        for (int pad = count; pad < width; ++pad) *out++ = ' ';
        std::memcpy(out, digits, static_cast<size_t>(count));
        return out + count;
    }
    auto number = static_cast<uint32_t>(value);
    const int digits = decimal_digit_count(number);
    // The padding of the usual widths at one stroke, the digits over its end.
    if (width <= 4) std::memcpy(out, "    ", 4);
    else std::memset(out, ' ', static_cast<size_t>(width));
    char* const end = out + std::max(width, digits);
    char* at = end;
    for (; number >= 100; number /= 100) {
        at -= 2;
        std::memcpy(at, &decimal_digit_pairs[static_cast<size_t>(2 * (number % 100))], 2);
    }
    if (number >= 10) std::memcpy(at - 2, &decimal_digit_pairs[static_cast<size_t>(2 * number)], 2);
    else at[-1] = static_cast<char>('0' + number);
    return end;
}

// "%*d" of a number that mostly moves on by small steps from the one written
// before (a line number, an index): kept as text and counted on in it.
class RunningDecimal {
public:
    // What put() may write past the text's end (the text itself included).
    static constexpr size_t room = 16;

    explicit RunningDecimal(int width) : width_(width) { std::memset(text_, ' ', sizeof text_); }

    // Writes "%*d" of `value` at `out`, which has `room` bytes; returns the end of the text.
    char* put(char* out, int32_t value) {
        if (value != value_) {
            char& last = text_[digits_end - 1];
            if (value > value_ && value_ >= 0 && value - value_ == 1 && last != '9') {  // the usual next line
                ++last;
                value_ = value;
            } else {
                move_to(value);
            }
        }
        const auto shown = static_cast<size_t>(std::max(width_, length_));
        std::memcpy(out, text_ + digits_end - shown, room);  // one stroke of fixed length
        return out + shown;
    }

private:
    static constexpr size_t digits_end = 16;  // the digits end here, blanks before and after

    void move_to(int32_t value) {
        if (value > value_ && value_ >= 0 && value - value_ <= 4) {
            while (value_ < value) count_on();
            return;
        }
        write_anew(value);
    }
    // Out of line, so that the callers of put keep no buffer of their own.
    [[gnu::noinline]] void write_anew(int32_t value) {
        char digits[16];
        length_ = static_cast<int>(put_decimal(digits, value, 0) - digits);
        std::memset(text_, ' ', digits_end);
        std::memcpy(text_ + digits_end - static_cast<size_t>(length_), digits, static_cast<size_t>(length_));
        value_ = value;
    }
    // One more: the last digit up, a 9 carrying into the digit before, a
    // carry past the first digit making one more.
    void count_on() {
        ++value_;
        for (char* digit = text_ + digits_end - 1;; --digit) {
            if (*digit == ' ') {
                *digit = '1';
                ++length_;
                return;
            }
            if (*digit != '9') {
                ++*digit;
                return;
            }
            *digit = '0';
        }
    }

    int width_;
    int32_t value_ = -1;  // what the text shows; none yet
    int length_ = 0;      // its digits
    char text_[digits_end + room];
};

}  // namespace vorn
