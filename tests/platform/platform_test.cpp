#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/files.h"
#include "platform/special_files.h"
#include "support/temp_dir.h"

namespace vorn::platform {
namespace {

TEST(Directory, ReadsTextModeDroppingOnlyCarriageReturnsBeforeLineEnds) {
    testing::TempDir dir;
    // Of the two carriage returns in front of the second line feed only the last one goes. The one
    // inside the second line and the one at the very end stay, since no line feed follows them
    // directly.
    dir.write("a.hll", "one\r\ntwo\rthree\r\r\n\r");
    EXPECT_EQ(Directory(dir.path()).read_text("a.hll"), "one\ntwo\rthree\r\n\r");
}

// A read bounded at 3 bytes of text, from disk and from an overlay alike, whole
// or a block of two or three bytes at a time: the CRs that text mode drops do not
// count, also where a read ends between a CR and its LF.
TEST(Directory, ReadsTextUpToALimitAndSaysWhenThereIsMore) {
    const struct {
        std::string bytes;
        std::optional<std::string> text;  // nothing: larger than the limit
    } cases[] = {
        {"abc", "abc"},       {"abcd", std::nullopt},     {"a\r\n\r\n", "a\n\n"}, {"ab\r", "ab\r"},
        {"abc\r", std::nullopt}, {"\r\r\r\n", "\r\r\n"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        testing::TempDir dir;
        dir.write("a.hll", c.bytes);
        const SourceOverlay overlay{{"b.hll", c.bytes}};
        const Directory on_disk(dir.path());
        const Directory overlaid = Directory::read_only(dir.path(), overlay);
        for (const auto& [directory, name] : {std::pair{&on_disk, "a.hll"}, std::pair{&overlaid, "b.hll"}}) {
            const std::optional<TextUpTo> read = directory->read_located_up_to(*directory->locate(name), 3);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->larger_than_limit, !c.text);
            EXPECT_EQ(read->text, c.text.value_or(""));
            for (const std::size_t block : {2, 3}) {
                std::optional<TextFileReader> reader = directory->open_text_located(*directory->locate(name), 3);
                ASSERT_TRUE(reader);
                std::string text;
                char into[3];
                for (std::size_t got; (got = reader->read_into(into, block)) > 0;) text.append(into, got);
                EXPECT_FALSE(reader->error());
                EXPECT_EQ(reader->beyond_limit(), !c.text) << block;
                if (c.text) {
                    EXPECT_EQ(text, *c.text) << block;
                }
            }
        }
    }
}

// A terabyte of zeros: read whole it would not fit in memory.
TEST(Directory, ABoundedReadOfAHugeFileReadsNoMoreThanTheLimit) {
    testing::TempDir dir;
    const std::error_code error = make_sparse_file(dir.path() / "zeros", std::uint64_t{1} << 40);
    if (error == std::errc::function_not_supported) GTEST_SKIP() << "the file system keeps no sparse files";
    ASSERT_FALSE(error) << error.message();
    const Directory directory(dir.path());
    const std::optional<TextUpTo> read = directory.read_located_up_to(dir.path() / "zeros", 1 << 20);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->larger_than_limit);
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

// Every part of a name may differ in case from the entries on disk; what is
// found is named as on disk.
TEST(Directory, FindsEveryPartOfANameIgnoringCaseAndNamesItAsOnDisk) {
    testing::TempDir dir;
    dir.write("Cell/Sub/Axes.inc", "x");
    dir.write("hll/system.lib", "y");
    Directory directory(dir.path());
    struct Case {
        std::string name;
        std::optional<std::string> found;  // as display_name_of_located names it
    };
    const Case cases[] = {{"Cell/Sub/Axes.inc", "Cell/Sub/Axes.inc"}, {"CELL\\SUB\\AXES.INC", "Cell/Sub/Axes.inc"},
                          {"cell/sub/axes.inc", "Cell/Sub/Axes.inc"}, {"HLL\\SYSTEM.LIB", "hll/system.lib"},
                          {"cell/./sub/../Sub/axes.INC", "Cell/Sub/Axes.inc"},
                          {"cell/axes.inc", std::nullopt},             {"cell/sub", std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<std::filesystem::path> located = directory.locate(c.name);
        ASSERT_EQ(located.has_value(), c.found.has_value()) << c.name;
        if (!located) continue;
        EXPECT_EQ(std::filesystem::path(directory.display_name_of_located(*located)).lexically_normal(),
                  std::filesystem::path(*c.found))
            << c.name;
    }
    EXPECT_TRUE(directory.locate("CELL/SUB", true)) << "a folder, when any kind of entry is wanted";
}

// The temporary and status files a run deletes are files: a folder of one's name stays.
TEST(Directory, RemovesAFileButNoFolderOfItsName) {
    testing::TempDir dir;
    dir.write("prog.TMP", "x");
    dir.write("prog.TM1/kept", "");
    std::filesystem::create_directory(dir.path() / "prog.TRB");
    const Directory directory(dir.path());
    for (const char* name : {"prog.TMP", "prog.TM1", "prog.TRB", "absent.TMP"}) directory.remove(name);
    EXPECT_FALSE(dir.exists("prog.TMP"));
    EXPECT_TRUE(dir.exists("prog.TM1/kept"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "prog.TRB"));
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

// Emptied beside the run, a large old file holds no byte of its old contents
// once the output has written or closed it, and whatever the output wrote.
TEST(Directory, AnOutputEmptiedBesideHoldsOnlyWhatItWrote) {
    const std::string old_listing(std::size_t{3} << 20, 'o');
    struct Case {
        const char* name;
        std::string written;
    };
    for (const Case& c : {Case{"closed unwritten", ""}, Case{"written at once", "new\n"}}) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        dir.write("prog.LST", old_listing);
        Directory directory(dir.path());
        directory.empty_files_beside();
        std::error_code error;
        std::optional<OutputFile> file = directory.create("prog.LST", error);
        ASSERT_TRUE(file) << error.message();
        if (!c.written.empty()) {
            EXPECT_FALSE(file->append(c.written));
        }
        EXPECT_FALSE(file->kept_old_contents());
        EXPECT_FALSE(file->close());
        EXPECT_EQ(dir.read("prog.LST"), c.written);
    }
}

// A failed emptying is the failure of every step on the file, which then writes
// nothing over the old contents.
TEST(Directory, AnOutputWhoseEmptyingFailsWritesNothing) {
    if (system_files::cuts_on_opening()) GTEST_SKIP() << "the system empties a file as it opens it, never beside";
    const std::string old_listing(std::size_t{3} << 20, 'o');
    testing::TempDir dir;
    dir.write("prog.LST", old_listing);
    WriteFault fault{.file = "prog.LST", .error = std::errc::io_error, .refuse_emptying = true};
    Directory directory(dir.path(), &fault);
    directory.empty_files_beside();
    std::error_code error;
    std::optional<OutputFile> file = directory.create("prog.LST", error);
    ASSERT_TRUE(file) << error.message();
    EXPECT_EQ(file->append("new\n"), std::errc::io_error);
    EXPECT_EQ(file->overwrite(0, "N"), std::errc::io_error);
    EXPECT_TRUE(file->kept_old_contents());
    EXPECT_EQ(file->close(), std::errc::io_error);
    EXPECT_TRUE(dir.read("prog.LST") == old_listing);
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

}  // namespace
}  // namespace vorn::platform
