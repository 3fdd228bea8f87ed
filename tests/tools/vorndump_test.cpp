// vorndump: the dump of a sound download file, and a message of its own for each
// kind of damage, both in-process and through the built tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "driver/release.h"
#include "output/download_dump.h"
#include "output/download_file.h"
#include "output/format.h"
#include "platform/child_process.h"
#include "platform/path_names.h"
#include "support/console_text.h"
#include "support/full_device.h"
#include "support/program_corpus.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The PLC entry, a command whose code two keywords share, an ENDIF, and an
// hllcode and a command code the compiler never emits. 70 bytes: the
// instructions start at bytes 50, 54, 60, 62 and 66.
std::string sound_file() {
    // An instruction takes two bytes and two more for each word, which gives the offsets above:
    // the first, with one word, fills bytes 50 to 53. The damage cases change bytes by fixed
    // position, so another instruction or word here shifts their offsets and changes the expected
    // sums.
    DownloadFile file;
    file.restart();
    auto add = [&](int32_t hllcode, std::initializer_list<int32_t> words) {
        Instruction instruction;
        instruction.start(hllcode);
        for (int32_t word : words) instruction.append(word);
        file.append(instruction);
    };
    // The word -1 is stored in 16 bits: the dump shows FFFF and the checksum counts it as 65535.
    add(35, {-1});
    add(5, {167, 6});
    add(18, {});
    add(200, {1});
    add(5, {999});
    // Must follow the last append and give the number of instructions added, since the header
    // stores that count. The checksum adds up codes and words: (35 + 65535) + (5 + 167 + 6) + 18 +
    // (200 + 1) + (5 + 999) = 66971.
    file.rewrite_header(5);
    return std::string(file.bytes());
}

// The exact dump of sound_file(), blanks included. For code 5 the first word selects the command:
// 167 (00A7) is gear_off, while 999 (03E7) has no name and still gets a row. Code 200 is unknown
// as a whole, yet neither of the two counts as damage.
const std::string sound_dump =
    "signature     11 22 33 44 55 66 12 34\n"
    "version       5.0\n"
    "byte order    01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E\n"
    "instructions  5\n"
    "checksum      66971 (0x0001059B)\n"
    "\n"
    " index  code  name                      count  words\n"
    "     0    35  PLC entry                     1  FFFF\n"
    "     1     5  command gear_off              2  00A7 0006\n"
    "     2    18  endif                         0\n"
    "     3   200  unknown                       1  0001\n"
    "     4     5  command (unknown)             1  03E7\n";

// Keeps the order in which the check found the problems, so comparing the result with a list also
// fails on a missing, extra or reordered message.
std::vector<std::string> messages(const DownloadCheck& check) {
    std::vector<std::string> texts;
    for (const DownloadProblem& problem : check.problems) texts.push_back(describe(problem));
    return texts;
}

TEST(Vorndump, DumpsTheHeaderAndEveryInstructionWithItsName) {
    const DownloadCheck check = check_download(sound_file());
    EXPECT_EQ(messages(check), std::vector<std::string>{});
    EXPECT_EQ(check.dump, sound_dump);
}

