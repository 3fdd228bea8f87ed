// The two command lines vornc answers on standard output instead of compiling:
// "vornc --help" and "vornc --version".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// The text to print when the first argument asks for the usage or the version;
// nothing when the command line names a program to compile (any other word,
// one starting with "--" included, is a source name).
std::optional<std::string> command_help(std::string_view first_argument);

}  // namespace vorn
