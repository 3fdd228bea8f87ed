// The one way a run ends before its summary: thrown where the end is decided,
// caught only by the driver, which appends the log text, closes every output,
// leaves the status files named here and returns the exit status.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "output/line_map.h"

namespace vorn {

// The message of a fatal stop: the log's text as the language writes it, and
// the message alone for people reading beside the files (the terminal, the
// check, editors), with the place in the user's text it is about, if any.
struct StopMessage {
    std::string log_text;
    std::string text;                 // e.g. "Unable to open INCLUDE FILE a.inc"
    std::optional<OriginalRange> at;  // in the user's files
};

// What the end of a run leaves behind besides the outputs.
struct Ending {
    bool error_status = false;    // VORNCERR.TMP
    bool warning_status = false;  // VORNCWRN.TMP
    bool ok_status = false;       // VORNCOK.TMP
    bool delete_temporary_files = false;  // base.TMP and base.TRB
};

class EarlyEnd {
public:
    EarlyEnd(int exit_status, std::string log_text, Ending ending)
        : exit_status_(exit_status), log_text_(std::move(log_text)), ending_(ending) {}

    // The fatal stop of the preparation passes and of opening the files:
    // the message goes to the log, VORNCERR.TMP and VORNCOK.TMP are left, exit status 0.
    // `reason`, when there is one, says on standard error what the log's
    // message leaves unsaid (why a file could not be read, included or created).
    static EarlyEnd fatal_stop(StopMessage message, std::string reason = {}) {
        EarlyEnd end(0, std::move(message.log_text), Ending{.error_status = true, .ok_status = true});
        end.stop_text_ = std::move(message.text);
        end.stop_place_ = message.at;
        end.reason_ = std::move(reason);
        return end;
    }

    // An output that cannot be written completely (full disk, I/O error, file
    // size limit, a status file that cannot be created): the run is aborted like
    // one with too many errors, exit status -1, VORNCERR.TMP and VORNCOK.TMP, and
    // the message names the file and the system's reason, in the log after
    // `log_before` (what the run was ending with when the write failed) and on
    // standard error.
    static EarlyEnd write_failure(std::string_view file, std::error_code error, std::string log_before = "");

    // A text the run wrote cannot be read back (its file was cut or fails
    // under the run): aborted the same way, naming the file and the reason.
    static EarlyEnd read_failure(std::string_view file, std::error_code error);

    // Memory ran out: aborted the same way, with a message to say so.
    static EarlyEnd out_of_memory();

    // The caller asked the run to stop: aborted the same way, with nothing on
    // standard error (the caller knows why).
    static EarlyEnd cancelled();

    // What an aborted run that failed to write or ran out of memory leaves.
    static constexpr Ending abort_ending{.error_status = true, .ok_status = true, .delete_temporary_files = true};

    int exit_status() const { return exit_status_; }
    const std::string& log_text() const { return log_text_; }
    const Ending& ending() const { return ending_; }
    // The message for standard error, which is shown whatever else the terminal
    // shows; empty when the end has none.
    const std::string& complaint() const { return complaint_; }
    // The output that could not be written; empty when the end is of another kind.
    const std::string& failed_file() const { return failed_file_; }
    // What a fatal stop adds for standard error; empty when it adds nothing.
    const std::string& reason() const { return reason_; }
    // A fatal stop's message as people read it, and its place in the user's
    // text; empty for an end of another kind.
    const std::string& stop_text() const { return stop_text_; }
    const std::optional<OriginalRange>& stop_place() const { return stop_place_; }
    bool was_cancelled() const { return cancelled_; }

private:
    int exit_status_;
    std::string log_text_;
    Ending ending_;
    std::string complaint_;
    std::string failed_file_;
    std::string reason_;
    std::string stop_text_;
    std::optional<OriginalRange> stop_place_;
    bool cancelled_ = false;
};

// Ends the run when its caller has asked it to stop.
inline void end_if_cancelled(const std::atomic<bool>* cancel) {
    if (cancel && cancel->load(std::memory_order_relaxed)) throw EarlyEnd::cancelled();
}

}  // namespace vorn
