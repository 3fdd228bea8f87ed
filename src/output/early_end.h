// The one way a run ends before its summary: thrown where the end is decided,
// caught only by the driver, which writes the log text, closes every output,
// leaves the status files named here and returns the exit status.
#pragma once

#include <string>

namespace vorn {

class EarlyEnd {
public:
    enum class StatusFiles { none, error_and_ok };

    EarlyEnd(int exit_status, std::string log_text, StatusFiles status_files)
        : exit_status_(exit_status), log_text_(std::move(log_text)), status_files_(status_files) {}

    // The fatal stop of the preparation passes and of opening the files:
    // the message goes to the log, VORNCERR.TMP and VORNCOK.TMP are left, exit status 0.
    static EarlyEnd fatal_stop(std::string log_text) {
        return EarlyEnd(0, std::move(log_text), StatusFiles::error_and_ok);
    }

    int exit_status() const { return exit_status_; }
    const std::string& log_text() const { return log_text_; }
    StatusFiles status_files() const { return status_files_; }

private:
    int exit_status_;
    std::string log_text_;
    StatusFiles status_files_;
};

}  // namespace vorn
