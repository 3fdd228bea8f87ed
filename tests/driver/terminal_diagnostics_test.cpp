/*
 * Runs the compiler in-process on small programs and compares the text it shows on the diagnostics
 * stream, then checks how a variable and the presence of a terminal decide whether that text is
 * shown and in which format. The text tests go through shown_diagnostics, which compiles the same
 * files twice, with and without the stream, each time in a directory of its own. A stream that
 * changed an output file would therefore fail them as well. The last test calls
 * diagnostics_setting alone, with a lookup that stands in for the process's variables, and
 * compiles nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "driver/run.h"
#include "platform/terminal.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using Files = std::map<std::string, std::string>;

struct TerminalOutcome {
    std::string terminal;  // what the run showed on the diagnostics stream
    Files directory;       // every file the directory holds afterwards, by name
};

// Writes the files, runs the compiler among them and reads everything back before the directory
// goes out of scope. The status that run returns is dropped: these tests judge by the text and the
// files alone.
TerminalOutcome compile(const std::string& command_line, const Files& files, bool terminal_on) {
    testing::TempDir dir;
    for (const auto& [name, text] : files) dir.write(name, text);
    std::ostringstream terminal;
    platform::Environment environment;
    environment.working_directory = dir.path();
    // Both runs of a pair get their start time from the same helper rather than from the clock, so
    // that the moment of a run cannot make their files differ.
    environment.start_time = testing::epoch_start_time();
    // Without a terminal the pointer keeps its default and the local stream stays empty, which
    // shown_diagnostics checks.
    if (terminal_on) environment.terminal_diagnostics = &terminal;
    run(command_line, environment);

    TerminalOutcome outcome{terminal.str(), {}};
    // The walk is recursive because a case may place files in a subdirectory, such as
    // hll/system.lib. The inputs are collected too, so a run that changed its own source in only
    // one of the two modes would show.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        if (entry.is_regular_file()) {
            // The name is taken relative to the directory and with forward slashes: the two runs
            // work under different paths, so absolute names would never compare equal.
            std::string name = entry.path().lexically_relative(dir.path()).generic_string();
            outcome.directory[name] = dir.read(name);
        }
    return outcome;
}

// Compiles with the diagnostics shown and without; the files must not differ.
std::string shown_diagnostics(const std::string& command_line, const Files& files) {
    TerminalOutcome on = compile(command_line, files, true);
    TerminalOutcome off = compile(command_line, files, false);
    // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which a
    // function returning a string cannot do.
    EXPECT_EQ(on.directory, off.directory);
    EXPECT_EQ(off.terminal, "");
    return on.terminal;
}

TEST(TerminalDiagnostics, ShowTheUsersOwnLineInTheIncludeFileAndAtTheMacroCall) {
    const Files files{
        {"prog.hll", "; demo\n#include \"defs.inc\"\nplc_program:\n  scale(var3)\nend\n"},
        {"defs.inc", "var1 = 1\n\tvar2 = = 3\n"},
        {"hll/system.lib", "#start_macro\nscale(p)\n  p = p / 0\n#end_macro\n"},
    };
    // Columns count a tab as running to the next multiple of eight. In defs.inc the second '=' is
    // the eighth character after the tab, so it stands at 8 + 8 = 16, and the echoed line has
    // eight spaces in place of the tab. The macro's error is placed at the call in prog.hll, with
    // all eleven characters of scale(var3) underlined, and the library line follows only as a
    // note.
    EXPECT_EQ(shown_diagnostics("prog", files),
              "In file included from prog.hll:2:\n"
              "defs.inc:2:16: error: VAR# Expected\n"
              "        var2 = = 3\n"
              "               ^\n"
              "prog.hll:4:3: error: Cannot divide by zero\n"
              "  scale(var3)\n"
              "  ^~~~~~~~~~~\n"
              "hll/system.lib:2:1: note: the call of 'scale' expands to 'var3 = var3 / 0'\n"
              "scale(p)\n"
              "^~~~~\n"
              "prog.hll: 2 errors, 0 warnings\n");
}

// Each case: a program (with its include files) and the exact terminal text of its first diagnostics.
TEST(TerminalDiagnostics, ShowFixesIncludeChainsExpansionsAndArgumentsAsGccDoes) {
    struct Case {
        const char* what;
        Files files;
        const char* shown;
    };
    // Expected columns can be worked out from the source text: dlay after one tab starts at 8 + 1
    // = 9, and the 3 in ' en_index(  3 )' is at 13 because the two blanks after the parenthesis
    // are passed over.
    const Case cases[] = {
        {"a suggested word as a fix-it line under the caret",
         {{"prog.hll", "plc_program:\n\tdlay(100)\nend\n"}},
         "prog.hll:2:9: error: Invalid identifier\n"
         "        dlay(100)\n"
         "        ^~~~\n"
         "prog.hll:2:9: note: did you mean 'delay'?\n"
         "        dlay(100)\n"
         "        ^~~~\n"
         "        delay\n"},
        {"the include chain, innermost first, once for reports in the same file, again after the program's own",
         {{"prog.hll", "#include \"a.inc\"\nplc_program:\n var1 = = 1\n#include \"b.inc\"\nend\n"},
          {"a.inc", "#include \"b.inc\"\n"},
          {"b.inc", "var4 = = 1\nvar5 = = 1\n"}},
         "In file included from a.inc:1,\n"
         "                 from prog.hll:1:\n"
         "b.inc:1:8: error: VAR# Expected\n"
         "var4 = = 1\n"
         "       ^\n"
         "b.inc:2:8: error: VAR# Expected\n"
         "var5 = = 1\n"
         "       ^\n"
         "prog.hll:3:9: error: VAR# Expected\n"
         " var1 = = 1\n"
         "        ^\n"
         "In file included from prog.hll:4:\n"
         "b.inc:1:8: error: VAR# Expected\n"
         "var4 = = 1\n"
         "       ^\n"},
        {"what a #define's name expanded to, at its definition",
         {{"prog.hll", "#define FEED 99999999\nplc_program:\n delay(FEED)\nend\n"}},
         "prog.hll:3:8: error: Number out of range\n"
         " delay(FEED)\n"
         "       ^~~~\n"
         "prog.hll:3:8: note: the accepted range is 0 to 65535\n"
         " delay(FEED)\n"
         "       ^~~~\n"
         "prog.hll:1:9: note: 'feed' expands to '99999999'\n"
         "#define FEED 99999999\n"
         "        ^~~~\n"},
        {"a value refused once the command is read, under the value rather than the parenthesis",
         {{"prog.hll", "plc_program:\n btrate(7)\n en_index(  3 )\nend\n"}},
         "prog.hll:2:9: error: Invalid m\n"
         " btrate(7)\n"
         "        ^\n"
         "prog.hll:3:13: error: Invalid index axis code\n"
         " en_index(  3 )\n"
         "            ^\n"},
    };
    for (const Case& c : cases) {
        const std::string shown = shown_diagnostics("prog", c.files);
        // Only as much of the output as the expected text is long gets compared, so a case may
        // leave out later reports and the closing count. Output shorter than expected still fails,
        // since substr then returns less.
        EXPECT_EQ(shown.substr(0, std::string_view(c.shown).size()), c.shown) << c.what << "\n" << shown;
    }
}

TEST(TerminalDiagnostics, AFlattenedStatementShowsTheUsersLineWithItsCaseAndComment) {
    // The statement follows the program's end and is indented by a tab. The divisor 0 is its
    // fifteenth character after the tab, hence column 8 + 15 = 23.
    const Files files{{"prog.hll", "plc_program:\nend\n\n\tVar5 = var1 / 0 + Var2 ; scale\n"}};
    EXPECT_EQ(shown_diagnostics("prog", files),
              "prog.hll:4:23: error: Cannot divide by zero\n"
              "        Var5 = var1 / 0 + Var2 ; scale\n"
              "                      ^\n"
              "prog.hll: 1 error, 0 warnings\n");
}

TEST(TerminalDiagnostics, ShowWholeProgramErrorsAtTheirBestPlaceAndStopsWithoutOne) {
    // The command line says prog while the directory holds PROG.HLL; the reports use the spelling
    // of the directory.
    const Files program{{"PROG.HLL", "if var1 > 2\n"}};
    const Files missing_include{{"prog.hll", "#include \"absent.inc\"\n"}};
    const Files late_define{{"prog.hll", "x\n#define a 1\n"}};
    // The missing program is reported just past the end of the last line: 'if var1 > 2' has 11
    // characters, so the caret stands at column 12.
    EXPECT_EQ(shown_diagnostics("prog /x", program),
              "vornc: warning: Invalid input flag '/x' ignored\n"
              "PROG.HLL:1:4: error: Syntax Error: missing (\n"
              "if var1 > 2\n"
              "   ^~~~\n"
              "PROG.HLL:1:12: error: PLC program missing\n"
              "if var1 > 2\n"
              "           ^\n"
              "PROG.HLL: 2 errors, 0 warnings\n");
    // A fatal error ends the text without the closing count of errors and warnings.
    EXPECT_EQ(shown_diagnostics("prog", missing_include),
              "prog.hll:1:1: fatal error: Unable to open INCLUDE FILE absent.inc\n"
              "#include \"absent.inc\"\n"
              "^~~~~~~~~~~~~~~~~~~~~\n");
    // No line is known for this error, so the report has the file name alone, with no position,
    // source line or caret.
    EXPECT_EQ(shown_diagnostics("prog", late_define),
              "prog.hll: fatal error: All #define statements must be together at the top of the .HLL file "
              "(prog.HLL) specified on the command line\n");
    EXPECT_EQ(shown_diagnostics("", {}), "vornc: fatal error: No input file name\n");
    EXPECT_EQ(shown_diagnostics("absent", {}), "vornc: fatal error: absent.HLL file not found\n");
}

TEST(TerminalDiagnosticsSetting, OffWinsOverTheTerminalAFormatOverItsAbsenceAndAnyOtherValueIsRefused) {
    using platform::DiagnosticsFormat;
    struct Case {
        const char* setting;  // nullptr: unset
        bool terminal;
        bool known;
        bool shown;
        DiagnosticsFormat format;
    };
    // An empty value acts as an unset one, letter case is ignored, and a name must match whole:
    // jsonl is refused although it begins with json. A named format shows the diagnostics even
    // without a terminal, and off hides them even with one.
    for (const Case& c : {Case{nullptr, true, true, true, DiagnosticsFormat::text},
                          Case{nullptr, false, true, false, DiagnosticsFormat::text},
                          Case{"", true, true, true, DiagnosticsFormat::text},
                          Case{"gcc", false, true, true, DiagnosticsFormat::text},
                          Case{"GCC", false, true, true, DiagnosticsFormat::text},
                          Case{"text", false, true, true, DiagnosticsFormat::text},
                          Case{"json", false, true, true, DiagnosticsFormat::json},
                          Case{"Sarif", true, true, true, DiagnosticsFormat::sarif},
                          Case{"off", true, true, false, DiagnosticsFormat::text},
                          Case{"Off", true, true, false, DiagnosticsFormat::text},
                          Case{"other", true, false, false, DiagnosticsFormat::text},
                          Case{"jsonl", false, false, false, DiagnosticsFormat::text}}) {
        platform::VariableLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
            // Other names read as unset, so a lookup under a different name would fail the rows
            // that carry a setting.
            if (name == "VORNC_DIAGNOSTICS" && c.setting) return c.setting;
            return std::nullopt;
        };
        const std::optional<platform::DiagnosticsSetting> setting = platform::diagnostics_setting(lookup, c.terminal);
        const std::string what = std::string(c.setting ? c.setting : "unset") + ", terminal " + (c.terminal ? "yes" : "no");
        // This has to be fatal: a row that expects a refusal but gets a setting, or the reverse,
        // must not go on to the comparisons below.
        ASSERT_EQ(setting.has_value(), c.known) << what;
        // A refused value has no setting to look into, so the shown and format entries of those
        // rows are never compared.
        if (!setting) continue;
        EXPECT_EQ(setting->shown, c.shown) << what;
        EXPECT_EQ(setting->format, c.format) << what;
    }
}

}  // namespace
}  // namespace vorn
