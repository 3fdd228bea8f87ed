// End-to-end programs, run as a user runs them: each folder below tests/programs
// is one case, its program (prog.hll and any include files or hll/system.lib),
// an optional `command` line, and expected/ with everything the built programs
// write for it:
// - every file the run leaves in its folder, byte for byte under its own name
//   (listing, log, status files, the temporary files an early end keeps), the
//   download file as vorndump's transcript (NAME.LOD.dump);
// - run.console: the run's standard error (VORNC_DIAGNOSTICS=gcc) and exit status;
// - check.console: the same words given to vornc --check.
// VORN_REBASE=1 rewrites the expectations after a deliberate change; review
// their diff like code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/path_names.h"
#include "support/program_corpus.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // by name relative to the folder, '/' between parts

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

Files files_below(const fs::path& folder) {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[platform::utf8_from_path(entry.path().lexically_relative(folder), true)] = read_file(entry.path());
    return files;
}

// The readable transcript of one program's run: its command as shown,
// what it printed (in "\n" line ends on every platform) and its exit status
// (-1 for a main that returned -1, whatever the system makes of it).
std::string transcript(const std::string& shown_command, const platform::ChildCommand& command) {
    const platform::ChildOutcome outcome = platform::run_child(command);
    if (outcome.start_error) return "cannot start " + shown_command + ": " + outcome.start_error.message() + "\n";
    const auto lines = [](std::string text) {
        const std::string_view end = platform::console_line_end();
        for (size_t at = text.find(end); end != "\n" && at != std::string::npos; at = text.find(end, at + 1))
            text.replace(at, end.size(), "\n");
        return text;
    };
    std::string text = "$ " + shown_command + "\n";
    if (!outcome.standard_output.empty()) text += "--- standard output\n" + lines(outcome.standard_output);
    if (!outcome.standard_error.empty()) text += "--- standard error\n" + lines(outcome.standard_error);
    const int status = outcome.exit_status == platform::exit_status_seen_for(-1) ? -1 : outcome.exit_status;
    if (outcome.timed_out) text += "--- timed out\n";
    return text + "--- exit status " + std::to_string(status) + "\n";
}

// What the built programs write for the case, named as in expected/.
Files outputs_of_case(const testing::ProgramCase& c) {
    Files inputs = files_below(c.folder);
    std::erase_if(inputs, [](const auto& file) { return file.first.starts_with("expected/"); });
    const testing::CaseCommand& command = c.command;
    EXPECT_EQ(command.problem, "");
    testing::TempDir dir;
    for (const auto& [name, bytes] : inputs)
        if (name != "command") dir.write(name, bytes);

    // The settings a case does not give are the defaults, so that neither the
    // registry nor the tester's environment reaches the run.
    std::map<std::string, std::string> variables{{"SOURCE_DATE_EPOCH", "0"}, {"VORNC_DIAGNOSTICS", "gcc"},
                                                 {"NO_COLOR", "1"}, {"ZR6_IOEXP", "0"},
                                                 {"ZR6_RESET_SIGNATURE", "170"}};
    for (const auto& [name, value] : command.variables) variables[name] = value;
    const auto started = [&](const char* program, std::vector<std::string> arguments) {
        return platform::ChildCommand{.program = platform::path_from_utf8(program),
                                      .arguments = std::move(arguments),
                                      .working_directory = dir.path(),
                                      .variables = variables};
    };

    Files outputs;
    outputs["run.console"] = transcript(command.shown(), started(VORNC_EXECUTABLE, command.arguments));
    for (const auto& [name, bytes] : files_below(dir.path())) {
        const auto input = inputs.find(name);
        if (input != inputs.end() && input->second == bytes) continue;
        if (name.ends_with(".LOD"))
            outputs[name + ".dump"] = transcript("vorndump " + name, started(VORNDUMP_EXECUTABLE, {name}));
        else
            outputs[name] = bytes;
    }
    for (const auto& [name, bytes] : inputs)
        if (name != "command" && !dir.exists(name)) outputs[name + ".deleted"] = "";

    // The check runs after the run, over what the run left, as a user would try it next.
    std::vector<std::string> check_arguments = command.arguments;
    check_arguments.insert(check_arguments.begin(), "--check");
    outputs["check.console"] = transcript(command.shown("--check"), started(VORNC_EXECUTABLE, check_arguments));
    return outputs;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class ProgramTest : public ::testing::TestWithParam<testing::ProgramCase> {};

// A written file that differs from its expectation fails with the unified diff
// alone (- expected, + written), not with both whole files; a file written and
// not expected, or expected and not written, is named.
TEST_P(ProgramTest, WritesItsExpectedFiles) {
    const fs::path& folder = GetParam().folder;
    const std::string& name = GetParam().name;
    const Files actual = outputs_of_case(GetParam());
    if (std::getenv("VORN_REBASE")) {
        fs::remove_all(folder / "expected");
        for (const auto& [file, bytes] : actual) write_file(folder / "expected" / platform::path_from_utf8(file), bytes);
    }
    const Files expected = fs::exists(folder / "expected") ? files_below(folder / "expected") : Files{};
    for (const auto& [file, bytes] : actual) {
        const auto found = expected.find(file);
        if (found == expected.end())
            ADD_FAILURE() << name << ": " << file << " is written but not expected (VORN_REBASE=1 adds it):\n"
                          << bytes;
        else if (found->second != bytes)
            ADD_FAILURE() << name << "/expected/" << file
                          << " differs (- expected, + written; VORN_REBASE=1 rewrites it):\n"
                          << ::testing::internal::edit_distance::CreateUnifiedDiff(lines_of(found->second),
                                                                                   lines_of(bytes));
    }
    for (const auto& [file, bytes] : expected)
        if (!actual.contains(file))
            ADD_FAILURE() << name << ": " << file << " is expected but not written (VORN_REBASE=1 removes it)";
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramTest, ::testing::ValuesIn(testing::program_corpus()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vorn
