/*
 * Writes small programs into a temporary directory, passes them to check_command within the test
 * process and compares the exit status and the two output streams with exact expected values. The
 * helpers build the directory and the environment, and check_command_in gathers what one call gave
 * into a CheckOutcome. Tests that need a special environment field call check_command themselves.
 * Several tests list the directory before and after, because a check must leave no file behind.
 * The last test covers how the same diagnostics are printed with and without colour.
 */
#include "driver/check_command.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "driver/terminal_report.h"
#include "platform/terminal.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using Files = std::map<std::string, std::string>;

// The aggregate is filled by position in check_command_in, so the order of these fields matters.
struct CheckOutcome {
    // The tests expect 0 for clean programs, 1 for programs with errors, and 2 when a program
    // could not be checked through or the arguments were refused.
    int status = 0;
    std::string shown;
    std::string document;  // what goes to standard output: a JSON or SARIF document
};

// Sets the working directory alone. A test that needs a stream, a format or a memory threshold
// assigns it on the returned copy.
platform::Environment environment_in(const testing::TempDir& dir) {
    platform::Environment environment;
    environment.working_directory = dir.path();
    return environment;
}

// A key may hold folders, as in "hll/system.lib", so the parent path is created first. For a plain
// name the parent is the temporary directory itself and nothing is created.
void write_all(const testing::TempDir& dir, const Files& files) {
    for (const auto& [name, text] : files) {
        std::filesystem::create_directories((dir.path() / name).parent_path());
        dir.write(name, text);
    }
}

