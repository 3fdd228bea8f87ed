/*
 * Runs check() on small programs and compares the diagnostics, notes, symbols and references in
 * the CheckResult with expected places in the user's own text. Most tests go through check_files,
 * which writes the sources to a new directory, and then turn locations into strings with where(),
 * so a failure prints readable text. Lines count from 1, while columns are offsets from 0 with the
 * end exclusive, unlike the columns printed for the user. The parameterised suites cover places
 * and notes; the single tests cover symbols, overlays, cancelling and malformed input.
 */
#include "driver/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vorn {
namespace {

using Files = std::map<std::string, std::string>;

// A one-macro library. The body divides by its second parameter, so a caller can cause a division
// by zero through an argument.
const std::string library = "#start_macro\nhalve(p, q)\np = p / q\n#end_macro\n";

// Checks "prog" with the files written to a fresh directory (and the overlay on top).
CheckResult check_files(const Files& files, const SourceOverlay& overlay = {}, const std::string& command = "prog") {
    // The directory object ends with this function, so callers can examine only what the result
    // itself carries. Tests that look at the files afterwards keep a TempDir of their own.
    testing::TempDir dir;
    for (const auto& [name, text] : files) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        dir.write(name, text);
    }
    platform::Environment environment;
    environment.working_directory = dir.path();
    return check(command, environment, overlay);
}

// Gives "file:line:begin-end". In "  dleay(5)" the word takes up offsets 2 to 6 and is written
// 2-7.
std::string where(const CheckResult& result, const SourceLocation& at) {
    // A negative index means that the location belongs to no file. at() throws for an index past
    // the end, so a bad index fails the test instead of reading beyond the vector.
    std::string file = at.file >= 0 ? result.files.at(static_cast<size_t>(at.file)).name : "-";
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.begin) + "-" + std::to_string(at.end);
}

// Each diagnostic as "file:line:begin-end text".
std::vector<std::string> shown(const CheckResult& result) {
    std::vector<std::string> lines;
    for (const Diagnostic& d : result.diagnostics) lines.push_back(where(result, d.at) + " " + d.text);
    return lines;
}

struct LocationCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters,
    // digits or underscores.
    const char* name;
    // Has to include "prog.hll", the program that check_files checks by default.
    Files files;
    std::string diagnostic;  // the first diagnostic, "file:line:begin-end text"
};

class CheckLocationTest : public ::testing::TestWithParam<LocationCase> {};

// Only the first diagnostic is compared; a case may produce more. The assertion before it keeps
// front() from being called on an empty list.
TEST_P(CheckLocationTest, PointsAtTheUsersOwnText) {
    const CheckResult result = check_files(GetParam().files);
    ASSERT_FALSE(result.diagnostics.empty());
    EXPECT_EQ(shown(result).front(), GetParam().diagnostic);
}

const std::string plc_program_text = "plc_program:\nend\n";

