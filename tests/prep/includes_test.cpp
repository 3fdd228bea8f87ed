/*
 * Writes include files into a fresh directory, runs expand_includes on a program given as a string
 * and compares the text it returns. In that text a directive stands on a line of its own, followed
 * by the file's text, expanded in the same way, and then by the rest of the directive's line. For
 * fatal stops the tests compare the log and what the temporary source file holds up to that point.
 * The later tests reach the bounds one at a time: name length, nesting depth, number of expansions
 * and size of the program. A size limit smaller than the usual one is passed in through a
 * FatalStop of the test's own.
 */
#include "prep/includes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/special_files.h"
#include "prep_fixture.h"

namespace vorn::prep {
namespace {

using Files = std::map<std::string, std::string>;

struct IncludeCase {
    const char* name;
    // Name and text of the files put on disk before the run; the program itself is handed over as
    // a string.
    Files files;
    std::string source;
    std::string expected;
};

// Shared by the cases that need nothing more than two files of one line.
const Files files_a_b{{"a.inc", "A\n"}, {"b.inc", "B\n"}};

class IncludeExpansion : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeExpansion, WritesEchoThenFileThenRestOfLine) {
    PrepDir run;
    for (const auto& [name, text] : GetParam().files) run.dir.write(name, text);
    EXPECT_EQ(expand_includes(GetParam().source, run.directory, run.stop), GetParam().expected);
}

// A directive with text in front of it is moved to a new line, so three blanks and a directive
// give a line of blanks and then the directive. Nothing is added after the file's text: "A\n"
// followed by the line end of the directive leaves an empty line, and a file "x" without line end
// runs on into the rest, "x  y". In the case of the cut name, 245 blanks, "#include", a blank and
// the quote make 255 bytes, so the first piece ends just before the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeExpansion,
    ::testing::Values(
        IncludeCase{"no_directive_copied_byte_for_byte", files_a_b, "Var1 = 2 ; x\n\n\tend", "Var1 = 2 ; x\n\n\tend"},
        IncludeCase{"after_comment_not_expanded", files_a_b, "; #include \"a.inc\"\nx ;#include \"a.inc\"\n",
                    "; #include \"a.inc\"\nx ;#include \"a.inc\"\n"},
        IncludeCase{"comment_after_directive_follows_text", files_a_b, "#include \"a.inc\" ; note\n",
                    "#include \"a.inc\"\nA\n ; note\n"},
        IncludeCase{"indented_directive", files_a_b, "   #include \"a.inc\"\n", "   \n#include \"a.inc\"\nA\n\n"},
        IncludeCase{"two_directives_any_case", files_a_b, "#include \"a.inc\" #INCLUDE \"b.inc\"\n",
                    "#include \"a.inc\"\nA\n \n#INCLUDE \"b.inc\"\nB\n\n"},
        IncludeCase{"glued_and_text_before_quote_echoed", files_a_b, "x#Include <- \"a.inc\"y\n",
                    "x\n#Include <- \"a.inc\"\nA\ny\n"},
        IncludeCase{"nested", Files{{"a.inc", "a1\n#include \"b.inc\"\na2\n"}, {"b.inc", "B\n"}},
                    "#include \"a.inc\"\n", "#include \"a.inc\"\na1\n#include \"b.inc\"\nB\n\na2\n\n"},
        IncludeCase{"file_without_final_line_end", Files{{"a.inc", "x"}}, "#include \"a.inc\"  y\n",
                    "#include \"a.inc\"\nx  y\n"},
        IncludeCase{"include_file_read_in_text_mode", Files{{"a.inc", "x\r\ny\r\n"}}, "#include \"a.inc\"\n",
                    "#include \"a.inc\"\nx\ny\n\n"},
        IncludeCase{"backslash_separates_directories", Files{{"sub/a.inc", "S\n"}}, "#include \"sub\\a.inc\"\n",
                    "#include \"sub\\a.inc\"\nS\n\n"},
        IncludeCase{"directive_in_second_piece_of_long_line", files_a_b,
                    std::string(260, 'a') + "#include \"a.inc\"\n",
                    std::string(260, 'a') + "\n#include \"a.inc\"\nA\n\n"},
        // A long line means what it says as a whole: a name cut at the end of a
        // piece, a directive in the tail of a comment.
        IncludeCase{"name_cut_at_end_of_piece", files_a_b, std::string(245, ' ') + "#include \"a.inc\"\n",
                    std::string(245, ' ') + "\n#include \"a.inc\"\nA\n\n"},
        IncludeCase{"directive_in_comment_tail", files_a_b, "x ;" + std::string(260, '-') + "#include \"a.inc\"\n",
                    "x ;" + std::string(260, '-') + "#include \"a.inc\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct IncludeFailure {
    const char* name;
    Files files;
    std::string source;
    std::string log;
    std::string temporary;  // what the temporary source file holds afterwards
};

class IncludeFatalStop : public ::testing::TestWithParam<IncludeFailure> {};

TEST_P(IncludeFatalStop, LogsAndLeavesTemporaryFileAsFarAsWritten) {
    PrepDir run;
    for (const auto& [name, text] : GetParam().files) run.dir.write(name, text);
    // A scratch file left from before must be gone after the stop; it is written here so that the
    // check below can tell.
    run.dir.write(scratch_name, "stale");
    EXPECT_EQ(run.fatal_log([&] { expand_includes(GetParam().source, run.directory, run.stop); }),
              GetParam().log);
    // Text in front of the failing directive has been written by then, so the file shows how far
    // the pass came.
    EXPECT_EQ(run.dir.read(temporary_name), GetParam().temporary);
    EXPECT_FALSE(run.dir.exists(scratch_name));
}

const std::string name_79(79, 'n');
// One character more than a name may have. Its case does put a file of this name on disk, so the
// refusal comes from the length and not from a missing file.
const std::string name_80(80, 'n');

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeFatalStop,
    ::testing::Values(
        IncludeFailure{"angle_brackets", {}, "x\n#include <a.inc>\n",
                       " \n #include <a.inc>\n\n ERROR: Fatal Error line 002.  Unable to do #include\n\n", "x\n"},
        IncludeFailure{"no_closing_quote", {}, "y  #include \"a.inc\n",
                       " \n y  #include \"a.inc\n\n ERROR: Fatal Error line 001.  Unable to do #include\n\n",
                       "y  \n"},
        // The message shows the piece that holds the directive and counts pieces.
        IncludeFailure{"in_second_piece", {}, "x\n" + std::string(260, ' ') + "#include \"a.inc\n",
                       " \n " + std::string(5, ' ') +
                           "#include \"a.inc\n\n ERROR: Fatal Error line 003.  Unable to do #include\n\n",
                       "x\n" + std::string(260, ' ') + "\n"},
        IncludeFailure{"inside_include_file_names_the_file", Files{{"a.inc", "y\n#include b.inc\n"}},
                       "#include \"a.inc\"\n",
                       " \n #include b.inc\n\n ERROR: Fatal Error in a.inc. Unable to do #include \n\n",
                       "#include \"a.inc\"\ny\n"},
        IncludeFailure{"empty_name", {}, "#include \"\"\n", "\n ERROR: Unable to open INCLUDE FILE ! \n\n",
                       "#include \"\"\n"},
        IncludeFailure{"missing_file", {}, "#include \"none.inc\"\n",
                       "\n ERROR: Unable to open INCLUDE FILE none.inc! \n\n", "#include \"none.inc\"\n"},
        IncludeFailure{"directory_is_no_file", Files{{"d/x", ""}}, "#include \"d\"\n",
                       "\n ERROR: Unable to open INCLUDE FILE d! \n\n", "#include \"d\"\n"},
        IncludeFailure{"name_longer_than_79", Files{{name_80, "x\n"}}, "#include \"" + name_80 + "\"\n",
                       "\n ERROR: Unable to open INCLUDE FILE " + name_80 + "! \n\n",
                       "#include \"" + name_80 + "\"\n"},
        IncludeFailure{"file_including_itself", Files{{"a.inc", "a\n#include \"a.inc\"\n"}},
                       "#include \"a.inc\"\n", "\n ERROR: Unable to open INCLUDE FILE a.inc! \n\n", [] {
                           // The program's directive is echoed once; then each permitted level
                           // adds the line "a" and the echo of the next directive. The last echo
                           // belongs to the directive that is refused.
                           std::string expected = "#include \"a.inc\"\n";
                           for (int level = 0; level < max_include_depth; ++level) expected += "a\n#include \"a.inc\"\n";
                           return expected;
                       }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Includes, NameOf79CharactersIsOpened) {
    PrepDir run;
    run.dir.write(name_79, "x\n");
    // The source has no line end after the directive, so the result ends with the file's own text.
    EXPECT_EQ(expand_includes("#include \"" + name_79 + "\"", run.directory, run.stop),
              "#include \"" + name_79 + "\"\nx\n");
}

TEST(Includes, NestingEndsBelow33Levels) {
    // f1 includes f2 ... up to f<levels>, which holds "end".
    auto chain = [](PrepDir& run, int levels) {
        // Writes the files that pass on to the next one; the last file is left out here because it
        // holds "end" and no directive.
        for (int level = 1; level < levels; ++level)
            run.dir.write("f" + std::to_string(level), "#include \"f" + std::to_string(level + 1) + "\"\n");
        run.dir.write("f" + std::to_string(levels), "end\n");
        return expand_includes("#include \"f1\"\n", run.directory, run.stop);
    };
    PrepDir deep_enough;
    EXPECT_NE(chain(deep_enough, max_include_depth).find("end\n"), std::string::npos);
    PrepDir too_deep;
    // f33 is on disk, so the depth alone refuses it, with the same message as for a missing file.
    // The name in the text fits a max_include_depth of 32 and must follow if that changes.
    EXPECT_EQ(too_deep.fatal_log([&] { chain(too_deep, max_include_depth + 1); }),
              "\n ERROR: Unable to open INCLUDE FILE f33! \n\n");
}

// Each file includes the next one twice, 30 levels deep: 2^30 inclusions unless
// the expansions are bounded. The stop names the directive that passes the bound.
TEST(Includes, FilesThatFanOutStopAtTheExpansionLimit) {
    // f0 to f30 nest 31 deep, which is within the depth limit, so the number of expansions is what
    // stops the run. In the order the files are opened, number 10001 is an f29 asked for by f28,
    // and the log names both. Another limit or another fan-out can change these names.
    PrepDir run;
    for (int level = 0; level < 30; ++level) {
        const std::string next = "#include \"f" + std::to_string(level + 1) + "\"\n";
        run.dir.write("f" + std::to_string(level), next + next);
    }
    run.dir.write("f30", "var1 = 1\n");
    EXPECT_EQ(run.fatal_log([&] { expand_includes("#include \"f0\"\n", run.directory, run.stop); }),
              " \n #include \"f29\"\n\n ERROR: Fatal Error in f28. Too many #include expansions (more than "
              "10000 files or 256 MB) \n\n");
}

// An include whose text would take the program past the size limit (1 MB
// here) is refused at its directive, the last one too; the temporary source
// file holds what the pass wrote up to it.
TEST(Includes, AnIncludeBeyondTheSizeLimitIsRefusedAtItsDirective) {
    constexpr std::size_t limit = std::size_t{1} << 20;
    // Two of these make exactly 1 MB, so with the two echoed directives the program passes the
    // limit at the second include, though either file alone would fit.
    const std::string half(limit / 2, 'x');
    const struct {
        const char* name;
        Files files;
        std::string source;
        std::string temporary;
    } cases[] = {
        {"larger than the limit", Files{{"big.inc", std::string(limit + 1, 'x')}}, "a\n#include \"big.inc\"\n",
         "a\n#include \"big.inc\"\n"},
        {"passing it with what came before", Files{{"half.inc", half}},
         "#include \"half.inc\"\n#include \"half.inc\"\n",
         "#include \"half.inc\"\n" + half + "\n#include \"half.inc\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepDir run;
        for (const auto& [name, text] : c.files) run.dir.write(name, text);
        // Uses the same file names and directory as the run's own stop, so that the checks on disk
        // still hold, but a limit of 1 MB that small test files can reach.
        const FatalStop stop(temporary_name, scratch_name, run.directory, limit);
        std::string reason;
        const std::string log = run.fatal_log([&] { expand_includes(c.source, run.directory, stop); }, &reason);
        EXPECT_EQ(log, " \n #include \"" + c.files.begin()->first +
                           "\"\n\n ERROR: Fatal Error line 002.  Too many #include expansions (more than 10000 "
                           "files or 256 MB)\n\n");
        EXPECT_EQ(reason, "vornc: cannot include " + c.files.begin()->first +
                              ": the program with its include files is larger than 1 MB\n");
        // The echo of the refused directive is the last thing written, with nothing of its file
        // after it.
        EXPECT_EQ(run.dir.read(temporary_name), c.temporary);
    }
    // Filling the program up to the limit, it is included.
    PrepDir run;
    const std::string echo = "#include \"fits.inc\"\n";
    // The echoed directive counts towards the limit: its 20 bytes and the 1048556 of the file make
    // exactly 1048576. The line end after the directive comes on top of that and does not lead to
    // a refusal.
    const std::string fits(limit - echo.size(), 'x');
    run.dir.write("fits.inc", fits);
    const FatalStop stop(temporary_name, scratch_name, run.directory, limit);
    EXPECT_EQ(expand_includes(echo, run.directory, stop), echo + fits + "\n");
}

// A terabyte of zeros on disk: read whole it would not fit in memory, and the
// stop comes having read a megabyte.
TEST(Includes, AnIncludeFarBeyondTheLimitIsNotReadWhole) {
    PrepDir run;
    // 2^40 bytes that take up next to no room on disk, as a sparse file stores no blocks for its
    // zeros.
    const std::error_code error = platform::make_sparse_file(run.dir.path() / "zeros.inc", std::uint64_t{1} << 40);
    // A file system without sparse files skips the test; some other error fails it at the next
    // line.
    if (error == std::errc::function_not_supported) GTEST_SKIP() << "the file system keeps no sparse files";
    ASSERT_FALSE(error) << error.message();
    const FatalStop stop(temporary_name, scratch_name, run.directory, std::size_t{1} << 20);
    std::string reason;
    run.fatal_log([&] { expand_includes("#include \"zeros.inc\"\n", run.directory, stop); }, &reason);
    // The reason is the one for a file just past the limit, so how far a file goes beyond it makes
    // no difference to the message.
    EXPECT_EQ(reason, "vornc: cannot include zeros.inc: the program with its include files is larger than 1 MB\n");
}

}  // namespace
}  // namespace vorn::prep
