// Servo loop and motion parameters, the bounded number list and controller control.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

// The mask takes two words in ctrl and posbrk_out and one in ctrl_ka, and in notch it comes before
// the axes, where var1 as the first value after the axes sets bit 1. maxacc scales by 32768 and
// keeps 16 bits, so 0.25 gives 8192 and 2 gives 0. kilimit and reset have no mask and cut
// fractions.
TEST(ServoParameters, CompileTheirValues) {
    expect_words({
        {"ctrl(1, 100, 10, 1000, 0)", {98, 1, 0, 0, 100, 10, 1000, 0}},
        {"ctrl_ka(3, 5, var2)", {89, 3, 0x0002, 5, 1}},
        {"velmode(1, -0.5)", {112, 1, 0, 0x8000, 0xFFFF}},
        {"override(var7)", {139, 1, 6}},
        {"override(1.5)", {139, 0, 0x8000, 0x0001}},
        {"maxacc(1, 0.25)", {113, 1, 0, 8192}},
        {"maxacc(1, 0x1)", {113, 1, 0, 32768}},  // scaled in hexadecimal too
        {"maxacc(1, 2)", {113, 1, 0, 0}},
        {"estop_acc(1, var1)", {134, 1, 1, 0}},
        {"cscale(2, 1)", {138, 2, 0, 32768}},
        {"posbrk_out(1, 1, 2, var3, 65535)", {125, 1, 4, 0, 1, 2, 2, 65535}},
        {"kilim(5, 14, 0)", {116, 5, 14, 0}},
        {"kilimit(1, 13.9)", {116, 1, 13}},
        {"notch(4, 600, 1)", {140, 0, 4, 600, 1}},
        {"notch(4, var1, 1)", {140, 0x0002, 4, 0, 1}},
        {"vorn_autostart(on)", {163, 85}},
        {"vorn_autostart(off)", {163, 0}},
        {"sighll()", {148}},
        {"reset(170, 170.5)", {114, 170, 170}},
    });
}

// Ranges are checked before the fraction is cut: 14.5 is refused by kilim although it would be cut
// to the valid 14. Commands with a fixed form, such as override and sighll, report a surplus
// argument as a missing parenthesis, while list commands count their values and report too many.
TEST(ServoParameters, RefuseBadArguments) {
    expect_errors({
        {"ctrl(1, 32768, 0, 0, 0)", "Number out of range", "32768, 0, 0, 0)"},
        {"ctrl(1, 1, 2, 3)", "Too Few Arguments", ")"},
        {"ctrl_ka(1, 1, 2)", "Too Many Arguments", ")"},
        {"velmode(1, 1024.5)", "Number out of range", "5)"},
        {"override(on)", "Number is Expected", "on)"},
        {"override(1, 2)", "Syntax Error: missing ) ", ", 2)"},
        {"maxacc(1, 2.5)", "Number out of range", "5)"},
        {"maxacc(1, -1)", "Number out of range", "-1)"},
        {"posbrk_out(1, 1, 2, 3)", "Too Few Arguments", ")"},
        {"posbrk_out(1, 1, 2, 3, 65536)", "Number out of range", "65536)"},
        {"kilim(5, 14.5, 0)", "Number out of range", "14.5, 0)"},
        {"kilim(5, 1)", "Too Few Arguments", ")"},
        {"kilim(5, 1, 2, 3)", "Too Many Arguments", ")"},
        {"kilim(1, var1)", "Number is Expected", "var1)"},
        {"kilim(255, 1, 1, 1, 1, 1, 1, 1, 1, 1)", "Too Many Arguments", "1)"},
        {"notch(3, 600, 1)", "Invalid axes code", "3, 600, 1)"},
        {"notch(var1, 600, 1)", "Number is Expected", "var1, 600, 1)"},
        {"notch(4, 600, var1)", "Number is Expected", "var1)"},
        {"notch(4, 600, on)", "Syntax error", "on)"},
        {"notch(4, 1651, 1)", "Number out of range", "1651, 1)"},
        {"notch(4, 600)", "Too Few Arguments", ")"},
        {"vorn_autostart(1)", "Syntax error", "1)"},
        {"vorn_autostart(on, 1)", "Syntax Error: missing ) ", ", 1)"},
        {"sighll(1)", "Syntax Error: missing ) ", "1)"},
        {"reset(170, 171)", "Wrong reset signature", "171)"},
        {"reset(170)", "Too Few Arguments", ")"},
        {"reset(170, 170, 170)", "Too Many Arguments", "170)"},
        {"reset(var1, 170)", "Number is Expected", "var1, 170)"},
    });
}

// The expected signature comes from the compile settings, so 85 and 0x55 both match once it is set
// to 0x55. The default 170 is then refused at the first argument already; in the test above 170
// passed and only the second argument, 171, was reported.
TEST(ServoParameters, ResetCarriesTheConfiguredSignature) {
    CompileOptions options;
    options.settings.reset_signature = 0x55;
    expect_words({{"reset(85, 0x55)", {114, 85, 85}}}, options);
    expect_errors({{"reset(170, 170)", "Wrong reset signature", "170, 170)"}}, options);
}

}  // namespace
}  // namespace vorn::testing
