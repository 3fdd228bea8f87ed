/*
 * Runs substitute_defines on small programs and compares the whole text it returns, or the whole
 * log when it stops the run. Two tables of cases feed two parameterised tests, one for programs
 * that pass and one for fatal stops, and PrepDir gives each run its own directory and stop. The
 * #define lines stay in the returned text, lower-cased, and the names they define are replaced in
 * the lines below them. Many cases come in pairs around a limit: 60 characters for a name or
 * replacement, 512 defines, 255 characters for a line that grows.
 */
#include "prep/defines.h"

#include <gtest/gtest.h>

#include <string>

#include "prep_fixture.h"

namespace vorn::prep {
namespace {

// The expected message for a #define outside its section quotes this name, so the two must change
// together.
constexpr const char* source_name = "prog.HLL";

// Gives n0 to n<count-1>, each replaced by its own number: many_defines(2) is "#define n0
// 0\n#define n1 1\n". The tests use it on both sides of the limit, with 512 and 513.
std::string many_defines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "#define n" + std::to_string(i) + " " + std::to_string(i) + "\n";
    return text;
}

struct DefineCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique in its table.
    const char* name;
    std::string input;
    std::string expected;
};

class DefineSubstitution : public ::testing::TestWithParam<DefineCase> {};

TEST_P(DefineSubstitution, LowerCasesCutsCommentsAndReplacesNames) {
    PrepDir run;
    EXPECT_EQ(substitute_defines(GetParam().input, source_name, run.stop), GetParam().expected);
}

// The longest name that is accepted; the failure table has 61 characters.
const std::string name_60(60, 'n');

