// Writing a download file back as a program: compiling that program again
// gives the same bytes, and writing its file back gives the same program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "decompile/source_program.h"
#include "support/compile.h"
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
    again.settings.reset_signature = options.settings.reset_signature;
    const testing::CompileResult second = testing::compile_program(program.text, again);
    EXPECT_EQ(second.download, first.download) << program.text;
    EXPECT_EQ(decompile::write_source(second.download, program.settings.turbo).text, program.text);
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

}  // namespace
}  // namespace vorn
