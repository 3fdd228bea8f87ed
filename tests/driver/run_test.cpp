/*
 * Runs the whole compiler on small programs and checks what a user finds afterwards: the log,
 * listing, download file, status files and exit status. Tests about the program text go through
 * compile_program, which hands the outputs back as strings. Tests about file names, stale files or
 * a missing source set up a temporary folder and call run themselves. The expected texts are
 * written out in full, which works because the start time is fixed. Exit status 0 does not mean an
 * error-free program: several tests expect it together with an error status file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/run_with_strategy.h"
#include "support/compile.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using testing::compile_program;
using testing::CompileOptions;

// The log opens with this text even when the run stops before it reads a program, so the tests of
// early stops expect it too.
const std::string banner =
    "\n Brenmoor, Inc.\n Zr6 VORN Compiler, Version 5.000\n\n----------------------------------\n\n";

// The listing prints the start time in its page headings; a fixed one lets whole listings be
// compared. The folder must outlive the run that uses this environment.
platform::Environment environment_at_epoch(const testing::TempDir& dir) {
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.start_time = testing::epoch_start_time();
    return environment;
}

// The smallest download file there is: 8, 12 and 30 bytes of header, then the 4 bytes of the PLC
// entry, 54 in all. Other tests count on these sizes.
TEST(Run, AnEmptyProgramGivesTheHeaderAndThePlcEntryOnly) {
    auto result = compile_program("");
    EXPECT_EQ(result.exit_status, 0);
    std::string expected = "\x11\x22\x33\x44\x55\x66\x12\x34";
    expected += std::string("\x01\x00\x00\x00\x22\x00\x01\x00\x05\x00\x00\x00", 12);
    for (int b = 1; b <= 0x1E; ++b) expected.push_back(static_cast<char>(b));
    expected += std::string("\x23\x01\xFF\xFF", 4);
    EXPECT_EQ(result.download, expected);
    // The log and the listing close with the same summary, so one string serves for both.
    const std::string ending =
        "\n ***ERROR: PLC program missing\n"
        "\n    0 lines of VORN instructions\n    0 Warnings\n    1 Errors\n"
        "\n\n Program size = 3 words\n Program checksum = 10022h\n";
    EXPECT_EQ(result.log, banner + ending);
    EXPECT_EQ(result.listing, "\f Page 1 \t prog.HLL \t Thu Jan  1 00:00:00 1970\n\n\n"
                              "    $0000\n     0023\n     0001\n     FFFF\n" + ending);
    // The missing PLC program counts as an error, yet the run went to its end: the error and OK
    // status stand side by side.
    EXPECT_TRUE(result.error_status);
    EXPECT_TRUE(result.ok_status);
    EXPECT_FALSE(result.warning_status);
    EXPECT_FALSE(result.temporary_exists);
}

// The 257th open IF is one too many and stops the run while it compiles. The temporary file, gone
// after the empty program's run, is then still there and shows what the text passes made of the
// source.
TEST(Run, AFatalErrorWhileCompilingLeavesThePreparedProgramInTheTemporaryFile) {
    std::string program = "Main:\nVAR1 = var2 * 3 + var4 ; scaled\n";
    for (int i = 0; i < 257; ++i) program += "if (var1 > 0)\n";
    auto result = compile_program(program);
    ASSERT_TRUE(result.temporary_exists);
    // Names are in lower case, the comment is gone, and the sum is split into one operation a
    // line: the product goes to var121, the sum to var122, and var1 gets the result last.
    std::string prepared = "main:\nvar121 = var2 * 3\nvar122 = var121 + var4\nvar1 = var122\n";
    for (int i = 0; i < 257; ++i) prepared += "if (var1 > 0)\n";
    EXPECT_EQ(result.temporary, prepared);
    EXPECT_NE(result.log.find("IF stack overflow"), std::string::npos);
}

// The download file is written as it grows; an aborted run leaves all that was
// emitted, under the header written first (count and checksum 0).
TEST(Run, AnAbortedRunLeavesTheInstructionsEmittedSoFarUnderAZeroHeader) {
    // The valid commands come first, so all 100000 are emitted before the errors of the `$` lines
    // bring the run to its abort.
    std::string program = "a:\n";
    for (int i = 0; i < 100000; ++i) program += "int_host(1)\n";
    for (int i = 0; i < 1001; ++i) program += "$\n";
    auto result = compile_program(program);
    EXPECT_EQ(result.exit_status, -1);
    EXPECT_EQ(result.download.size(), 50u + 4u + 100000u * 4u);  // PLC entry, then hllcode, count, one word each
    // The run of an empty program has values in these eight bytes; here they are still zero
    // because the run never got to its end.
    EXPECT_EQ(result.download.substr(8, 8), std::string(8, '\0'));
    // The last command's own bytes are at the end of the file, so nothing emitted was lost when
    // the run broke off.
    EXPECT_EQ(result.download.substr(result.download.size() - 4), std::string("\x1a\x01\x01\x00", 4));
}

// Blanks, commas and TABs only separate words, so this command line holds no name. The exit status
// is still 0; the error shows in the log and in VORNCERR.TMP.
TEST(Run, WithoutASourceNameTheLogShowsTheUsage) {
    testing::TempDir dir;
    EXPECT_EQ(run(" , \t", environment_at_epoch(dir)), 0);
    EXPECT_EQ(dir.read("WINDOWS.TXT"), banner +
                                           " ERROR: No input file name.\n\n"
                                           " >> Usage: VORNC filename(.hll)\n\n"
                                           "       filename:\n"
                                           "          The name of the VORN source file.  The (.hll)\n"
                                           "          is assumed if an extension is not specified.\n\n");
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
    EXPECT_FALSE(dir.exists("VORNCWRN.TMP"));
}

// Switches are read in either case and repeated in lower case, so /X is reported as '/x'. The
// ignored switch sets the warning status, but the summary counts no warning for it.
TEST(Run, TurboSwitchAndAnIgnoredSwitch) {
    auto result = compile_program("", {.switches = "/TURBO /X"});
    EXPECT_TRUE(result.log.starts_with(banner + " TURBO Mode is on.\n\n WARNING: Invalid input flag '/x' ignored\n\n"));
    EXPECT_TRUE(result.warning_status);
    EXPECT_NE(result.log.find("    0 Warnings\n"), std::string::npos);
}

// VORNCWRN.TMP is the telling one: this program draws no warning, so if the file is there after
// the run it is the old one. VORNCOK.TMP is written by this run too.
TEST(Run, StaleStatusFilesAreDeletedAtStartUp) {
    testing::TempDir dir;
    for (const char* name : {"VORNCERR.TMP", "VORNCWRN.TMP", "VORNCOK.TMP"}) dir.write(name, "");
    dir.write("prog.hll", "plc_program:\nend\n");
    run("prog", environment_at_epoch(dir));
    EXPECT_FALSE(dir.exists("VORNCWRN.TMP"));
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
}

// The run stops before it creates a listing or a download file, so neither may be left behind. The
// message gives the name with the assumed extension in capitals.
TEST(Run, AMissingSourceEndsWithTheFatalStop) {
    testing::TempDir dir;
    EXPECT_EQ(run("absent", environment_at_epoch(dir)), 0);
    EXPECT_EQ(dir.read("WINDOWS.TXT"), banner + "\n ERROR: absent.HLL file not found!\n\n");
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
    EXPECT_FALSE(dir.exists("absent.LST"));
    EXPECT_FALSE(dir.exists("absent.LOD"));
}

// No such file exists either, but the log complains about the length: that check comes before the
// search for the source.
TEST(Run, ASourceNameTooLongForItsDerivedNamesIsAFatalStop) {
    testing::TempDir dir;
    std::string word(260, 'p');
    EXPECT_EQ(run(word, environment_at_epoch(dir)), 0);
    EXPECT_EQ(dir.read("WINDOWS.TXT"), banner + "\n ERROR: File name " + word + " is too long!\n\n");
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
}

// The files keep the language's names; standard error says where a surprising cut puts them.
TEST(Run, ANameCutInAFolderOrToNothingIsNotedOnStandardError) {
    // The cut falls at the first "." of the whole word, folders included: x/v1.2/good.hll becomes
    // x/v1, and ./good.hll becomes an empty name, leaving .LOD. An empty complaint means standard
    // error must stay silent, and a null download that no file is looked for.
    const struct {
        const char* word;
        std::string complaint;
        const char* download;  // where the download file is written
    } cases[] = {
        {"x/v1.2/good.hll",
         "vornc: note: x/v1.2/good.hll is cut at its first \".\" (in a folder's name) to name this run's files: it "
         "writes x/v1.LOD and x/v1.LST and deletes x/v1.TMP, x/v1.TM1 and x/v1.TRB\n",
         "x/v1.LOD"},
        {"./good.hll",
         "vornc: note: ./good.hll is cut at its first \".\" (leaving no name) to name this run's files: it writes "
         ".LOD and .LST and deletes .TMP, .TM1 and .TRB\n",
         ".LOD"},
        {"x/.good.hll",
         "vornc: note: x/.good.hll is cut at its first \".\" (leaving no name) to name this run's files: it writes "
         "x/.LOD and x/.LST and deletes x/.TMP, x/.TM1 and x/.TRB\n",
         "x/.LOD"},
        {"x/v1.2/absent.hll", "", nullptr},  // nothing is written
        {"x/good.hll", "", "x/good.LOD"},
        {"good", "", "good.LOD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        testing::TempDir dir;
        // Each case gets the same four sources in a new folder, so only the word given to the run
        // differs. The absent.hll of one case is left out on purpose.
        for (const char* name : {"good.hll", "x/good.hll", "x/.good.hll", "x/v1.2/good.hll"}) {
            std::filesystem::create_directories((dir.path() / name).parent_path());
            dir.write(name, "plc_program:\nend\n");
        }
        std::ostringstream complaint;
        platform::Environment environment = environment_at_epoch(dir);
        environment.standard_error = &complaint;
        EXPECT_EQ(run(c.word, environment), 0);
        EXPECT_EQ(complaint.str(), c.complaint);
        if (c.download) {
            EXPECT_TRUE(dir.exists(c.download));
        }
    }
}

// A folder cannot be opened as a file, so creating the log fails. With nowhere to report to, the
// run tells of it by its exit status and leaves no OK status file.
TEST(Run, ALogThatCannotBeCreatedEndsWithStatusMinusOne) {
    testing::TempDir dir;
    dir.write("WINDOWS.TXT/blocker", "");  // a directory where the log should be
    EXPECT_EQ(run("prog", environment_at_epoch(dir)), -1);
    EXPECT_FALSE(dir.exists("VORNCOK.TMP"));
}

// The source is found as prog.hll, but the outputs are named after the word as it was typed, hence
// PROG.LOD.
TEST(Run, FindsTheSourceIgnoringCase) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    EXPECT_EQ(run("PROG", environment_at_epoch(dir)), 0);
    EXPECT_EQ(dir.read("WINDOWS.TXT").find("not found"), std::string::npos);
    EXPECT_TRUE(dir.exists("PROG.LOD"));
}

// The listing is compared too: it echoes the source lines, so a CR kept at a line's end would show
// there.
TEST(Run, ReadsCrlfLineEndsLikeLf) {
    auto lf = compile_program("lookahead\n\ndc\n");
    auto crlf = compile_program("lookahead\r\n\r\ndc\r\n");
    EXPECT_EQ(lf.download, crlf.download);
    EXPECT_EQ(lf.listing, crlf.listing);
    EXPECT_EQ(lf.log, crlf.log);
}

// A plain run takes the program's lines a block of 64 KiB at a time; one that
// keeps its reports reads it whole. Both leave the same files wherever the
// first block's end falls: in a CR LF pair, in a line of many pieces, at a line's start.
TEST(Run, AProgramReadABlockAtATimeCompilesAsOneReadWhole) {
    // The long line is 624 bytes with its CR LF. Started at 65536 + 1 - 624 = 64913, its CR is the
    // last byte of the first block and its LF the first of the next. Started 300 bytes before the
    // block's end, it is cut in its middle.
    constexpr std::size_t block = std::size_t{1} << 16;
    const std::string filler = "var1 = var2 * 3 + 1\r\n";
    const std::string long_line = "var3 = var4 * 5 + 1 ; " + std::string(600, 'x') + "\r\n";
    for (const std::size_t long_line_start : {block + 1 - long_line.size(), block - 300, block}) {
        SCOPED_TRACE(long_line_start);
        std::string program = "plc_program:\r\n";
        while (program.size() + filler.size() <= long_line_start) program += filler;
        // Spaces close the gap that whole filler lines leave, so the long line's text starts
        // exactly where the case wants it: for 65536 that takes 3120 filler lines and 2 spaces.
        // The loop above never passes the start, so the count cannot go below zero.
        program.append(long_line_start - program.size(), ' ');
        program += long_line + filler + "end\r\n";
        std::ostringstream reports;
        std::vector<std::string> outputs[2];
        for (const bool keeping_reports : {false, true}) {
            testing::TempDir dir;
            dir.write("prog.hll", program);
            platform::Environment environment = environment_at_epoch(dir);
            // Asking for the terminal diagnostics is what makes the run keep its reports, and so
            // read the program whole.
            if (keeping_reports) environment.terminal_diagnostics = &reports;
            EXPECT_EQ(run_with_strategy("prog", environment, {}), 0);
            for (const char* name : {"prog.LOD", "prog.LST", "WINDOWS.TXT"}) outputs[keeping_reports].push_back(dir.read(name));
        }
        EXPECT_EQ(outputs[0], outputs[1]);
        // Index 1 is the listing, by the order the names are read in. Without this check two runs
        // that both failed to compile the line would also count as equal.
        EXPECT_NE(outputs[0][1].find("var121 = var4 * 5"), std::string::npos);  // the long line was flattened
    }
}

// Both runs share one process, so anything the first left in memory that reached the second would
// show as a difference.
TEST(Run, TwoRunsOnTheSameInputWriteTheSameFiles) {
    auto first = compile_program("lookahead\nif\n");
    auto second = compile_program("lookahead\nif\n");
    EXPECT_EQ(first.download, second.download);
    EXPECT_EQ(first.listing, second.listing);
    EXPECT_EQ(first.log, second.log);
}

TEST(Run, AFatalErrorInPassOneLeavesTheEchoOfTheLinesReadSoFar) {
    // The 257th open IF ends the run in pass 1, on line 258; line 259 is never read.
    std::string source = "var1 = 2\n";
    for (int i = 0; i < 257; ++i) source += "if (var1 == var2)\n";
    source += "endif\n";
    const auto result = compile_program(source);
    ASSERT_EQ(result.exit_status, -1);
    std::string expected;
    for (int line = 1; line <= 258; ++line) {
        if (line % 50 == 1 && line > 1)
            expected += "\f Page " + std::to_string(line / 50) + " \t prog.HLL \t Thu Jan  1 00:00:00 1970\n\n\n";
        char number[8];
        std::snprintf(number, sizeof number, "%4d", line);
        expected += std::string(number) + "    0: " + (line == 1 ? "var1 = 2\n" : "if (var1 == var2)\n");
    }
    EXPECT_EQ(result.listing, expected);
}

// Neither word starts a statement, but the reports point to different places: 9 is the length of
// the first word, 3 the place where the second begins after its two spaces. The two reports must
// exist before they are indexed; more may follow.
TEST(StatementLoop, RefusesWordsThatStartNoStatement) {
    auto result = compile_program("lookahead\n  dc\n");
    ASSERT_GE(result.reports.size(), 2u);
    EXPECT_EQ(result.reports[0].column, 9);  // at the current position, after the word
    EXPECT_EQ(result.reports[0].text, "***ERROR: Syntax error.");
    EXPECT_EQ(result.reports[1].column, 3);  // at the word itself
    EXPECT_EQ(result.reports[1].text, "***ERROR: Syntax error.");
}

// The commands are known in either case, and each is reported at its first letter, after the two
// spaces. A refused command must also emit nothing, so no instruction of a statement remains.
TEST(StatementLoop, TurboModeRefusesEncoderFaultAndErrorHaltCommands) {
    auto result = compile_program("  en_encflt(1)\n  EN_ERRHLT(1)\n", {.switches = "/turbo"});
    ASSERT_EQ(result.reports.size(), 2u);
    for (const auto& report : result.reports) {
        EXPECT_EQ(report.column, 3);
        EXPECT_EQ(report.text, "***ERROR: Command not allowed in TURBO mode.");
    }
    EXPECT_EQ(statement_instructions(result).size(), 0u);
}

}  // namespace
}  // namespace vorn
