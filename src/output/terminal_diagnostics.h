// The diagnostics of a run shown on a terminal as well, in the form that shells
// and editors read: "FILE:LINE:COLUMN: error: TEXT", then the source line and a
// caret under the column; a summary line at the end. FILE and LINE are those of
// the program's own files, found through the line map. The files a run writes
// do not depend on any of this.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "output/line_map.h"
#include "output/severity.h"
#include "output/source_position.h"

namespace vorn {

class TerminalDiagnostics {
public:
    // `lines` is filled by the text passes while the run goes on.
    TerminalDiagnostics(std::ostream& out, const LineMap& lines) : out_(out), lines_(lines) {}

    // A report at a position in the prepared program.
    void report(Severity severity, std::string_view text, const SourcePosition& at);

    // A report about the program as a whole: named after the program file, or
    // after the compiler while there is none.
    void report(Severity severity, std::string_view text);

    // The message of a run ended by a fatal stop, taken from its log text; a log
    // text without such a message shows nothing.
    void report_stop(std::string_view log_text);

    void summary(int32_t errors, int32_t warnings);

private:
    std::string_view program_name() const;

    std::ostream& out_;
    const LineMap& lines_;
};

// A message as the terminal shows it: without the blanks around it and without a final ".".
std::string_view plain_text(std::string_view text);

}  // namespace vorn
