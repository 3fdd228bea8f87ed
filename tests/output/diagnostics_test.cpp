/*
 * Drives the scanner through a harness that holds the listing, the log and the counters, and
 * compares the exact text written for errors and warnings. Listing and log receive the same
 * message but indent the caret differently, because the listing puts line numbers before the
 * source line. The last tests go beyond single reports: the checks made at the end of a program,
 * and a whole compilation that is stopped by too many errors.
 */
#include <gtest/gtest.h>

#include "compile/program_end.h"
#include "lex/scanner_harness.h"
#include "support/compile.h"

namespace vorn {
namespace {

using testing::ScannerHarness;

TEST(Diagnostics, AReportAtTheTokenPutsTheCaretUnderItsFirstCharacter) {
    // "abc" in columns 20 to 22, the look-ahead in column 23: width 21 + 9 = 30.
    ScannerHarness h(std::string(19, ' ') + "abc \n");
    h.scanner.next_token();
    EXPECT_EQ(h.listing.text(), "   1    0: " + std::string(19, ' ') + "abc \n" + std::string(30, ' ') +
                                    "^\n ***ERROR: Invalid identifier.\n\n");
    // The log indents the source line by five characters, not eleven, so its caret width is six
    // less than in the listing: 24 = 5 + 19 blanks.
    EXPECT_EQ(h.log, "     " + std::string(19, ' ') + "abc \n" + std::string(24, ' ') +
                         "^\n ***ERROR: Invalid identifier.\n\n----------------------------------\n\n");
    EXPECT_EQ(h.diagnostics.errors, 1);
    EXPECT_TRUE(h.scanner.text.empty());
}

TEST(Diagnostics, ACaretFromColumn71OnWrapsToTheLeft) {
    ScannerHarness h(std::string(70, ' ') + "$\n");
    h.scanner.next_token();  // reported at the current position, column 71: width 0
    EXPECT_NE(h.listing.text().find("\n ^\n ***ERROR: Invalid identifier.\n\n"), std::string::npos);
    EXPECT_NE(h.log.find("$\n      ^\n"), std::string::npos);  // width -6: six characters
}

TEST(Diagnostics, WarningsLeaveTheInstructionAndAreCountedApart) {
    ScannerHarness h("abc\n");
    // The code 28 is a marker: a warning must not disturb the instruction being built.
    h.instruction.hllcode = 28;
    h.scanner.next_char();
    h.scanner.report_warning(Message::SAME_LABEL);
    EXPECT_EQ(h.instruction.hllcode, 28);
    EXPECT_EQ(h.diagnostics.warnings, 1);
    EXPECT_EQ(h.diagnostics.errors, 0);
    EXPECT_NE(h.listing.text().find(" ***WARNING: Same Label Detected.\n"), std::string::npos);
    EXPECT_NE(h.log.find(" ***WARNING: Same Label Detected.\n\n----------------------------------\n\n"),
              std::string::npos);
}

TEST(Diagnostics, SilentModeReportsAndCountsNothing) {
    ScannerHarness h("$ abc\n");
    h.diagnostics.silent = true;
    h.instruction.hllcode = 28;
    // The first token is the bad character and the second the unknown word. Silent mode still
    // marks the token as an error, so a caller can test the kind, but leaves the counter, the log
    // and the instruction alone.
    h.scanner.next_token();
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, TokenKind::ERROR);
    EXPECT_EQ(h.diagnostics.errors, 0);
    EXPECT_EQ(h.log, "");
    EXPECT_EQ(h.instruction.hllcode, 28);
}

TEST(Diagnostics, EndOfProgramChecksCountTheirErrors) {
    ScannerHarness h("");
    // The numbers in the messages are differences: 3 - 1 open IFs, 5 - 3 surplus ELSEs, 2 - 1
    // surplus WENDs and 4 - 1 missing ENDs. A start index of -1 stands for no PLC program.
    check_program_end(h.diagnostics, {.ifs = 3, .elses = 5, .endifs = 1, .whiles = 1, .wends = 2,
                                      .program_labels = 4, .ends = 1, .plc_start_index = -1});
    EXPECT_EQ(h.log,
              "\n ***ERROR: 2 IF statement without ENDIF statement.\n"
              "\n ***ERROR: 2 ELSE statement without IF statement.\n"
              "\n ***ERROR: 1 WEND statement without WHILE statement.\n"
              "\n ***ERROR: 3 END statement missing\n"
              "\n ***ERROR: PLC program missing\n");
    // Each message counts as one error, whatever number it names.
    EXPECT_EQ(h.diagnostics.errors, 5);
}

TEST(Diagnostics, TheThousandAndFirstErrorAbortsWithTheSummary) {
    std::string program;
    for (int i = 0; i < 1001; ++i) program += "$\n";
    auto result = testing::compile_program(program);
    EXPECT_EQ(result.exit_status, -1);
    const std::string tail =
        "TOO MANY SYNTAX ERRORS. PROGRAM ABORTED.\n"
        "\n    0 lines of VORN instructions\n    0 Warnings\n 1001 Errors\n"
        "\n\n Program size = 3 words\n Program checksum = 0h\n";
    EXPECT_TRUE(result.listing.ends_with(tail));
    EXPECT_TRUE(result.log.ends_with(tail));
    // The abort skips the checks for the end of the program, which would otherwise complain about
    // the missing PLC part and add to the 1001 errors.
    EXPECT_EQ(result.log.find("PLC program missing"), std::string::npos);
    EXPECT_TRUE(result.error_status);
    EXPECT_TRUE(result.ok_status);
    EXPECT_FALSE(result.warning_status);
    EXPECT_FALSE(result.temporary_exists);
    EXPECT_EQ(result.download.substr(8, 8), std::string(8, '\0'));  // count and checksum never rewritten
}

}  // namespace
}  // namespace vorn
