// vorndump --source as a command: its arguments, where the program goes, and
// the same refusal of a damaged file as the dump gives.
#include <gtest/gtest.h>

#include <sstream>

#include "decompile/source_command.h"
#include "output/download_dump.h"
#include "output/download_file.h"
#include "support/compile.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

// Runs the source command in process on download files kept in a temporary directory, and checks
// its exit status and its two output texts. The helpers compile a short program to bytes and
// collect what one command run returns. The tests cover files the dump refuses too, the argument
// forms, and files that are well formed but hold instructions no program gives. Across them the
// status is 0 for a program written whole, 1 for a refusal or wrong usage, and 2 for a program
// written with instructions left as comments.
struct CommandRun {
    // Differs from the statuses 0, 1 and 2 that the tests expect, so a run that was never filled
    // in cannot pass for one of them.
    int exit_status = -1;
    std::string out, err;
};

CommandRun source(const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    CommandRun run;
    run.exit_status = decompile::source_command(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

std::string compiled(std::string_view program, const std::string& switches = "") {
    testing::CompileOptions options;
    options.switches = switches;
    return testing::compile_program(program, options).download;
}

// The assignment is instruction 1, counting the PLC entry as 0; the last test overwrites its
// hllcode.
const std::string small_program = "plc_program:\nvar1 = var2 + 3\nend\n";

// Whatever the dump refuses, the writing back refuses with the same messages.
TEST(SourceCommand, RefusesADamagedFileAsTheDumpDoes) {
    const std::string sound = compiled(small_program);
    // Each call changes one byte in a fresh copy, so the cases do not add up. A byte equal to the
    // one already there would change nothing.
    auto damaged = [&](size_t at, char byte) {
        std::string bytes = sound;
        bytes[at] = byte;
        return bytes;
    };
    const std::string files[] = {
        damaged(0, 0x7F),                                      // signature
        damaged(8, 9),                                         // version
        damaged(DownloadFile::checksum_at, 1),                 // checksum
        damaged(DownloadFile::instruction_count_at, 9),        // instruction count
        sound.substr(0, sound.size() - 3),                     // cut short
        sound.substr(0, DownloadFile::header_size - 1),        // no whole header
        "",
    };
    testing::TempDir dir;
    for (const std::string& bytes : files) {
        // Every case reuses one file name, so a path in the messages is the same for both
        // commands.
        dir.write("x.LOD", bytes);
        const std::string path = (dir.path() / "x.LOD").string();
        std::ostringstream dump_out, dump_err;
        // The dump runs first as the reference: if it accepted the bytes, its messages would be no
        // measure for the second command.
        ASSERT_EQ(dump_download_file(path, dump_out, dump_err), 1);
        const CommandRun run = source({"--source", path});
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, dump_err.str());
    }
}

TEST(SourceCommand, TakesItsOptionsInAnyOrderAndTheSwitchesAsTheCompilerDoes) {
    testing::TempDir dir;
    dir.write("turbo.LOD", compiled("plc_program:\nvar1 = adc2 + 1\nend\n", "/turbo"));
    const std::string input = (dir.path() / "turbo.LOD").string();
    const std::string output = (dir.path() / "back.hll").string();

    // An unknown switch costs only a warning: the status stays 0 and the program still goes to the
    // file after -o, leaving the output stream empty.
    const CommandRun written = source({"/TuRbO", "-o", output, "/quiet", input, "--source"});
    EXPECT_EQ(written.exit_status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "vorndump: warning: switch /quiet ignored\n");
    EXPECT_NE(dir.read("back.hll").find("; Compile with vornc /turbo"), std::string::npos) << dir.read("back.hll");
    EXPECT_NE(dir.read("back.hll").find("var1 = adc2 + 1"), std::string::npos);

    const CommandRun printed = source({"--source", input});
    EXPECT_EQ(printed.exit_status, 0);
    EXPECT_EQ(printed.out, dir.read("back.hll"));  // the channel word says TURBO without the switch

    // In turn: no input file, -o without its file name, and two input files.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"--source"}, {"--source", input, "-o"}, {"--source", input, input}}) {
        EXPECT_EQ(source(wrong).exit_status, 1);
        EXPECT_EQ(source(wrong).err, "Usage: vorndump --source FILE.LOD [-o OUT.hll] [/turbo]\n");
    }
}

// A file no program can have made is refused; one with an instruction no
// statement gives is written, with exit status 2.
TEST(SourceCommand, SaysWhenTheProgramCannotCompileBack) {
    DownloadFile file;
    file.restart();
    Instruction instruction;
    instruction.start(200);
    instruction.append(1);
    file.append(instruction);
    // The count matches the one instruction appended, so the refusal comes from what that
    // instruction is and not from a damaged header.
    file.rewrite_header(1);
    testing::TempDir dir;
    dir.write("foreign.LOD", file.bytes());
    const std::string foreign = (dir.path() / "foreign.LOD").string();
    EXPECT_EQ(source({"--source", foreign}).exit_status, 1);
    EXPECT_EQ(source({"--source", foreign}).err,
              "vorndump: " + foreign +
                  ": no program compiles to this file: the first instruction is not the PLC entry every download file "
                  "starts with\n");

    std::string unknown = compiled(small_program);
    unknown[DownloadFile::header_size + 4] = static_cast<char>(200);  // the hllcode after the PLC entry
    // A second, unchanged compilation supplies the old hllcode byte, which the line above has
    // already overwritten in the other copy.
    const std::string whole = compiled(small_program);
    // The checksum sums the bytes: move the difference into the checksum so the file stays sound.
    const uint32_t checksum_delta = 200u - static_cast<unsigned char>(whole[DownloadFile::header_size + 4]);
    uint32_t checksum = 0;
    // The lowest byte comes first: 34 12 00 00 in hex reads as 0x1234. The cast to unsigned char
    // keeps bytes from 0x80 up from being sign-extended into the higher ones.
    for (int i = 0; i < 4; ++i)
        checksum |= static_cast<uint32_t>(static_cast<unsigned char>(whole[DownloadFile::checksum_at + i])) << (8 * i);
    checksum += checksum_delta;
    for (int i = 0; i < 4; ++i) unknown[DownloadFile::checksum_at + i] = static_cast<char>(checksum >> (8 * i));
    dir.write("unknown.LOD", unknown);
    const std::string path = (dir.path() / "unknown.LOD").string();
    const CommandRun run = source({"--source", path});
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_NE(run.out.find("; instruction 1: hllcode 200"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "vorndump: " + path +
                           ": 1 instruction(s) written as comments: the program does not compile back to the file\n");
}

}  // namespace
}  // namespace vorn
