// Assignments as they reach the compiler, after the preparation passes.
#include <gtest/gtest.h>

#include "stmt/controller_float.h"
#include "stmt/statement_cases.h"

namespace vorn::testing {
namespace {

// hllcode 22: destination var1, then the controller float of the value.
PreparedCase constant_assignment(const char* line, double value) {
    // Two leading zeros and the destination, which counts from 0, so var1 is 0.
    std::vector<uint16_t> words{0, 0, 0};
    // The cast keeps the low 16 bits, the form in which the expected words are written.
    for (int32_t word : encode_controller_float(value)) words.push_back(static_cast<uint16_t>(word));
    return {line, 22, words};
}

// Variables are numbered from 0 in the words, so var3 is 2. The top bit of an operand word negates
// it: 0x8001 is -var2. Signs are gathered before encoding: in "-var2 * -var3" they cancel, and in
// "var2 / -var3" the sign moves to the first operand. Subtracting a constant becomes adding its
// negative, so "var2 - 5" carries the float of -5, and a plain copy is the addition of zero, whose
// float ends in 0x8000.
TEST(Assignment, CompilesEachOperandPairToItsInstruction) {
    // In the table instructions one word selects the table, 0 for table_p and 1 for table_v, and
    // the next is the index. There the top bit marks an index taken from a variable: 0x8002 is the
    // value of var3, while 8191 is the number itself. Integer constants of "&", "|" and "^" come
    // before the variable whichever side they were written on, and -5 is stored as 0xFFFB.
    expect_instructions({
        {"var7 = var3 * 2.5", 42, {0, 0, 2, 0, 0, 0x0120, 6}},
        {"var1 = var2 - 5", 24, {0, 0, 1, 0, 0, 0x02E0, 0}},
        {"var1 = 5 - var2", 23, {0, 0, 1, 0, 0, 0x0220, 0}},
        {"var1 = var2", 24, {0, 0, 1, 0, 0, 0x8000, 0}},
        {"var1 = -var2 * -var3", 62, {0, 0, 1, 2, 0}},
        {"var1 = -var2 * var3", 62, {0, 0, 0x8001, 2, 0}},
        {"var1 = var2 / -var3", 63, {0, 0, 0x8001, 2, 0}},
        {"var1 = var2 - var3", 61, {0, 0, 1, 0x8002, 0}},
        {"var1 = var2 & var3", 100, {0, 0, 1, 2, 0}},
        {"var1 = var2 | var3", 101, {0, 0, 1, 2, 0}},
        {"var1 = var2 ^ var3", 105, {0, 0, 1, 2, 0}},
        {"var1 = var2 & 255", 98, {0, 0, 255, 1, 0}},
        {"var1 = 0x10 | var2", 99, {0, 0, 16, 1, 0}},
        {"var1 = var2 ^ -5", 104, {0, 0, 0xFFFB, 1, 0}},
        {"var1 = 2 * -var2", 42, {0, 0, 1, 0, 0, 0x0080, 0}},
        {"var1 = var2 / 2", 43, {0, 0, 1, 0, 0, 0x0100, 0}},
        {"var1 = 2 / var2", 75, {0, 0, 1, 0, 0, 0x0100, 0}},
        {"var1 = pos1 + 1", 45, {0, 0, 8, 0, 0, 0x0000, 0}},
        {"var1 = 1 - pos1", 44, {0, 0, 8, 0, 0, 0x0000, 0}},
        {"var1 = -2 * pos1", 46, {0, 0, 8, 0, 0, 0x0080, 0}},
        {"var1 = adc4 / 2", 47, {0, 0, 80, 0, 0, 0x0100, 0}},
        {"var1 = var2 - cpos1", 64, {0, 0, 0x8000, 1, 0}},
        {"var1 = -var2 * timer1", 65, {0, 0, 0x8049, 1, 0}},
        {"var1 = pos1 / var2", 66, {0, 0, 8, 1, 0}},
        {"var1 = ~var2", 102, {0, 0, 1, 0}},
        {"var1 = index_reg", 97, {0, 0, 0, 0}},
        {"var2 = ferrh_reg", 97, {0, 0, 15, 1}},
        {"var1 = -abs(var2)", 59, {0, 0, 0x8001, 0}},
        {"var1 = sign(var2)", 57, {0, 0, 1, 0}},
        {"var1 = arctan(var2)", 80, {0, 0, 1, 0}},
        {"var1 = table_v(var3)", 52, {0, 0, 1, 0x8002, 0}},
        {"var128 = table_p(8191)", 52, {0, 0, 0, 8191, 127}},
        {"table_p(10) = var4", 54, {0, 10, 3}},
        {"table_v(var1) = -1", 53, {1, 0x8000, 0, 0, 0xFF80}},
    });
}

// An expression of constants is worked out at compile time and leaves a single constant
// assignment. int and frac cut towards zero, so int(-2.7) is -2 and frac(-2.5) is -0.5. "^" is
// exclusive or, not a power: 6 ^ 3 is 5.
TEST(Assignment, FoldsConstantsAndFunctionsOfConstants) {
    // The first three cases spell out the words, so they do not depend on the encoder that
    // constant_assignment calls. 6 / 0.5 is 12, or 1.5 * 8: exponent 3 and fraction 0.5 give
    // 0x0340.
    expect_instructions({
        {"var7 = 2.5", 22, {0, 0, 6, 0, 0, 0x0120}},
        {"var1 = 6 / 0.5", 22, {0, 0, 0, 0, 0, 0x0340}},
        {"var1 = sqrt(16)", 22, {0, 0, 0, 0, 0, 0x0200}},
        constant_assignment("var1 = -pi + 1", 1 - 3.141592653589793),
        constant_assignment("var1 = pi", 3.141592653589793),
        constant_assignment("var1 = 7 - -2", 9),
        constant_assignment("var1 = -int(-2.7)", 2),
        constant_assignment("var1 = frac(-2.5)", -0.5),
        constant_assignment("var1 = sign(-3)", -1),
        constant_assignment("var1 = cos(0)", 1),
        constant_assignment("var1 = 3 * 5", 15),
        // "&", "|", "^" between constants combine the truncated integers.
        constant_assignment("var1 = 6 & 3", 2),
        constant_assignment("var1 = 6.9 | 1", 7),
        constant_assignment("var1 = 6 ^ 3", 5),
    });
}

// The exponent word has a signed exponent in its upper byte, the sign in bit 7 and the top of the
// fraction below. 100 is 1.5625 * 64, so exponent 6 and 0.5625 * 128 = 0x48 give 0x0648. A
// negative value counts its fraction up from -2: -5 is (-2 + 0.75) * 4, hence 0x02E0. Zero has the
// lowest exponent, 0x80. A value too small becomes zero, and one too large becomes the largest
// float.
TEST(Assignment, ConstantsReachTheInstructionAsControllerFloats) {
    // After the destination: low, middle and exponent word.
    expect_instructions({
        {"var5 = 0", 22, {0, 0, 4, 0, 0, 0x8000}},
        {"var5 = 1", 22, {0, 0, 4, 0, 0, 0x0000}},
        {"var5 = -1", 22, {0, 0, 4, 0, 0, 0xFF80}},
        {"var5 = 0.5", 22, {0, 0, 4, 0, 0, 0xFF00}},
        {"var5 = 2", 22, {0, 0, 4, 0, 0, 0x0100}},
        {"var5 = -5", 22, {0, 0, 4, 0, 0, 0x02E0}},
        {"var5 = 100", 22, {0, 0, 4, 0, 0, 0x0648}},
        {"var5 = 0.1", 22, {0, 0, 4, 0xCCCD, 0xCCCC, 0xFC4C}},
        // 1e-40 as a literal (its leading zeros satisfy the exponent check), 1e40 by folding.
        {"var5 = 00000000000000000.1e-39", 22, {0, 0, 4, 0, 0, 0x8000}},
        {"var5 = 1 / 00000000000000000.1e-39", 22, {0, 0, 4, 0xFFFF, 0xFFFF, 0x7F7F}},
    });
}

// The intermediate results go to var121 and var122, so a statement with several operations
// overwrites whatever the program kept there.
TEST(Assignment, CompoundExpressionTakesTheRoadThroughTheTemporaries) {
    CompileResult result = compile_program("var7 = var3 * 2.5 + var1\n");
    EXPECT_TRUE(result.reports.empty());
    EXPECT_EQ(statement_instructions(result), (std::vector<DecodedInstruction>{
                                                  {42, {0, 0, 2, 0, 0, 0x0120, 120}},  // var121 = var3 * 2.5
                                                  {61, {0, 0, 120, 0, 121}},           // var122 = var121 + var1
                                                  {24, {0, 0, 121, 0, 0, 0x8000, 6}},  // var7 = var122
                                              }));
}

// In turbo mode the second word, word 1, names the channel of an adc operand: 2 for adc2. The
// operand word stays as it was, with its sign bit if negated, as 0x8050 for -adc4. Statements
// without an adc operand keep 0 there.
TEST(Assignment, TurboModeCarriesTheAdcChannelInWordOne) {
    Options turbo;
    turbo.turbo = true;
    expect_instructions(
        {
            {"var1 = adc2 + 1", 45, {0, 2, 78, 0, 0, 0, 0}},
            {"var1 = adc1 * var2", 65, {0, 1, 77, 1, 0}},
            {"var1 = var2 - adc4", 64, {0, 4, 0x8050, 1, 0}},
            {"var1 = pos1 + 1", 45, {0, 0, 8, 0, 0, 0, 0}},
            {"var1 = ~var2", 102, {0, 0, 1, 0}},
        },
        turbo);
    // The same statement without the option has 0 in word 1, so the channel comes from turbo mode
    // alone.
    expect_instructions({{"var1 = adc2 + 1", 45, {0, 0, 78, 0, 0, 0, 0}}});
}

// Places are columns counted from 1: in "var1 = var2 / 0" the zero is the 15th character. The
// place may be an operand, an operator, or the word found where a parenthesis was expected. One
// statement can give two reports, as "-var2 & -var3" does.
TEST(Assignment, RefusesFaultyStatementsAtTheOffendingPlace) {
    // Several refusals hang on the order or the operator: "var2 / pos1" is refused although "pos1
    // / var2" compiles, and a state variable may be added but not combined with "&".
    expect_errors({
        {"var1 5", {{6, "***ERROR: Invalid assignment statement."}}},
        {"var1 = var2 / 0", {{15, "***ERROR: Cannot divide by zero."}}},
        {"var1 = 4 / 0", {{12, "***ERROR: Cannot divide by zero."}}},
        {"var1 = var2 / pos1", {{15, "***ERROR: Cannot divide by a state variable."}}},
        {"var1 = pos1 + pos2", {{15, "***ERROR: Both operands cannot be state variables."}}},
        {"var1 = var2 & 70000", {{15, "***ERROR: Number out of range."}}},
        {"var1 = -var2 & -var3", {{8, "***ERROR: Invalid expression."}, {16, "***ERROR: Invalid expression."}}},
        {"var1 = -pi | var3", {{8, "***ERROR: Invalid expression."}}},
        {"var1 = var2 * table_p(1)", {{13, "***ERROR: Invalid operator."}}},
        {"var1 = pos1 & var2", {{13, "***ERROR: Invalid operator."}}},
        {"var1 = 3 ^ pos1", {{10, "***ERROR: Invalid operator."}}},
        {"var1 = pos1 + table_p(1)", {{13, "***ERROR: Syntax error."}}},
        {"var1 = var2 + index_reg", {{13, "***ERROR: Syntax error."}}},
        {"var1 = var2 + abs(var3)", {{13, "***ERROR: Syntax error."}}},
        {"var1 = sqrt(-4)", {{13, "***ERROR: Cannot find the square root of a negative number."}}},
        {"var1 = -sqrt(var2)", {{8, "***ERROR: Function cannot be negated."}}},
        {"var1 = sqrt(var2 var3", {{18, "***ERROR: Syntax Error: missing ) ."}}},
        {"var1 = sin var2", {{12, "***ERROR: Syntax Error: missing ( ."}}},
        {"var1 = -index_reg", {{8, "***ERROR: Invalid expression."}}},
        {"var1 = -table_v(2)", {{8, "***ERROR: Invalid expression."}}},
        {"var1 = ~5", {{9, "***ERROR: VAR# Expected."}}},
        {"var1 = ~-var2", {{9, "***ERROR: Invalid expression."}}},
        {"var1 = -~var2", {{8, "***ERROR: Invalid expression."}}},
        {"var1 = enchlt_reg", {{8, "***ERROR: VAR# Expected."}}},
        {"var1 = var2 + enchlt_reg", {{15, "***ERROR: VAR# Expected."}}},
        {"var1 = table_v(pos1)", {{16, "***ERROR: Invalid Statement."}}},
        {"var1 = table_p(-1)", {{16, "***ERROR: Number out of range."}}},
        {"table_p(8192) = 1", {{9, "***ERROR: Number out of range."}}},
        {"table_p(1 = 5", {{11, "***ERROR: Syntax Error: missing ) ."}}},
        {"table_p(1) = pi", {{14, "***ERROR: Invalid assignment statement."}}},
        {"table_v(1) 5", {{12, "***ERROR: Invalid assignment statement."}}},
    });
}

}  // namespace
}  // namespace vorn::testing
