/*
 * Runs flatten_expressions, which splits an assignment with several operations into statements of
 * one operation each, with the partial results in the temporaries var121 to var128. Programs that
 * pass are checked by their whole output; for fatal stops the log and the two files left on disk
 * are checked as well. needing_temporaries and sum_of build inputs of a chosen size, so that the
 * limits of 8 temporaries and 50 statements are tested from both sides. The tests share no state,
 * as each makes its own PrepDir.
 */
#include "prep/flatten.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "prep_fixture.h"

namespace vorn::prep {
namespace {

struct FlattenCase {
    const char* name;
    std::string input;
    std::string expected;
};

class Flattening : public ::testing::TestWithParam<FlattenCase> {};

TEST_P(Flattening, WritesSimpleStatements) {
    PrepDir run;
    EXPECT_EQ(flatten_expressions(GetParam().input, run.stop), GetParam().expected);
}

// An expression that needs `count` temporaries at the same time: each product
// takes its own while the results of both its operands are still held.
std::string needing_temporaries(int count) {
    std::string text = "(a1+b1)";
    // The loop ends below count because the innermost product needs the last temporary. For 3 the
    // text is (a2+b2)*((a1+b1)): the sums take var121 and var122, and their product takes var123
    // while both are held.
    for (int level = 2; level < count; ++level)
        text = "(a" + std::to_string(level) + "+b" + std::to_string(level) + ")*(" + text + ")";
    return "x = " + text + "\n";
}

// Numbering starts at var121 and begins again for each statement. Operators of the same rank group
// from the right: a - b - c is written as b - c first and then a minus that. A table read is put
// in front of the statement that uses it but takes a later number, so var122 can be assigned
// before var121.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Flattening,
    ::testing::Values(
        FlattenCase{"sum_and_product", "x = a + b * c\n", "var121 = b * c\nvar122 = a + var121\nx = var122\n"},
        FlattenCase{"parentheses", "x = (a + b) * (c - d)\n",
                    "var121 = a + b\nvar122 = c - d\nvar123 = var121 * var122\nx = var123\n"},
        FlattenCase{"functions", "x = sin(a) + cos(b)\n",
                    "var121 = sin(a)\nvar122 = cos(b)\nvar123 = var121 + var122\nx = var123\n"},
        FlattenCase{"right_grouping", "y = a - b - c\n", "var121 = b - c\nvar122 = a - var121\ny = var122\n"},
        FlattenCase{"sign", "x = -5 + a\n", "var121 = -5\nvar122 = var121 + a\nx = var122\n"},
        FlattenCase{"table_left", "x = table_p(3) + 1\n",
                    "var122 = table_p(3)\nvar121 = var122 + 1\nx = var121\n"},
        FlattenCase{"table_in_function", "x = sin(table_p(3))\n",
                    "var122 = table_p(3)\nvar121 = sin(var122)\nx = var121\n"},
        FlattenCase{"two_tables", "x = table_p(3) + table_v(4)\n",
                    "var122 = table_v(4)\nvar123 = table_p(3)\nvar121 = var123 + var122\nx = var121\n"},
        FlattenCase{"chained_assignment", "a = b = c + d * e\n",
                    "var121 = d * e\nvar122 = c + var121\nb = var122\na = b\n"},
        FlattenCase{"single_operation_unchanged", "x = a + b\n", "x = a + b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A second set for the same test, kept apart by its prefix. A temporary is free again once its
// value has been used, so var121 and var122 turn up twice in one expression. The letters of a
// keyword inside a name are enough to leave a line whole, as with "cliff". After a table element
// is assigned it is read back into var121. The binary case gives its length, 8, because a literal
// taken without it would end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Flattening,
    ::testing::Values(
        FlattenCase{"single_operations_unchanged", "x = -5\nx = sin(a)\nx = sign(a)\naxmove(1, a+b*c)\n",
                    "x = -5\nx = sin(a)\nx = sign(a)\naxmove(1, a+b*c)\n"},
        FlattenCase{"arctan_counts_twice", "x = arctan(a)\n", "var121 = arctan(a)\nx = var121\n"},
        FlattenCase{"sign_split_like_functions", "x = sign(a) + b\nx = sign(a + b)\n",
                    "var121 = sign(a)\nvar122 = var121 + b\nx = var122\n"
                    "var121 = a + b\nvar122 = sign(var121)\nx = var122\n"},
        FlattenCase{"conditions_and_such_letters_unchanged",
                    "if (a+b*c == 1)\nwhile x = a+b*c\nx = waiting+a*b\nx = cliff+a*b\n",
                    "if (a+b*c == 1)\nwhile x = a+b*c\nx = waiting+a*b\nx = cliff+a*b\n"},
        FlattenCase{"indentation_kept", "\t  x = a+b*c\n", "\t  var121 = b * c\n\t  var122 = a + var121\n\t  x = var122\n"},
        FlattenCase{"table_target_read_back", "table_p(3) = a + b * c\n",
                    "var121 = b * c\nvar122 = a + var121\ntable_p(3) = var122\nvar121 = table_p(3)\n"},
        FlattenCase{"complement_ignores_left", "x = ~a + b\n", "var121 = a + b\nvar122 = ~var121\nx = var122\n"},
        FlattenCase{"unbalanced_parentheses_left_for_the_compiler", "x = a+b)*(c\nx = (a+b*c\nx = a+b)*c(\n",
                    "x = a+b)*(c\nx = (a+b*c\nx = a+b)*c(\n"},
        FlattenCase{"nested_operands_reuse_temporaries", "x = (a+cos(b))*c - sin(-d)\n",
                    "var121 = cos(b)\nvar122 = a + var121\nvar121 = var122 * c\nvar122 = -d\n"
                    "var123 = sin(var122)\nvar122 = var121 - var123\nx = var122\n"},
        FlattenCase{"function_name_against_its_operand", "x = a*costable_p3\nx = sin-a*b\n",
                    "var122 = table_p(3)\nvar121 = cos(var122)\nvar122 = a * var121\nx = var122\n"
                    "var121 = sin()\nvar122 = a * b\nvar123 = var121 - var122\nx = var123\n"},
        FlattenCase{"binary_bytes_copied", std::string("x = \0\x01\xff\n", 8), std::string("x = \0\x01\xff\n", 8)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Flattening, EightResultsAtOnceUseAllTemporaries) {
    PrepDir run;
    std::string out = flatten_expressions(needing_temporaries(8), run.stop);
    EXPECT_NE(out.find("var128 = "), std::string::npos);
    // The search starts before the final line end and so finds the one in front of the last line.
    // Seven sums hold var121 to var127 and the first product takes var128. Each product after that
    // takes the lowest free number, 126, 125, 124, 123 and then 122, which is the one x receives.
    EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1), "x = var122\n");
}

struct FlattenFailure {
    const char* name;
    std::string input;
    std::string log;
};

class FlattenFatalStop : public ::testing::TestWithParam<FlattenFailure> {};

// The temporary source file keeps the input, the scratch file holds the lines
// flattened before the failing statement.
TEST_P(FlattenFatalStop, LeavesInputAndScratch) {
    PrepDir run;
    // The good line in front gives the scratch file known contents: its three flattened lines must
    // be there, and nothing of the statement that fails.
    const std::string input = "x = a+b*c\n" + GetParam().input;
    EXPECT_EQ(run.fatal_log([&] { flatten_expressions(input, run.stop); }), GetParam().log);
    // The files are read after the stop: unlike a stop in the #define pass, this one leaves both
    // of them in place.
    EXPECT_EQ(run.dir.read(temporary_name), input);
    EXPECT_EQ(run.dir.read(scratch_name), "var121 = b * c\nvar122 = a + var121\nx = var122\n");
}

// Each addition becomes one statement and the assignment to x one more, so sum_of(50) needs 51
// statements and sum_of(49) needs 50.
std::string sum_of(int operations) {
    std::string text = "x = a";
    for (int i = 0; i < operations; ++i) text += "+a";
    return text + "\n";
}

// Long enough that the input line fits, with 251 bytes, while its first generated line does not:
// five blanks, "var121 = " and two names joined by " * " make 257 characters.
const std::string long_name_120(120, 'p');

INSTANTIATE_TEST_SUITE_P(
    Cases, FlattenFatalStop,
    ::testing::Values(
        FlattenFailure{"ninth_temporary", needing_temporaries(9),
                       "\n ERROR: Expression to large: \n" + needing_temporaries(9) + "\n\n"},
        FlattenFailure{"fifty_first_statement", sum_of(50),
                       "\n ERROR: Expression to large: \n" + sum_of(50) + "\n\n"},
        FlattenFailure{"generated_line_beyond_255", "     x=" + long_name_120 + "*" + long_name_120 + "+c\n",
                       "\n ERROR: Line longer than 255 characters after flattening: \n     x=" + long_name_120 + "*" +
                           long_name_120 + "+c\n\n\n"}));

// A statement too long for its line stops the run after the lines of the
// piece in front of it: the scratch file holds them.
TEST(Flattening, LinesBeforeTheLongStatementStandInTheScratchFile) {
    PrepDir run;
    const std::string indentation(5, ' ');
    const std::string input = indentation + "x=" + std::string(235, 'p') + "+b*c\n";
    // The input itself must fit in a line, here with 247 bytes, so that the stop can come from a
    // generated line alone.
    ASSERT_LE(input.size(), 255u);
    run.fatal_log([&] { flatten_expressions(input, run.stop); });
    EXPECT_EQ(run.dir.read(temporary_name), input);
    // The product b * c is short and already written when the sum fails: five blanks, "var122 = ",
    // 235 letters and " + var121" make 258 characters.
    EXPECT_EQ(run.dir.read(scratch_name), indentation + "var121 = b * c\n");
}

TEST(Flattening, FiftyStatementsFit) {
    PrepDir run;
    std::string out = flatten_expressions(sum_of(49), run.stop);
    // 49 additions and the assignment to x, one line each: the most that one statement may become.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 50);
}

}  // namespace
}  // namespace vorn::prep
