// Runs that cannot finish their files: every failing write, flush or close, and
// memory that runs out, abort the run with exit status -1 (255), a message naming
// the cause, the status files of an abort, and no download file that claims more
// than it holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "platform/child_process.h"
#include "platform/path_names.h"
#include "platform/special_files.h"
#include "platform/system_files.h"
#include "support/epoch.h"
#include "support/console_text.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

struct FaultOutcome {
    int exit_status = 0;
    std::string complaint;  // standard error
    std::string log;
    std::string download;
    std::string listing;
    bool download_exists = false;
    bool ok_status = false, error_status = false, warning_status = false;
};

FaultOutcome read_outcome(const testing::TempDir& dir, int exit_status, std::string complaint) {
    return {.exit_status = exit_status,
            .complaint = std::move(complaint),
            .log = dir.read("WINDOWS.TXT"),
            .download = dir.read("prog.LOD"),
            .listing = dir.read("prog.LST"),
            .download_exists = dir.exists("prog.LOD"),
            .ok_status = dir.exists("VORNCOK.TMP"),
            .error_status = dir.exists("VORNCERR.TMP"),
            .warning_status = dir.exists("VORNCWRN.TMP")};
}

FaultOutcome compile_with_fault(const std::string& program, platform::WriteFault& fault,
                           const std::map<std::string, std::string>& files = {}) {
    testing::TempDir dir;
    dir.write("prog.hll", program);
    for (const auto& [name, text] : files) dir.write(name, text);
    std::ostringstream complaint;
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.standard_error = &complaint;
    environment.write_fault = &fault;
    environment.start_time = testing::epoch_start_time();
    const int status = run("prog", environment);
    return read_outcome(dir, status, complaint.str());
}

