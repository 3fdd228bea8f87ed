// "vornc --check FILE... [/turbo]": checks each program as a run would compile
// it (its include files, the macro library, the switches and settings), writes
// no file at all, and shows the diagnostics as a run shows them on a terminal.
// For make, CI and pre-commit hooks.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "platform/environment.h"

namespace vorn {

// The name a program read from standard input ("-") goes by.
inline constexpr const char* standard_input_name = "<stdin>.hll";

// `arguments` are the words after "--check": program names ("-" for standard
// input, its includes found from the working directory) and switches, which
// apply to every program: a word starting with "/" that is a known switch or
// names no file (an absolute path to a program is a program), and
// "-fdiagnostics-format=text|json|sarif" (also "--diagnostics-format="), which
// overrides VORNC_DIAGNOSTICS. Text goes to `diagnostics` program by program;
// JSON and SARIF go to `standard_output` as one document. Returns 0 when no
// program has errors, 1 when one has, 2 when one could not be read or its check
// ended early (a fatal stop, a fatal error, too many errors), no program was
// named, the format is unknown, or the diagnostics could not be written.
int check_command(std::span<const std::string> arguments, const platform::Environment& environment,
                  std::istream& standard_input, std::ostream& standard_output, std::ostream& diagnostics);

}  // namespace vorn
