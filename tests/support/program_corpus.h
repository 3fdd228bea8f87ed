// The end-to-end cases of tests/programs: each folder holds a program with its
// include files and hll/system.lib, an optional `command` file, and expected/.
#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vorn::testing {

// The `command` file: one line as a shell takes it, settings before the
// program's name, its words after it (no quoting: a word holds no blank),
// "ZR6_IOEXP=12 vornc prog /turbo". Without the file a case runs "vornc prog".
struct CaseCommand {
    std::map<std::string, std::string> variables;  // the settings the case gives
    std::vector<std::string> arguments{"prog"};    // the words after vornc
    std::string settings_text;                     // the settings' words as written, before vornc
    std::string problem;                           // why the file could not be read as a command

    // The line as a transcript shows it, with words of vornc's own before the arguments ("--check").
    std::string shown(const std::string& own_words = "") const;
};

CaseCommand read_case_command(const std::string& file_text);

struct ProgramCase {
    std::string name;  // the folder's name
    std::filesystem::path folder;
    CaseCommand command;
    // Its expected run ends with VORNCOK.TMP and without VORNCERR.TMP: the
    // program has no error and the run did not end early, so its download
    // file is a whole program.
    bool sound = false;
};

// GoogleTest shows a case by its name.
inline void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

// Every case, in the order of their names.
std::vector<ProgramCase> program_corpus();

}  // namespace vorn::testing
