// Conditions, compiled through "wait_until": words 0, register class, the next
// index, m, then the condition words.
#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "stmt/controller_float.h"
#include "stmt/statement_cases.h"

namespace vorn::testing {
namespace {

constexpr int wait_until = 34;

std::vector<uint16_t> float_words(double value) {
    std::vector<uint16_t> words;
    for (int32_t word : encode_controller_float(value)) words.push_back(static_cast<uint16_t>(word));
    return words;
}

TEST(Condition, CompilesEachComparisonToItsWords) {
    const std::vector<uint16_t> pi = float_words(std::numbers::pi);
    expect_instructions({
        {"wait_until (pos3 > 1000)", wait_until, {0, 0, 2, 1, 9, 2, 0, 0, 0x097A, 0}},
        {"wait_until (var5 == var7)", wait_until, {0, 0, 2, 1, 116, 4, 6, 0}},
        {"wait_until (var1 < pos2)", wait_until, {0, 0, 2, 1, 93, 1, 0, 0}},  // turned into pos2 > var1
        {"wait_until (var4 >= adc1)", wait_until, {0, 0, 2, 1, 146, 0, 3, 0}},
        {"wait_until (inp2_reg & 0x10)", wait_until, {0, 0, 2, 1, 0, 5, 16, 0}},
        {"wait_until (~var3 | 7)", wait_until, {0, 0, 2, 1, 173, 2, 7, 0}},
        {"wait_until (timer2 > var4)", wait_until, {0, 0, 2, 1, 156, 2, 3, 0}},
        {"wait_until (cvel1 >= 67108864)", wait_until, {0, 0, 2, 1, 19, 0, 0, 0, 0x1A00, 0}},
        {"wait_until (var1 <= pi)", wait_until, {0, 0, 2, 1, 34, 0, pi[0], pi[1], pi[2], 0}},
        {"wait_until ((pos1 > 100) and (vel2 < 5))", wait_until,
         {0, 0, 2, 2, 9, 0, 0, 0, 0x0648, 0, 38, 1, 0, 0, 0x0220, 0}},
        // The connective word follows the comparison it leads to.
        {"wait_until ((var1 != 2) or (~inp1_reg & 3) and (var2 & 0))", wait_until,
         {0, 0, 2, 3, 35, 0, 0, 0, 0x0100, 0, 1, 4, 3, 1, 170, 1, 0, 0}},
    });
}

TEST(Condition, CarriesTheRegisterClassInTurboModeOnly) {
    Options turbo;
    turbo.turbo = true;
    expect_instructions({{"wait_until (inp2_reg & 0x10)", wait_until, {0, 5, 2, 1, 0, 5, 16, 0}},
                         {"wait_until ((ferr_reg & 1) and (var1 == var2))", wait_until,
                          {0, 6, 2, 2, 0, 14, 1, 0, 116, 0, 1, 0}}},
                        turbo);
    expect_instructions({{"wait_until (ferr_reg & 1)", wait_until, {0, 0, 2, 1, 0, 14, 1, 0}}});
}

// A condition of `count` comparisons "(pos1 > 1)", each 6 words with its
// connective, one to a line.
std::string long_condition(int count) {
    std::string text = "wait_until ((pos1 > 1)";
    for (int i = 1; i < count; ++i) text += "\n and (pos1 > 1)";
    return text + ")";
}

TEST(Condition, RefusesFaultsAtTheOffendingToken) {
    expect_errors({
        // The blanks before the next comparison are passed over before the check.
        {"wait_until (pos1 > 100 and vel2 < 5)", {{25, "***ERROR: Syntax Error: missing ( ."}}},
        {"wait_until ((pos1 > 1 and (pos2 > 2))", {{23, "***ERROR: Syntax Error: missing ) ."}}},
        {"wait_until pos1 > 1", {{12, "***ERROR: Syntax Error: missing ( ."}}},
        {"wait_until (cvel1 > 70000000)", {{21, "***ERROR: Number out of range."}}},
        {"wait_until (index_reg & 0)", {{25, "***ERROR: Number out of range."}}},
        {"wait_until (var1 & 65536)", {{20, "***ERROR: Number out of range."}}},
        {"wait_until (~var1 > 5)", {{19, "***ERROR: Invalid expression."}}},
        {"wait_until (~5 > 1)", {{14, "***ERROR: Invalid expression."}}},
        {"wait_until (pos1 1)", {{18, "***ERROR: Invalid expression."}}},
        {"wait_until (pos1 > 1, 2)", {{21, "***ERROR: Invalid expression."}}},
        {"wait_until (pos1 > pos2)", {{20, "***ERROR: Number is Expected."}}},
        {"wait_until (5 > var1)", {{13, "***ERROR: Invalid identifier."}}},
        {"wait_until (inp1_reg | 3)", {{22, "***ERROR: Invalid identifier."}}},
        {"wait_until (inp1_reg & var1)", {{24, "***ERROR: User mask Expected."}}},
        // A bit mask must be a number.
        {"wait_until (var1 & var2)", {{20, "***ERROR: User mask Expected."}}},
        {"wait_until (var1 | pi)", {{20, "***ERROR: User mask Expected."}}},
        {"wait_until (~var1 & pos1)", {{21, "***ERROR: User mask Expected."}}},
        // The codes of bit-mask tests on these would be those of other comparisons.
        {"wait_until (pos1 & 4)", {{18, "***ERROR: Invalid expression."}}},
        {"wait_until (cpos8 | 1)", {{19, "***ERROR: Invalid expression."}}},
        {"wait_until (cvel1 & 1)", {{19, "***ERROR: Invalid expression."}}},
        {"wait_until (err2 | 1)", {{18, "***ERROR: Invalid expression."}}},
        // No room in the 99 words: the comparison that does not fit is refused.
        {long_condition(16), {{14, "***ERROR: Too Many Arguments."}}},
    });
}

TEST(Condition, FillsTheInstructionUpToItsLastWord) {
    const PreparedResult result = compile_prepared(long_condition(15) + "\n");
    EXPECT_TRUE(result.reports.empty());
    ASSERT_EQ(result.instructions.size(), 1u);
    EXPECT_EQ(result.instructions[0].words.size(), 94u);
    EXPECT_EQ(result.instructions[0].words[3], 15);
}

}  // namespace
}  // namespace vorn::testing
