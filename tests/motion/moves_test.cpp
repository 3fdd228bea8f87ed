// Point-to-point moves, circles and linear moves: the axis value list with its
// value forms, scaling, value mask and counting rules.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"
#include "support/repeated.h"

namespace vorn::testing {
namespace {

// The first value is scaled by 0x8000 into one word, so 0.5 gives 0x4000 and the upper limit 2
// wraps to 0. Distances lose their fraction towards zero, -100.9 becoming -100, and take two
// words, low word first. The last value of axmove has 16 fraction bits: 2.5 is stored as 0x8000,
// 2. A variable takes a single word whatever the form, and its bit in the two-word mask is its
// position in the list: var1 third and var2 fifth give 0x14.
TEST(PointToPointMoves, CompileTheirValueForms) {
    expect_words({
        {"axmove(1, 0.5, 1000, 2.5)", {0x0060, 1, 0, 0, 0x4000, 0x03E8, 0, 0x8000, 2}},
        {"axmove(1, 2, -1, 1024)", {96, 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0x0400}},
        {"axmove(1, 0.5, -100.9, -0.5)", {96, 1, 0, 0, 0x4000, 0xFF9C, 0xFFFF, 0x8000, 0xFFFF}},
        {"axmove(1, 0x8000, 0, 0x4000000)", {96, 1, 0, 0, 0x8000, 0, 0, 0, 0x0400}},  // hexadecimal: raw
        {"axmove(1, var5, 0, 0)", {96, 1, 1, 0, 4, 0, 0, 0, 0}},
        {"axmove(3, 1, 2, var1, 1, var2, 3)", {96, 3, 0x14, 0, 0x8000, 2, 0, 0, 0x8000, 1, 0, 3}},
        {"rel_axmove_s(1, 1, 1, 1)", {117, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"axmove_s(1, 1, 1, 1)", {130, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"segment(1, 1, 1, 1)", {137, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"segment_s(1, 1, 1, 1)", {146, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"relmove(1, 1, 1, 1)", {174, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"rel_axmove_slave(1, 1, 1, 1)", {174, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"rel_axmove(1, 1, 1, 1)", {183, 1, 0, 0, 0x8000, 1, 0, 0, 1}},
        {"axmove_t(1, 1, 2, 8388607)", {143, 1, 0, 0, 0x8000, 2, 0, 0xFFFF, 0x007F}},
        {"rel_axmove_t(1, 1, 2, 3)", {120, 1, 0, 0, 0x8000, 2, 0, 3, 0}},
        {"segment_t(1, 8388607, 0, -5)", {147, 1, 0, 0, 0xFFFF, 0x007F, 0, 0, 0xFFFB, 0xFFFF}},
        {"axmove_f(1, 1, 2, var1, 5)", {0x00BC, 1, 4, 0, 0x8000, 0, 2, 0, 5, 0}},
        {"axmove_f(255, 1, 2, 3, 4)", {188, 255, 0, 0, 0x8000, 0, 2, 3, 0, 4, 0}},
    });
}

TEST(PointToPointMoves, FillAllEightAxes) {
    // Literals fill the longest form: four leading words (code, axes, two mask words) and 1 + 2 +
    // 2 words for each axis, so 4 + 8 * 5 = 44.
    EXPECT_EQ(compile_statement("axmove(255" + repeated(", 1, 2, 3", 8) + ")").words.size(), 44U);
    // The first value of segment_t takes two words as well, so each axis needs six: 4 + 8 * 6 =
    // 52.
    EXPECT_EQ(compile_statement("segment_t(255" + repeated(", 1, 2, 3", 8) + ")").words.size(), 52U);
}

// The limits are tried from both sides: 1024 in the last value is accepted in its raw form
// 0x4000000, and 0x4000001 is refused. A surplus value can be reported in two places. While it
// still fits it is read first and the count fails at the closing parenthesis; once the list is
// full, the report stands at the value itself.
TEST(PointToPointMoves, RefuseBadLists) {
    expect_errors({
        {"axmove(3, 0.5, 1000, 2.5)", "Too Few Arguments", ")"},
        {"axmove(1)", "Too Few Arguments", ")"},
        {"axmove(0)", "Too Few Arguments", ")"},
        {"axmove(0, 1, 2, 3)", "Too Many Arguments", ")"},
        {"axmove(1, 1, 2, 3, 0)", "Too Many Arguments", ")"},
        {"axmove(1, 2.0001, 0, 0)", "Number out of range", "1, 0, 0)"},  // after the scaled number
        {"axmove(1, 70000, 0, 0)", "Number out of range", "70000, 0, 0)"},
        {"axmove(1, -0.5, 0, 0)", "Number out of range", "-0.5, 0, 0)"},
        {"axmove(1, 1, 0, 1024.5)", "Number out of range", "5)"},
        {"axmove(1, 1, 0, 0x4000001)", "Number out of range", "0x4000001)"},
        {"axmove(1 2, 3)", " ',' Expected", "2, 3)"},
        {"axmove(1, , 2)", "Number is Expected", ", 2)"},
        {"axmove(3, )", "Number is Expected", ")"},
        {"axmove(1, on, 2, 3)", "Number is Expected", "on, 2, 3)"},
        {"axmove(var1, 1, 2, 3)", "Invalid axes code", "var1, 1, 2, 3)"},
        {"axmove 1", "Syntax Error: missing ( ", "1"},
        {"axmove(- 1, 1, 2, 3)", "Invalid expression", "- 1, 1, 2, 3)"},  // the scanner's message alone
        {"axmove(1, 1, 2, 0x)", "Invalid number", "x)"},
        {"axmove(255" + repeated(", 1, 2, 3", 4) + ",\n" + repeated(", 1, 2, 3", 4).substr(2) + ", 1)",  // 44 words held
         "Too Many Arguments", "1)"},
        {"segment_t(1, -1, 0, 0)", "Number out of range", "-1, 0, 0)"},
        {"segment_t(1, 0, 8388608, 0)", "Number out of range", "8388608, 0)"},
        {"axmove_f(1, 1, 2, 3)", "Too Few Arguments", ")"},
        {"axmove_f(1, 1, 2, 3, 4, 1)", "Too Many Arguments", ")"},  // the fifth value still fits
        {"axmove_f(1, 1, 2, 3, 4, 1, 6)", "Too Many Arguments", "6)"},
    });
}

// One mask word is enough here, as circle has six values and its six variables give 0x3F. Only the
// fourth value of circle carries 16 fraction bits, 1.5 becoming 0x8000, 1; the others are whole
// numbers in two words, low word first.
TEST(Interpolation, CompilesCirclesAndLinearMoves) {
    expect_words({
        {"circle(3, 0, 0, 1000, 1.5, 0, 0)", {184, 3, 0, 0, 0, 0, 0, 1000, 0, 0x8000, 1, 0, 0, 0, 0}},
        {"circle(3, var1, var2, var3, var4, var5, var6)", {184, 3, 0x3F, 0, 1, 2, 3, 4, 5}},
        {"circle(259, 1, 2, 3, 4, 5, 6)", {184, 259, 0, 1, 0, 2, 0, 3, 0, 0, 4, 5, 0, 6, 0}},
        {"linear_move(1, 5, 0.5)", {185, 1, 0, 5, 0, 0x8000, 0}},
        {"linear_move_s(1, 2, 0, 0, 0)", {186, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"linear_move_t(2, var2, 7)", {187, 2, 1, 1, 7, 0}},
    });
    // Three leading words and two values of two words for each of eight axes: 3 + 8 * 4 = 35.
    EXPECT_EQ(compile_statement("linear_move(255" + repeated(", 1, 2", 8) + ")").words.size(), 35U);
}

// circle accepts the axes codes 3 and 259 above, but neither a single axis nor three of them. The
// fourth value 1025 is reported at its last digit, after the scaled number was read, whereas the
// whole number -1 is reported at its first character.
TEST(Interpolation, RefusesBadLists) {
    expect_errors({
        {"circle(1, 1, 2, 3, 4, 5, 6)", "Invalid axes code", "1, 1, 2, 3, 4, 5, 6)"},
        {"circle(7, 1, 2, 3, 4, 5, 6)", "Invalid axes code", "7, 1, 2, 3, 4, 5, 6)"},
        {"circle(3, 1, 2, 3, 4, 5)", "Too Few Arguments", ")"},
        {"circle(3, 1, 2, 3, 4, 5, 6, 7)", "Too Many Arguments", "7)"},
        {"circle(3, 1, 2, 3, 1025, 5, 6)", "Number out of range", "5, 5, 6)"},
        {"linear_move(255" + repeated(", 1, 2", 8) + ", 3)", "Too Many Arguments", ")"},  // the 17th value still fits
        {"linear_move_t(1, 100, -1)", "Number out of range", "-1)"},
        {"linear_move_s(1, 2, 0, 0)", "Too Few Arguments", ")"},
    });
}

}  // namespace
}  // namespace vorn::testing
