// Vectors, cubic splines and table selection.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

// cubic_scale scales its factor by 16384 and stores it as two bytes, low byte first: 1.5 gives
// 0x6000, written as 0x00, 0x60. Its second value takes four bytes, so 100000 = 0x186A0 becomes
// 0xA0, 0x86, 0x01, 0x00, while a variable takes one word. In cubic_int the variables at the first
// and fourth places set bits 0 and 3 of the mask, 0x09.
TEST(VectorsAndSplines, CompileTheirValues) {
    expect_words({
        {"viewvec(15, 7)", {131, 15, 7}},
        {"vector4_block(15, on, 0)", {132, 15, 1, 0, 0, 0}},
        {"vector4_block(12, off)", {132, 12, 0, 0}},
        {"cubic_rate(5)", {161, 0, 5}},
        {"cubic_rate(var3)", {161, 1, 2}},
        {"cubic_scale(1, 1.5, 100000)", {176, 1, 0, 0x00, 0x60, 0xA0, 0x86, 0x01, 0x00}},
        {"cubic_scale(1, -2, -1)", {176, 1, 0, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"cubic_scale(1, 0x1, var2)", {176, 1, 2, 0x00, 0x40, 1}},  // the factor is scaled in hexadecimal too
        {"cubic_int(10, 20, 300, 4)", {177, 0, 10, 20, 300, 4}},
        {"cubic_int(var1, 20, 300, var2)", {177, 0x09, 0, 20, 300, 1}},
        {"table_sel(6, 1, 128)", {162, 6, 1, 128}},
    });
}

// A factor of 2 is refused where -2 is accepted: 2 * 16384 = 32768 no longer fits a signed word.
// vector4_block takes one value for 3 or 12 and two for 15; other codes such as 5 are refused. In
// cubic_int a fifth value is still read and then counted as too many, but a sixth is reported
// where it stands.
TEST(VectorsAndSplines, RefuseBadArguments) {
    expect_errors({
        {"viewvec(16, 0)", "Invalid axes code", "16, 0)"},
        {"viewvec(var1, 0)", "Invalid axes code", "var1, 0)"},
        {"viewvec(1, 8)", "Invalid m", "8)"},
        {"viewvec(1 2)", " ',' Expected", "2)"},
        {"vector4_block(3, 2)", "Invalid constant", "2)"},
        {"vector4_block(3, var1)", "Invalid constant", "var1)"},
        {"vector4_block(5, 1)", "Invalid axes code", "5, 1)"},
        {"vector4_block(12, 1, 1)", "Too Many Arguments", ")"},
        {"vector4_block(15, 1)", "Too Few Arguments", ")"},
        {"cubic_rate(4)", "Invalid block transfer rate", "4)"},
        {"cubic_rate(512)", "Invalid block transfer rate", "512)"},
        {"cubic_rate(on)", "Invalid block transfer rate", "on)"},
        {"cubic_scale(1, 2, 0)", "Wrong number of points", "2, 0)"},
        {"cubic_scale(1, 1)", "Too Few Arguments", ")"},
        {"cubic_scale(1, 1, 2, 1)", "Too Many Arguments", ")"},
        {"cubic_int(10, 20, 300, 0)", "Number out of range", "0)"},
        {"cubic_int(2001, 0, 0, 1)", "Wrong number of points", "2001, 0, 0, 1)"},
        {"cubic_int(10, 20, 300)", "Too Few Arguments", ")"},
        {"cubic_int(10, 20, 300, 4, 5)", "Too Many Arguments", ")"},
        {"cubic_int(10, 20, 300, 4, 5, 6)", "Too Many Arguments", "6)"},
        {"cubic_int(on, 20, 300, 4)", "Syntax error", "on, 20, 300, 4)"},
        {"table_sel(1, 0)", "Number out of range", "0)"},
        {"table_sel(3, 1)", "Too Few Arguments", ")"},
    });
}

}  // namespace
}  // namespace vorn::testing
