// What a program of the compiler takes from its process and gives back to it:
// the command line as the platform hands it over and the exit status (the
// tuning of a process that compiles is process_tuning.h's).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn::platform {

// The command-line text after the program's own name, as the language's
// driver splits it: on Windows the text the process received (after the
// program's name and the blanks that follow it), in UTF-8; elsewhere the
// arguments joined by single blanks.
std::string command_line_text(int argc, char** argv);

// The arguments after the program's own name, split by the platform's rules
// (on Windows the quoting rules of its command lines), in UTF-8.
std::vector<std::string> command_arguments(int argc, char** argv);

// The process exit status for a run's status: -1 (an aborted run) is the exit
// code 0xFFFFFFFF on Windows and 255 elsewhere.
int exit_status_of(int status);

// The file the running program was started from, where the system says
// (nothing in a build without one, such as the browser's).
std::optional<std::filesystem::path> running_program_file();

}  // namespace vorn::platform
