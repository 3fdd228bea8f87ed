// "vornc --help" and "vornc --version" answer on standard output and touch no
// file; every other first word, "--" words included, is compiled as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/command_help.h"
#include "driver/release.h"
#include "platform/child_process.h"
#include "platform/path_names.h"
#include "support/console_text.h"
#include "support/full_device.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

// Runs the built vornc with these arguments in `directory`.
platform::ChildOutcome run_vornc(const std::filesystem::path& directory, std::vector<std::string> arguments) {
    return platform::run_child({.program = platform::path_from_utf8(VORNC_EXECUTABLE),
                                .arguments = std::move(arguments),
                                .working_directory = directory});
}

TEST(CommandHelp, HelpAndVersionPrintAndTouchNoFile) {
    // The release, and the version the log banner shows and the download file carries.
    const std::string version = "vornc " + std::string(release_version()) + " (Zr6 VORN Compiler, Version 5.000)\n";
    const struct {
        std::vector<std::string> arguments;
        std::string expected_start;
    } cases[] = {
        {{"--help"}, "Usage: vornc FILENAME[.hll] [/turbo]\n"},
        {{"--version"}, version},
        {{"--version", "prog", "/turbo"}, version},  // the first word decides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " and " + std::to_string(c.arguments.size() - 1) + " more words");
        testing::TempDir dir;
        const platform::ChildOutcome outcome = run_vornc(dir.path(), c.arguments);
        ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
        EXPECT_EQ(outcome.exit_status, 0);
        const std::string expected_start = testing::console_text(c.expected_start);
        EXPECT_EQ(outcome.standard_output.substr(0, expected_start.size()), expected_start);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

// Help, version or a check's diagnostics that cannot be written are no success.
TEST(CommandHelp, AnAnswerThatCannotBeWrittenIsAFailure) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    const struct {
        std::vector<std::string> arguments;
        testing::FullStream full;
        int exit_status;
    } cases[] = {{{"--help"}, testing::FullStream::output, 1},
                 {{"--version"}, testing::FullStream::output, 1},
                 {{"--check", "prog"}, testing::FullStream::error, 2}};
    for (const auto& c : cases) {
        const auto outcome = testing::run_on_full_device(VORNC_EXECUTABLE, c.arguments, dir.path(), c.full);
        if (!outcome) GTEST_SKIP() << "no device that is always full";
        EXPECT_EQ(outcome->exit_status, c.exit_status) << c.arguments.front();
    }
}

TEST(CommandHelp, TheUsageNamesEverySettingAndTheExitStatuses) {
    const std::string usage = command_help("--help").value_or("");
    for (const char* word : {"/turbo", "ZR6_IOEXP", "ZR6_RESET_SIGNATURE", "SOURCE_DATE_EPOCH", "VORNC_DIAGNOSTICS",
                             "WINDOWS.TXT", "VORNCOK.TMP", "VORNCERR.TMP", "VORNCWRN.TMP", "255"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

TEST(CommandHelp, OtherWordsAreSourceNames) {
    for (const char* word : {"--HELP", "--verbose", "--", "-h", "prog", "--help2"})
        EXPECT_FALSE(command_help(word).has_value()) << word;

    testing::TempDir dir;
    const platform::ChildOutcome outcome = run_vornc(dir.path(), {"--verbose"});
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_NE(dir.read("WINDOWS.TXT").find("--verbose"), std::string::npos);  // the source that cannot be opened
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
}

}  // namespace
}  // namespace vorn
