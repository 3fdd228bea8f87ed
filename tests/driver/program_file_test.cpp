#include <gtest/gtest.h>

#include <string>

#include "driver/program_file.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

struct EndCase {
    const char* name;
    std::string text;
    int32_t last_line;
    int32_t column;
};

class ProgramFileEndTest : public ::testing::TestWithParam<EndCase> {};

// The end of the program is found from the lines as they are handed out, a
// block at a time, as from the whole text at once.
TEST_P(ProgramFileEndTest, IsTheLastLineOfTheTextHandedOut) {
    const EndCase& c = GetParam();
    testing::TempDir dir;
    dir.write("prog.hll", c.text);
    const platform::Directory directory(dir.path());
    const FileNames names = *derive_file_names("prog.hll");
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "read whole" : "read a block at a time");
        ProgramFile source(directory, *directory.locate("prog.hll"), names);
        source.follow_end();
        source.read_ahead(whole);
        std::string handed;
        for (std::string_view lines = source.next_lines(); !lines.empty(); lines = source.next_lines()) handed += lines;
        EXPECT_EQ(handed, c.text);
        EXPECT_EQ(source.end().last_line, c.last_line);
        EXPECT_EQ(source.end().column, c.column);
        // The passes one after another read the text again from its start.
        EXPECT_EQ(source.whole_text(), c.text);
        EXPECT_EQ(source.end().last_line, c.last_line);
        EXPECT_EQ(source.end().column, c.column);
    }
}

const std::string block_of_lines = [] {
    std::string text;
    while (text.size() < 200000) text += "var1 = var2 + 1\n";  // 16 bytes a line, 12500 lines
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgramFileEndTest,
    ::testing::Values(EndCase{"Empty", "", 1, 0}, EndCase{"OneLineWithoutLineEnd", "abc", 1, 3},
                      EndCase{"OneLine", "abc\n", 1, 3}, EndCase{"EndingInABlankLine", "abc\n\n", 2, 0},
                      EndCase{"ManyBlocks", block_of_lines, 12500, 15},
                      EndCase{"ManyBlocksAndALastLineWithoutLineEnd", block_of_lines + "delay(2)", 12501, 8},
                      // A line longer than a block, ended by the text's end.
                      EndCase{"ALineAcrossBlocks", "a\n" + std::string(150000, 'b'), 2, 150000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn
