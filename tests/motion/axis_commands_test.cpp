// Single-argument axes commands, the simple per-axis value lists, en_probe,
// vecchg and the output and input masks.
#include <gtest/gtest.h>

#include "motion/motion_cases.h"

namespace vorn::testing {
namespace {

// In each row the first word is the command's number and the rest are its arguments, cut to 16
// bits, so parread(-1) ends in 0xFFFF. Fractions are dropped: sync(0.5) sends 0. The gear_off and
// cam_off spellings share their numbers, 167 and 168. In vecchg only the second argument is held
// to 255: 300 passes as the first.
TEST(AxesCommands, CompileTheirArgument) {
    expect_words({
        {"start(255)", {109, 255}},
        {"stop(2)", {110, 2}},
        {"offset(4)", {95, 4}},
        {"en_bufbrk(2.5)", {97, 2}},  // checked as written, sent truncated
        {"en_motcp(1)", {101, 1}},
        {"stepper_on(4)", {141, 4}},
        {"clear_pos_table(8)", {152, 8}},
        {"clear_vel_table(16)", {153, 16}},
        {"gear_off(3)", {167, 3}},
        {"cam_off(3)", {167, 3}},
        {"gear_off_acc(6)", {168, 6}},
        {"cam_off_acc(6)", {168, 6}},
        {"sync(1)", {135, 1}},
        {"sync(0.5)", {135, 0}},
        {"camgearmode(0)", {181, 0}},
        {"en_index(257)", {105, 257}},  // only bits 0 to 7 select axes
        {"btrate(3)", {115, 3}},
        {"parread(-1)", {94, 0xFFFF}},
        {"clr_spl_table(7)", {182, 7}},
        {"en_probe(4)", {108, 4}},
        {"vecchg(3, 255)", {111, 3, 255}},
        {"vecchg(300, 7.9)", {111, 300, 7}},
    });
}

// The caret text tells when a check strikes. A range error stands under the argument itself,
// "256)", while en_index(3) and btrate(4) are refused with the caret already on the closing
// parenthesis. The value 3 fails for en_index because it sets two axis bits, where 257 sets just
// one among bits 0 to 7.
TEST(AxesCommands, RefuseBadArguments) {
    expect_errors({
        {"start(0)", "Number out of range", "0)"},
        {"start(256)", "Number out of range", "256)"},
        {"offset(3)", "Number out of range", "3)"},
        {"sync(2)", "Number out of range", "2)"},
        {"en_index(3)", "Invalid index axis code", ")"},
        {"btrate(4)", "Invalid m", ")"},
        {"stop(var1)", "Invalid axes code", "var1)"},
        {"sync(on)", "Invalid axes code", "on)"},
        {"start 1", "Syntax Error: missing ( ", "1"},
        {"start(1, 2)", "Syntax Error: missing ) ", ", 2)"},
        {"start(- 1)", "Invalid expression", "- 1)"},  // the scanner's message alone
        {"en_probe(3)", "Invalid m", "3)"},
        {"en_probe(var1)", "Number is Expected", "var1)"},
        {"vecchg(var1, 2)", "Invalid axes code", "var1, 2)"},
        {"vecchg(3 4)", " ',' Expected", "4)"},
        {"vecchg(3, var1)", "Number is Expected", "var1)"},
        {"vecchg(3, 256)", "Number out of range", "256)"},
    });
}

// After the command number and the axes come a value mask and then the values. A mask bit is set
// where the value is a variable, which is sent as its number less one: in pos_preset(5, 1000,
// var3) the second value is var3, so the mask is 2 and the last word 2. Position constants take
// two words, low half first: 70000 is 0x11170, sent as 0x1170 and 1. For ddac, -1 scales to
// -3276.8 and is sent as -3277, which is 62259 in 16 bits. The disabl_int, disabl2_int and
// en_encflt rows have no value mask.
TEST(AxisValueLists, CompileValuesAndValueMask) {
    expect_words({
        {"pos_preset(5, 1000, var3)", {104, 5, 2, 1000, 0, 2}},
        {"pos_preset(1, -1)", {104, 1, 0, 0xFFFF, 0xFFFF}},
        {"pos_shift(1, 70000)", {93, 1, 0, 0x1170, 1}},
        {"en_posbrk(1, var1)", {107, 1, 1, 0}},
        {"ddac(1, -1)", {99, 1, 0, 62259}},
        {"ddac(1, 9.9997)", {99, 1, 0, 32767}},  // 9.9997 * 32768 * 0.1 = 32767.017
        {"ddac(1, -10)", {99, 1, 0, 32768}},
        {"ddac(1, 0)", {99, 1, 0, 0}},
        {"trq_limit(3, 5, var2)", {91, 3, 2, 16384, 1}},
        {"en_errhlt(1, -1)", {102, 1, 0, 0xFFFF}},
        {"en_err(3, 100, var1)", {103, 3, 2, 100, 0}},
        {"disabl_int(3, 7, 8)", {100, 3, 7, 8}},
        {"disabl2_int(1, 5)", {90, 1, 5}},
        {"en_encflt(2, 0)", {88, 2, 0}},  // no axis, no value: accepted
        {"en_encflt(2, 1, 300)", {88, 2, 1, 0x2C, 0x01}},
    });
}

// A list needs one value for each bit set in its axes: 3 takes two values, 255 takes eight. A
// surplus value is reported at the closing parenthesis, but a ninth is refused where it stands,
// before it is even read as a number, so "on" there gives the same message as 9. In en_encflt the
// second argument holds the axes. The bound of ddac is lopsided: -10 scales to -32768, which fits
// 16 bits, and 10 to 32768, which does not.
TEST(AxisValueLists, RefuseBadLists) {
    expect_errors({
        {"pos_shift(3, 10)", "Too Few Arguments", ")"},
        {"pos_shift(1, 10, 20)", "Too Many Arguments", ")"},
        {"pos_shift(255, 1, 2, 3, 4, 5, 6, 7, 8, 9)", "Too Many Arguments", "9)"},
        {"pos_shift(255, 1, 2, 3, 4, 5, 6, 7, 8, on)", "Too Many Arguments", "on)"},
        {"pos_shift(1)", "Too Few Arguments", ")"},
        {"pos_shift(1, 2147483647)", "Number out of range", "2147483647)"},
        {"pos_shift(1, on)", "Number is Expected", "on)"},
        {"pos_shift(1 2)", " ',' Expected", "2)"},
        {"pos_shift(var1, 2)", "Invalid axes code", "var1, 2)"},
        {"ddac(1, 10)", "Number out of range", "0)"},
        {"ddac(1, -0.0001)", "Number out of range", "1)"},
        {"en_errhlt(1, 40000)", "Number out of range", "40000)"},
        {"disabl_int(3)", "Too Few Arguments", ")"},
        {"disabl_int(3, var1)", "Number is Expected", "var1)"},
        {"disabl_int(var1, 1)", "Number is Expected", "var1, 1)"},
        {"disabl_int(255, 1, 2, 3, 4, 5, 6, 7, 8, 9)", "Too Many Arguments", "9)"},
        {"en_encflt(2, 1, 70000)", "Number out of range", "70000)"},
        {"en_encflt(var1, 1)", "Invalid m", "var1, 1)"},
        {"en_encflt(2, 1, var1)", "Number is Expected", "var1)"},
        {"en_encflt(2, 3, 1)", "Too Few Arguments", ")"},
    });
}

// Each mask is sent as two words of one byte each, low byte first: 258 is 0x102, sent as 2 and 1.
// The outputs have instruction codes of their own, 49 and 50, and no command number, whereas
// inp_state goes out under the default code 5 with 180 in front.
TEST(OutputMasks, TakeTwoMasksWithoutExpansion) {
    expect_words({
        {"outp_on(1, 2)", {1, 0, 2, 0}, 49},
        {"outp_on(258, 0)", {2, 1, 0, 0}, 49},
        {"outp_off(1, 2)", {1, 0, 2, 0}, 50},
        {"inp_state(1, 2)", {180, 1, 0, 2, 0}},
    });
    // With no expansion unit the count is exactly two, so a third mask fails at its comma and a
    // missing second one at the parenthesis.
    expect_errors({
        {"outp_on(1, var1)", "Number is Expected", "var1)"},
        {"outp_on(1 2)", " ',' Expected", "2)"},
        {"outp_on(1, 2, 3)", "Syntax Error: missing ) ", ", 3)"},
        {"inp_state(1)", " ',' Expected", ")"},
    });
}

// One unit raises the count from two masks to four, and the two that were enough before now fail
// for want of a comma.
TEST(OutputMasks, TakeFourMasksPerExpansionUnit) {
    CompileOptions one_unit;
    one_unit.settings.io_expansion_count = 1;
    expect_words({{"outp_on(1, 2, 3, 4)", {1, 0, 2, 0, 3, 0, 4, 0}, 49}}, one_unit);
    expect_errors({{"outp_on(1, 2)", " ',' Expected", ")"}}, one_unit);

    CompileOptions twelve_units;
    twelve_units.settings.io_expansion_count = 12;
    std::string masks = "1";
    // Builds the list 1 to 48, four masks for each of the twelve units, with every mask equal to
    // its position.
    for (int i = 1; i < 48; ++i) masks += ", " + std::to_string(i + 1);
    const DecodedInstruction instruction = compile_statement("inp_state(" + masks + ")", twelve_units);
    // One command number and 48 masks of two words make 97. The last mask's low byte is at 1 + 47
    // * 2 = 95.
    ASSERT_EQ(instruction.words.size(), 97U);
    EXPECT_EQ(instruction.words[95], 48);
}

// The count is asked for at each statement (the registry's IOExp may change between two).
TEST(OutputMasks, TakeTheCountTheSettingsReadAtEachStatement) {
    int reads = 0;
    CompileOptions options;
    // Answers 1 on the first read and 0 afterwards, so the two statements of one program need
    // different mask counts. A count kept from the first statement would make inp_state(5, 6)
    // fail.
    options.settings.read_io_expansion_count = [&] { return reads++ == 0 ? 1 : 0; };
    const CompileResult result = compile_program("outp_on(1, 2, 3, 4)\ninp_state(5, 6)\nend\n", options);
    EXPECT_EQ(statement_instructions(result),
              (std::vector<DecodedInstruction>{{49, {1, 0, 2, 0, 3, 0, 4, 0}}, {5, {180, 5, 0, 6, 0}}}));
    EXPECT_EQ(reads, 2);
}

// Twelve units compile above, so 13 is the first count too large. The caret stands at the start of
// the statement, not at a mask: the count is refused whatever the arguments are.
TEST(OutputMasks, RefuseAnExpansionCountWhoseMasksWouldNotFit) {
    for (int count : {-1, 13}) {
        CompileOptions options;
        options.settings.io_expansion_count = count;
        expect_errors({{"outp_on(1, 2)", "Number out of range", "outp_on(1, 2)"},
                       {"inp_state(1, 2)", "Number out of range", "inp_state(1, 2)"}},
                      options);
    }
}

}  // namespace
}  // namespace vorn::testing
