// A child process gets its arguments as given and the whole of its standard
// input while its output is read, and its parent reads its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/path_names.h"

namespace vorn::platform {
namespace {

// vorndump names the file it cannot read as it was given: the argument as it arrived.
TEST(ChildProcess, ArgumentsArriveAsGiven) {
    const std::vector<std::string> arguments = {
        "two words", "a \"quoted\" word", "a backslash at the end\\", "backslashes\\\\\" before a quote",
        "a\ttab", "C:\\folder with blanks\\prog.LOD", "\\\\server\\share"};
    for (const std::string& argument : arguments) {
        SCOPED_TRACE(argument);
        const ChildOutcome outcome = run_child({.program = path_from_utf8(VORNDUMP_EXECUTABLE), .arguments = {argument}});
        ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
        EXPECT_EQ(outcome.exit_status, 1);
        EXPECT_EQ(outcome.standard_error.rfind("vorndump: " + argument + ": cannot read: ", 0), 0u)
            << outcome.standard_error;
    }
}

// Two megabytes through a pipe that holds a few kilobytes, while the child answers on standard error.
TEST(ChildProcess, TheWholeInputReachesAChildThatWritesAsItReads) {
    std::string program = "plc_program:\nend\nmain:\n";
    for (int i = 0; i < 100000; ++i) program += "var1 = var2 + " + std::to_string(i) + "\n";
    program += "foo bar\nend\n";
    const ChildOutcome outcome =
        run_child({.program = path_from_utf8(VORNC_EXECUTABLE), .arguments = {"--check", "-"}}, program);
    ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.standard_error.rfind("<stdin>.hll:100004:1: error: Invalid identifier", 0), 0u)
        << outcome.standard_error.substr(0, 200);
}

// The child ends without reading: the input left is dropped, and writing it
// to the closed pipe harms neither process.
TEST(ChildProcess, InputTheChildDoesNotReadIsDropped) {
    const ChildOutcome outcome =
        run_child({.program = path_from_utf8(VORNDUMP_EXECUTABLE), .arguments = {"--version"}}, std::string(4 << 20, 'x'));
    ASSERT_FALSE(outcome.start_error) << outcome.start_error.message();
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.standard_output.rfind("vorndump ", 0), 0u) << outcome.standard_output;
}

TEST(ChildProcess, AProgramThatCannotBeStartedSaysWhy) {
    const ChildOutcome outcome = run_child({.program = path_from_utf8(VORNC_EXECUTABLE ".absent")});
    EXPECT_TRUE(outcome.start_error);
    EXPECT_EQ(outcome.exit_status, ChildOutcome::child_not_started);
}

}  // namespace
}  // namespace vorn::platform
