/*
 * Collects the test programs, one for each directory under VORN_TEST_PROGRAMS, with the command
 * line each is to be run with. read_case_command splits the first line of a case's command file at
 * the word vornc: settings before it, arguments after it.
 */
#include "support/program_corpus.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/path_names.h"

namespace vorn::testing {

namespace fs = std::filesystem;

// "A=1 vornc prog x" gives the variable A with value 1, the arguments prog and x, and the settings
// text "A=1 ".
CaseCommand read_case_command(const std::string& file_text) {
    std::vector<std::string> words;
    const std::string line = file_text.substr(0, file_text.find('\n'));
    for (size_t start = line.find_first_not_of(" \t\r"); start != std::string::npos;) {
        // The last word may have no separator after it; min then ends it at the line's end, and
        // the next search finds nothing and stops the loop.
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \t\r", end);
    }
    CaseCommand command;
    const auto program = std::ranges::find(words, "vornc");
    if (program == words.end()) {
        command.problem = "the command names no vornc: " + line;
        return command;
    }
    for (auto setting = words.begin(); setting != program; ++setting) {
        const size_t equals = setting->find('=');
        if (equals == std::string::npos) command.problem = "a word before vornc that sets nothing: " + *setting;
        command.variables[setting->substr(0, equals)] = setting->substr(std::min(equals + 1, setting->size()));
    }
    command.arguments.assign(program + 1, words.end());
    for (auto setting = words.begin(); setting != program; ++setting) command.settings_text += *setting + " ";
    return command;
}

// own_words go between vornc and the arguments from the file.
std::string CaseCommand::shown(const std::string& own_words) const {
    std::string line = settings_text + "vornc" + (own_words.empty() ? "" : " " + own_words);
    for (const std::string& argument : arguments) line += " " + argument;
    return line;
}

std::vector<ProgramCase> program_corpus() {
    std::vector<ProgramCase> cases;
    for (const auto& entry : fs::directory_iterator(VORN_TEST_PROGRAMS)) {
        if (!entry.is_directory()) continue;
        ProgramCase c{platform::utf8_from_path(entry.path().filename(), true), entry.path(), {}, false};
        // A case whose command file cannot be opened keeps the default command.
        if (std::ifstream in{entry.path() / "command", std::ios::binary})
            c.command = read_case_command(std::string(std::istreambuf_iterator<char>(in), {}));
        const fs::path expected = entry.path() / "expected";
        c.sound = fs::exists(expected / "VORNCOK.TMP") && !fs::exists(expected / "VORNCERR.TMP");
        cases.push_back(std::move(c));
    }
    // Directory iteration has no specified order, so sorting by name keeps the order of cases the
    // same between runs.
    std::ranges::sort(cases, {}, &ProgramCase::name);
    return cases;
}

}  // namespace vorn::testing