// Defines are applied in the order they stand, one pass for each. With a to b and then b to c, "x
// = a" becomes b and then c; the other way round it stays at b, as the pass for b is over. For the
// same reason a defined as a+1 grows once. A name matches as a whole token: with x as 9, "x2" and
// "x.y" stay, but "(x)" becomes "(9)". A long line may pass 255 if replacing shortens it: 250
// blanks and "x = speed" are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefineSubstitution,
    ::testing::Values(
        DefineCase{"no_defines", "A = 1 ; Note\n; only a comment\nB", "a = 1 \n\nb"},
        DefineCase{"quotes_are_no_shelter", "PRINT \"A;B\"\n", "print \"a\n"},
        DefineCase{"long_line_cut_by_comment_in_second_piece",
                   std::string(255, 'X') + "y;z\n", std::string(255, 'x') + "y\n"},
        // The comment runs to the end of its line, however long.
        DefineCase{"comment_tail_beyond_first_piece", "X;" + std::string(300, 'z') + "\nY\n", "x\ny\n"},
        // The pieces of a long line are taken as one: a #define line, a name cut at a boundary.
        DefineCase{"define_cut_at_end_of_piece", "#define a" + std::string(250, ' ') + "b\nx = a\n",
                   "#define a" + std::string(250, ' ') + "b\nx = b\n"},
        DefineCase{"name_cut_at_end_of_piece", "#define speed 1\n" + std::string(250, ' ') + "x = speed\n",
                   "#define speed 1\n" + std::string(250, ' ') + "x = 1\n"},
        DefineCase{"comments_and_empty_lines_in_section_dropped",
                   "; head\n\n#define a 1\n; mid\n#define b 2\n\nvar1 = a + b\n",
                   "#define a 1\n#define b 2\n\nvar1 = 1 + 2\n"},
        DefineCase{"later_entry_replaces_earlier_replacement", "#define a b\n#define b c\nx = a\n",
                   "#define a b\n#define b c\nx = c\n"},
        DefineCase{"earlier_entry_does_not", "#define b c\n#define a b\nx = a\n",
                   "#define b c\n#define a b\nx = b\n"},
        DefineCase{"defined_in_terms_of_itself", "#define a a+1\nx = a\n", "#define a a+1\nx = a+1\n"},
        DefineCase{"whole_tokens_only", "#define x 9\ny = x2+max+x.y+(x)+x+1+=x\tx!x\n",
                   "#define x 9\ny = x2+max+x.y+(9)+9+1+=9\t9!9\n"},
        DefineCase{"minus_glued_to_name_is_lost", "#define neg-5\n#define pos -5\nx = neg pos\n",
                   "#define neg-5\n#define pos -5\nx = 5 -5\n"},
        DefineCase{"name_with_operator_never_matches", "#define a=b c\nx = a=b\n", "#define a=b c\nx = a=b\n"},
        DefineCase{"case_ignored", "#DEFINE Speed 100\nVAR1 = SPEED\n", "#define speed 100\nvar1 = 100\n"},
        DefineCase{"name_of_60_characters", "#define " + name_60 + " 1\nx = " + name_60 + "\n",
                   "#define " + name_60 + " 1\nx = 1\n"},
        DefineCase{"last_line_without_line_end", "#define a 1", "#define a 1"},
        DefineCase{"512_defines", many_defines(512) + "x = n511\n", many_defines(512) + "x = 511\n"},
        DefineCase{"growth_to_exactly_255",  // 4 x 50 + 3 + 51 + line end
                   "#define a " + std::string(50, 'b') + "\na+a+a+a" + std::string(51, ' ') + "\n",
                   "#define a " + std::string(50, 'b') + "\n" + std::string(50, 'b') + "+" + std::string(50, 'b') +
                       "+" + std::string(50, 'b') + "+" + std::string(50, 'b') + std::string(51, ' ') + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DefineFailure {
    const char* name;
    std::string input;
    // The complete log, including the offending line where the message quotes it.
    std::string log;
};

class DefineFatalStop : public ::testing::TestWithParam<DefineFailure> {};

// A stop in this pass removes the temporary source file and the scratch file. Both are written
// first, because a file that was not there before would pass the check without being deleted.
TEST_P(DefineFatalStop, LogsAndDeletesBothFiles) {
    PrepDir run;
    run.dir.write(temporary_name, "old");
    run.dir.write(scratch_name, "old");
    EXPECT_EQ(run.fatal_log([&] { substitute_defines(GetParam().input, source_name, run.stop); }), GetParam().log);
    EXPECT_FALSE(run.dir.exists(temporary_name));
    EXPECT_FALSE(run.dir.exists(scratch_name));
}

// Follows the offending line, which the log shows after an empty line.
const std::string illegal =
    "ERROR: Illegal #define statement\n"
    "       All #define statements should have the\n"
    "         following format:\n\n"
    "       #define STRING1 STRING2\n\n"
    "       where STRING2 will replace all instances of\n"
    "       STRING1 in the VORN file before it is compiled\n";
// Brings its own line end in front, so here the offending line opens the log with no empty line
// before it.
const std::string outside_section =
    "\nERROR: All #define statements must be together at the top of the\n"
    "       .HLL file (prog.HLL) specified on the command line.\n";
const std::string too_long = "ERROR: Too many characters in #define string.\n";

// The log quotes a line as it was written, upper case and comment included, not as the pass would
// have changed it. A single blank after the replacement already makes the directive illegal. For
// the line bound, "a a a a a" grows to 5 x 60 + 4 = 304 characters, and 254 blanks with "bb" make
// 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefineFatalStop,
    ::testing::Values(
        DefineFailure{"after_program_text", "x = 1\n#DEFINE a 1 ; c\n", "#DEFINE a 1 ; c\n" + outside_section},
        DefineFailure{"after_include_line", "#include \"a.inc\"\n#define a 1\n", "#define a 1\n" + outside_section},
        DefineFailure{"name_of_61_characters", "#define " + std::string(61, 'n') + " 1\n",
                      "\n#define " + std::string(61, 'n') + " 1\n" + too_long},
        DefineFailure{"replacement_of_61_characters", "#define n " + std::string(61, 'r') + "\n",
                      "\n#define n " + std::string(61, 'r') + "\n" + too_long},
        DefineFailure{"no_replacement", "#define a\n", "\n#define a\n" + illegal},
        DefineFailure{"no_name", "#define\n", "\n#define\n" + illegal},
        DefineFailure{"blank_after_replacement", "#define a b \n", "\n#define a b \n" + illegal},
        DefineFailure{"three_words", "#define a b c\n", "\n#define a b c\n" + illegal},
        DefineFailure{"glued_directive", "#definea b\n", "\n#definea b\n" + illegal},
        DefineFailure{"directive_not_first", "x #define a b\n", "\nx #define a b\n" + illegal},
        DefineFailure{"513_defines", many_defines(513),
                      "ERROR: Too many #define statements.\n       Only 512 #define statements are allowed.\n"},
        DefineFailure{"line_grows_beyond_255",
                      "#define a " + std::string(60, 'b') + "\na a a a a\n",
                      "\na a a a a\nERROR: Line longer than 255 characters after #define substitution.\n"},
        DefineFailure{"cut_line_grows_beyond_255", "#define a bb\n" + std::string(254, ' ') + "a" + "\n",
                      "\n" + std::string(254, ' ') +
                          "a\nERROR: Line longer than 255 characters after #define substitution.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Defines, RecursiveChainsStopAtTheLineBound) {
    // Each name doubles: 2^40 characters unless the bound stops the work at once.
    std::string text;
    // d0 becomes d1+d1, d1 becomes d2+d2 and so on, and as the entries stand in that order one
    // line meets them all. After six of them "x = d0" holds 64 names and 63 plus signs, 195
    // characters in all; the seventh would make 387 and passes the bound of 255.
    for (int i = 0; i < 40; ++i) text += "#define d" + std::to_string(i) + " d" + std::to_string(i + 1) + "+d" +
                                         std::to_string(i + 1) + "\n";
    PrepDir run;
    // npos would mean that the log holds some other message than the one for the line bound.
    EXPECT_NE(run.fatal_log([&] { substitute_defines(text + "x = d0\n", source_name, run.stop); })
                  .find("after #define substitution"),
              std::string::npos);
}

}  // namespace
}  // namespace vorn::prep
