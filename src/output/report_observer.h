// What a run reports, handed to whoever shows it to people beside the files
// (the terminal, the check mode, editors) as the reports are made. The files a
// run writes do not depend on any of this.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "output/accepted_range.h"
#include "output/messages.h"
#include "output/severity.h"
#include "output/source_position.h"

namespace vorn {

// What a report about the program as a whole refers to.
enum class ProgramPlace {
    none,            // the run itself: a command-line switch, an abort, a fatal error
    unclosed_if,     // the IFs still open at the end
    unclosed_while,  // the WHILEs still open at the end
    end_of_program,
};

class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    // A numbered report at a position in the prepared program; the text as the
    // terminal shows it (see plain_text); `accepted`, when the report refuses a
    // number that had to lie in a range.
    virtual void report(Severity severity, Message message, std::string_view text, const SourcePosition& at,
                        std::optional<AcceptedRange> accepted) = 0;
    // A report about the program as a whole; NO_ERROR for a stop without a message number.
    virtual void report_program(Severity severity, Message message, std::string_view text, ProgramPlace place) = 0;
    // The run reached its summary.
    virtual void summary(int32_t errors, int32_t warnings) = 0;
};

// A message as the terminal shows it: without the blanks around it and without a final ".".
std::string_view plain_text(std::string_view text);

}  // namespace vorn
