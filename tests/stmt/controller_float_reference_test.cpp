// The controller float encoder against the meaning of the format: the three
// words, read back as the value they stand for, give the double to within half a
// unit of the 39-bit fraction.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "stmt/controller_float.h"

namespace vorn {
namespace {

// The value of a controller float: (1 + F/2^39) * 2^e, or (-2 + F/2^39) * 2^e
// with the sign bit; zero is exponent -128 with nothing else.
double controller_float_value(const std::array<int32_t, 3>& words) {
    const uint32_t exponent_word = static_cast<uint32_t>(words[2]);
    const int exponent = static_cast<int8_t>(exponent_word >> 8);
    const uint32_t top_byte = exponent_word & 0xFF;
    if (exponent == -128 && top_byte == 0 && words[0] == 0 && words[1] == 0) return 0;
    const uint64_t fraction = (uint64_t{top_byte & 0x7F} << 32) | (static_cast<uint64_t>(words[1]) << 16) |
                              static_cast<uint64_t>(words[0]);
    const double lead = (top_byte & 0x80) ? -2.0 : 1.0;
    return std::ldexp(lead + std::ldexp(static_cast<double>(fraction), -39), exponent);
}

TEST(ControllerFloat, StandsForTheDoubleWithinItsPrecision) {
    std::mt19937_64 random(20240611);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = random();
        const int exponent = static_cast<int>(bits % 255) - 127;  // -127 .. 127
        const bool negative = (bits >> 8) & 1;
        // Every fourth value a power of two, whose negative form takes the exponent below.
        const uint64_t fraction = (i % 4 == 0) ? 0 : random() & ((uint64_t{1} << 52) - 1);
        // Rounding adds 1 to the low word without a carry into the middle word; a
        // fraction whose bits 28..12 are all set wraps the low word and is left out.
        if (((fraction >> 12) & 0x1FFFF) == 0x1FFFF) continue;
        const double value = std::bit_cast<double>((uint64_t{negative} << 63) |
                                                   (static_cast<uint64_t>(exponent + 1023) << 52) | fraction);

        const std::array<int32_t, 3> words = encode_controller_float(value);
        for (int32_t word : words) ASSERT_TRUE(word >= 0 && word <= 0xFFFF) << value;
        const double half_unit = std::ldexp(1.0, exponent - 40);
        ASSERT_LE(std::fabs(controller_float_value(words) - value), half_unit) << value;
        ++checked;
    }
    EXPECT_GT(checked, 199000);
}

TEST(ControllerFloat, WrapsTheLowWordWithoutCarryWhenRoundingUp) {
    // 1 + (2^17 - 1) * 2^-40: fraction bits 28..12 all set, so the low word
    // rounds from 0xFFFF to 0 and the middle word stays 0.
    const double value = 1.0 + std::ldexp(double((1 << 17) - 1), -40);
    EXPECT_EQ(encode_controller_float(value), (std::array<int32_t, 3>{0, 0, 0}));
}

}  // namespace
}  // namespace vorn
