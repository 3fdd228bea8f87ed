// "vornc --format [--check] FILE...": lays out each program in the one layout
// of format_source, in place, and only where that keeps its download file.
// For editors, pre-commit hooks and CI.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "platform/environment.h"

namespace vorn {

// `arguments` are the words after "--format": "--check" (change nothing, and
// fail when a file would change) and the files, "-" for standard input, whose
// layout then goes to standard output. Returns 0 when every file was laid out
// (or, with --check, already is), 1 when a program is refused or with --check
// would change, 2 when a file cannot be read or written or none is named.
// Prints nothing on `output` but the layout of standard input.
int format_command(std::span<const std::string> arguments, const platform::Environment& environment,
                   std::istream& input, std::ostream& output, std::ostream& diagnostics);

}  // namespace vorn
