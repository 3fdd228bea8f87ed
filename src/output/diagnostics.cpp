/*
 * Reports problems to the listing, to the log text and to an observer when one is set. An error or
 * warning goes out as a caret line and then the message, and raises its counter; past report_limit
 * the run ends with a summary and a thrown EarlyEnd. While silent is set, these reports only raise
 * silenced_reports. Fatal and whole-program errors take their own paths, which do not look at
 * silent.
 */
#include "output/diagnostics.h"

#include <algorithm>
#include <cstdlib>

#include "output/format.h"

namespace vorn {
namespace {

constexpr std::string_view separator_line = "----------------------------------\n\n";

// The line "%*s^\n" with the one-blank string: |width| blanks, at least one, then the caret.
std::string caret_line(int32_t width) {
    // Widened to 64 bits first, since the lowest int32_t has no positive counterpart. A width of
    // -6 gives 6 blanks, and 0 gives 1.
    size_t blanks = static_cast<size_t>(std::max<int64_t>(1, std::llabs(static_cast<int64_t>(width))));
    return std::string(blanks, ' ') + "^\n";
}

}  // namespace

void Diagnostics::write_both(std::string_view text) {
    listing_.write_line(text);
    log_ += text;
}

void Diagnostics::write_caret(SourcePosition at) {
    // Column 10 gives 19 blanks in the listing and 13 in the log. Column 71 wraps to width 0, so
    // the listing gets 1 blank and the log |-6| = 6.
    int32_t width = (at.column + 9) % 80;  // wraps from column 71 on
    listing_.write_line(caret_line(width));
    log_ += "     ";
    log_ += at.line;
    log_ += caret_line(width - 6);
}

void Diagnostics::abort_run(std::string_view line) {
    write_both(line);
    if (observer) observer->report_program(Severity::fatal, Message::NO_ERROR, plain_text(line), ProgramPlace::none);
    write_summary();
    // Control does not come back to the reporting code, so the summary has to be written before
    // this.
    throw EarlyEnd(-1, "", summary_ending());
}

void Diagnostics::report_error(Message message, SourcePosition at, std::optional<AcceptedRange> accepted) {
    report_error(message, at, at, accepted);
}

void Diagnostics::report_error_shown_at(Message message, SourcePosition at, SourcePosition shown_at) {
    report_error(message, at, shown_at, std::nullopt);
}

void Diagnostics::report_error(Message message, SourcePosition at, SourcePosition shown_at,
                               std::optional<AcceptedRange> accepted) {
    if (silent) {
        ++silenced_reports;
        return;
    }
    // Only an error clears the hllcode; a warning leaves it as it is.
    instruction_.hllcode = 0;
    write_caret(at);
    const std::string text(message_text(message));
    write_both(format(" ***ERROR: %s.\n\n", text.c_str()));
    log_ += separator_line;
    if (observer) observer->report(Severity::error, message, plain_text(text), shown_at, accepted);
    // The report that passes the limit is still written in full before the run ends.
    if (++errors > report_limit) abort_run("TOO MANY SYNTAX ERRORS. PROGRAM ABORTED.\n");
}

void Diagnostics::report_warning(Message message, SourcePosition at) {
    if (silent) {
        ++silenced_reports;
        return;
    }
    write_caret(at);
    const std::string text(message_text(message));
    write_both(format(" ***WARNING: %s.\n", text.c_str()));
    log_ += "\n";
    log_ += separator_line;
    if (observer) observer->report(Severity::warning, message, plain_text(text), at, std::nullopt);
    if (++warnings > report_limit) abort_run("TOO MANY WARNINGS. PROGRAM ABORTED.\n");
}

void Diagnostics::fatal_error(Message message) {
    const std::string text(message_text(message));
    if (observer)
        observer->report_program(Severity::fatal, message, plain_text(text), ProgramPlace::none);
    // Neither listing nor log is written here: the text travels in the exception, with a default
    // Ending instead of summary_ending.
    throw EarlyEnd(-1, format("\n \n\n FATAL ERROR!(%s)\n", text.c_str()), Ending{});
}

void Diagnostics::note_internal_error(std::string_view text) {
    if (silent)
        ++silenced_reports;
    else
        log_ += text;
}

void Diagnostics::report_program_error(std::string_view text, ProgramPlace place) {
    // Raises the error count without testing it against report_limit, so this report does not
    // abort the run.
    ++errors;
    write_both("\n ***ERROR: " + std::string(text) + "\n");
    if (observer) observer->report_program(Severity::error, Message::NO_ERROR, plain_text(text), place);
}

void Diagnostics::write_summary() {
    if (silent) return;
    write_both(format("\n %4d lines of VORN instructions\n", download_.instruction_count() - 1));
    write_both(format(" %4d Warnings\n", warnings));
    write_both(format(" %4d Errors\n", errors));
    write_both(format("\n\n Program size = %d words\n", download_.program_size()));
    write_both(format(" Program checksum = %lXh\n", static_cast<unsigned long>(download_.header_checksum())));
    if (observer) observer->summary(errors, warnings);
}

// The error and warning flags are set independently, so both can be true; ok_status is true
// whatever the counts.
Ending Diagnostics::summary_ending() const {
    return Ending{.error_status = errors > 0,
                  .warning_status = warnings > 0,
                  .ok_status = true,
                  .delete_temporary_files = true};
}

}  // namespace vorn
