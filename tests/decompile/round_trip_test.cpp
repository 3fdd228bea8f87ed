// Writing a download file back as a program: compiling that program again
// gives the same bytes, and writing its file back gives the same program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "decompile/source_program.h"
#include "output/command_codes.h"
#include "output/download_file.h"
#include "output/format.h"
#include "output/hllcodes.h"
#include "stmt/controller_float.h"
#include "support/compile.h"
#include "support/temp_dir.h"
#include "support/program_corpus.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiles `source` with the files of its folder, writes the file back, compiles that alone.
void expect_round_trip(const std::string& source, const testing::CompileOptions& options) {
    const testing::CompileResult first = testing::compile_program(source, options);
    ASSERT_TRUE(first.download_exists);
    const decompile::SourceProgram program = decompile::write_source(first.download, options.switches == "/turbo");
    ASSERT_TRUE(program.refusal.empty()) << program.refusal;
    EXPECT_EQ(program.instructions_left_out, 0) << program.text;
    testing::CompileOptions again;
    again.switches = program.settings.turbo ? "/turbo" : "";
    again.settings.io_expansion_count = program.settings.io_expansion_count;
    again.settings.reset_signature = program.settings.reset_signature;
    const testing::CompileResult second = testing::compile_program(program.text, again);
    EXPECT_EQ(second.download, first.download) << program.text;
    EXPECT_EQ(decompile::write_source(second.download, program.settings.turbo).text, program.text);
}

// The switches and expansion counts every program is compiled with.
void expect_round_trip_in_every_setting(const std::string& source, testing::CompileOptions options) {
    for (const std::string switches : {"", "/turbo"}) {
        for (const int expansion_units : {0, 1, 3}) {
            SCOPED_TRACE(switches + " " + std::to_string(expansion_units) + " expansion units");
            options.switches = switches;
            options.settings.io_expansion_count = expansion_units;
            expect_round_trip(source, options);
        }
    }
}

// The whole programs of the end-to-end cases (those that an error or an early
// end leaves without a sound download file are checked by their expectations).
// Each with the I/O expansion count its case compiles with.
std::vector<std::pair<fs::path, int>> corpus() {
    std::vector<std::pair<fs::path, int>> programs;
    for (const testing::ProgramCase& c : testing::program_corpus()) {
        if (!c.sound || !fs::exists(c.folder / "prog.hll")) continue;
        const auto count = c.command.variables.find("ZR6_IOEXP");
        programs.emplace_back(c.folder / "prog.hll", count == c.command.variables.end() ? 0 : std::stoi(count->second));
    }
    for (const auto& entry : fs::directory_iterator(VORN_EXAMPLES))
        if (entry.path().extension() == ".hll") programs.emplace_back(entry.path(), 0);
    return programs;
}

// The files beside a program that it includes, and its macro library.
std::map<std::string, std::string> files_beside(const fs::path& program) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(program.parent_path()))
        if (entry.is_regular_file() && entry.path() != program && entry.path().parent_path().filename() != "expected")
            files[fs::relative(entry.path(), program.parent_path()).generic_string()] = read_text(entry.path());
    return files;
}

TEST(RoundTrip, EveryProgramOfTheCorpusCompilesBackToItsBytes) {
    for (const auto& [program, io_expansion_count] : corpus()) {
        for (const std::string switches : {"", "/turbo"}) {
            SCOPED_TRACE(program.string() + " " + switches);
            testing::CompileOptions options;
            options.switches = switches;
            options.settings.io_expansion_count = io_expansion_count;
            if (program.parent_path().string() != VORN_EXAMPLES) options.files = files_beside(program);
            expect_round_trip(read_text(program), options);
        }
    }
}

// The program of every form gives each hllcode a download file can hold.
TEST(RoundTrip, EveryFormCompilesBackToItsBytes) {
    const std::string source = read_text(fs::path(VORN_SOURCES).parent_path() / "tests/decompile/every_form.hll");
    expect_round_trip_in_every_setting(source, {});
    std::set<int> given;
    for (const testing::DecodedInstruction& instruction : testing::compile_program(source).instructions)
        given.insert(instruction.hllcode);
#define HLLCODE(code, identifier, display_name) \
    EXPECT_TRUE(code == hllcode::pass_1_marker || given.contains(code)) << display_name;
#include "output/hllcodes.def"
#undef HLLCODE
}