// Lists folders as well as files, by name relative to the directory. Contents are not read, so a
// file rewritten under its old name gives the same list.
std::vector<std::string> names_in(const testing::TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        names.push_back(entry.path().lexically_relative(dir.path()).generic_string());
    // Directory iteration has no specified order; without the sort two lists of the same files
    // could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

CheckOutcome check_command_in(const testing::TempDir& dir, std::vector<std::string> arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream document, out;
    const int status = check_command(arguments, environment_in(dir), in, document, out);
    // The text comes before the document here, the reverse of the stream order in the call above.
    return {status, out.str(), document.str()};
}

const std::string erroneous_program = "plc_program:\nend\n\tDelya(2) ; pause\nvar1 = var2 / 0 + 1\n";

TEST(CheckCommand, PrintsWhatARunPrintsAndWritesNothing) {
    testing::TempDir dir;
    write_all(dir, {{"prog.hll", erroneous_program}, {"hll/system.lib", "#start_macro\nm(p)\np = 1\n#end_macro\n"}});
    const std::vector<std::string> before = names_in(dir);
    const CheckOutcome checked = check_command_in(dir, {"prog", "/turbo"});
    // This comparison has to come before run() below, since a run writes its own files into the
    // same directory.
    EXPECT_EQ(names_in(dir), before);

    std::ostringstream terminal;
    platform::Environment environment = environment_in(dir);
    environment.terminal_diagnostics = &terminal;
    run("prog /turbo", environment);
    EXPECT_EQ(checked.shown, terminal.str());
    EXPECT_EQ(checked.shown,
              "prog.hll:3:9: error: Invalid identifier\n"
              "        Delya(2) ; pause\n"
              "        ^~~~~\n"
              "prog.hll:3:9: note: did you mean 'delay'?\n"
              "        Delya(2) ; pause\n"
              "        ^~~~~\n"
              "        delay\n"
              "prog.hll:4:15: error: Cannot divide by zero\n"
              "var1 = var2 / 0 + 1\n"
              "              ^\n"
              "prog.hll: 2 errors, 0 warnings\n");
}

// A large program's prepared text waits in a scratch file of no name outside
// the folder: the check says the same as with the text in memory and writes nothing.
TEST(CheckCommand, APreparedProgramInAScratchFileChecksAlike) {
    testing::TempDir dir;
    write_all(dir, {{"prog.hll", erroneous_program}});
    const std::vector<std::string> before = names_in(dir);
    std::string shown[2];
    // No text is shorter than 0 bytes, so the second round uses the scratch file; the first
    // round's threshold of 1048576 is far above this program's size.
    for (const std::size_t in_memory_below : {std::size_t{1} << 20, std::size_t{0}}) {
        platform::Environment environment = environment_in(dir);
        environment.prepared_in_memory_below = in_memory_below;
        std::istringstream in;
        std::ostringstream document, out;
        EXPECT_EQ(check_command(std::vector<std::string>{"prog"}, environment, in, document, out), 1);
        // The comparison serves as the index: the in-memory round fills shown[0], the scratch file
        // round shown[1].
        shown[in_memory_below == 0] = out.str();
    }
    EXPECT_EQ(shown[1], shown[0]);
    // Without this line two equally empty outputs would pass the comparison above.
    EXPECT_NE(shown[0].find("Cannot divide by zero"), std::string::npos);
    EXPECT_EQ(names_in(dir), before);
}

// JSON and SARIF are one document on standard output for all the programs,
// the option's format before VORNC_DIAGNOSTICS's, the exit status unchanged;
// a name of no format is refused before any program is checked.
TEST(CheckCommand, WritesOneDocumentOfTheFormatAskedForAndRefusesAnUnknownFormat) {
    testing::TempDir dir;
    write_all(dir, {{"bad.hll", erroneous_program}, {"clean.hll", "plc_program:\nend\n"}});
    // Naming "bad" twice shows that a repeated program is reported again, not merged with its
    // first report.
    const CheckOutcome json = check_command_in(dir, {"-fdiagnostics-format=json", "bad", "clean", "bad"});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(json.shown, "");
    EXPECT_TRUE(json.document.starts_with("[\n  {\"kind\": \"error\", \"message\": \"Invalid identifier\""))
        << json.document;
    EXPECT_TRUE(json.document.ends_with("}\n]\n")) << json.document;
    // Two errors from each of the two "bad" arguments make 4 records. The opening and closing
    // bracket lines bring the count to 6, so the spelling note adds no line of its own.
    EXPECT_EQ(std::count(json.document.begin(), json.document.end(), '\n'), 6) << "one line for each of 4 records";

    // The option is accepted after the program name, with two dashes and with its value in
    // capitals.
    const CheckOutcome sarif = check_command_in(dir, {"bad", "--diagnostics-format=SARIF"});
    EXPECT_EQ(sarif.status, 1);
    EXPECT_NE(sarif.document.find("\"ruleId\": \"VORN016\", \"ruleIndex\": 15, \"level\": \"error\""),
              std::string::npos) << sarif.document;

    const CheckOutcome text = check_command_in(dir, {"-fdiagnostics-format=text", "bad"});
    EXPECT_EQ(text.document, "");
    EXPECT_TRUE(text.shown.starts_with("bad.hll:3:9: error: Invalid identifier\n")) << text.shown;

    // A run writes the same document where its diagnostics go.
    std::ostringstream run_document;
    platform::Environment run_environment = environment_in(dir);
    run_environment.terminal_diagnostics = &run_document;
    run_environment.diagnostics_format = platform::DiagnosticsFormat::json;
    run("bad", run_environment);
    EXPECT_EQ(run_document.str(), check_command_in(dir, {"-fdiagnostics-format=json", "bad"}).document);

    std::istringstream in;
    std::ostringstream document, shown;
    // No option is given here, so the environment's format decides. A clean program still yields a
    // whole document, with an empty result list.
    platform::Environment environment = environment_in(dir);
    environment.diagnostics_format = platform::DiagnosticsFormat::sarif;
    EXPECT_EQ(check_command(std::vector<std::string>{"clean"}, environment, in, document, shown), 0);
    EXPECT_TRUE(document.str().find("\"results\": []") != std::string::npos) << document.str();

    // "json-lines" begins with a valid format name, so matching a prefix would wrongly accept it.
    // Status 2 also tells the refusal apart from the 1 that checking "bad" gives.
    for (const char* option : {"-fdiagnostics-format=json-lines", "-fdiagnostics-format=", "--diagnostics-format=xml"}) {
        const CheckOutcome refused = check_command_in(dir, {option, "bad"});
        EXPECT_EQ(refused.status, 2) << option;
        EXPECT_EQ(refused.document, "") << option;
        EXPECT_TRUE(refused.shown.starts_with("vornc: unknown diagnostics format '")) << refused.shown;
    }
}

TEST(CheckCommand, ExitStatusTellsCleanErrorsAndStops) {
    testing::TempDir dir;
    write_all(dir, {{"clean.hll", "plc_program:\nend\n"},
                    {"bad.hll", erroneous_program},
                    {"stop.hll", "#include \"absent.inc\"\n"}});
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // The highest status among the programs wins, wherever it stands: "bad", "stop", "clean" gives
    // 2, although the last program is clean. A switch with no program beside it also gives 2.
    for (const Case& c : {Case{{"clean"}, 0}, Case{{"bad"}, 1}, Case{{"clean", "bad"}, 1}, Case{{"stop"}, 2},
                          Case{{"absent"}, 2}, Case{{"bad", "stop", "clean"}, 2}, Case{{"/turbo"}, 2}})
        EXPECT_EQ(check_command_in(dir, c.arguments).status, c.status) << ::testing::PrintToString(c.arguments);
}

// A check writes no file, so it has no files of surprising names to tell of.
TEST(CheckCommand, NotesNoFileNamesOfAFolderWithADot) {
    testing::TempDir dir;
    write_all(dir, {{"x/v1.2/good.hll", "plc_program:\nend\n"}});
    std::istringstream in;
    std::ostringstream shown, complaint;
    platform::Environment environment = environment_in(dir);
    environment.standard_error = &complaint;
    // One stream serves for both outputs, as only the status and the separate standard error text
    // matter here.
    EXPECT_EQ(check_command(std::vector<std::string>{"x/v1.2/good.hll"}, environment, in, shown, shown), 0);
    EXPECT_EQ(complaint.str(), "");
}

// A word starting with "/" is a program when it names one, a switch otherwise.
TEST(CheckCommand, ChecksAProgramNamedByAnAbsolutePath) {
    testing::TempDir dir;
    write_all(dir, {{"clean.hll", "plc_program:\nend\n"}, {"bad.hll", erroneous_program}});
    const std::string bad = (dir.path() / "bad.hll").generic_string();
    const std::string bad_without_extension = (dir.path() / "bad").generic_string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* shown_start;
    };
    // "clean" comes first, so its summary opens the output, and status 1 then proves that the
    // absolute path was checked and not dropped as a switch. In the third case the output opens
    // with the warning about "/nothing/here", so "/TURBO" was accepted without one.
    for (const Case& c : {Case{{"clean", bad}, 1, "clean.hll: 0 errors"}, Case{{"clean", bad_without_extension}, 1, "clean.hll"},
                          Case{{"clean", "/TURBO", "/nothing/here"}, 0,
                               "vornc: warning: Invalid input flag '/nothing/here' ignored\nclean.hll"}}) {
        const CheckOutcome outcome = check_command_in(dir, c.arguments);
        EXPECT_EQ(outcome.status, c.status) << ::testing::PrintToString(c.arguments);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(outcome.shown.rfind(c.shown_start, 0), 0u) << outcome.shown;
    }
}

