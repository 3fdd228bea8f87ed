/*
 * Tests the source layout at three levels: format_source as plain text in and text out,
 * format_program, which hands back the original text with a refusal when the layout would compile
 * differently, and format_command with its arguments, streams and exit statuses. A table of small
 * cases fixes the exact bytes of the layout. Programs read from disk then show that laying out
 * leaves the compiled download file as it was. The program and command tests each work in a
 * temporary folder of their own, so they can run in any order.
 */
#include "driver/source_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/format_command.h"
#include "platform/path_names.h"
#include "support/compile.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct LayoutCase {
    const char* name;
    // Held as std::string because one case carries a zero byte: its literals end in the s suffix,
    // which counts the bytes after the zero, where a plain literal would stop at it.
    std::string before;
    std::string after;
};

// 8 + 240 + 3 characters. Four blanks of indentation would bring the line to 255, and the case
// that uses it expects the line to stay unindented. It has to stand above layout_cases, since
// globals of one file are initialised in the order they are written.
const std::string long_code = "var1 = 1" + std::string(240, ' ') + "+ 2";  // 251 characters

// A level is four blanks, and a label's body is one level in. In the unbalanced case the "if"
// opens a second level, the first "wend" closes it, and the second "wend" stays at four blanks
// instead of dropping to the margin; the "endif" before the label stays at the margin too. In the
// keyword case DELAY, Var1 and PLC_Program are lowered, while the names MAIN and Speed keep their
// letters.
const LayoutCase layout_cases[] = {
    {"label_and_if_bodies", "main:\nif (var1 > 1)\nvar2 = 1\nelse\nwhile (var2 < 3)\nvar2 = var2 + 1\nwend\nendif\nend\n",
     "main:\n    if (var1 > 1)\n        var2 = 1\n    else\n        while (var2 < 3)\n            var2 = var2 + 1\n"
     "        wend\n    endif\nend\n"},
    {"keywords_lowered_names_kept", "MAIN:\n  DELAY(Var1,Speed)\n END_PROGRAM\nPLC_Program:\nEND\n",
     "MAIN:\n    delay(var1, Speed)\nend_program\nplc_program:\nend\n"},
    {"one_blank_after_a_comma", "main:\naxmove(1,0.5,  0,-4)\nend\n", "main:\n    axmove(1, 0.5, 0, -4)\nend\n"},
    {"texts_and_comments_as_they_are", "main:\ncprintstrxy(1,1,\"A,B\")   ; Both,AXES\n\"open,TEXT\n  ; A,Comment\nend\n",
     "main:\n    cprintstrxy(1, 1, \"A,B\")   ; Both,AXES\n    \"open,TEXT\n; A,Comment\nend\n"},
    // A ";" in quotes starts the comment, as the text passes read it.
    {"semicolon_in_quotes", "main:\nprints(\"a;B,C\")\nend\n", "main:\n    prints(\"a;B,C\")\nend\n"},
    {"directives_as_written", "#define SPEED 1,2\nmain:\n   #INCLUDE \"a,B.inc\"\nend\n",
     "#define SPEED 1,2\nmain:\n   #INCLUDE \"a,B.inc\"\nend\n"},
    // The scanner takes a TAB after a comma for a character of its own.
    {"tab_after_a_comma_stays", "main:\n\tdelay(2,\t3)\n\tdelay(2, \t3)\nend\n",
     "main:\n    delay(2,\t3)\n    delay(2, \t3)\nend\n"},
    {"comments_before_a_line_take_its_level", "main:\n; body\nif (var1)\n; inside\nendif\n; next\nlast:\nend\n",
     "main:\n    ; body\n    if (var1)\n        ; inside\n    endif\n; next\nlast:\nend\n"},
    {"blank_lines_and_line_ends_as_they_are", "main:\r\n   \r\ndelay(1,2)\r\n\nend", "main:\r\n   \r\n    delay(1, 2)\r\n\nend"},
    {"control_bytes_and_beyond_ascii_keep_the_line",
     "main:\ndelay(1,2)\x1a\ncprints(\"gr\xc3\xbc\xc3\x9f\",1)\nend\n",
     "main:\ndelay(1,2)\x1a\n    cprints(\"gr\xc3\xbc\xc3\x9f\", 1)\nend\n"},
    {"nothing_after_the_end_marker", "main:\ndelay(1,2)\nend\n\x7f\nDELAY(1,2)\n",
     "main:\n    delay(1, 2)\nend\n\x7f\nDELAY(1,2)\n"},
    {"nothing_after_a_zero_byte", "main:\ndelay(1,2)\ndelay(1,2) \0\nELSE\nend\n"s,
     "main:\n    delay(1, 2)\ndelay(1,2) \0\nELSE\nend\n"s},
    {"no_line_grows_past_a_piece", "main:\n" + long_code + "\nend\n", "main:\n" + long_code + "\nend\n"},
    {"unbalanced_structure_still_laid_out", "endif\nmain:\nif (var1)\nwend\nwend\nend\n",
     "endif\nmain:\n    if (var1)\n    wend\n    wend\nend\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The second expectation feeds the expected text back in, so a rule that keeps shifting its own
// output fails even when the first pass is right.
TEST_P(LayoutTest, LaysOutTheOneWay) {
    const LayoutCase& layout = GetParam();
    EXPECT_EQ(format_source(layout.before), layout.after);
    EXPECT_EQ(format_source(layout.after), layout.after) << "a second layout changes the first";
}

// The case name becomes part of the test name, so each must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Binary mode keeps carriage returns and control bytes as stored. A file that cannot be opened
// gives an empty text, not an error.
std::string corpus_file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every program of the examples and of the end-to-end corpus, with the other
// files of its folder (include files, the macro library).
struct CorpusProgram {
    std::string name;
    std::string source;
    // Keyed by the path relative to the program's folder; empty for the examples.
    std::map<std::string, std::string> files;
};

// Runs while the tests are being registered, before the first one starts. The prefixes "example_"
// and "program_" keep an example and a folder of the same name from giving two tests one name.
std::vector<CorpusProgram> corpus() {
    std::vector<CorpusProgram> programs;
    for (const auto& entry : fs::directory_iterator(VORN_EXAMPLES))
        if (entry.path().extension() == ".hll")
            programs.push_back({"example_" + entry.path().stem().string(), corpus_file_text(entry.path()), {}});
    for (const auto& folder : fs::directory_iterator(VORN_TEST_PROGRAMS)) {
        if (!folder.is_directory()) continue;
        CorpusProgram program{"program_" + folder.path().filename().string(), corpus_file_text(folder.path() / "prog.hll"), {}};
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const fs::path relative = fs::relative(entry.path(), folder.path());
            // Leaves out everything below a top-level "expected" folder, and the top-level
            // prog.hll, which is already the source. A prog.hll deeper down would still be taken
            // along.
            if (entry.is_regular_file() && *relative.begin() != "expected" && relative != "prog.hll")
                program.files[platform::utf8_from_path(relative, true)] = corpus_file_text(entry.path());
        }
        programs.push_back(std::move(program));
    }
    // Directory iteration has no fixed order; sorting gives the tests the same order on every
    // machine.
    std::ranges::sort(programs, {}, &CorpusProgram::name);
    return programs;
}

void PrintTo(const CorpusProgram& program, std::ostream* out) { *out << program.name; }

class CorpusLayoutTest : public ::testing::TestWithParam<CorpusProgram> {};

TEST_P(CorpusLayoutTest, KeepsTheDownloadFile) {
    const CorpusProgram& program = GetParam();
    const std::string laid_out = format_source(program.source);
    EXPECT_EQ(format_source(laid_out), laid_out);
    const testing::CompileOptions options{.files = program.files};
    const testing::CompileResult before = testing::compile_program(program.source, options);
    const testing::CompileResult after = testing::compile_program(laid_out, options);
    // Without a download file from the original, the comparisons below could pass by matching
    // nothing with nothing.
    ASSERT_TRUE(before.download_exists);
    EXPECT_EQ(after.download, before.download);
    EXPECT_EQ(after.exit_status, before.exit_status);
    // The include files are laid out too, and the program still means the same.
    testing::CompileOptions laid_out_files = options;
    for (auto& [name, text] : laid_out_files.files)
        if (!name.starts_with("hll/")) text = format_source(text);
    EXPECT_EQ(testing::compile_program(laid_out, laid_out_files).download, before.download);
    // The program with no indentation at all is laid out as it was written.
    std::string flat;
    for (std::size_t start = 0; start < program.source.size();) {
        // The clamp serves a last line without a line end: in "main:\nend" (9 bytes) the second
        // search finds nothing, and min(npos, 8) + 1 gives 9. Unclamped, npos + 1 would wrap to 0
        // and the loop would start over for ever.
        const std::size_t end = std::min(program.source.find('\n', start), program.source.size() - 1) + 1;
        const std::string_view line = std::string_view(program.source).substr(start, end - start);
        // Takes off leading blanks but not TABs. A last line of nothing but blanks finds no other
        // character, and the inner clamp then yields an empty rest where substr would otherwise
        // throw.
        flat.append(line.substr(std::min(line.find_first_not_of(' '), line.size())));
        start = end;
    }
    EXPECT_EQ(testing::compile_program(format_source(flat), options).download, before.download);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusLayoutTest, ::testing::ValuesIn(corpus()),
                         [](const auto& info) { return info.param.name; });

platform::Environment layout_environment_in(const testing::TempDir& dir) {
    platform::Environment environment;
    environment.working_directory = dir.path();
    return environment;
}

// Blanks in front push a line that a #define lengthens to exactly the longest
// one piece holds past it: the text passes would stop.
TEST(FormatProgram, RefusesALayoutThatWouldCompileOtherwise) {
    const std::string value(60, '7');
    // Once q is replaced, the assignment is 10 + 4 * 60 + 3 = 253 characters long; the four blanks
    // of a label's body would make it 257.
    const std::string program = "#define q " + value + "\nmain:\nvar1   =  q+q+q+q\nend\n";
    // Makes sure format_source by itself would change this program, so that the unchanged text
    // below comes from the refusal.
    ASSERT_NE(format_source(program), program);
    testing::TempDir dir;
    const FormattedProgram formatted = format_program(program, layout_environment_in(dir));
    ASSERT_TRUE(formatted.refusal.has_value());
    EXPECT_EQ(formatted.text, program);
}

TEST(FormatProgram, LaysOutAProgramWithErrorsWhereItsMeaningStays) {
    testing::TempDir dir;
    const FormattedProgram formatted = format_program("main:\nDELAY(1,2)\nbogus(\nend\n", layout_environment_in(dir));
    // The streamed refusal is read only when the expectation fails, which is just when the
    // optional holds a value.
    EXPECT_FALSE(formatted.refusal.has_value()) << *formatted.refusal;
    EXPECT_EQ(formatted.text, "main:\n    delay(1, 2)\n    bogus(\nend\n");
}

struct FormatOutcome {
    // 0 for success, 1 when a check finds a difference or a program is refused, 2 when a file
    // cannot be read or none is named.
    int status = 0;
    std::string output, diagnostics;
};

FormatOutcome format_with(const testing::TempDir& dir, std::vector<std::string> arguments, std::string input = {}) {
    std::istringstream in(input);
    std::ostringstream out, diagnostics;
    const int status = format_command(arguments, layout_environment_in(dir), in, out, diagnostics);
    return {status, out.str(), diagnostics.str()};
}

constexpr const char* untidy = "main:\ndelay(1,2)\nend\n";
constexpr const char* tidy = "main:\n    delay(1, 2)\nend\n";

TEST(FormatCommand, RewritesEachFileInPlaceAndPrintsNothing) {
    testing::TempDir dir;
    dir.write("a.hll", untidy);
    dir.write("b.hll", tidy);
    // B.HLL has to reach b.hll although the letter case differs. The count of two entries at the
    // end would also catch a separate B.HLL written beside it.
    const FormatOutcome outcome = format_with(dir, {"a.hll", "B.HLL"});
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics;
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.diagnostics, "");
    EXPECT_EQ(dir.read("a.hll"), tidy);
    EXPECT_EQ(dir.read("b.hll"), tidy);
    // Nothing is left beside the files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(FormatCommand, CheckChangesNothingAndFailsWhereAFileWouldChange) {
    testing::TempDir dir;
    dir.write("a.hll", untidy);
    dir.write("b.hll", tidy);
    EXPECT_EQ(format_with(dir, {"--check", "b.hll"}).status, 0);
    const FormatOutcome outcome = format_with(dir, {"--check", "a.hll", "b.hll"});
    EXPECT_EQ(outcome.status, 1);
    // Comparing the whole text also shows that the tidy b.hll goes unmentioned.
    EXPECT_EQ(outcome.diagnostics, "vornc: a.hll is not laid out as vornc --format lays it out\n");
    EXPECT_EQ(dir.read("a.hll"), untidy);
}

