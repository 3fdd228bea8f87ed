// How the lines of a program reach the compiler: a line longer than 255
// characters compiles as the whole line says, text after the end marker is
// reported, and a zero byte cuts its line without joining the listing's lines.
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

// `statement` indented so that the piece boundary (after the 255th character
// of the line) falls before its byte `cut`.
std::string cut_at(std::string_view statement, std::size_t cut) {
    return std::string(255 - cut, ' ') + std::string(statement);
}

// A line longer than 255 characters compiles as the whole line says, wherever
// the boundary of its pieces cuts a word, a number, a #define name or a
// compound expression.
TEST(SourceLines, ALineCutAtAnyCharacterCompilesAsTheWholeLine) {
    const std::string head = "#define feed -12.5e2\n";
    for (const std::string statement :
         {"delay(30000)", "axmove(1, 0x1F, 1000, 2.5)", "var7 = feed", "var7 = var3 * 2.5 + var1 / feed"}) {
        const auto whole = compile_program(head + statement + "\n");
        ASSERT_TRUE(whole.reports.empty()) << whole.listing;
        for (std::size_t cut = 0; cut < statement.size(); ++cut) {
            SCOPED_TRACE(statement.substr(0, cut) + "|" + statement.substr(cut));
            const auto result = compile_program(head + cut_at(statement, cut) + "\n");
            EXPECT_TRUE(result.reports.empty()) << result.listing;
            EXPECT_EQ(result.instructions, whole.instructions);
        }
    }
}

TEST(SourceLines, LongLinesOfValidPrograms) {
    testing::CompileOptions twelve_units;
    twelve_units.settings.io_expansion_count = 12;
    std::string masks = "0xFFFF";
    for (int i = 1; i < 48; ++i) masks += ", 0x" + std::to_string(1000 + i);
    const auto outputs = compile_program("outp_on(" + masks + ")\n", twelve_units);
    EXPECT_TRUE(outputs.reports.empty()) << outputs.listing;
    const auto instructions = testing::statement_instructions(outputs);
    ASSERT_EQ(instructions.size(), 1u);
    const auto& words = instructions[0].words;
    ASSERT_EQ(words.size(), 96u);  // two words a mask
    EXPECT_EQ(words[0], 0xFF);  // a mask's low byte first
    EXPECT_EQ(words[1], 0xFF);
    EXPECT_EQ(words[94], 0x47);
    EXPECT_EQ(words[95], 0x10);

    const auto start_stop = compile_program("start(1)" + std::string(246, ' ') + "stop(2)\n");
    EXPECT_TRUE(start_stop.reports.empty()) << start_stop.listing;
    EXPECT_EQ(testing::statement_instructions(start_stop).size(), 2u);
    // The listing echoes the line as its two pieces, numbered as two lines; the
    // first has no line end of its own.
    EXPECT_NE(start_stop.listing.find("   1    1: start(1)" + std::string(246, ' ') + "s    $0001\n"),
              std::string::npos)
        << start_stop.listing;
    EXPECT_NE(start_stop.listing.find("\n   2    2: top(2)\n"), std::string::npos) << start_stop.listing;
}

// What the line holds beyond its first piece is never compiled on its own: a
// comment's tail, the rest of a #define line or of a statement refused.
TEST(SourceLines, TheRestOfALongLineIsNoStatementOfItsOwn) {
    const std::string beyond(260, ' ');
    const std::string plc = "plc_program:\nend\n";
    const struct {
        const char* name;
        std::string program;
        std::size_t instructions;  // before the PLC program's
        bool refused;              // the first line draws "Invalid identifier", and nothing else does
    } cases[] = {
        {"a comment", "delay(1) ; " + std::string(260, '-') + " outp_on(0, 1)\n", 1, false},
        {"a #define line", "#define" + beyond + "speed 100\ndelay(speed)\n", 1, false},
        {"an include directive", "#include" + beyond + "\"a.inc\"\n", 1, false},
        {"a statement refused", "delay(x)" + beyond + "delay(2)\ndelay(3)\n", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = compile_program(c.program + plc, {.files = {{"a.inc", "delay(1)\n"}}});
        EXPECT_EQ(result.error_status, c.refused) << result.log;
        const std::size_t first_error = result.log.find("***ERROR");
        if (c.refused) {
            EXPECT_EQ(first_error, result.log.find("***ERROR: Invalid identifier.")) << result.log;
            EXPECT_EQ(result.log.find("***ERROR", first_error + 1), std::string::npos) << result.log;
        }
        EXPECT_EQ(testing::statement_instructions(result).size(), c.instructions + 1) << result.listing;
    }
}

// A line that fits in one piece still stops when a #define makes it longer;
// a longer line grows freely (the cut line of the test above).
TEST(SourceLines, ALineGrownBeyond255CharactersByADefineStops) {
    const auto result = compile_program("#define ab 12345678\n" + std::string(240, ' ') + "delay(ab)\n");
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.error_status && result.ok_status);
    EXPECT_TRUE(result.log.ends_with("\nERROR: Line longer than 255 characters after #define substitution.\n"))
        << result.log;
}

// The define pass works through the scratch file, which it creates first.
TEST(SourceLines, AScratchFileThatCannotBeCreatedIsAFatalStop) {
    const auto result = compile_program("#include \"a.inc\"\n", {.files = {{"a.inc", "delay(1)\n"}, {"prog.TM1/x", ""}}});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.log.ends_with("\n ERROR: Unable to create FILE prog.TM1!\n\n")) << result.log;
    EXPECT_TRUE(result.error_status && result.ok_status);
    EXPECT_EQ(result.temporary, "#include \"a.inc\"\ndelay(1)\n\n");  // as the include pass left it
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
