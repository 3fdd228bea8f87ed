/*
 * Converts between controller floats, doubles and the decimal text a program would hold. A
 * candidate text is made by decimal_text, read back by scanned_value just as the scanner would,
 * and accepted when that reading fits; shortest_text repeats this with one more digit at a time.
 * For a controller float the starting estimate comes from controller_float_middle and the test is
 * that the reading encodes to the same three words.
 */
#include "decompile/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "lex/powers_of_ten.h"
#include "stmt/controller_float.h"

namespace vorn::decompile {
namespace {

constexpr int scanner_digits = 20;  // the scanner takes at most 20 digits in a number
constexpr int scanner_scale = 37;   // and a decimal exponent within +-37 of its digits

}  // namespace

// Compares the low 16 bits of each encoded word, since the encoder returns them as 32-bit integers
// and the download file holds 16-bit ones.
bool encodes_to(double value, const std::array<uint16_t, 3>& words) {
    const std::array<int32_t, 3> encoded = encode_controller_float(value);
    for (size_t i = 0; i < 3; ++i)
        if (static_cast<uint16_t>(encoded[i]) != words[i]) return false;
    return true;
}

// Prints the value in scientific form, strips the point and trailing zeros to get a bare mantissa,
// then places the point by the exponent. The value must be finite, because the text is split at
// its 'e'.
std::string decimal_text(double value, int digits) {
    if (value == 0) return "0";
    // The C library's "%.*e" (correctly rounded on every platform the compiler
    // is built for; the WebAssembly build's C++ library has no to_chars of a double).
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
    const char* end = buffer + std::clamp(length, 0, static_cast<int>(sizeof buffer) - 1);
    const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
    const size_t e = scientific.find('e');
    std::string mantissa;
    for (const char c : scientific.substr(0, e))
        if (c != '.') mantissa += c;
    int exponent = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is left for it to
    // read.
    const size_t digits_from = e + (scientific[e + 1] == '+' ? 2 : 1);
    std::from_chars(scientific.data() + digits_from, end, exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int count = static_cast<int>(mantissa.size());
    std::string text = value < 0 ? "-" : "";
    // Whole means that the last digit kept stands at the units or higher. 1500 at two digits gives
    // mantissa 15 and exponent 3, and 3 >= 1, so two zeros are appended. 0.0025 gives 25 and
    // exponent -3, so two zeros go between the point and the digits.
    const bool whole = exponent >= count - 1;
    if (whole && exponent < scanner_digits) {
        text += mantissa + std::string(static_cast<size_t>(exponent - (count - 1)), '0');
    } else if (!whole && exponent >= 0 && count <= scanner_digits) {
        text += mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                mantissa.substr(static_cast<size_t>(exponent) + 1);
    } else if (exponent < 0 && count - exponent <= scanner_digits) {
        text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        text += mantissa.substr(0, 1);
        if (count > 1) text += "." + mantissa.substr(1);
        text += "e" + std::to_string(exponent);
    }
    return text;
}

// Repeats the scanner's arithmetic step by step, because a correctly rounded conversion could
// differ in the last bit and encode to other words. For "2.5e-21" the digits gather to 25, the
// fraction digit makes the scale -1, the exponent takes it to -22, and one multiplication follows.
double scanned_value(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    double digits = 0;
    int scale = 0;
    bool fraction = false;
    size_t at = 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            fraction = true;
            continue;
        }
        digits = digits * 10 + (text[at] - '0');
        if (fraction) --scale;
    }
    if (at + 1 < text.size()) {
        int exponent = 0;
        std::from_chars(text.data() + at + (text[at + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
        scale += exponent;
    }
    if (scale != 0) digits *= power_of_ten(scale);
    return negative ? -digits : digits;
}

// Starting at one digit makes the first text that fits the one with the fewest significant digits;
// 17 digits are enough to tell any two doubles apart. The test gets the value as scanned, not the
// estimate. Nothing is returned when no text fits.
std::optional<std::string> shortest_text(double estimate, const std::function<bool(double)>& fits) {
    for (int digits = 1; digits <= 17; ++digits) {
        const std::string text = decimal_text(estimate, digits);
        const size_t exponent = text.find('e');
        if (exponent != std::string::npos) {
            // The scanner refuses an exponent that takes the number beyond +-37 places.
            const int places = std::atoi(text.c_str() + exponent + 1);
            if (places < -scanner_scale + digits || places > scanner_scale) continue;
        }
        if (fits(scanned_value(text))) return text;
    }
    return std::nullopt;
}

double controller_float_value(const std::array<uint16_t, 3>& words) {
    // The high byte of the last word is a signed exponent, and its low byte holds the sign bit and
    // the top 7 of 39 fraction bits. The words 0, 0, 0x0140 give exponent 1 and part 0.5, so 1.5 *
    // 2 = 3.
    const int exponent = static_cast<int8_t>(words[2] >> 8);
    const unsigned top = words[2] & 0xFF;
    if (words[2] == 0x8000 && words[1] == 0 && words[0] == 0) return 0;
    const uint64_t fraction = (static_cast<uint64_t>(top & 0x7F) << 32) | (static_cast<uint64_t>(words[1]) << 16) | words[0];
    const double part = std::ldexp(static_cast<double>(fraction), -39);
    // The mantissa is in two's complement: with the sign bit set it runs from -2 up to just below
    // -1, so the fraction is added to -2. The words 0, 0, 0x0180 give -2 * 2 = -4.
    return std::ldexp((top & 0x80) != 0 ? -2 + part : 1 + part, exponent);
}

double controller_float_middle(const std::array<uint16_t, 3>& words) {
    const double value = controller_float_value(words);
    if (value == 0) return 0;
    // The magnitude is rounded to 39 fraction bits by a carry that stops at the
    // low word: a magnitude whose low word is 0 is reached from above only.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent) * 2 - 1;
    const auto bits = static_cast<uint64_t>(std::ldexp(fraction, 39));
    if ((bits & 0xFFFF) != 0) return value;
    // Moves a quarter of the last fraction place away from zero, the middle of the half place that
    // rounds down to this magnitude. For 3, frexp gives exponent 2, the last place is 2^-38 and
    // the shift is 2^-40.
    return value + std::copysign(std::ldexp(0.25, exponent - 1 - 39), value);
}

std::optional<std::string> controller_float_text(const std::array<uint16_t, 3>& words, double low, double high) {
    // Zero has its own pattern with exponent -128, which the general formula would read as a tiny
    // nonzero number.
    if (words[2] == 0x8000 && words[1] == 0 && words[0] == 0) return "0";
    return shortest_text(controller_float_middle(words),
                         [&](double value) { return value >= low && value <= high && encodes_to(value, words); });
}

}  // namespace vorn::decompile
