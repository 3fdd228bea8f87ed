// How the built compilers take their command line from the system: a compile
// run's text goes to the driver whole (switches after the name, in any case),
// while --check's words follow the platform's quoting, so a program in a folder
// with blanks and non-ASCII letters in its name is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/path_names.h"
#include "support/console_text.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

platform::ChildOutcome run_program(const char* program, const std::filesystem::path& directory,
                                   std::vector<std::string> arguments) {
    return platform::run_child({.program = platform::path_from_utf8(program),
                                .arguments = std::move(arguments),
                                .working_directory = directory,
                                .variables = {{"SOURCE_DATE_EPOCH", "0"}, {"VORNC_DIAGNOSTICS", "off"}}});
}

constexpr const char* turbo_program = "plc_program:\nend\n";

// The driver splits the text by its own rules: blanks, commas, TABs.
TEST(CommandLine, ACompileRunTakesItsNameAndSwitchesFromTheCommandLine) {
    const std::vector<std::string> command_lines[] = {{"prog", "/TurBo"}, {"prog,/turbo"}};
    for (const std::vector<std::string>& arguments : command_lines) {
        SCOPED_TRACE(arguments.front());
        testing::TempDir dir;
        dir.write("prog.hll", turbo_program);
        const platform::ChildOutcome outcome = run_program(VORNC_EXECUTABLE, dir.path(), arguments);
        ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_NE(dir.read("WINDOWS.TXT").find(" TURBO Mode is on.\n"), std::string::npos) << dir.read("WINDOWS.TXT");
        EXPECT_NE(dir.read("prog.LOD"), "");
    }
}

TEST(CommandLine, CheckTakesAProgramInAFolderWithBlanksAndNonAsciiLetters) {
    testing::TempDir dir;
    const std::string folder = "My Cell \xc3\xbc";  // "My Cell ü"
    dir.write(folder + "/p.hll", "plc_program:\n#include \"axes.inc\"\nfoo\n");
    dir.write(folder + "/axes.inc", "end\n");
    const platform::ChildOutcome outcome =
        run_program(VORNC_EXECUTABLE, dir.path(), {"--check", folder + "/p.hll"});
    ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
    EXPECT_EQ(outcome.exit_status, 1) << outcome.standard_error;
    // Checked from its folder, its includes found there, and named as the user named it.
    EXPECT_EQ(outcome.standard_error.rfind(folder + "/p.hll:3:1: error: Invalid identifier", 0), 0u)
        << outcome.standard_error;
}

TEST(CommandLine, CheckRefusesAProgramWhoseOwnNameTheCompilerWouldCut) {
    testing::TempDir dir;
    dir.write("my prog.hll", "plc_program:\nend\n");
    const platform::ChildOutcome outcome = run_program(VORNC_EXECUTABLE, dir.path(), {"--check", "my prog.hll"});
    EXPECT_EQ(outcome.exit_status, 2);
    EXPECT_EQ(outcome.standard_error, testing::console_text("vornc: cannot check my prog.hll: the compiler takes no "
                                                            "program whose own name holds a blank, a comma or a TAB\n"));
}

}  // namespace
}  // namespace vorn
