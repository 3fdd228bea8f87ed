/*
 * Makes the ends of an aborted run, all with exit status -1 and abort_ending; they differ in the
 * log text, the complaint for standard error and what else they record.
 */
#include "output/early_end.h"

namespace vorn {

EarlyEnd EarlyEnd::write_failure(std::string_view file, std::error_code error, std::string log_before) {
    const std::string reason = error.message();
    EarlyEnd end(-1, std::move(log_before), abort_ending);
    // Appended, so that the text the run was already ending with stays ahead of the error in the
    // log.
    end.log_text_ += "\n ERROR: Cannot write " + std::string(file) + ": " + reason + ". PROGRAM ABORTED.\n\n";
    end.complaint_ = "vornc: cannot write " + std::string(file) + ": " + reason + "\n";
    end.failed_file_ = file;
    return end;
}

EarlyEnd EarlyEnd::read_failure(std::string_view file, std::error_code error) {
    const std::string reason = error.message();
    EarlyEnd end(-1, "\n ERROR: Cannot read " + std::string(file) + ": " + reason + ". PROGRAM ABORTED.\n\n",
                 abort_ending);
    end.complaint_ = "vornc: cannot read " + std::string(file) + ": " + reason + "\n";
    return end;
}

EarlyEnd EarlyEnd::out_of_memory() {
    EarlyEnd end(-1, "\n ERROR: Out of memory. PROGRAM ABORTED.\n\n", abort_ending);
    end.complaint_ = "vornc: out of memory\n";
    return end;
}

EarlyEnd EarlyEnd::cancelled() {
    EarlyEnd end(-1, "\n ERROR: Stopped by its caller. PROGRAM ABORTED.\n\n", abort_ending);
    // With complaint_ left empty, this flag is what marks the end as the caller's own request.
    end.cancelled_ = true;
    return end;
}

}  // namespace vorn
