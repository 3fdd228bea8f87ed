// A check result shown on a terminal, in the form shells and editors read:
// "FILE:LINE:COLUMN: error: TEXT", the user's own line and a caret (and "~"
// under the rest of the range), each note the same way, and a summary line.
#pragma once

#include <ostream>

#include "driver/check.h"
#include "platform/files.h"

namespace vorn {

struct TerminalStyle {
    bool colour = false;   // ANSI colours, for a terminal that wants them
    bool summary = true;   // the closing "N errors, M warnings" line
};

// Prints every diagnostic of the result with the lines of its files, read through `directory`.
void print_diagnostics(std::ostream& out, const CheckResult& result, const platform::Directory& directory,
                       TerminalStyle style);

}  // namespace vorn
