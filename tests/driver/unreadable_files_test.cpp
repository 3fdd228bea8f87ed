// A file the run needs that is there but cannot be read, or an include refused
// by a limit: standard error says why, while the log keeps its own message.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "platform/special_files.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// run_in fills this by position, so the order of the fields matters.
struct RunOutcome {
    int exit_status = 0;
    std::string complaint;  // standard error
    std::string log;
};

RunOutcome run_in(const testing::TempDir& dir) {
    std::ostringstream complaint;
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.standard_error = &complaint;
    environment.start_time = testing::epoch_start_time();
    const int status = run("prog", environment);
    return {status, complaint.str(), dir.read("WINDOWS.TXT")};
}

TEST(UnreadableFiles, StandardErrorSaysWhyTheLogKeepsItsMessage) {
    // One character more than the 79 that an include name may have.
    const std::string long_name(80, 'n');
    // The complaint is empty where a file is simply missing, since the log's message already says
    // so. A directory in the same place gives the same log ending, and only standard error tells
    // the two apart.
    const struct {
        const char* name;
        std::function<void(testing::TempDir&)> make;
        std::string complaint;
        std::string log_ending;
    } cases[] = {
        {"the program is a directory", [](testing::TempDir& dir) { fs::create_directory(dir.path() / "prog.hll"); },
         "vornc: cannot read prog.HLL: Is a directory\n", " ERROR: prog.HLL file not found!\n\n"},
        {"the program is missing", [](testing::TempDir&) {}, "", " ERROR: prog.HLL file not found!\n\n"},
        {"an include file is a directory",
         [](testing::TempDir& dir) {
             dir.write("prog.hll", "delay(1)\n#include \"defs\"\n");
             fs::create_directory(dir.path() / "defs");
         },
         "vornc: cannot include defs: Is a directory\n", " ERROR: Unable to open INCLUDE FILE defs! \n\n"},
        {"an include file includes itself",
         [](testing::TempDir& dir) {
             dir.write("prog.hll", "#include \"self.inc\"\n");
             // Each inclusion opens the same file one level deeper, so nothing but the depth limit
             // ends it.
             dir.write("self.inc", "#include \"self.inc\"\n");
         },
         "vornc: cannot include self.inc: included more than 32 levels deep\n",
         " ERROR: Unable to open INCLUDE FILE self.inc! \n\n"},
        {"an include name is too long",
         [&](testing::TempDir& dir) { dir.write("prog.hll", "#include \"" + long_name + "\"\n"); },
         "vornc: cannot include " + long_name + ": name longer than 79 characters\n",
         " ERROR: Unable to open INCLUDE FILE " + long_name + "! \n\n"},
        {"an include file is missing", [](testing::TempDir& dir) { dir.write("prog.hll", "#include \"gone\"\n"); },
         "", " ERROR: Unable to open INCLUDE FILE gone! \n\n"},
        {"too many include expansions",
         [](testing::TempDir& dir) {
             // The program includes a.inc 101 times and each a.inc includes b.inc 100 times, which
             // makes 10100 inclusions of b.inc alone, just over the limit of 10000. Nesting stays
             // two levels deep, and b.inc is empty while a.inc has 1700 bytes, so neither the
             // depth limit nor the size limit can be met first.
             std::string program, hundred;
             for (int i = 0; i < 100; ++i) hundred += "#include \"b.inc\"\n";
             for (int i = 0; i < 101; ++i) program += "#include \"a.inc\"\n";
             dir.write("prog.hll", program);
             dir.write("a.inc", hundred);
             dir.write("b.inc", "");
         },
         "vornc: cannot include b.inc: more than 10000 include files expanded in all\n",
         " ERROR: Fatal Error in a.inc. Too many #include expansions (more than 10000 files or 256 MB) \n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        c.make(dir);
        const RunOutcome outcome = run_in(dir);
        // Even these fatal stops return 0, so the status file checked below is what tells them
        // from a good run.
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.complaint, c.complaint);
        // Only the end of the log is compared, which leaves whatever the run logged earlier out of
        // the test.
        EXPECT_TRUE(outcome.log.ends_with(c.log_ending)) << outcome.log;
        EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
    }
}

// A socket in the directory: a file that exists and is no regular file.
TEST(UnreadableFiles, AProgramThatIsASocketIsNotARegularFile) {
    testing::TempDir dir;
    const std::error_code error = platform::make_socket_file(dir.path() / "prog.HLL");
    // Only a system without socket files skips the test; any other error in making one fails it at
    // the next line.
    if (error == std::errc::function_not_supported) GTEST_SKIP() << "the system makes no socket files";
    ASSERT_FALSE(error) << error.message();
    const RunOutcome outcome = run_in(dir);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.complaint, "vornc: cannot read prog.HLL: Not a regular file\n");
    EXPECT_TRUE(outcome.log.ends_with(" ERROR: prog.HLL file not found!\n\n")) << outcome.log;
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
}

