#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/temp_dir.h"

namespace vorn::platform {
namespace {

TEST(Directory, ReadsTextModeDroppingOnlyCarriageReturnsBeforeLineEnds) {
    testing::TempDir dir;
    dir.write("a.hll", "one\r\ntwo\rthree\r\r\n\r");
    EXPECT_EQ(Directory(dir.path()).read_text("a.hll"), "one\ntwo\rthree\r\n\r");
}

TEST(Directory, FindsANameIgnoringCaseAndTakesBackslashAsSeparator) {
    testing::TempDir dir;
    dir.write("sub/prog.hll", "x");
    Directory directory(dir.path());
    EXPECT_EQ(directory.read_text("sub\\PROG.HLL"), "x");
    EXPECT_EQ(directory.read_text("sub/prog.hll"), "x");
    EXPECT_FALSE(directory.read_text("sub/prog.hl"));
    EXPECT_FALSE(directory.read_text(""));
}

// An output replaces the old file's bytes in that file itself: a link to it sees the new bytes.
TEST(Directory, AnOutputEmptiesTheOldFileInPlace) {
    testing::TempDir dir;
    dir.write("prog.LST", "an old listing, longer than the new one\n");
    std::filesystem::create_hard_link(dir.path() / "prog.LST", dir.path() / "link.LST");
    Directory directory(dir.path());
    std::error_code error;
    std::optional<OutputFile> file = directory.create("prog.LST", error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_FALSE(file->append("new\n"));
    EXPECT_FALSE(file->overwrite(0, "N"));
    EXPECT_FALSE(file->close());
    EXPECT_EQ(dir.read("prog.LST"), "New\n");
    EXPECT_EQ(dir.read("link.LST"), "New\n");
}

// ... and its permissions stay as the user set them.
TEST(Directory, AnOutputKeepsTheOldFilesPermissions) {
    namespace fs = std::filesystem;
    testing::TempDir dir;
    dir.write("prog.LST", "an old listing\n");
    const fs::path path = dir.path() / "prog.LST";
    const fs::perms owner_only = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, owner_only);
    if (fs::status(path).permissions() != owner_only) GTEST_SKIP() << "the file system keeps no permission bits";
    std::error_code error;
    std::optional<OutputFile> file = Directory(dir.path()).create("prog.LST", error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_FALSE(file->append("new\n"));
    EXPECT_FALSE(file->close());
    EXPECT_EQ(dir.read("prog.LST"), "new\n");
    EXPECT_EQ(fs::status(path).permissions(), owner_only);
}

// A status file or the first log is written empty: an old file is emptied, a
// missing one made, and a failing step or folder is reported.
TEST(Directory, AnEmptyWriteEmptiesOrCreatesTheFile) {
    testing::TempDir dir;
    dir.write("VORNCOK.TMP", "left by an earlier run\n");
    WriteFault fault{"VORNCERR.TMP", 1};
    Directory directory(dir.path(), &fault);
    EXPECT_FALSE(directory.write("VORNCOK.TMP", ""));
    EXPECT_EQ(dir.read("VORNCOK.TMP"), "");
    EXPECT_FALSE(directory.write("WINDOWS.TXT", ""));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "WINDOWS.TXT"));
    EXPECT_EQ(directory.write("VORNCERR.TMP", ""), std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(fault.steps, 1);
    EXPECT_EQ(directory.write("missing/VORNCOK.TMP", ""), std::make_error_code(std::errc::no_such_file_or_directory));
}

TEST(Settings, ReadsExpansionCountAndResetSignatureWithDefaults) {
    std::map<std::string, std::string> vars;
    VariableLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional(it->second);
    };
    Settings s = read_settings(lookup);
    EXPECT_EQ(s.io_expansion_count, 0);
    EXPECT_EQ(s.reset_signature, 170);
    vars = {{"ZR6_IOEXP", "3"}, {"ZR6_RESET_SIGNATURE", "0x55"}};
    s = read_settings(lookup);
    EXPECT_EQ(s.io_expansion_count, 3);
    EXPECT_EQ(s.reset_signature, 0x55);
    vars = {{"ZR6_IOEXP", "three"}, {"ZR6_RESET_SIGNATURE", "256"}};
    s = read_settings(lookup);
    EXPECT_EQ(s.io_expansion_count, 0);
    EXPECT_EQ(s.reset_signature, 170);
}

TEST(Clock, SourceDateEpochGivesTheFixedDateText) {
    VariableLookup lookup = [](const std::string& name) -> std::optional<std::string> {
        if (name == "SOURCE_DATE_EPOCH") return "1767225600";  // 2026-01-01 00:00:00 UTC
        return std::nullopt;
    };
    EXPECT_EQ(date_text(start_time(lookup)), "Thu Jan  1 00:00:00 2026\n");
}

TEST(Clock, SourceDateEpochMustBeADecimalNumberOfSecondsUpToTheYear9999) {
    std::optional<std::string> value;
    VariableLookup lookup = [&](const std::string& name) { return name == "SOURCE_DATE_EPOCH" ? value : std::nullopt; };
    struct Case {
        std::optional<std::string> value;
        bool valid;
    };
    const Case cases[] = {{std::nullopt, true},         {"", true},       {"0", true},  {"253402300799", true},
                          {"253402300800", false},      {"-1", false},    {"+5", false}, {" 5", false},
                          {"5 ", false},                {"1e9", false},   {"0x10", false},
                          {"67768036191676799", false}, {"99999999999999999999999", false}};
    for (const Case& c : cases) {
        value = c.value;
        SCOPED_TRACE(value.value_or("(unset)"));
        const auto problem = source_date_epoch_problem(lookup);
        EXPECT_EQ(!problem, c.valid);
        if (problem) {
            EXPECT_NE(problem->find("SOURCE_DATE_EPOCH"), std::string::npos);
        }
    }
    value = "253402300799";
    EXPECT_EQ(date_text(start_time(lookup)), "Fri Dec 31 23:59:59 9999\n");
}

}  // namespace
}  // namespace vorn::platform
