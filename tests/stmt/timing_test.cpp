// Timing and interrupt statements.
#include <gtest/gtest.h>

#include <string>

#include "stmt/statement_cases.h"

namespace vorn::testing {
namespace {

// Each case gives a statement, the expected hllcode and the expected words. In delay the first
// word tells a number (0) from a variable (1); the second holds the value, or the variable's
// number less one, so var5 gives 4. The fraction of 2.7 is dropped. int_host keeps the low byte:
// 300 - 256 = 44, and -1 gives 255. The first argument of int_reg_clr is a bit mask that wants one
// value per set bit: 5 has two bits and takes two values, 255 takes eight.
TEST(Timing, CompilesEachStatementToItsInstruction) {
    expect_instructions({
        {"delay(100)", 25, {0, 100}},
        {"delay(var5)", 25, {1, 4}},
        {"delay(2.7)", 25, {0, 2}},
        {"delay(65535)", 25, {0, 65535}},
        {"int_host(300)", 26, {44}},
        {"int_host(-1)", 26, {255}},
        {"timer_reset(2)", 48, {2}},
        {"sine_on(1)", 37, {1}},
        {"sine_off(1)", 38, {1}},
        {"table_on(3)", 39, {3}},
        {"table_off(0)", 40, {0}},
        {"wait_until_rtc()", 27, {}},
        {"int_reg_all_clr()", 36, {}},
        {"int_reg_clr(5, 10, 20)", 41, {5, 10, 20}},
        {"int_reg_clr(255, 1, 2, 3, 4, 5, 6, 7, -8)", 41, {255, 1, 2, 3, 4, 5, 6, 7, 0xFFF8}},
    });
}

// Columns count from 1 and point at the place where the fault is noticed: in "delay(5 5)" the
// second 5 stands in column 9.
TEST(Timing, RefusesFaultyArguments) {
    expect_errors({
        {"delay 5", {{7, "***ERROR: Syntax Error: missing ( ."}}},
        {"delay(-1)", {{7, "***ERROR: Number out of range."}}},
        {"delay(65536)", {{7, "***ERROR: Number out of range."}}},
        {"delay(pos1)", {{7, "***ERROR: Syntax error."}}},
        {"delay(5 5)", {{9, "***ERROR: Syntax Error: missing ) ."}}},
        {"int_host(var1)", {{10, "***ERROR: Invalid axes code."}}},
        {"wait_until_rtc(1)", {{16, "***ERROR: Syntax Error: missing ) ."}}},
        {"int_reg_clr(var1)", {{13, "***ERROR: Invalid m."}}},
        {"int_reg_clr(256, 1)", {{13, "***ERROR: Number out of range."}}},
        {"int_reg_clr(3, 1 2)", {{18, "***ERROR:  ',' Expected."}}},
        {"int_reg_clr(3, var1)", {{16, "***ERROR: Number is Expected."}}},
        {"int_reg_clr(255,1,2,3,4,5,6,7,8,9)", {{33, "***ERROR: Too Many Arguments."}}},
        // The count of values against the mask is checked at the end, at the ")".
        {"int_reg_clr(0)", {{14, "***ERROR: Too Few Arguments."}}},
        {"int_reg_clr(5, 10)", {{18, "***ERROR: Too Few Arguments."}}},
        {"int_reg_clr(1, 2, 3)", {{20, "***ERROR: Too Many Arguments."}}},
    });
}

TEST(Timing, WaitsUntilAConditionAndGoesOnWithTheNextInstruction) {
    std::string source;
    for (int i = 1; i < 12; ++i) source += "int_host(1)\n";
    const CompileResult result = compile_program(source + "wait_until (var1 == var2)\n");
    // Eleven fillers and the PLC entry take indices 0 to 11, so the wait is instruction 12 and its
    // third word, 13, is the index of the one after it.
    ASSERT_EQ(result.instructions.size(), 13u);
    EXPECT_EQ(result.instructions[12], (DecodedInstruction{34, {0, 0, 13, 1, 116, 0, 1, 0}}));
}

}  // namespace
}  // namespace vorn::testing
