// Gearing and cams: master and slave codes, probe inputs, ratios and cam words.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

TEST(Gearing, CompilesRatiosAndCamWords) {
    // A ratio is sent as its value times 128 in 16 bits: 1.5 gives 192, -0.5 gives -64 or 0xFFC0,
    // and 255.9921875 gives 32767, the largest that fits. In the last row the mask 0x09 has bits 0
    // and 3 set for the first and fourth arguments, var1 and var2, sent as 0 and 1.
    expect_words({
        {"gear(1, 6, 1.5, -0.5)", {156, 1, 6, 0, 192, 0xFFC0}},
        {"gear(1, 2, 255.9921875)", {156, 1, 2, 0, 0x7FFF}},
        {"gear(1, 2, -256)", {156, 1, 2, 0, 0x8000}},
        {"gear(1, 2, 0x2)", {156, 1, 2, 0, 256}},  // ratios are scaled in hexadecimal too
        {"gear(1, 2, var4)", {156, 1, 2, 1, 3}},
        {"gear_pos(1, 2, 1, 100000)", {157, 1, 2, 0, 128, 0x86A0, 0x0001}},
        {"gear_probe(1, 2, 2.7, 1)", {158, 1, 2, 2, 0, 128}},
        {"cam(1, 2, 100, 32767)", {164, 1, 2, 0, 100, 32767}},
        {"cam_pos(1, 2, var3, 10, 20)", {165, 1, 2, 0x0001, 0, 2, 10, 20}},
        {"cam_probe(1, 2, 4, 5, var6)", {166, 1, 2, 4, 2, 5, 5}},
        {"cam_point(1, 2, 70000, 5, -1)", {179, 0, 1, 2, 0x1170, 5, 0, 0xFFFF, 0xFFFF}},
        {"cam_point(var1, 2, 3, var2, 4)", {179, 0x09, 0, 2, 3, 1, 4, 0}},
    });
}

TEST(Gearing, RefusesBadArguments) {
    // 0.005 * 128 is 0.64, less than one step, hence too small. The master 3 is refused because it
    // names two axes. Slaves may be several with a ratio for each, as 6 with two ratios shows
    // above, but the slave mask 3 contains the bit of master 1.
    expect_errors({
        {"gear(1, 2, 256)", "Ratio too large", "256)"},
        {"gear(1, 2, -256.5)", "Ratio too large", "-256.5)"},
        {"gear(1, 2, 0.005)", "Ratio too small", "0.005)"},
        {"gear(3, 4, 1)", "Invalid N for master ", "3, 4, 1)"},
        {"gear(var1, 4, 1)", "Invalid axes code", "var1, 4, 1)"},
        {"gear(1, 3, 1)", "Invalid M for slave ", "3, 1)"},
        {"gear(1, var2, 1)", "Invalid M for slave ", "var2, 1)"},
        {"gear(1 2, 1)", " ',' Expected", "2, 1)"},
        {"gear(1, 2)", "Too Few Arguments", ")"},
        {"gear(1, 2, 1, 1)", "Too Many Arguments", ")"},
        {"gear(1, 2, on)", "Number is Expected", "on)"},
        {"gear_probe(1, 2, 3, 1)", "Invalid *EXT probe input value", "3, 1)"},
        {"gear_probe(1, 2, 1, )", "Number is Expected", ")"},
        {"cam_probe(1, 2, 3, 1, 1)", "Invalid axes code", "3, 1, 1)"},
        {"cam(1, 2, 32768, 0)", "Number out of range", "32768, 0)"},
        {"cam(1, 2, 0, -1)", "Number out of range", "-1)"},
        {"cam_pos(1, 2, 1, 2)", "Too Few Arguments", ")"},
        {"cam_point(1, 2, 3, 4, 5, 6)", "Too Many Arguments", "6)"},
        {"cam_point(1, 2, 3, 4)", "Too Few Arguments", ")"},
    });
}

}  // namespace
}  // namespace vorn::testing
