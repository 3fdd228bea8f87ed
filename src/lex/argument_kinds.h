// The kinds of numeric argument: the conversion of a number read as an argument
// and the range it must then lie in. The scanner's numeric_argument applies them;
// reading a download file back tries its candidate numbers through them.
#pragma once

#include <cmath>

namespace vorn {

// Kinds of numeric argument: the conversion and the accepted range of numeric_argument.
enum class ArgumentKind : int {
    SIGNED_65536 = 2,    // -65536 to 65536: a Q15 word after scaling
    UNCHECKED = 7,       // any value
    WORD_16BIT = 9,      // -32768 to 65535
    VOLTAGE = 10,        // volts (full scale +-10) to a converter code 0 to 65535
    INTEGER_32BIT = 211, // -2147483647 to 2147483647: a 32-bit integer of the controller
    Q16_16_VALUE = 227,  // -67108864 to 67108864 (2^26): a Q16.16 value, +-1024 after scaling
};

// The values a numeric argument kind accepts, after its conversion.
struct ArgumentRange {
    double low, high;
};

inline constexpr double lowest_volts = -10;
inline constexpr double highest_volts = 9.9997;

// Volts (full scale +-10) to a 16-bit converter code; out of scale gives a code
// that fails the range check.
inline double volts_to_code(double volts) {
    if (volts > highest_volts) return 66000;
    if (volts < lowest_volts) return -1;
    double code = volts * 32768 * 0.1;
    return volts < 0 ? code + 65536 : code;
}

// The range of a kind; false for an unknown kind.
inline bool argument_range(ArgumentKind kind, ArgumentRange& range) {
    using enum ArgumentKind;
    switch (kind) {
    case SIGNED_65536: range = {-65536, 65536}; return true;
    case UNCHECKED: range = {-INFINITY, INFINITY}; return true;
    case WORD_16BIT: range = {-32768, 65535}; return true;
    case VOLTAGE: range = {0, 65535}; return true;
    case INTEGER_32BIT: range = {-2147483647, 2147483647}; return true;
    case Q16_16_VALUE: range = {-67108864, 67108864}; return true;
    }
    return false;
}

}  // namespace vorn
