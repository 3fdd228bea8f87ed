// An output that cannot be created ends the run with the language's fatal stop:
// the log keeps the language's message, standard error names the file and the
// system's reason, and no download file of an earlier run stands beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

const std::string smallest_program = "plc_program:\nend\n";

// run_creating fills this by position; complaint and log are both strings, so swapping them here
// would still compile and mix up the two.
struct CreationOutcome {
    int exit_status = 0;
    std::string complaint;  // standard error
    std::string log;
};

// The directory belongs to the caller, so a test can run twice in it and let the second run meet
// the outputs of the first. A null fault means that no failure is injected.
CreationOutcome run_creating(const testing::TempDir& dir, const std::string& command_line,
                  platform::WriteFault* fault = nullptr) {
    std::ostringstream complaint;
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.standard_error = &complaint;
    environment.write_fault = fault;
    environment.start_time = testing::epoch_start_time();
    const int status = run(command_line, environment);
    // The log is in the working directory even when the program is in a subfolder, as the run of
    // locked/prog below relies on.
    return {status, complaint.str(), dir.read("WINDOWS.TXT")};
}

TEST(UncreatableOutputs, StandardErrorNamesTheFileAndTheReason) {
    const struct {
        const char* name;
        std::function<void(testing::TempDir&)> make;
        // The first two cases leave this empty because their failure is real: a directory already
        // has the output's name. Only the third injects a refusal.
        platform::WriteFault fault;
        std::string complaint;
        std::string log_ending;
        bool download_there;  // afterwards
    } cases[] = {
        {"the listing is a directory", [](testing::TempDir& dir) { fs::create_directory(dir.path() / "prog.LST"); },
         {}, "vornc: cannot create prog.LST: Is a directory\n", " ERROR: Cannot open prog.LST as listing file!\n\n",
         false},
        // A directory is no program of an earlier run: it stays.
        {"the download file is a directory",
         [](testing::TempDir& dir) { fs::create_directory(dir.path() / "prog.LOD"); }, {},
         "vornc: cannot create prog.LOD: Is a directory\n", " ERROR: Cannot open prog.LOD as download file!\n\n",
         true},
        {"an old download file cannot be replaced",
         [](testing::TempDir& dir) { ASSERT_EQ(run_creating(dir, "prog").exit_status, 0); },
         {.file = "prog.LOD", .error = std::errc::permission_denied, .refuse_creation = true},
         "vornc: cannot create prog.LOD: Permission denied; the old prog.LOD is deleted\n",
         " ERROR: Cannot open prog.LOD as download file!\n\n", false},
    };
    // Each case is copied because the run takes a pointer to a fault it may change, while the
    // table is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.write("prog.hll", smallest_program);
        c.make(dir);
        const CreationOutcome outcome = run_creating(dir, "prog", &c.fault);
        // A fatal stop still returns 0; what marks it is the VORNCERR.TMP file checked below.
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.complaint, c.complaint);
        EXPECT_TRUE(outcome.log.ends_with(c.log_ending)) << outcome.log;
        EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
        EXPECT_EQ(dir.exists("prog.LOD"), c.download_there);
    }
}

// A read-only download file of an earlier run is deleted where its folder
// allows it; where it does not, standard error says that it stays.
TEST(UncreatableOutputs, AReadOnlyOldDownloadFileGoesWhereTheFolderAllows) {
    testing::TempDir dir;
    // The probe file finds out whether permissions bind this user at all, since the superuser can
    // write to a read-only file and the test would then prove nothing.
    dir.write("probe", "");
    fs::permissions(dir.path() / "probe", fs::perms::owner_read);
    // The stream is a temporary that is closed once the condition is evaluated, so no open handle
    // stands in the way of the removal below.
    if (std::ofstream(dir.path() / "probe", std::ios::app))
        GTEST_SKIP() << "permissions do not keep this user from writing (the superuser, or a system without them)";
    std::error_code removal;
    // Passing an error code keeps a refused removal from throwing, so it leads to the skip
    // instead.
    if (!fs::remove(dir.path() / "probe", removal))
        GTEST_SKIP() << "a read-only file cannot be deleted here even where its folder allows";
    fs::create_directory(dir.path() / "locked");
    for (const char* name : {"prog.hll", "locked/prog.hll"}) dir.write(name, smallest_program);
    // Both first runs must come before the permissions change, because they create the download
    // files that the later runs find.
    ASSERT_EQ(run_creating(dir, "prog").exit_status, 0);
    ASSERT_EQ(run_creating(dir, "locked/prog").exit_status, 0);
    for (const char* name : {"prog.LOD", "locked/prog.LOD"}) fs::permissions(dir.path() / name, fs::perms::owner_read);
    // With read and search permission but no write permission, files in the folder can still be
    // reached and opened, but none can be added or removed. Deleting a file depends on its
    // folder's permission, not on its own.
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    const CreationOutcome writable_folder = run_creating(dir, "prog");
    const CreationOutcome locked_folder = run_creating(dir, "locked/prog");
    // Write permission is restored before the checks, since the folder's contents could not be
    // deleted without it.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);

    EXPECT_EQ(writable_folder.complaint, "vornc: cannot create prog.LOD: Permission denied; the old prog.LOD is deleted\n");
    EXPECT_FALSE(dir.exists("prog.LOD"));
    // Two separate failures are reported here: the first reason is for creating the file, the
    // second for deleting the old one.
    EXPECT_EQ(locked_folder.complaint,
              "vornc: cannot create locked/prog.LOD: Permission denied; the old locked/prog.LOD stays, it cannot be "
              "deleted: Permission denied\n");
    EXPECT_TRUE(locked_folder.log.ends_with(" ERROR: Cannot open locked/prog.LOD as download file!\n\n"));
}

}  // namespace
}  // namespace vorn
