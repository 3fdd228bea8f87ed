// "vornc --help" and "vornc --version" answer on standard output and touch no
// file; every other first word, "--" words included, is compiled as before.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "driver/command_help.h"
#include "driver/release.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

struct ProcessOutcome {
    int exit_status = -1;
    std::string standard_output;
};

// Runs the built vornc with one argument in `directory`.
ProcessOutcome run_vornc(const std::filesystem::path& directory, const std::string& argument) {
    const std::string command = "cd '" + directory.string() + "' && '" VORNC_EXECUTABLE "' " + argument;
    ProcessOutcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) outcome.standard_output.append(buffer.data(), n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    return outcome;
}

TEST(CommandHelp, HelpAndVersionPrintAndTouchNoFile) {
    // The release, and the version the log banner shows and the download file carries.
    const std::string version = "vornc " + std::string(release_version()) + " (Zr6 VORN Compiler, Version 5.000)\n";
    const struct {
        const char* argument;
        std::string expected_start;
    } cases[] = {
        {"--help", "Usage: vornc FILENAME[.hll] [/turbo]\n"},
        {"--version", version},
        {"--version prog /turbo", version},  // the first word decides
    };
    for (const auto& c : cases) {
        testing::TempDir dir;
        const ProcessOutcome outcome = run_vornc(dir.path(), c.argument);
        EXPECT_EQ(outcome.exit_status, 0) << c.argument;
        EXPECT_EQ(outcome.standard_output.substr(0, c.expected_start.size()), c.expected_start) << c.argument;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.argument;
    }
}

// Help, version or a check's diagnostics that cannot be written are no success.
TEST(CommandHelp, AnAnswerThatCannotBeWrittenIsAFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no device that is always full";
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    const struct {
        const char* arguments;
        int exit_status;
    } cases[] = {{"--help >/dev/full", 1}, {"--version >/dev/full", 1}, {"--check prog 2>/dev/full", 2}};
    for (const auto& c : cases) EXPECT_EQ(run_vornc(dir.path(), c.arguments).exit_status, c.exit_status) << c.arguments;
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
    const ProcessOutcome outcome = run_vornc(dir.path(), "--verbose");
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_NE(dir.read("WINDOWS.TXT").find("--verbose"), std::string::npos);  // the source that cannot be opened
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
}

}  // namespace
}  // namespace vorn