TEST(Vorndump, NamesEachDamageInItsOwnMessage) {
    // Offsets into sound_file(): the count starts at byte 8 and the checksum at byte 12, both low
    // byte first, so clearing byte 12 turns 0x0001059B into 0x00010500. Byte 58 is the low byte of
    // the word 6; flipping its lowest bit makes it 7 and the sum 66972. Cutting at 66 drops the
    // last instruction, worth 5 + 999 = 1004, so the sum falls to 65967 and the count to 4: one
    // damage, two messages.
    const struct {
        const char* damage;
        std::function<void(std::string&)> apply;
        std::vector<std::string> messages;
    } cases[] = {
        {"flipped signature byte", [](std::string& b) { b[3] ^= 0x01; },
         {"bad signature: 11 22 33 45 55 66 12 34, expected 11 22 33 44 55 66 12 34"}},
        {"other version", [](std::string& b) { b[18] = 1; }, {"bad version: 5.1, expected 5.0"}},
        {"flipped byte-order byte", [](std::string& b) { b[22] ^= static_cast<char>(0x80); },
         {"bad byte-order words: word 2 at byte 22 reads 83 04, expected 03 04"}},
        {"flipped word byte", [](std::string& b) { b[58] ^= 0x01; },
         {"checksum mismatch: the header says 66971 (0x0001059B), the instructions sum to 66972 (0x0001059C)"}},
        {"wrong checksum", [](std::string& b) { b[12] = 0; },
         {"checksum mismatch: the header says 66816 (0x00010500), the instructions sum to 66971 (0x0001059B)"}},
        {"truncated header", [](std::string& b) { b.resize(49); },
         {"truncated header: the file has 49 bytes, a header 50"}},
        {"cut within an instruction", [](std::string& b) { b.resize(69); },
         {"truncated instruction: instruction 4 at byte 66 has 3 of its 4 bytes"}},
        {"cut between instructions", [](std::string& b) { b.resize(66); },
         {"instruction count mismatch: the header says 5, the file holds 4",
          "checksum mismatch: the header says 66971 (0x0001059B), the instructions sum to 65967 (0x000101AF)"}},
        {"a byte too many", [](std::string& b) { b.push_back(0); },
         {"trailing bytes: 1 byte from byte 70 on, after the last instruction"}},
        {"count too high", [](std::string& b) { b[8] = 6; },
         {"instruction count mismatch: the header says 6, the file holds 5"}},
    };
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so no change carries over into the next one.
        std::string bytes = sound_file();
        c.apply(bytes);
        EXPECT_EQ(messages(check_download(bytes)), c.messages) << c.damage;
    }
}

TEST(Vorndump, EveryFlippedBitAndEveryCutIsReported) {
    const std::string sound = sound_file();
    // Runs through 70 cuts, from the empty file to one byte short, and 560 single-bit flips. It
    // asks only that some problem is reported, since a flip that changes where instructions begin
    // can show up as different kinds of damage.
    for (size_t at = 0; at < sound.size(); ++at) {
        EXPECT_FALSE(check_download(sound.substr(0, at)).problems.empty()) << "cut at " << at;
        for (int bit = 0; bit < 8; ++bit) {
            std::string bytes = sound;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            EXPECT_FALSE(check_download(bytes).problems.empty()) << "byte " << at << " bit " << bit;
        }
    }
}

// Counts what is written to it and keeps the last line.
class LineCounter : public std::streambuf {
public:
    std::size_t lines = 0;
    std::string last_line;

protected:
    // Text can arrive in pieces that end anywhere, so a line counts only once its newline comes.
    // "ab\ncd" completes "ab" and leaves "cd" in current_, where the next piece continues it.
    // Memory use therefore stays at about two lines, however long the dump is.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        std::string_view rest(text, static_cast<std::size_t>(count));
        for (std::size_t line_end = rest.find('\n'); line_end != rest.npos; line_end = rest.find('\n')) {
            current_.append(rest.substr(0, line_end));
            ++lines;
            last_line.swap(current_);
            current_.clear();
            rest.remove_prefix(line_end + 1);
        }
        current_.append(rest);
        // Claims the whole piece as written; a smaller number would put the stream into a failed
        // state.
        return count;
    }
    // No put area is ever set, so single characters written to the stream arrive here and take the
    // same path as longer text.
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) return c;
        const char character = static_cast<char>(c);
        xsputn(&character, 1);
        return c;
    }

private:
    // The line begun but not yet ended by a newline; it is not in lines or last_line.
    std::string current_;
};

