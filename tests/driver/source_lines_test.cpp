// How the lines of a program reach the compiler: a line longer than 255
// characters stops the run, text after the end marker is reported, and a zero
// byte cuts its line without joining the listing's lines.
#include <gtest/gtest.h>

#include <map>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn {
namespace {

using testing::compile_program;
using testing::CompileOptions;

const std::string long_comment = "; " + std::string(260, '-') + " outp_on(0, 1)";

TEST(SourceLines, ALineLongerThan255CharactersIsAFatalStopNamingFileAndLine) {
    const struct {
        const char* name;
        std::string program;
        std::map<std::string, std::string> files;
        std::string message;
    } cases[] = {
        {"a comment in the program", "delay(1)\n" + long_comment + "\n", {},
         "line 2 of prog.HLL"},
        {"the last line, without a line end", "delay(1)\n" + std::string(256, 'x'), {}, "line 2 of prog.HLL"},
        {"an include file", "delay(1)\n#include \"defs.inc\"\n", {{"defs.inc", "\n\n" + long_comment + "\n"}},
         "line 3 of defs.inc"},
        {"the macro library", "delay(1)\n",
         {{"hll/system.lib", "#start_macro\ntwice(p)\np\n" + long_comment + "\n#end_macro\n"}},
         "line 4 of hll\\system.lib"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = compile_program(c.program, {.files = c.files});
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_TRUE(result.log.ends_with("\n ERROR: Line longer than 255 characters: " + c.message + "\n\n"))
            << result.log;
        EXPECT_TRUE(result.error_status);
        EXPECT_TRUE(result.ok_status);
        EXPECT_TRUE(result.instructions.empty());  // nothing compiled: the output is never switched on
    }
}

TEST(SourceLines, BlanksBeyondThe255thCharacterCompileAsBefore) {
    const std::string statement = "delay(1)" + std::string(247, ' ');  // 255 characters
    for (const std::string tail : {"", "   ", " \t \t", " \r "}) {
        const auto result = compile_program(statement + tail + "\ndelay(2)\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.log.find("Line longer"), std::string::npos);
        EXPECT_EQ(testing::statement_instructions(result).size(), 2u) << result.listing;
        if (tail.find('\r') == std::string::npos) {  // a carriage return is refused wherever it stands
            EXPECT_TRUE(result.reports.empty()) << result.listing;
        }
    }
}

TEST(SourceLines, TextAfterTheEndMarkerDrawsAWarningAtTheMarker) {
    const struct {
        std::string program;
        bool warned;
        int column;  // of the marker
    } cases[] = {
        {"delay(1)\n  \x7f delay(2)\n", true, 3},
        {"delay(1)\n\x7f\ndelay(2)\n", true, 1},
        {"delay(1)\x7f\n \t\r\n\n", false, 0},
        {"delay(1)\n\x7f", false, 0},
        {"delay(1)\n", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const auto result = compile_program(c.program);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(testing::statement_instructions(result).size(), 1u);  // the marker still ends the program
        EXPECT_EQ(result.warning_status, c.warned);
        if (c.warned) {
            ASSERT_EQ(result.reports.size(), 1u) << result.listing;
            EXPECT_EQ(result.reports[0].text, "***WARNING: Text after the end marker (byte 127) is ignored.");
            EXPECT_EQ(result.reports[0].column, c.column);
            EXPECT_NE(result.log.find("Text after the end marker (byte 127) is ignored"), std::string::npos);
        } else {
            EXPECT_TRUE(result.reports.empty()) << result.listing;
        }
    }
}

TEST(SourceLines, AZeroByteDropsTheRestOfItsLineAndTheListingKeepsItsLines) {
    const struct {
        std::string program;
        std::vector<std::string> listed;  // the echo of each line, whole, in the listing
        std::string logged;               // what the log shows of them
        std::size_t instructions;
    } cases[] = {
        // The statement reads on into the next line, which is echoed before its instruction.
        {std::string("delay(1)\0junk\ndelay(2)\n", 23), {"   1    1: delay(1)\n   2    1: delay(2)\n"}, "", 2},
        {std::string("delay(x)\0junk\ndelay(2)\n", 23), {"   1    1: delay(x)\n", "\n   2    1: delay(2)\n"},
         "     delay(x)\n", 1},  // an error on the cut line
        {std::string("\0\ndelay(2)\n", 11), {"   1    1: \n   2    1: delay(2)\n"}, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed[0]);
        const auto result = compile_program(c.program);
        for (const std::string& listed : c.listed)
            EXPECT_NE(result.listing.find(listed), std::string::npos) << result.listing;
        EXPECT_EQ(result.listing.find("junk"), std::string::npos);
        EXPECT_NE(result.log.find(c.logged), std::string::npos) << result.log;
        EXPECT_EQ(testing::statement_instructions(result).size(), c.instructions);
    }
}

}  // namespace
}  // namespace vorn