// A terabyte of zeros, as the program or as its include file: the run stops at
// the 256 MB a program may hold with its include files, having read no more;
// a program file that large stops it before the listing and download file are created.
TEST(UnreadableFiles, AProgramOrIncludeBeyond256MBIsRefusedUnread) {
    // In the first case the file of zeros takes the place of the prog.hll written in the loop; in
    // the second that prog.hll stays and includes it.
    const struct {
        const char* name;
        const char* zeros;  // the file of zeros
        std::string complaint;
        std::string log_ending;
    } cases[] = {
        {"the program", "prog.hll", "vornc: cannot read prog.HLL: the program is larger than 256 MB\n",
         " ERROR: Program prog.HLL larger than 256 MB!\n\n"},
        {"an include file", "zeros.inc",
         "vornc: cannot include zeros.inc: the program with its include files is larger than 256 MB\n",
         " ERROR: Fatal Error line 001.  Too many #include expansions (more than 10000 files or 256 MB)\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.write("prog.hll", "#include \"zeros.inc\"\n");
        // 2 to the power of 40 bytes is 4096 times the 256 MB limit. The file is sparse, so it
        // takes up hardly any disk space, and the 64-bit operand is needed because an int cannot
        // be shifted that far.
        const std::error_code error = platform::make_sparse_file(dir.path() / c.zeros, std::uint64_t{1} << 40);
        if (error == std::errc::function_not_supported) GTEST_SKIP() << "the file system keeps no sparse files";
        ASSERT_FALSE(error) << error.message();
        const RunOutcome outcome = run_in(dir);
        EXPECT_EQ(outcome.exit_status, 0);
        EXPECT_EQ(outcome.complaint, c.complaint);
        EXPECT_TRUE(outcome.log.ends_with(c.log_ending)) << outcome.log;
        EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
        // The listing is expected only in the include case, where the oversized file is met after
        // the outputs are created. Comparing with a string_view compares the characters; two plain
        // pointers would compare addresses.
        EXPECT_EQ(dir.exists("prog.LST"), c.zeros != std::string_view("prog.hll"));
        // The download file is there exactly when the listing is, so neither output may be left
        // alone.
        EXPECT_EQ(dir.exists("prog.LOD"), dir.exists("prog.LST"));
    }
}

TEST(UnreadableFiles, AProgramWithoutReadPermissionSaysSo) {
    testing::TempDir dir;
    dir.write("prog.hll", "delay(1)\n");
    fs::permissions(dir.path() / "prog.hll", fs::perms::none);
    // Opening the file here as the same user shows whether the permissions have any effect; the
    // superuser would read it regardless.
    if (std::ifstream(dir.path() / "prog.hll"))
        GTEST_SKIP() << "permissions do not keep this user from reading (the superuser, or a system without them)";
    const RunOutcome outcome = run_in(dir);
    EXPECT_EQ(outcome.complaint, "vornc: cannot read prog.HLL: Permission denied\n");
    // The log has the same words as for a missing program, so the permission problem can be
    // learned from standard error alone.
    EXPECT_TRUE(outcome.log.ends_with(" ERROR: prog.HLL file not found!\n\n"));
}

TEST(UnreadableFiles, AnUnreadableMacroLibraryIsNotedAndPassedOver) {
    // The two directories differ only in what stands at hll/system.lib, so any difference in the
    // results comes from the library.
    testing::TempDir plain, blocked;
    for (testing::TempDir* dir : {&plain, &blocked}) dir->write("prog.hll", "twice(var1)\ndelay(1)\n");
    // A directory stands where the library file is looked for, so it exists but cannot be read as
    // a file.
    fs::create_directories(blocked.path() / "hll" / "system.lib");
    const RunOutcome without = run_in(plain);
    const RunOutcome unreadable = run_in(blocked);
    EXPECT_EQ(without.complaint, "");
    EXPECT_EQ(unreadable.complaint, "vornc: note: macro library hll\\system.lib not read: Is a directory\n");
    // The expected values come from the run without a library rather than from fixed text, so this
    // test holds whatever the compiler makes of the undefined call twice(var1).
    EXPECT_EQ(unreadable.exit_status, without.exit_status);
    EXPECT_EQ(unreadable.log, without.log);  // compiled as without a library
    // Comparing the download files byte for byte works because run_in gives both runs their start
    // time from the same helper.
    EXPECT_EQ(blocked.read("prog.LOD"), plain.read("prog.LOD"));
}

}  // namespace
}  // namespace vorn