TEST(CheckCommand, ReadsAProgramFromStandardInputWithIncludesFromTheDirectory) {
    testing::TempDir dir;
    write_all(dir, {{"defs.inc", "var1 = = 2\n"}});
    const CheckOutcome outcome = check_command_in(dir, {"-"}, "plc_program:\nend\n#include \"defs.inc\"\n");
    EXPECT_EQ(outcome.status, 1);
    // The text read from standard input is reported as <stdin>.hll, and its third line holds the
    // include. The second "=" in defs.inc is at offset 7, hence column 8.
    EXPECT_EQ(outcome.shown,
              "In file included from <stdin>.hll:3:\n"
              "defs.inc:1:8: error: VAR# Expected\n"
              "var1 = = 2\n"
              "       ^\n"
              "<stdin>.hll: 1 error, 0 warnings\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"defs.inc"});
}

TEST(TerminalColour, OnlyOnATerminalAndNeverUnderNoColor) {
    struct Case {
        const char* no_color;  // nullptr: unset
        bool terminal;
        bool coloured;
    };
    // An empty NO_COLOR counts as unset, so the fourth case is still coloured.
    for (const Case& c : {Case{nullptr, true, true}, Case{nullptr, false, false}, Case{"1", true, false},
                          Case{"", true, true}, Case{"1", false, false}}) {
        platform::VariableLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
            // The test is on the pointer, not the text, so "" is passed on as a variable that is
            // set but empty.
            if (name == "NO_COLOR" && c.no_color) return c.no_color;
            return std::nullopt;
        };
        EXPECT_EQ(platform::terminal_colour_wanted(lookup, c.terminal), c.coloured);
    }
    testing::TempDir dir;
    write_all(dir, {{"prog.hll", erroneous_program}});
    const platform::Directory directory(dir.path());
    // One result is printed twice, so the two outputs can differ only through the colour option.
    const CheckResult result = check("prog", environment_in(dir));
    std::ostringstream plain, coloured;
    print_diagnostics(plain, result, directory, {.colour = false});
    print_diagnostics(coloured, result, directory, {.colour = true});
    // Plain output must hold no escape character at all, not merely lack the two sequences looked
    // for below.
    EXPECT_EQ(plain.str().find('\033'), std::string::npos);
    EXPECT_NE(coloured.str().find("\033[1;31merror:\033[0m"), std::string::npos);
    EXPECT_NE(coloured.str().find("\033[1;36mnote:\033[0m"), std::string::npos);
}

}  // namespace
}  // namespace vorn
