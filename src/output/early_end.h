// The one way a run ends before its summary: thrown where the end is decided,
// caught only by the driver, which appends the log text, closes every output,
// leaves the status files named here and returns the exit status.
#pragma once

#include <string>

namespace vorn {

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
    static EarlyEnd fatal_stop(std::string log_text) {
        return EarlyEnd(0, std::move(log_text), Ending{.error_status = true, .ok_status = true});
    }

    int exit_status() const { return exit_status_; }
    const std::string& log_text() const { return log_text_; }
    const Ending& ending() const { return ending_; }

private:
    int exit_status_;
    std::string log_text_;
    Ending ending_;
};

}  // namespace vorn
