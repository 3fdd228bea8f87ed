// Numbered diagnostics with their carets, counters and limits, errors of the
// whole program and the run summary. Reports go to the listing, under the source line,
// and to the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "output/accepted_range.h"
#include "output/download_file.h"
#include "output/early_end.h"
#include "output/instruction.h"
#include "output/listing.h"
#include "output/messages.h"
#include "output/source_position.h"
#include "output/report_observer.h"

namespace vorn {

class Diagnostics {
public:
    static constexpr int32_t report_limit = 1000;

    Diagnostics(Listing& listing, std::string& log, Instruction& instruction, const DownloadFile& download)
        : listing_(listing), log_(log), instruction_(instruction), download_(download) {}

    // An error at the position: clears the current hllcode, writes caret and text,
    // counts it; the 1001st error aborts the run. In silent mode it is only
    // counted among the silenced reports. `accepted`: the range a refused number
    // had to lie in, for whoever reads the reports.
    void report_error(Message message, SourcePosition at, std::optional<AcceptedRange> accepted = std::nullopt);
    // An error the listing and the log place at `at` and the reports' reader at
    // `shown_at`: a value refused only once the statement is read stands under that value.
    void report_error_shown_at(Message message, SourcePosition at, SourcePosition shown_at);
    // A warning at the position; the statement is still compiled.
    void report_warning(Message message, SourcePosition at);
    // A message as a fatal error: ends the run at once, in either pass.
    [[noreturn]] void fatal_error(Message message);
    // A fault of the compiler itself: the text goes to the log only, uncounted.
    void note_internal_error(std::string_view text);

    // An error of the whole program, at no line of it: the text, counted.
    void report_program_error(std::string_view text, ProgramPlace place);
    // The summary lines; the run's ending (status files, temporaries) follows from the counters.
    void write_summary();
    Ending summary_ending() const;

    bool silent = false;
    int32_t silenced_reports = 0;  // errors, warnings and internal errors that silent mode held back
    ReportObserver* observer = nullptr;  // is handed every report as well; null when nobody reads them
    int32_t errors = 0;
    int32_t warnings = 0;

private:
    void report_error(Message message, SourcePosition at, SourcePosition shown_at, std::optional<AcceptedRange> accepted);
    void write_caret(SourcePosition at);
    void write_both(std::string_view text);
    [[noreturn]] void abort_run(std::string_view line);

    Listing& listing_;
    std::string& log_;
    Instruction& instruction_;
    const DownloadFile& download_;
};

}  // namespace vorn