// A program the generator of the benchmark writes, with its include file and macro library.
TEST(RoundTrip, AGeneratedProgramCompilesBackToItsBytes) {
    testing::TempDir dir;
    const std::string command =
        "python3 '" VORN_PROGRAM_GENERATOR "' 20000 '" + dir.path().string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3 cannot run the program generator";
    testing::CompileOptions options;
    options.files = files_beside(dir.path() / "prog.hll");
    for (const std::string switches : {"", "/turbo"}) {
        options.switches = switches;
        expect_round_trip(dir.read("prog.hll"), options);
    }
}

// A reset command carries the signature it was compiled with; the program says it.
TEST(RoundTrip, AResetCommandCompilesBackWithItsSignature) {
    testing::CompileOptions options;
    options.settings.reset_signature = 85;
    const std::string source = "plc_program:\nend\np:\nreset(85, 85)\nend\n";
    expect_round_trip(source, options);
    const decompile::SourceProgram program = decompile::write_source(testing::compile_program(source, options).download, false);
    EXPECT_NE(program.text.find(", reset signature 85 (the setting ResetSignature)."), std::string::npos) << program.text;
}

// Appends one instruction of these words to a download file.
void append_instruction(DownloadFile& file, int32_t hllcode, const std::vector<uint16_t>& words) {
    Instruction instruction;
    instruction.start(hllcode);
    for (uint16_t word : words) instruction.append(word);
    file.append(instruction);
}

// A download file of the PLC entry and the given instructions, each under a label of its own.
std::string file_of(const std::vector<testing::DecodedInstruction>& instructions) {
    DownloadFile file;
    file.restart();
    auto add = [&](int32_t hllcode, const std::vector<uint16_t>& words) { append_instruction(file, hllcode, words); };
    add(hllcode::plc_entry, {1});
    add(hllcode::end_program, {});
    for (const testing::DecodedInstruction& instruction : instructions) {
        add(instruction.hllcode, instruction.words);
        add(hllcode::end_program, {});
    }
    file.rewrite_header(static_cast<int32_t>(2 + 2 * instructions.size()));
    return std::string(file.bytes());
}

// The words of assign var1 = K (hllcode 22) for a value K.
std::vector<uint16_t> constant_assignment(double value) {
    const std::array<int32_t, 3> k = encode_controller_float(value);
    return {0, 0, 0, static_cast<uint16_t>(k[0]), static_cast<uint16_t>(k[1]), static_cast<uint16_t>(k[2])};
}

std::vector<uint16_t> store_in_table(double value) {
    const std::array<int32_t, 3> k = encode_controller_float(value);
    return {0, 3, static_cast<uint16_t>(k[0]), static_cast<uint16_t>(k[1]), static_cast<uint16_t>(k[2])};
}

// Instructions only the flattening's own statements give, or none at all: no
// line of a program compiles to them, so each is a comment naming its words.
TEST(RoundTrip, AnInstructionNoStatementGivesIsACommentNamingItsWords) {
    testing::DecodedInstruction block_of_three_pairs = testing::compile_statement("vector4_block(3, off)");
    block_of_three_pairs.words[1] = 259;  // the reader takes 3, 12 or 15 only
    const std::vector<testing::DecodedInstruction> instructions = {
        block_of_three_pairs,
        {hllcode::assign_constant, constant_assignment(-1.5e-25)},  // "-" and the exponent's "-": split
        {hllcode::assign_constant, constant_assignment(1e30)},      // beyond a product of two numbers
        {hllcode::store_constant_in_table, store_in_table(-0.5)},   // "table_" and "-": split
        {hllcode::assign_sqrt, {0, 0, 0x8001, 0}},                  // -sqrt(var2): split
        {hllcode::assign_arctan, {0, 0, 1, 0}},                     // arctan without the temporary's copy
        {hllcode::delay, {2, 5}},
        {200, {1}},
        {hllcode::command, {command_code::trq_limit, 0, 0}},  // no axis: fewer values than the list's least
        {hllcode::assign_variable_plus_constant, {0, 0, 1, 0, 0, 0x80F0, 0}},  // below the smallest float: no "- 0"

    };
    for (const testing::DecodedInstruction& instruction : instructions) {
        SCOPED_TRACE(instruction.hllcode);
        const decompile::SourceProgram program = decompile::write_source(file_of({instruction}), false);
        EXPECT_EQ(program.instructions_left_out, 1) << program.text;
        std::string words;
        for (uint16_t word : instruction.words) words += format(" %04X", word);
        EXPECT_NE(program.text.find(format("; instruction 2: hllcode %d, words%s: no statement compiles to it",
                                           instruction.hllcode, words.c_str())),
                  std::string::npos)
            << program.text;
    }
}

