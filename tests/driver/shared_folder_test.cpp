// Runs that share a folder: they take turns on its log, status files and base
// names, and whoever only reads (a front end, a check) is never held up.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/check.h"
#include "driver/check_command.h"
#include "driver/run.h"
#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/output_lock.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using FolderContents = std::map<std::string, std::string>;

// Every file of the folder by name, with its bytes (read in one piece: the
// listings are megabytes, and the test code is not optimised).
FolderContents contents_of(const testing::TempDir& dir) {
    FolderContents contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string bytes(entry.file_size(), '\0');
        std::ifstream(entry.path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        contents[entry.path().filename().string()] = std::move(bytes);
    }
    return contents;
}

// The lock a run of the folder takes, held by the test.
platform::OutputLock hold_folder(const testing::TempDir& dir) {
    return platform::OutputLock::take(dir.path(), dir.path() / "WINDOWS.TXT", 0ms);
}

// The built vornc, compiling `word` in `folder`, its listing dated 1970.
class VorncChild {
public:
    VorncChild(const fs::path& folder, const std::string& word) {
        const platform::ChildCommand command{.program = VORNC_EXECUTABLE,
                                             .arguments = {word},
                                             .working_directory = folder,
                                             .variables = {{"SOURCE_DATE_EPOCH", "0"}, {"VORNC_DIAGNOSTICS", "off"}}};
        std::error_code error;
        child_ = platform::ChildProcess::start(command, error);
    }
    // Waits for the child to end; its exit status as the system reports it.
    int finish() { return child_ ? child_->finish(std::chrono::minutes(2)).exit_status : -1; }

private:
    std::unique_ptr<platform::ChildProcess> child_;
};

// big.hll and big.alt share the base name, and every run the log and status
// files: two runs started together leave exactly what one of them leaves alone.
TEST(SharedFolder, TwoRunsStartedTogetherLeaveTheFilesOfOneOfThem) {
    testing::TempDir dir;
    std::string delays = "plc_program:\nend\nmain:\n", assignments = delays;
    for (int i = 0; i < 60000; ++i) delays += "delay(1)\n";
    for (int i = 0; i < 45000; ++i) assignments += "var3 = 7\n";
    dir.write("big.hll", delays + "end\n");
    dir.write("big.alt", assignments + "end\n");
    FolderContents alone[2];
    const char* words[2] = {"big", "big.alt"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(VorncChild(dir.path(), words[i]).finish(), 0);
        alone[i] = contents_of(dir);
    }
    ASSERT_NE(alone[0]["big.LOD"], alone[1]["big.LOD"]);
    for (int trial = 0; trial < 10; ++trial) {
        VorncChild first(dir.path(), words[0]), second(dir.path(), words[1]);
        EXPECT_EQ(first.finish(), 0);
        EXPECT_EQ(second.finish(), 0);
        const FolderContents after = contents_of(dir);
        EXPECT_TRUE(after == alone[0] || after == alone[1]) << "trial " << trial << ": the files of both runs";
    }
}

// A second run touches nothing, not even the status files the front end
// watches, until the first has left its own.
TEST(SharedFolder, ARunWaitsUntilTheFolderIsFree) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    dir.write("WINDOWS.TXT", "the last run's log\n");
    dir.write("VORNCERR.TMP", "");
    const FolderContents before = contents_of(dir);
    std::optional<platform::OutputLock> holder = hold_folder(dir);
    ASSERT_EQ(holder->state(), platform::OutputLock::State::held);
    VorncChild waiting(dir.path(), "prog");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(contents_of(dir), before);
    holder.reset();
    EXPECT_EQ(waiting.finish(), 0);
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
    EXPECT_FALSE(dir.exists("VORNCERR.TMP"));
    EXPECT_TRUE(
        dir.read("WINDOWS.TXT").ends_with("    0 Errors\n\n\n Program size = 5 words\n Program checksum = 41h\n"));
}

TEST(SharedFolder, ARunThatCannotHaveTheFolderInTimeAbortsAndTouchesNothing) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    dir.write("prog.LOD", "the last program");
    dir.write("WINDOWS.TXT", "the last run's log\n");
    dir.write("VORNCOK.TMP", "");
    const FolderContents before = contents_of(dir);
    const platform::OutputLock holder = hold_folder(dir);
    std::ostringstream complaint;
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.standard_error = &complaint;
    environment.output_lock_wait = 100ms;
    EXPECT_EQ(run("prog", environment), -1);
    EXPECT_EQ(complaint.str(), "vornc: gave up after 0.1 seconds: another run in " + dir.path().string() +
                                   " still holds WINDOWS.TXT and the status files; this run wrote nothing\n");
    EXPECT_EQ(contents_of(dir), before);
}

// The run writes its log through a file of its own while it holds the lock,
// and a front end reads it.
TEST(SharedFolder, TheLogStaysReadableAndWritableUnderTheLock) {
    testing::TempDir dir;
    const platform::OutputLock holder = hold_folder(dir);
    ASSERT_EQ(holder.state(), platform::OutputLock::State::held);
    const platform::Directory directory(dir.path());
    ASSERT_FALSE(directory.write("WINDOWS.TXT", "\n Brenmoor, Inc.\n"));
    std::ifstream reader(dir.path() / "WINDOWS.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "\n Brenmoor, Inc.\n");
}

// A check writes nothing, so it runs beside a run of the folder.
TEST(SharedFolder, ACheckTakesNoLock) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    const platform::OutputLock holder = hold_folder(dir);
    const FolderContents before = contents_of(dir);  // with the log the lock stands on, where it needs one
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.output_lock_wait = 100ms;  // a check that waited would fail at once
    const std::vector<std::string> arguments{"prog.hll"};
    std::istringstream no_input;
    std::ostringstream shown;
    EXPECT_EQ(check_command(arguments, environment, no_input, shown, shown), 0) << shown.str();
    EXPECT_FALSE(check("prog", environment).stopped);
    EXPECT_EQ(contents_of(dir), before);
}

}  // namespace
}  // namespace vorn
