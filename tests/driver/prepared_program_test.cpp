// Both passes read the prepared program back from the temporary source file,
// block by block, where the run writes to disk, and from memory where its
// writes are kept in memory: the two leave the same files, also where a
// statement, a token or a report reaches back over a block's end.
#include <gtest/gtest.h>

#include <string>

#include "driver/run.h"
#include "platform/files.h"
#include "platform/text_reader.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using namespace std::string_literals;

std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Each program is several blocks long, so that its statements cross block ends.
const std::size_t several_blocks = 2 * platform::TextReader::block_size;

// `if`s without their `endif`, each condition going on over lines of a
// kilobyte: every line a statement reads stays in view until it ends.
std::string statements_over_many_lines() {
    const std::string statement = "var3 = 2\nif (var1" + repeated(std::string(250, ' ') + "\n", 4) + "== 1)\n";
    return "plc_program:\nend\nmain:\n" + repeated(statement, static_cast<int>(several_blocks / statement.size()) + 1) +
           "end\n";
}

// A word that runs from one piece of a long line into the next is reported where it began.
std::string words_across_pieces() {
    const std::string line = std::string(250, ' ') + "unknownwordthatrunsonpast255\n";
    return "plc_program:\nend\nmain:\n" + repeated(line, static_cast<int>(several_blocks / line.size()) + 1) + "end\n";
}

// Zero bytes cut lines; text after the end marker draws a warning, found blocks further on.
std::string zeros_and_text_after_the_end() {
    const std::string lines = "var1 = 1\0 ignored\nvar2 = 2\n"s;
    return "plc_program:\nend\nmain:\n" + repeated(lines, static_cast<int>(several_blocks / lines.size()) + 1) +
           "end\n\x7f" + std::string(several_blocks, ' ') + "x\n";
}

// 257 nested `if`s end pass 1 with a fatal error: its lines are echoed again from the start.
std::string fatal_error_in_pass_1() {
    return "plc_program:\nend\nmain:\n" + repeated("var1 = 1\n", static_cast<int>(several_blocks / 9)) +
           repeated("if (var1 == 1)\n", 257) + "end\n";
}

const char* const written_files[] = {"WINDOWS.TXT", "prog.LST", "prog.LOD", "prog.TMP"};

TEST(PreparedProgram, ReadFromItsFileLeavesWhatReadFromMemoryLeaves) {
    const struct {
        const char* name;
        std::string program;
        std::string log_holds;
    } cases[] = {
        {"statements over many lines", statements_over_many_lines(), "ERROR: Missing ENDIF."},
        {"words across pieces", words_across_pieces(), std::string(250, ' ') + "unkno"},
        {"zeros and text after the end", zeros_and_text_after_the_end(), "WARNING"},
        {"a fatal error in pass 1", fatal_error_in_pass_1(), "FATAL ERROR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.write("prog.hll", c.program);
        platform::Environment environment;
        environment.working_directory = dir.path();
        environment.start_time = testing::epoch_start_time();
        environment.prepared_in_memory_below = 0;
        platform::KeptWrites kept;
        const platform::Directory in_memory = platform::Directory::read_only(dir.path(), {}, &kept);
        const int status_in_memory = run_in("prog", environment, in_memory, nullptr);
        EXPECT_EQ(run("prog", environment), status_in_memory);
        for (const char* name : written_files) {
            SCOPED_TRACE(name);
            EXPECT_EQ(dir.read(name), kept[name]);
        }
        EXPECT_NE(kept["WINDOWS.TXT"].find(c.log_holds), std::string::npos) << kept["WINDOWS.TXT"].substr(0, 2000);
    }
}

}  // namespace
}  // namespace vorn