// Under /turbo a register test carries its register class: one without it is
// no IF, and its ELSE and ENDIF are comments with it.
TEST(RoundTrip, TheElseAndEndOfABlockLeftOutAreCommentsToo) {
    const std::string file = testing::compile_program(
        "plc_program:\nif (inp1_reg & 1)\noutp_on(0, 1)\nelse\noutp_off(0, 1)\nendif\nend\n").download;
    const decompile::SourceProgram program = decompile::write_source(file, true);
    EXPECT_EQ(program.instructions_left_out, 3) << program.text;
    EXPECT_EQ(program.text.find("else\n"), std::string::npos) << program.text;
    EXPECT_EQ(program.text.find("endif\n"), std::string::npos) << program.text;
}

// A condition of many comparisons is written on one line longer than the
// scanner's 255 characters, which the compiler reads as its pieces.
TEST(RoundTrip, AConditionLongerThanALineCompilesBack) {
    std::string condition;
    for (int i = 0; i < 15; ++i) condition += std::string(i ? " or " : "") + "(pos2 >= -1234567.1234567)";
    const std::string source = "plc_program:\nend\np:\nwhile (" + condition + ")\nvar1 = 1\nwend\nwait_until(" +
                               condition + ")\nend\n";
    expect_round_trip(source, {});
    std::istringstream text(decompile::write_source(testing::compile_program(source).download, false).text);
    size_t longest = 0;
    for (std::string line; std::getline(text, line);) longest = std::max(longest, line.size());
    EXPECT_GT(longest, 255U);
}

// The compiler refuses a wait_until whose next instruction lies beyond 65,535,
// whose word would hold only its low 16 bits.
TEST(RoundTrip, AWaitUntilBeyondInstruction65535IsAComment) {
    DownloadFile file;
    file.restart();
    auto add = [&](int32_t hllcode, const std::vector<uint16_t>& words) { append_instruction(file, hllcode, words); };
    add(hllcode::plc_entry, {1});
    add(hllcode::end_program, {});
    constexpr int32_t wait_at = 65535;
    for (int32_t i = 2; i < wait_at; ++i) add(hllcode::delay, {0, 1});
    testing::DecodedInstruction wait = testing::compile_statement("wait_until(var1 > 1)");
    wait.words[2] = static_cast<uint16_t>(wait_at + 1);
    add(wait.hllcode, wait.words);
    add(hllcode::end_program, {});
    file.rewrite_header(wait_at + 2);
    const decompile::SourceProgram program = decompile::write_source(file.bytes(), false);
    EXPECT_EQ(program.instructions_left_out, 1);
    EXPECT_NE(program.text.find("; instruction 65535: hllcode 34,"), std::string::npos);
}

// Files no one setting can have made are refused, saying which instructions disagree.
TEST(RoundTrip, AFileNoSettingGivesIsRefused) {
    testing::CompileOptions turbo;
    turbo.switches = "/turbo";
    const testing::DecodedInstruction filter = testing::compile_statement("en_encflt(1, 1, 5)");
    const testing::DecodedInstruction channel = testing::compile_statement("var1 = adc1 + 1", turbo);
    testing::DecodedInstruction other_reset = testing::compile_statement("reset(170, 170)");
    other_reset.words[1] = other_reset.words[2] = 85;
    const struct {
        std::vector<testing::DecodedInstruction> instructions;
        bool turbo;
        std::string refusal;
    } cases[] = {
        {{channel, filter}, false, "instruction 2 needs TURBO, which refuses the command at instruction 4"},
        {{filter}, true, "/turbo refuses the command at instruction 2"},
        {{testing::compile_statement("reset(170, 170)"), other_reset}, false,
         "its reset commands carry different signatures (170 and 85 at instruction 4)"},
    };
    for (const auto& c : cases) {
        const decompile::SourceProgram program = decompile::write_source(file_of(c.instructions), c.turbo);
        EXPECT_EQ(program.refusal, c.refusal);
        EXPECT_TRUE(program.text.empty());
    }
    EXPECT_TRUE(decompile::write_source(file_of({filter}), false).refusal.empty());
}

}  // namespace
}  // namespace vorn
