// The powers of ten a decimal number is scaled by, and the words they give.
#include <gtest/gtest.h>

#include <cmath>

#include "lex/powers_of_ten.h"
#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

TEST(PowersOfTen, AreWhatGlibcPowReturns) {
#ifndef __GLIBC__
    GTEST_SKIP() << "the table holds glibc's pow(10, k); this C library's pow may differ in the last digits";
#endif
    volatile double ten = 10;  // computed at run time, not folded by the compiler
    for (int k = lowest_power_of_ten; k <= highest_power_of_ten; ++k)
        EXPECT_EQ(power_of_ten(k), std::pow(ten, k)) << "10^" << k;
}

// Digits times a power of ten, not the double nearest to the decimal text: the
// nearest double to 0.00048828125 (2^-11) would give 16 and 32.
TEST(PowersOfTen, ScaledNumbersGiveTheControllerWordsOfDigitsTimesAPowerOfTen) {
    expect_words({
        {"axmove(1, 0.00048828125, 0, 0.00048828125)", {96, 1, 0, 0, 15, 0, 0, 31, 0}},
        {"axmove(1, 0.00732421875, 0, 0.00732421875)", {96, 1, 0, 0, 239, 0, 0, 479, 0}},
        {"axmove(1, 25e-5, 15e8, 3e-1)", {96, 1, 0, 0, 8, 0x2F00, 0x5968, 19660, 0}},
        {"gear(1, 2, 255.9921875)", {156, 1, 2, 0, 0x7FFF}},
    });
}

}  // namespace
}  // namespace vorn::testing