uint32_t little_endian(const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A download file claims no more than it holds: it has the zero header of an
// aborted run, or its header's count and checksum are those of the instructions
// that follow it, to the last byte. A file cut within its header claims nothing.
::testing::AssertionResult claims_only_what_it_holds(const std::string& download) {
    if (download.size() < 50) return ::testing::AssertionSuccess();
    const uint32_t count = little_endian(download, 8, 4), checksum = little_endian(download, 12, 4);
    if (count == 0 && checksum == 0) return ::testing::AssertionSuccess();
    uint32_t instructions = 0, sum = 0;
    size_t at = 50;
    while (at + 2 <= download.size()) {
        const size_t words = static_cast<unsigned char>(download[at + 1]);
        sum += static_cast<unsigned char>(download[at]);
        if (at + 2 + 2 * words > download.size()) break;
        for (size_t w = 0; w < words; ++w) sum += little_endian(download, at + 2 + 2 * w, 2);
        at += 2 + 2 * words;
        ++instructions;
    }
    if (at == download.size() && instructions == count && sum == checksum) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the header claims " << count << " instructions and checksum " << checksum
                                         << ", the file holds " << instructions << " of " << download.size()
                                         << " bytes with checksum " << sum;
}

// Large enough for several pieces of the listing and of the download file; one
// error and one warning, so that the run leaves all three status files.
std::string large_program() {
    std::string program = "plc_program:\nend\nmain:\n";
    for (int i = 0; i < 16000; ++i) program += "axmove(1, 0.5, 1000, 2.5)\n";
    return program + "run_m_program(main, main)\nfoo bar\nend\n";
}

struct FaultCase {
    const char* file;
    const char* program;  // "large", or "fatal stop": an include file that is missing
};

class WriteFaults : public ::testing::TestWithParam<FaultCase> {};

// Each output in turn, its first, a middle and its last write or close failing.
TEST_P(WriteFaults, AbortWithTheFileAndTheReason) {
    const FaultCase& c = GetParam();
    const std::string program =
        std::string(c.program) == "large" ? large_program() : "main:\n#include \"absent.inc\"\nend\n";
    platform::WriteFault counting{.file = c.file};
    const FaultOutcome normal = compile_with_fault(program, counting);
    ASSERT_EQ(normal.exit_status, 0);
    ASSERT_GT(counting.steps, 0) << "no write to " << c.file;
    for (int step : {1, (counting.steps + 1) / 2, counting.steps}) {
        SCOPED_TRACE(std::string(c.file) + " failing at step " + std::to_string(step) + " of " +
                     std::to_string(counting.steps));
        platform::WriteFault fault{.file = c.file, .failing_step = step};
        const FaultOutcome failed = compile_with_fault(program, fault);
        EXPECT_EQ(failed.exit_status, -1);
        EXPECT_EQ(failed.complaint.find("vornc: "), 0u);
        EXPECT_NE(failed.complaint.find(c.file), std::string::npos);
        EXPECT_NE(failed.complaint.find("No space left on device"), std::string::npos);
        EXPECT_TRUE(claims_only_what_it_holds(failed.download));
        if (std::string(c.file) != "WINDOWS.TXT") {
            EXPECT_NE(failed.log.find("\n ERROR: Cannot write " + std::string(c.file) +
                                      ": No space left on device. PROGRAM ABORTED.\n\n"),
                      std::string::npos);
        }
        EXPECT_TRUE(failed.error_status);  // created, even where closing it is what failed
        EXPECT_TRUE(failed.ok_status);
    }
}

// The log is created first: a run that cannot create it writes nothing else.
TEST(WriteFailure, ALogThatCannotBeCreatedEndsTheRunBeforeAnythingIsWritten) {
    platform::WriteFault fault{.file = "WINDOWS.TXT", .refuse_creation = true};
    const FaultOutcome failed = compile_with_fault(large_program(), fault);
    EXPECT_EQ(failed.exit_status, -1);
    EXPECT_EQ(failed.complaint.find("vornc: cannot create the log file WINDOWS.TXT"), 0u);
    EXPECT_NE(failed.complaint.find("No space left on device"), std::string::npos);
    EXPECT_FALSE(failed.download_exists);
    EXPECT_FALSE(failed.ok_status);
    EXPECT_FALSE(failed.error_status);
}

INSTANTIATE_TEST_SUITE_P(EachOutput, WriteFaults,
                         ::testing::Values(FaultCase{"prog.LOD", "large"}, FaultCase{"prog.LST", "large"},
                                           FaultCase{"WINDOWS.TXT", "large"}, FaultCase{"prog.TMP", "large"},
                                           FaultCase{"prog.TMP", "fatal stop"}, FaultCase{"VORNCOK.TMP", "large"},
                                           FaultCase{"VORNCERR.TMP", "large"},
                                           FaultCase{"VORNCWRN.TMP", "large"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.file) + "_" + info.param.program;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A large old output is emptied beside the run; where that fails, the run ends
// as where the output's first write fails, and the old contents stay whole
// (an old download file is deleted, as where it cannot be created).
TEST(WriteFailure, AnOldOutputThatCannotBeEmptiedEndsTheRunAtItsFirstWrite) {
    if (platform::system_files::cuts_on_opening()) GTEST_SKIP() << "the system empties a file as it opens it, never beside";
    const std::map<std::string, std::string> old_outputs = {{"prog.LST", std::string(std::size_t{3} << 20, 'l')},
                                                            {"prog.LOD", std::string(std::size_t{2} << 20, 'd')}};
    for (const char* file : {"prog.LST", "prog.LOD"}) {
        SCOPED_TRACE(file);
        platform::WriteFault first_write{.file = file, .failing_step = 1};
        const FaultOutcome expected = compile_with_fault(large_program(), first_write, old_outputs);
        platform::WriteFault emptying{.file = file, .refuse_emptying = true};
        const FaultOutcome failed = compile_with_fault(large_program(), emptying, old_outputs);
        EXPECT_EQ(failed.exit_status, expected.exit_status);
        EXPECT_EQ(failed.complaint, expected.complaint);
        EXPECT_EQ(failed.log, expected.log);
        EXPECT_EQ(failed.ok_status, expected.ok_status);
        EXPECT_EQ(failed.error_status, expected.error_status);
        EXPECT_EQ(failed.warning_status, expected.warning_status);
        if (std::string(file) == "prog.LST")
            EXPECT_TRUE(failed.listing == old_outputs.at("prog.LST"));
        else
            EXPECT_FALSE(failed.download_exists);
    }
}

// The final header is written last; when that write fails, the file would claim
// the whole program over what may be a cut stream, so it is removed.
TEST(WriteFailure, AFailingFinalHeaderRemovesTheDownloadFile) {
    platform::WriteFault counting{.file = "prog.LOD"};
    compile_with_fault(large_program(), counting);
    platform::WriteFault fault{.file = "prog.LOD", .failing_step = counting.steps - 1};  // the header, before closing
    const FaultOutcome failed = compile_with_fault(large_program(), fault);
    EXPECT_EQ(failed.exit_status, -1);
    EXPECT_FALSE(failed.download_exists);
}

TEST(WriteFailure, AStatusFileThatCannotBeCreatedAbortsTheRun) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    dir.write("VORNCOK.TMP/blocker", "");  // a directory where the status file should be
    std::ostringstream complaint;
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.standard_error = &complaint;
    const int status = run("prog", environment);
    const FaultOutcome outcome = read_outcome(dir, status, complaint.str());
    EXPECT_EQ(outcome.exit_status, -1);
    EXPECT_NE(outcome.log.find("\n ERROR: Cannot write VORNCOK.TMP: Is a directory. PROGRAM ABORTED.\n"),
              std::string::npos);
    EXPECT_EQ(outcome.complaint, "vornc: cannot write VORNCOK.TMP: Is a directory\n");
    EXPECT_TRUE(outcome.error_status);
    EXPECT_TRUE(claims_only_what_it_holds(outcome.download));
}

// The compiler as a child process in `dir`, under the limits given.
platform::ChildOutcome run_vornc_in(const testing::TempDir& dir, std::map<platform::ChildLimit, std::uint64_t> limits = {},
                                    const char* source_date_epoch = "0") {
    return platform::run_child({.program = platform::path_from_utf8(VORNC_EXECUTABLE),
                                .arguments = {"prog"},
                                .working_directory = dir.path(),
                                .variables = {{"SOURCE_DATE_EPOCH", source_date_epoch}, {"VORNC_DIAGNOSTICS", "off"}},
                                .limits = std::move(limits)});
}

const int aborted = platform::exit_status_seen_for(-1);

TEST(WriteFailure, ADownloadFileLinkedToAFullDeviceAbortsTheRun) {
    const std::optional<std::filesystem::path> full_device = platform::always_full_device();
    if (!full_device) GTEST_SKIP() << "the system has no device that is always full";
    testing::TempDir dir;
    dir.write("prog.hll", large_program());
    std::filesystem::create_symlink(*full_device, dir.path() / "prog.LOD");
    const platform::ChildOutcome outcome = run_vornc_in(dir);
    EXPECT_EQ(outcome.exit_status, aborted);
    EXPECT_EQ(outcome.standard_error, testing::console_text("vornc: cannot write prog.LOD: No space left on device\n"));
    EXPECT_NE(dir.read("WINDOWS.TXT").find(" ERROR: Cannot write prog.LOD: No space left on device."),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "prog.LOD"));  // written through the link, kept
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
}

// The limit is met by the first piece of the listing; the signal the system
// sends for it would kill the run, which ignores it and aborts in order instead.
// Also where the prepared program is too large to stay in memory: the
// temporary source file cannot take it either, so it stays in memory after all
// and the listing is what fails.
TEST(WriteFailure, AFileSizeLimitAbortsTheRun) {
    if (!platform::offers_child_limit(platform::ChildLimit::file_size))
        GTEST_SKIP() << "the system starts no process under a file-size limit";
    auto beyond_memory = [] {
        std::string program = large_program();
        while (program.size() < platform::Environment{}.prepared_in_memory_below) program += program;
        return program;
    };
    for (const std::string& program : {large_program(), beyond_memory()}) {
        SCOPED_TRACE(program.size());
        testing::TempDir dir;
        dir.write("prog.hll", program);
        const platform::ChildOutcome outcome = run_vornc_in(dir, {{platform::ChildLimit::file_size, 100000}});
        EXPECT_EQ(outcome.exit_status, aborted);
        EXPECT_EQ(outcome.standard_error, testing::console_text("vornc: cannot write prog.LST: File too large\n"));
        EXPECT_NE(dir.read("WINDOWS.TXT").find(" ERROR: Cannot write prog.LST: File too large."), std::string::npos);
        EXPECT_TRUE(claims_only_what_it_holds(dir.read("prog.LOD")));
        EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
        EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
constexpr bool sanitized = __has_feature(address_sanitizer);
#else
constexpr bool sanitized = false;
#endif

// A program of 23 MB needs more than 32 MB of address space (its prepared
// program goes to the temporary source file as it is made): the allocation
// that fails aborts the run in order.
TEST(WriteFailure, MemoryThatRunsOutAbortsTheRunInOrder) {
    if (sanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
    if (!platform::offers_child_limit(platform::ChildLimit::address_space))
        GTEST_SKIP() << "the system starts no process under an address-space limit";
    testing::TempDir dir;
    std::string program = "plc_program:\nend\nmain:\n";
    for (int i = 0; i < 1000000; ++i) program += "var1 = var2 * 3 + var4\n";
    dir.write("prog.hll", program + "end\n");
    const platform::ChildOutcome outcome = run_vornc_in(dir, {{platform::ChildLimit::address_space, 32 << 20}});
    EXPECT_EQ(outcome.exit_status, aborted);
    EXPECT_EQ(outcome.standard_error, testing::console_text("vornc: out of memory\n"));
    EXPECT_NE(dir.read("WINDOWS.TXT").find("\n ERROR: Out of memory. PROGRAM ABORTED.\n"), std::string::npos);
    EXPECT_TRUE(claims_only_what_it_holds(dir.read("prog.LOD")));
    EXPECT_TRUE(dir.exists("VORNCERR.TMP"));
    EXPECT_TRUE(dir.exists("VORNCOK.TMP"));
}

// A date beyond what the listing can show is refused before anything is written.
TEST(WriteFailure, AMalformedSourceDateEpochEndsTheRunBeforeItWritesAFile) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\n");
    const platform::ChildOutcome outcome = run_vornc_in(dir, {}, "67768036191676799");
    EXPECT_EQ(outcome.exit_status, aborted);
    EXPECT_NE(outcome.standard_error.find("SOURCE_DATE_EPOCH"), std::string::npos);
    EXPECT_FALSE(dir.exists("WINDOWS.TXT"));
    EXPECT_FALSE(dir.exists("prog.LOD"));
}

}  // namespace
}  // namespace vorn