TEST(FormatCommand, StandardInputGoesToStandardOutput) {
    testing::TempDir dir;
    // The line ends and the trailing control byte must come through unchanged.
    const FormatOutcome outcome = format_with(dir, {"-"}, "main:\r\ndelay(1,2)\r\nend\r\n\x1a");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "main:\r\n    delay(1, 2)\r\nend\r\n\x1a");
}

TEST(FormatCommand, RefusedProgramsAndUnreadableFiles) {
    testing::TempDir dir;
    const std::string refused = "#define q " + std::string(60, '7') + "\nmain:\nvar1   =  q+q+q+q\nend\n";
    dir.write("refused.hll", refused);
    dir.write("a.hll", untidy);
    // The refused file is named first, so a.hll is laid out only if the command carries on after a
    // refusal.
    FormatOutcome outcome = format_with(dir, {"refused.hll", "a.hll"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.diagnostics,
              "vornc: cannot format refused.hll: laid out, it would compile to another download file\n");
    EXPECT_EQ(dir.read("refused.hll"), refused);
    EXPECT_EQ(dir.read("a.hll"), tidy) << "the other files are still laid out";

    outcome = format_with(dir, {"missing.hll", "refused.hll"});
    // The unreadable file comes first and the refusal second: the later 1 must not replace the 2.
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.diagnostics.starts_with("vornc: cannot read missing.hll: ")) << outcome.diagnostics;
    EXPECT_EQ(format_with(dir, {"--check"}).status, 2);
}

}  // namespace
}  // namespace vorn