// A file larger than the tool ever held in memory, generated here: the header,
// then 350000 instructions of 99 words each (70 MB).
TEST(Vorndump, DumpsAFileOfAnySizeInPieces) {
    // The size follows from 2 + 2 * 99 = 200 bytes for each instruction, times 350000 = 70000000
    // bytes, plus the 50 of the header.
    constexpr uint32_t count = 350000;
    DownloadFile one;
    one.restart();
    Instruction instruction;
    instruction.start(5);
    instruction.append(167);
    // Starts at 1 because 167 already took the first place, so the instruction ends up exactly
    // full.
    for (int32_t word = 1; word < Instruction::max_words; ++word) instruction.append(word);
    one.append(instruction);
    one.rewrite_header(1);
    std::string header(one.bytes().substr(0, DownloadFile::header_size));
    const std::string body(one.bytes().substr(DownloadFile::header_size));
    // With equal instructions the sum is a plain product: one gives 5 + 167 + (1 + ... + 98) =
    // 5023, and 350000 of them 1758050000, which still fits in 32 bits.
    const uint32_t checksum = count * one.header_checksum();
    // Replaces the count and checksum of the one-instruction header, low byte first: 350000 is
    // 0x00055730 and becomes 30 57 05 00.
    for (int i = 0; i < 4; ++i) {
        header[DownloadFile::instruction_count_at + i] = static_cast<char>(count >> (8 * i));
        header[DownloadFile::checksum_at + i] = static_cast<char>(checksum >> (8 * i));
    }
    testing::TempDir dir;
    const fs::path path = dir.path() / "large.LOD";
    {
        // The inner block closes the stream, which writes out its buffer, before the size is
        // checked and the dump reads the file.
        std::ofstream file(path, std::ios::binary);
        file << header;
        for (uint32_t i = 0; i < count; ++i) file << body;
    }
    // Makes sure the file really passes 64 MiB, so a smaller max_words cannot quietly turn this
    // into a test of a small file.
    ASSERT_GT(fs::file_size(path), std::uintmax_t{64} << 20);

    LineCounter counter;
    std::ostream out(&counter);
    std::ostringstream err;
    EXPECT_EQ(dump_download_file(platform::utf8_from_path(path), out, err), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(counter.lines, 7 + count);  // five header lines, a blank line, the column heads
    // Indices start at 0, so the last row is 349999. Its words are 00A7 and then 0001 to 0062,
    // which is 98.
    std::string last = format("%6u  %4d  %-24s  %5d  00A7", count - 1, 5, "command gear_off", Instruction::max_words);
    for (int word = 1; word < Instruction::max_words; ++word) last += format(" %04X", word);
    EXPECT_EQ(counter.last_line, last);
}

// Runs a built program with these arguments, in `directory` when one is given.
platform::ChildOutcome run(const char* program, std::vector<std::string> arguments, const fs::path& directory = {}) {
    return platform::run_child(
        {.program = platform::path_from_utf8(program), .arguments = std::move(arguments), .working_directory = directory});
}

platform::ChildOutcome run_vorndump(std::vector<std::string> arguments) {
    return run(VORNDUMP_EXECUTABLE, std::move(arguments));
}

TEST(Vorndump, PrintsASoundFileAndExplainsWhatItCannotUse) {
    testing::TempDir dir;
    dir.write("sound.LOD", sound_file());
    std::string damaged = sound_file();
    damaged[12] = 0;
    dir.write("damaged.LOD", damaged);
    const std::string folder = platform::utf8_from_path(dir.path());
    // Only the opening lines of the tool's help text. A wrong number of arguments must print
    // exactly this on standard error, while --help prints it first and more after it.
    const std::string usage =
        "Usage: vorndump FILE.LOD\n       vorndump --source FILE.LOD [-o OUT.hll] [/turbo]\n       vorndump --help | --version\n";
    // A file that fails the check leaves standard output empty: its dump is withheld, and each
    // problem goes to standard error, followed by one line of advice.
    const struct {
        std::vector<std::string> arguments;
        int exit_status;
        std::string out, err;
    } cases[] = {
        {{folder + "/sound.LOD"}, 0, sound_dump, ""},
        {{folder + "/damaged.LOD"}, 1, "",
         "vorndump: " + folder + "/damaged.LOD: checksum mismatch: the header says 66816 (0x00010500), "
                                 "the instructions sum to 66971 (0x0001059B)\n"
         "vorndump: " + folder + "/damaged.LOD: the file is damaged; do not load it into a controller: compile its "
                                 "program again with vornc, or copy the file again if it was copied\n"},
        {{folder + "/missing.LOD"}, 1, "", "vorndump: " + folder + "/missing.LOD: cannot read: No such file or directory\n"},
        {{folder}, 1, "", "vorndump: " + folder + ": cannot read: is a directory\n"},
        {{}, 1, "", usage},
        {{"one", "two"}, 1, "", usage},
        {{"--version"}, 0, "vorndump " + std::string(release_version()) + " (download files of version 5.0)\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const platform::ChildOutcome result = run_vorndump(c.arguments);
        // Stops the test when the tool did not start, as its status and output would then mean
        // nothing.
        ASSERT_FALSE(result.start_error) << result.start_error.message();
        EXPECT_EQ(result.exit_status, c.exit_status);
        EXPECT_EQ(result.standard_output, testing::console_text(c.out));
        EXPECT_EQ(result.standard_error, testing::console_text(c.err));
    }
    const platform::ChildOutcome help = run_vorndump({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(help.standard_output.rfind(testing::console_text(usage), 0), 0u) << help.standard_output;
}

// A dump, the usage or the version that cannot be written is a failure.
TEST(Vorndump, FailsWhenStandardOutputCannotBeWritten) {
    testing::TempDir dir;
    dir.write("sound.LOD", sound_file());
    // Only the dump has a message for the failed write; --help and --version report it by exit
    // status 1 alone.
    const struct {
        std::string argument;
        std::string err;
    } cases[] = {{"sound.LOD", "vorndump: sound.LOD: cannot write the dump\n"}, {"--help", ""}, {"--version", ""}};
    for (const auto& c : cases) {
        // Runs in the test's folder, so the relative name finds the file and appears unchanged in
        // the message.
        const auto outcome =
            testing::run_on_full_device(VORNDUMP_EXECUTABLE, {c.argument}, dir.path(), testing::FullStream::output);
        if (!outcome) GTEST_SKIP() << "no device that is always full";
        EXPECT_EQ(outcome->exit_status, 1) << c.argument;
        EXPECT_EQ(outcome->standard_error, c.err) << c.argument;
    }
}

// Every download file the end-to-end programs and the examples compile to.
TEST(Vorndump, ReadsEveryDownloadFileTheCompilerWrites) {
    testing::TempDir dir;
    std::vector<std::pair<fs::path, std::string>> programs;  // folder, program name
    for (const testing::ProgramCase& c : testing::program_corpus()) {
        if (!c.sound || !fs::exists(c.folder / "prog.hll")) continue;  // the others' files: their expectations
        const fs::path folder = dir.path() / c.folder.filename();
        // The compiler leaves its files beside the program, so it works on a copy, with the
        // include files, and the source tree stays as it was.
        fs::copy(c.folder, folder, fs::copy_options::recursive);
        programs.emplace_back(folder, "prog");
    }
    for (const auto& entry : fs::directory_iterator(VORN_EXAMPLES)) {
        if (entry.path().extension() != ".hll") continue;
        // The prefix keeps an example apart from a corpus case of the same name.
        const fs::path folder = dir.path() / ("example_" + entry.path().stem().string());
        fs::create_directories(folder);
        fs::copy(entry.path(), folder);
        programs.emplace_back(folder, entry.path().stem().string());
    }
    // Without this, an empty or misplaced corpus would pass, as the loop below would check
    // nothing.
    ASSERT_FALSE(programs.empty());
    for (const auto& [folder, name] : programs) {
        SCOPED_TRACE(platform::utf8_from_path(folder));
        // Compiles by program name alone, without the settings or arguments of a case's command
        // file, and expects NAME.LOD in the same folder.
        const platform::ChildOutcome compiled = run(VORNC_EXECUTABLE, {name}, folder);
        EXPECT_EQ(compiled.exit_status, 0);
        const platform::ChildOutcome dumped = run_vorndump({platform::utf8_from_path(folder / (name + ".LOD"))});
        EXPECT_EQ(dumped.exit_status, 0);
        EXPECT_EQ(dumped.standard_error, "");
        EXPECT_NE(dumped.standard_output.find("PLC entry"), std::string::npos);
    }
}

}  // namespace
}  // namespace vorn
