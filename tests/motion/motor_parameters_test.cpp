// Motor and current-loop parameters.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

// Each row pairs a statement with the words it must compile to: the command code, the axis mask
// and, for some commands, a mask word whose bits mark variables, which are stored counted from
// zero, so var9 gives 8. curr_limit scales 100 to 511, 50 to 255 and 10 to 51, fractions cut, then
// stores low byte before high byte. pwm_freq takes one frequency for each used pair of the low
// four bits and sets both bits of that pair, so 5 becomes 15.
TEST(MotorParameters, CompileTheirValues) {
    expect_words({
        {"motor_par(1, -1)", {118, 1, 0, 0xFFFF}},
        {"motor_par(1, 65535)", {118, 1, 0, 0xFFFF}},
        {"flux_current(1, var2)", {121, 1, 1, 1}},
        {"curr_offset(1, 5)", {133, 1, 0, 5}},
        {"curr_limit(3, 100, 10)", {119, 3, 0x00FF, 0x0001, 0x0033, 0x0000}},
        {"curr_limit(1, 50)", {119, 1, 0xFF, 0}},
        {"curr_pid(1, 300, 2, 0)", {123, 1, 0x2C, 0x01, 2, 0, 0, 0}},
        {"motor_tech(3, brushless_dc, dc)", {124, 3, 49, 0, 0, 0}},
        {"motor_tech(1, ac_ind)", {124, 1, 1, 0}},
        {"pwm_freq(1, 20000)", {127, 3, 0x3F, 0x01}},
        {"pwm_freq(5, 20000, 10000)", {127, 15, 0x3F, 0x01, 0x7F, 0x02}},
        {"pwm_freq(0x18, 20000)", {127, 0x1C, 0x3F, 0x01}},  // bits 4 to 7 need no frequency
        {"encod_mag(1, 1000, 4, 1)", {128, 1, 0xE8, 0x03, 4, 1, 0x31, 0x08}},
        {"encod_mag(1, 0, 4, 1)", {128, 1, 0, 0, 4, 1, 0, 0}},
        {"outgain(1, var9)", {129, 1, 0x0001, 8}},
        {"outgain(1, 4)", {129, 1, 0, 4}},
    });
}

// The third string is the tail of the statement from the place of the report, so it pins the
// position as well as the message. A missing value is reported at the closing parenthesis. Mask 16
// in pwm_freq asks for no frequency, which makes even one too many.
TEST(MotorParameters, RefuseBadArguments) {
    expect_errors({
        {"motor_par(1, 65536)", "Number out of range", "6)"},
        {"motor_par(255, 1, 1, 1, 1, 1, 1, 1, 1, 1)", "Too Many Arguments", "1)"},
        {"curr_limit(1, 100.5)", "Number out of range", "100.5)"},
        {"curr_limit(1, var1)", "Number is Expected", "var1)"},
        {"curr_pid(1, 32768, 0, 0)", "Number out of range", "32768, 0, 0)"},
        {"curr_pid(1, 1, 2)", "Too Few Arguments", ")"},
        {"motor_tech(1, 5)", "Invalid constant", "5)"},
        {"motor_tech(1, on)", "Invalid constant", "on)"},
        {"pwm_freq(16, 20000)", "Too Many Arguments", ")"},
        {"pwm_freq(1, 999)", "Number out of range", "999)"},
        {"pwm_freq(3, 20000, )", "Number is Expected", ")"},
        {"pwm_freq(5, 20000)", "Too Few Arguments", ")"},
        {"encod_mag(1, 1000, 41, 1)", "Number out of range", "41, 1)"},
        {"encod_mag(3, 1000, 4, 1, 1000, 4)", "Too Few Arguments", ")"},
        {"encod_mag(3, 1000, 4, 1, 1000, 4, 1, 5)", "Too Many Arguments", ")"},
        {"outgain(1, 5)", "Number out of range", "5)"},
    });
}

}  // namespace
}  // namespace vorn::testing
