/*
 * Expands small programs against small macro libraries and compares the whole result text, then
 * provokes the limits that end a run. Both parameterized suites hand expand_macros a program, a
 * library and the fatal stop of a fresh PrepDir, so no case sees the files of another. The
 * expansion cases look at the returned text only; the failure cases catch the stop through
 * fatal_log and then look at the temporary and scratch files it leaves.
 */
#include "prep/macros.h"

#include <gtest/gtest.h>

#include <string>

#include "prep_fixture.h"

namespace vorn::prep {
namespace {

// Ends with a line end because several cases append further macros directly behind it.
const std::string twice_macro = "#start_macro\ntwice(p, q)\np = q * 2\n#end_macro\n";

struct MacroCase {
    const char* name;
    std::string library;
    std::string program;
    std::string expected;
};

class MacroExpansion : public ::testing::TestWithParam<MacroCase> {};

TEST_P(MacroExpansion, ReplacesCallsByBodies) {
    PrepDir run;
    EXPECT_EQ(expand_macros(GetParam().program, GetParam().library, run.stop), GetParam().expected);
}

// Parameters are replaced as plain text, one after another in header order: with m(p, q) called as
// "m q z", the body p becomes q and then z, and a parameter a also changes the a inside var1. In
// long_body_line the first 255 characters end after 252 blanks and "par". In the last case 260
// blanks precede the call: the first piece of 255 is copied out, the other 5 vanish with the call.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroExpansion,
    ::testing::Values(
        MacroCase{"worked_example_both_call_forms", twice_macro, "twice(var1, var2)\ntwice var1 var2\n",
                  "var1 = var2 * 2\nvar1 = var2 * 2\n"},
        MacroCase{"call_not_first_on_line", twice_macro, "x twice(var1, var2)\n", "x twice(var1, var2)\n"},
        MacroCase{"header_lower_cased_marker_any_case_body_kept",
                  "junk\n#START_Macro\nMOVE(Axis)\n  AXMOVE(axis) ; Go\n#end_macro\n", "move 3\n",
                  "  AXMOVE(3) ; Go\n"},
        MacroCase{"missing_end_marker", "#start_macro\nm\nline1\nline2", "m\n", "line1\nline2"},
        MacroCase{"upper_case_end_marker_is_body", "#start_macro\nm\na\n#END_MACRO\nb\n#end_macro\n", "m\n",
                  "a\n#END_MACRO\nb\n"},
        MacroCase{"start_marker_inside_body",
                  "#start_macro\nouter\no1\n#start_macro\ninner\ni1\n#end_macro\n", "outer\ninner\n",
                  "o1\n#start_macro\ninner\ni1\ni1\n"},
        MacroCase{"parameter_inside_longer_words", "#start_macro\nm(a)\nvar1 = a\n#end_macro\n", "m 5\n",
                  "v5r1 = 5\n"},
        MacroCase{"argument_holding_later_parameter", "#start_macro\nm(p, q)\np\n#end_macro\n", "m q z\n", "z\n"},
        MacroCase{"argument_equal_to_parameter", twice_macro, "twice p q\n", "p = q * 2\n"},
        MacroCase{"no_parameters_ignores_tokens", "#start_macro\nm\nbody\n#end_macro\n", "m(1, 2)\n", "body\n"},
        MacroCase{"missing_arguments_are_empty", twice_macro, "twice var1\ntwice\n", "var1 =  * 2\n =  * 2\n"},
        MacroCase{"first_namesake_only", twice_macro + "#start_macro\ntwice\nother\n#end_macro\n", "twice a b\n",
                  "a = b * 2\n"},
        MacroCase{"start_marker_on_last_line", "#start_macro", "x\n", "x\n"},
        MacroCase{"header_without_name", "#start_macro\n(,)\nbody\n", "body\n", "body\n"},
        // The pieces of a long line are taken as one: a call whose arguments go on
        // beyond the first piece, a body line whose parameter is cut; blank pieces
        // in front of a call stay as they are.
        MacroCase{"long_call", twice_macro, "twice(var1," + std::string(260, ' ') + "var2)\n", "var1 = var2 * 2\n"},
        MacroCase{"long_body_line", "#start_macro\nm(param)\n" + std::string(252, ' ') + "param = 1\n", "m var1\n",
                  std::string(252, ' ') + "var1 = 1\n"},
        MacroCase{"blank_piece_before_call", twice_macro, std::string(260, ' ') + "twice a b\n",
                  std::string(255, ' ') + "a = b * 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names run from m0 to m(count - 1), so macros(49) ends with m48.
std::string macros(int count) {
    std::string library;
    for (int i = 0; i < count; ++i) library += "#start_macro\nm" + std::to_string(i) + "\nb\n#end_macro\n";
    return library;
}

// Starts with a blank so that the list can follow a macro name directly: words(2) gives " w0 w1".
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " w" + std::to_string(i);
    return text;
}

// Sits exactly on both limits: m48 is the forty-ninth macro and w9 the tenth parameter. The cases
// of MacroFatalStop go one beyond.
TEST(Macros, TableHolds49MacrosOf10Parameters) {
    PrepDir run;
    EXPECT_EQ(expand_macros("m48\n", macros(49), run.stop), "b\n");
    EXPECT_EQ(expand_macros("m" + words(10) + "\n", "#start_macro\nm" + words(10) + "\nw9\n", run.stop), "w9\n");
}

struct MacroFailure {
    const char* name;
    std::string library;
    std::string program;
    std::string log;
    bool scratch;  // whether the scratch file holds the expansion so far
};

class MacroFatalStop : public ::testing::TestWithParam<MacroFailure> {};

TEST_P(MacroFatalStop, LeavesProgramInTemporaryFile) {
    PrepDir run;
    // The leading call gives the expansion one finished line, "a = b * 2", before the failing one.
    // A refused library stops the run before that line is expanded, so no scratch file exists
    // then.
    const std::string program = "twice a b\n" + GetParam().program;
    EXPECT_EQ(run.fatal_log([&] { expand_macros(program, GetParam().library, run.stop); }), GetParam().log);
    EXPECT_EQ(run.dir.read(temporary_name), program);
    EXPECT_EQ(run.dir.exists(scratch_name), GetParam().scratch);
    if (GetParam().scratch) {
        EXPECT_EQ(run.dir.read(scratch_name), "a = b * 2\n");
    }
}

// twice_macro plus macros(49) makes fifty, and the log names the fiftieth, m48. In the last case p
// + p with 130 characters for p gives 130 + 3 + 130 = 263, beyond 255.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroFatalStop,
    ::testing::Values(
        MacroFailure{"fifty_macros", twice_macro + macros(49), "",
                     "\n ERROR: More than 49 macros in the macro library: \nm48\n\n\n", false},
        MacroFailure{"eleven_parameters", twice_macro + "#start_macro\nm" + words(11) + "\n", "",
                     "\n ERROR: More than 10 parameters in macro header: \nm" + words(11) + "\n\n\n", false},
        MacroFailure{"eleven_arguments", twice_macro, "twice" + words(11) + "\n",
                     "\n ERROR: More than 10 arguments in macro call: \ntwice" + words(11) + "\n\n\n", true},
        MacroFailure{"body_line_beyond_255", twice_macro + "#start_macro\ndbl(p)\np + p\n", "dbl " + std::string(130, 'x') + "\n",
                     "\n ERROR: Line longer than 255 characters after macro expansion: \ndbl " +
                         std::string(130, 'x') + "\n\n\n",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::prep
