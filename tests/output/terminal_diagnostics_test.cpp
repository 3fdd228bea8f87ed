#include "output/terminal_diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorn {
namespace {

// Placed reports: the column is the one the listing caret points at (one before
// the look-ahead, at least 1); the line is shown as the scanner counted it.
TEST(TerminalDiagnostics, PlaceTheCaretAsTheListingDoes) {
    struct Case {
        SourcePosition at;
        std::string shown;
    };
    LineMap lines{{"prog.hll", "sub/defs.inc"}, {{0, 7}, {1, 3}}};
    for (const Case& c : {
             Case{{5, "dc x\n", 1}, "prog.hll:7:4: error: E\ndc x\n   ^\n"},
             Case{{1, "x\n", 2}, "sub/defs.inc:3:1: error: E\nx\n^\n"},
             Case{{11, "\tab\x1b[2J\n", 2}, "sub/defs.inc:3:10: error: E\n        ab?[2J\n         ^\n"},
             Case{{3, "lost", 9}, "prog.hll: error: E\nlost\n ^\n"},
         }) {
        std::ostringstream out;
        TerminalDiagnostics(out, lines).report(Severity::error, "E", c.at);
        EXPECT_EQ(out.str(), c.shown);
    }
}

TEST(TerminalDiagnostics, PlainTextDropsTheFramingOfAMessage) {
    EXPECT_EQ(plain_text("Syntax Error: missing ( "), "Syntax Error: missing (");
    EXPECT_EQ(plain_text(" ',' Expected"), "',' Expected");
    EXPECT_EQ(plain_text("TOO MANY WARNINGS. PROGRAM ABORTED.\n"), "TOO MANY WARNINGS. PROGRAM ABORTED");
}

}  // namespace
}  // namespace vorn