// The expected offsets follow from the lengths of the pieces. In InALongLine, 8 characters of
// "delay(1)", 300 blanks and 6 of "delay(" put the number at 314-319. In FlattenedLongLine, 17
// characters, 250 blanks and 7 of "var3 / " put the zero at 274-275. A TAB counts as one character
// here, so AfterATab expects var1 at 4-8. An error at the end of the text has an empty range, as
// in 8-8 after "var2 = 2", and a fatal stop without a place of its own is given as 0:0-0.
INSTANTIATE_TEST_SUITE_P(
    Programs, CheckLocationTest,
    ::testing::Values(
        // The value of a #define is refused at the name in the user's line.
        LocationCase{"BehindADefine",
                     {{"prog.hll", "#define THE_Z_AXIS_OF_THE_GANTRY 99999\n" + plc_program_text +
                                       "delay(THE_Z_AXIS_OF_THE_GANTRY)\n"}},
                     "prog.hll:4:6-30 Number out of range"},
        // An argument of a macro call stands for itself; the body's own text for the call.
        LocationCase{"MacroArgument",
                     {{"prog.hll", plc_program_text + "  halve(var1, 0)\n"}, {"hll/system.lib", library}},
                     "prog.hll:3:14-15 Cannot divide by zero"},
        LocationCase{"MacroBody",
                     {{"prog.hll", plc_program_text + "halve(var1, var2)\n"},
                      {"hll/system.lib", "#start_macro\nhalve(p, q)\np = p / 0\n#end_macro\n"}},
                     "prog.hll:3:0-17 Cannot divide by zero"},
        LocationCase{"IncludeTwoLevelsDown",
                     {{"prog.hll", plc_program_text + "#include \"sub/a.inc\"\n"},
                      {"sub/a.inc", "var2 = 1\n#include \"sub/b.inc\"\n"},
                      {"sub/b.inc", "\n  var1 = = 2\n"}},
                     "sub/b.inc:2:9-10 VAR# Expected"},
        LocationCase{"FlattenedCompoundExpression",
                     {{"prog.hll", plc_program_text + "var1 = var2 * 3 + var3 / 0 + 7\n"}},
                     "prog.hll:3:25-26 Cannot divide by zero"},
        LocationCase{"UpperCaseAndATrailingComment",
                     {{"prog.hll", plc_program_text + "DELAY(70000) ; Wait For The Part\n"}},
                     "prog.hll:3:6-11 Number out of range"},
        LocationCase{"AfterATab",
                     {{"prog.hll", plc_program_text + "\tif\tvar1 > 2\n"}},
                     "prog.hll:3:4-8 Syntax Error: missing ("},
        LocationCase{"MissingIncludeFileAtItsDirective",
                     {{"prog.hll", "var1 = 1\n  #include \"absent.inc\" ; x\n"}},
                     "prog.hll:2:2-23 Unable to open INCLUDE FILE absent.inc"},
        LocationCase{"PlcProgramMissingAtTheEnd", {{"prog.hll", "var1 = 1\nvar2 = 2\n"}},
                     "prog.hll:2:8-8 PLC program missing"},
        // In a line longer than 255 characters, beyond its first piece.
        LocationCase{"InALongLine",
                     {{"prog.hll", plc_program_text + "delay(1)" + std::string(300, ' ') + "delay(70000)\n"}},
                     "prog.hll:3:314-319 Number out of range"},
        LocationCase{"BehindADefineCutAtAPieceBoundary",
                     {{"prog.hll", "#define THE_DELAY 99999\n" + plc_program_text + std::string(244, ' ') +
                                       "delay(THE_DELAY)\n"}},
                     "prog.hll:4:250-259 Number out of range"},
        LocationCase{"FlattenedLongLine",
                     {{"prog.hll", plc_program_text + "var1 = var2 * 3 +" + std::string(250, ' ') + "var3 / 0 + 7\n"}},
                     "prog.hll:3:274-275 Cannot divide by zero"},
        // The lines behind a flattened long line keep their own places.
        LocationCase{"AfterAFlattenedLongLine",
                     {{"prog.hll", plc_program_text + "var1 = var2 * 3 +" + std::string(250, ' ') + "var3 * 2 + 7\n" +
                                       "var4 = var5 * 2 + 1\ndelay(70000)\n"}},
                     "prog.hll:5:6-11 Number out of range"},
        // A fatal stop's message is its own, whatever the line it quotes in the log says.
        LocationCase{"StopQuotingALineThatSaysError",
                     {{"prog.hll", "x\n#define a 1 ; ERROR: not this\n"}},
                     "prog.hll:0:0-0 All #define statements must be together at the top of the .HLL file "
                     "(prog.HLL) specified on the command line"},
        LocationCase{"StopQuotingAnIndentedLine",
                     {{"prog.hll", plc_program_text + "       halve(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11)\n"},
                      {"hll/system.lib", library}},
                     "prog.hll:0:0-0 More than 10 arguments in macro call"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return info.param.name; });

// Each symbol as "kind name file:line:begin-end [detail]".
std::vector<std::string> symbols(const CheckResult& result) {
    // Indexed by the numeric value of SymbolKind, so the order must match the enumerators; a kind
    // added there needs its word here at the same position.
    static const char* const kinds[] = {"motion", "subroutine", "plc", "define", "macro", "include"};
    std::vector<std::string> lines;
    for (const Symbol& s : result.symbols) {
        std::string line = std::string(kinds[static_cast<int>(s.kind)]) + " " + s.name + " " + where(result, s.at);
        if (s.kind == SymbolKind::define) line += " = " + s.detail;
        // An include whose file was not found has a negative target and is shown as "none".
        if (s.kind == SymbolKind::include) line += " -> " + (s.target_file >= 0 ? result.files.at(s.target_file).name : "none");
        lines.push_back(line);
    }
    return lines;
}

TEST(Check, FindsEverySymbolAndItsReferencesInTheUsersText) {
    // The names are written in mixed case on purpose: symbols are expected in lower case, and FEED
    // must still resolve to the Feed of the #define.
    const CheckResult result = check_files(
        {{"prog.hll", "#define Feed 250\nPLC_program:\nend\n#include \"lib.inc\"\nMain:\n  call(home)\n"
                      "  delay(FEED)\n  halve(var1, 2)\nend\n"},
         {"lib.inc", "home:\n  ret()\nend\n"},
         {"hll/system.lib", library}});
    // Checked first, with the diagnostics printed, because an error in the program would make the
    // lists below hard to interpret.
    EXPECT_EQ(result.errors, 0) << ::testing::PrintToString(shown(result));
    EXPECT_EQ(symbols(result), (std::vector<std::string>{
                                   "plc plc_program prog.hll:2:0-11",
                                   "subroutine home lib.inc:1:0-4",
                                   "motion main prog.hll:5:0-4",
                                   "define feed prog.hll:1:8-12 = 250",
                                   "macro halve hll/system.lib:2:0-5",
                                   "include lib.inc prog.hll:4:0-18 -> lib.inc",
                               }));
    std::vector<std::string> references;
    for (const SymbolReference& r : result.references)
        references.push_back(result.symbols.at(r.symbol).name + " " + where(result, r.at));
    // Only uses are listed, not definitions, and neither the built-in word delay nor the include
    // directive gives a reference. In "  call(home)" the name follows 7 characters, hence 7-11.
    EXPECT_EQ(references, (std::vector<std::string>{"home prog.hll:6:7-11", "feed prog.hll:7:8-12",
                                                       "halve prog.hll:8:2-7"}));
}

TEST(Check, TheOverlayShadowsTheDiskAndNothingIsWritten) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\nvar1 = = 1\n");
    dir.write("keep.inc", "var2 = 2\n");
    // Maps each name to its contents, so a file overwritten in place is noticed as well as a new
    // or deleted one. It reads every entry as a file, which works because this directory has no
    // folders.
    auto listing = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            const std::string name = entry.path().lexically_relative(dir.path()).generic_string();
            files[name] = dir.read(name);
        }
        return files;
    };
    const auto before = listing();
    platform::Environment environment;
    environment.working_directory = dir.path();
    // One key is relative to the working directory and the other a full path; both must replace
    // the file on disk. The overlay's errors differ from the one on disk, so the texts below show
    // which version was read.
    const SourceOverlay overlay{{"prog.hll", "plc_program:\nend\n#include \"keep.inc\"\ndelya(1)\n"},
                                {dir.path() / "keep.inc", "var3 = 0x\n"}};
    const CheckResult result = check("prog", environment, overlay);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(shown(result), (std::vector<std::string>{"keep.inc:1:7-9 Invalid number",
                                                       "prog.hll:4:0-5 Invalid identifier"}));
    ASSERT_EQ(result.diagnostics.back().notes.size(), 1u);
    EXPECT_EQ(result.diagnostics.back().notes[0].text, "did you mean 'delay'?");
    // The first file is the program itself, with its full path even though the overlay named it by
    // a relative one.
    EXPECT_EQ(result.files.at(0).path, dir.path() / "prog.hll");
}

