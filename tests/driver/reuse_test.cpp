// Pass 2 takes from pass 1 the instructions of the statements it would compile
// the same way; every file a run writes is the same as when pass 2 compiles
// every statement again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/compile.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

// One program to compile both ways. The name only labels a failure; the options carry the switches
// and the further files the program needs.
struct ReuseCase {
    std::string name;
    std::string source;
    CompileOptions options;
};

// Binary mode keeps CR LF pairs and zero bytes as they are in the file. A file that cannot be
// opened reads as an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Programs written to show the places where a statement starts and ends.
std::vector<ReuseCase> written_cases() {
    // The first statement and its spaces take 248 characters, so `delay(5` fills places 249 to 255
    // and its closing parenthesis is the first character of the next piece.
    const std::string long_line = "var1 = 1" + std::string(240, ' ') + "delay(5) var2 = 3\n";
    // Kept places and words of every size: a statement across hundreds of lines,
    // one ending far right of TABs, words of all 16 bits.
    const std::string far = "delay(" + std::string(300, '\n') + "5)\n" + std::string(200, '\t') +
                            "var1 = -1\tvar2 = 65535 var3 = var2 | 32768 $\n";
    std::string many;  // more statements than one block of kept statements holds
    // The targets go round var1 to var50 while the constant grows from 0 to 19999, so no two
    // statements are alike and one taken from the wrong place shows in the files.
    for (int i = 0; i < 20000; ++i) many += "var" + std::to_string(1 + i % 50) + " = var2 + " + std::to_string(i) + "\n";
    return {
        {"statements sharing and spanning lines",
         "a:\nvar1 = 1 var2 = var1 + 2\tdelay(\n5)\n\tint_host(1) ; note\nend\nplc_program:\nend\n"},
        {"a statement across the 255-character piece end", "a:\n" + long_line + "end\nplc_program:\nend\n"},
        {"errors among reused statements",
         "a:\nvar1 = 1 $ var2 = 2\ndelay(-1) delay(3)\nvar3 = 4\nif (var1 > 0\nvar4 = 5\nend\nplc_program:\nend\n"},
        {"statements the PLC program refuses only in pass 2",
         "a:\ndelay(5)\nend\nplc_program:\ndelay(5)\nwait_until (var1 > 0)\noutp_on(1, 3)\nwait_until_rtc()\nend\n"},
        {"TURBO refusals", "a:\nen_encflt(1)\nvar1 = adc1 + 1\nend\nplc_program:\nend\n", {.switches = "/turbo"}},
        {"labels, calls and structures between reused statements",
         "#define K 7\nmain:\nvar1 = K\ncall(sub)\nif (var1 > 2)\nvar2 = 1\nelse\nvar2 = 2\nendif\n"
         "while (var2 < 9)\nvar2 = var2 + 1\nwend\nend\nsub:\nvar5 = var5 * 2 + 1\nret()\nend\n"
         "plc_program:\nrun_m_program(main)\nend\n"},
        {"the last statement without a line end", "plc_program:\nend\na:\nvar1 = 2\nend\nvar2 = 3"},
        {"statements ending in lines a zero byte cuts",
         std::string("plc_program:\nend\na:\nvar1 = 2\0 x\nvar2 = 3\n\0\nvar3 = 4\0\ndelay(1)\nend\n", 66)},
        {"places and words of every size", "a:\n" + far + "end\nplc_program:\nend\n"},
        {"many statements", "a:\n" + many + "end\nplc_program:\nend\n"},
    };
}

// Makes one case of each folder of test programs, with its prog.hll as the source, and one of each
// example. The order the folders are read in does not matter, since each case is compiled and
// compared by itself.
std::vector<ReuseCase> file_cases() {
    std::vector<ReuseCase> cases;
    for (const auto& entry : fs::directory_iterator(VORN_TEST_PROGRAMS)) {
        if (!entry.is_directory()) continue;
        ReuseCase c{entry.path().filename().string(), read_file(entry.path() / "prog.hll"), {}};
        for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
            // The path within the program's folder becomes the file's key, so a library in a
            // subfolder keeps its place: hll/system.lib stays hll/system.lib. Only the first part
            // is held against "expected", which leaves out that whole subfolder, as its files are
            // no input.
            const fs::path relative = file.path().lexically_relative(entry.path());
            if (file.is_regular_file() && relative != "prog.hll" && *relative.begin() != "expected")
                c.options.files[relative.generic_string()] = read_file(file.path());
        }
        cases.push_back(std::move(c));
    }
    // Examples stand alone, so they get no further files and no switches.
    for (const auto& entry : fs::directory_iterator(VORN_EXAMPLES))
        if (entry.path().extension() == ".hll")
            cases.push_back({entry.path().filename().string(), read_file(entry.path()), {}});
    return cases;
}

// Compiles the program twice with options that differ only in the reuse of pass 1's instructions,
// then compares the exit status, the text of each output and which status files exist. The checks
// are EXPECTs, so one failing case shows all the outputs that differ and not just the first.
void expect_same_files(const ReuseCase& c) {
    CompileOptions compile_all = c.options;
    // Only the copy is changed; the other run keeps the strategy the case came with.
    compile_all.strategy.reuse_pass_1_instructions = false;
    const CompileResult reused = compile_program(c.source, c.options);
    const CompileResult compiled = compile_program(c.source, compile_all);
    EXPECT_EQ(reused.exit_status, compiled.exit_status) << c.name;
    EXPECT_EQ(reused.download, compiled.download) << c.name;
    EXPECT_EQ(reused.listing, compiled.listing) << c.name;
    EXPECT_EQ(reused.log, compiled.log) << c.name;
    EXPECT_EQ(reused.temporary, compiled.temporary) << c.name;
    EXPECT_EQ(reused.ok_status, compiled.ok_status) << c.name;
    EXPECT_EQ(reused.error_status, compiled.error_status) << c.name;
    EXPECT_EQ(reused.warning_status, compiled.warning_status) << c.name;
}

// These programs aim at the edges of statements: shared lines, piece ends, errors, zero bytes and
// a missing last line end.
TEST(ReusedInstructions, WrittenProgramsGiveTheSameFiles) {
    for (const ReuseCase& c : written_cases()) expect_same_files(c);
}

// Adds whole programs to the written ones, so reuse is also tried on ordinary code with libraries
// and include files.
TEST(ReusedInstructions, TestProgramsAndExamplesGiveTheSameFiles) {
    const std::vector<ReuseCase> cases = file_cases();
    // With too few cases the loop below would pass having compared little or nothing, so a wrong
    // or emptied folder has to fail here.
    ASSERT_GE(cases.size(), 7u);
    for (const ReuseCase& c : cases) expect_same_files(c);
}

}  // namespace
}  // namespace vorn::testing
