/*
 * Pins the controller float encoder to fixed word triples for zero, both signs, fractions and
 * magnitudes outside the format's range.
 */
#include <gtest/gtest.h>

#include "stmt/controller_float.h"

namespace vorn {
namespace {

struct FloatCase {
    double value;
    std::array<int32_t, 3> words;  // low, middle, exponent word
};

TEST(ControllerFloat, EncodesTheWorkedValues) {
    // -5 is (-2 + 0.75) * 2^2, hence 0x02E0. 1e40 saturates at the largest value and 1e-40 becomes
    // zero.
    const FloatCase cases[] = {
        {0.0, {0, 0, 0x8000}},          {-0.0, {0, 0, 0x8000}},       {1.0, {0, 0, 0x0000}},
        {-1.0, {0, 0, 0xFF80}},         {0.5, {0, 0, 0xFF00}},        {2.0, {0, 0, 0x0100}},
        {-5.0, {0, 0, 0x02E0}},         {100.0, {0, 0, 0x0648}},      {0.1, {0xCCCD, 0xCCCC, 0xFC4C}},
        {2.5, {0, 0, 0x0120}},          {1e40, {0xFFFF, 0xFFFF, 0x7F7F}}, {-1e40, {0, 0, 0x7F80}},
        {1e-40, {0, 0, 0x8000}},
    };
    for (const FloatCase& c : cases) EXPECT_EQ(encode_controller_float(c.value), c.words) << c.value;
}

}  // namespace
}  // namespace vorn