TEST(Check, ACancelledCheckStopsWithoutDiagnostics) {
    testing::TempDir dir;
    dir.write("prog.hll", "plc_program:\nend\nvar1 = = 1\ndelya(1)\n");
    // Set before the check starts, so the outcome does not depend on timing. The environment holds
    // only a pointer, so the flag must live until check() returns.
    const std::atomic<bool> cancel{true};
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.cancel = &cancel;
    const CheckResult result = check("prog", environment);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.diagnostics.empty());

    const std::atomic<bool> go_on{false};
    // A flag that is present but not set must change nothing. The two diagnostics found now prove
    // that the empty list above came from the cancelling, not from the program.
    environment.cancel = &go_on;
    const CheckResult whole = check("prog", environment);
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.diagnostics.size(), 2u);
}

TEST(Check, BadInputGivesDiagnosticsNeverACrash) {
    // The line is a little longer than 1 MiB, as 1 << 20 is 1048576.
    const std::string long_line = "var1 = 1" + std::string(1 << 20, 'x') + "\n";
    // The second program is built with an explicit length because a string made from a character
    // pointer alone ends at the first NUL; its 8 bytes end in two of them. The last entry has no
    // files at all, so not even prog.hll can be opened.
    const std::vector<Files> programs = {
        {{"prog.hll", std::string("plc_program:\nend\nvar1 = \0 2\n", 23)}},
        {{"prog.hll", std::string("\x01\xff\x7f\x80;\n\0\0", 8)}},
        {{"prog.hll", long_line}},
        {{"prog.hll", "#include \"absent.inc\"\n"}},
        {{"prog.hll", "#include \"sub\"\n"}, {"sub/x", ""}},
        {},
    };
    for (const Files& files : programs) {
        const CheckResult result = check_files(files);
        EXPECT_FALSE(result.diagnostics.empty());
    }
    // An overlay naming a directory is read as the text it gives.
    const CheckResult result = check_files({{"sub/x", ""}, {"prog.hll", "#include \"sub\"\n"}}, {{"sub", "var1 = 1\n"}});
    // The missing PLC program is the only complaint, so the include itself succeeded. It is placed
    // at the end of the 14-character directive, not inside the included text.
    EXPECT_EQ(shown(result), (std::vector<std::string>{"prog.hll:1:14-14 PLC program missing"}));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

// Shared by two suites that build on it differently: CheckNoteTest takes the program whole, while
// CheckRangeNoteTest puts three lines in front of it.
struct NoteCase {
    const char* name;
    std::string program;
    std::string note;  // "file:line:begin-end text": the first note of the first diagnostic with one
};

class CheckNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(CheckNoteTest, HelpsWithADiagnostic) {
    const CheckResult result = check_files({{"prog.hll", GetParam().program}});
    // Searches for the first diagnostic that carries a note, since a case may also report errors
    // without one. The assertion that follows keeps the end iterator from being dereferenced.
    auto with_note = std::find_if(result.diagnostics.begin(), result.diagnostics.end(),
                                  [](const Diagnostic& d) { return !d.notes.empty(); });
    ASSERT_NE(with_note, result.diagnostics.end()) << ::testing::PrintToString(shown(result));
    const DiagnosticNote& note = with_note->notes.front();
    EXPECT_EQ(where(result, note.at) + " " + note.text, GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    Notes, CheckNoteTest,
    ::testing::Values(
        NoteCase{"Keyword", plc_program_text + "  dleay(5)\n", "prog.hll:3:2-7 did you mean 'delay'?"},
        NoteCase{"LabelOfTheProgram", plc_program_text + "homing:\nret()\nend\ncall(homeing)\n",
                 "prog.hll:6:5-12 did you mean 'homing'?"},
        NoteCase{"AcceptedRange", plc_program_text + "delay(-1)\n", "prog.hll:3:6-8 the accepted range is 0 to 65535"},
        NoteCase{"AcceptedRangeOfAScaledValue", plc_program_text + "axmove(1, 3, 1000, 2.5)\n",
                 "prog.hll:3:10-11 the accepted range is 0 to 2"},
        NoteCase{"DuplicateLabel", plc_program_text + "Main:\nend\nmain:\nend\n", "prog.hll:3:0-4 'main' is first defined here"},
        NoteCase{"WendInsideAnOpenIf", plc_program_text + "while (var1 > 1)\n  if (var2 > 1)\n  wend\n",
                 "prog.hll:4:2-4 the 'if' opened here"},
        NoteCase{"SecondUnclosedIfAtTheCount", plc_program_text + "if (var1 > 1)\nif (var2 > 1)\n",
                 "prog.hll:4:0-2 an 'if' still open here"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

// Pass 1 meets the refusal with its range before pass 2 reports the line above
// it: the range belongs to its own report, never to the one made first.
class CheckRangeNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(CheckRangeNoteTest, StaysWithTheReportOfItsNumber) {
    const CheckResult result = check_files({{"prog.hll", plc_program_text + "var1 = 12x\n" + GetParam().program}});
    ASSERT_EQ(result.diagnostics.size(), 2u) << ::testing::PrintToString(shown(result));
    EXPECT_EQ(result.diagnostics[0].text, "Invalid number");
    // The streamed text is evaluated only when the expectation fails, that is when a note exists,
    // so front() is never called on an empty list.
    EXPECT_TRUE(result.diagnostics[0].notes.empty()) << result.diagnostics[0].notes.front().text;
    ASSERT_EQ(result.diagnostics[1].notes.size(), 1u);
    const DiagnosticNote& note = result.diagnostics[1].notes.front();
    EXPECT_EQ(where(result, note.at) + " " + note.text, GetParam().note);
}

// Each value lies outside the range named in its note, and the offsets mark the refused argument
// alone: in "en_err(1, 40000)" ten characters come before the number, hence 10-15.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CheckRangeNoteTest,
    ::testing::Values(
        NoteCase{"Delay", "delay(70000)\n", "prog.hll:4:6-11 the accepted range is 0 to 65535"},
        NoteCase{"ValueOfItsForm", "en_err(1, 40000)\n", "prog.hll:4:10-15 the accepted range is -32768 to 32767"},
        NoteCase{"ScaledValue", "axmove(1, 3, 1000, 2.5)\n", "prog.hll:4:10-11 the accepted range is 0 to 2"},
        NoteCase{"Voltage", "ddac(1, 20)\n", "prog.hll:4:8-10 the accepted range is -10 to 9.9997"}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vorn
